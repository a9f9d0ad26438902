#pragma once
// kit::ProgressHUD: the progress display over a view: a dark rounded box in the middle with a
// spinner and one line of text, or the text alone, or an icon (a success check) with the text.
// It covers the view it is added to and swallows touches while shown. Hiding keeps it in its
// view unless removeFromSuperViewOnHide is set; a delayed hide runs on the run loop's clock and
// is called off by a later show.

#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace kit {

enum class ProgressHUDMode { Indeterminate, Text, CustomView };

class ProgressHUD : public View {
public:
    static constexpr double AnimationDuration = 0.3;

    explicit ProgressHUD(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "ProgressHUD"; }

    // A new HUD covering the view, added to it and shown.
    static std::shared_ptr<ProgressHUD> showHUDAddedTo(View& view, bool animated);
    // The frontmost HUD among the view's subviews (nullptr when none).
    static std::shared_ptr<ProgressHUD> HUDForView(const View& view);
    // Hides the view's frontmost HUD, which then leaves the view. False when there is none.
    static bool hideHUDForView(View& view, bool animated);
    // The text alone for a time, then gone.
    static std::shared_ptr<ProgressHUD> showText(View& view, const std::string& text, double seconds = 1.5);
    // The success check with the text for a time, then gone.
    static std::shared_ptr<ProgressHUD> showSuccess(View& view, const std::string& text, double seconds = 1.5);
    static Image successIcon();

    ProgressHUDMode mode() const { return _mode; }
    void setMode(ProgressHUDMode mode);
    const std::string& labelText() const { return _label->text(); }
    void setLabelText(const std::string& text);
    const std::string& detailsLabelText() const { return _detailsLabel->text(); }
    void setDetailsLabelText(const std::string& text);
    const std::shared_ptr<View>& customView() const { return _customView; }
    void setCustomView(const std::shared_ptr<View>& view);
    bool removeFromSuperViewOnHide() const { return _removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool removes) { _removeOnHide = removes; }
    // Runs when a hide has finished (after its animation).
    void setCompletionBlock(std::function<void()> block) { _completion = std::move(block); }

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return _showing; }

    const std::shared_ptr<Label>& label() const { return _label; }
    const std::shared_ptr<Label>& detailsLabel() const { return _detailsLabel; }
    const std::shared_ptr<ActivityIndicator>& indicator() const { return _indicator; }
    // The dark box in the middle.
    const std::shared_ptr<View>& bezel() const { return _bezel; }

    void layoutSubviews() override;

private:
    void finishHiding();
    void refreshMode();

    ProgressHUDMode _mode = ProgressHUDMode::Indeterminate;
    bool _showing = false;
    bool _removeOnHide = false;
    int _generation = 0;  // counts shows, so that a stale hide does nothing
    Timer _delayedHide;
    std::function<void()> _completion;
    std::shared_ptr<View> _bezel;
    std::shared_ptr<ActivityIndicator> _indicator;
    std::shared_ptr<Label> _label;
    std::shared_ptr<Label> _detailsLabel;
    std::shared_ptr<View> _customView;
};

}  // namespace kit
