#pragma once
// UIAboutTaxView: the goods page's tax row (the underlined word "税费" with an information icon).
// A tap slides up a sheet on the key window naming the goods' tax amount and rate, or, without a
// rate, the direct-mail customs notice. It computes no tax: the texts come from the goods record.

#include <memory>
#include <optional>
#include <string>

#include "catalogue/UIAboutTaxViewDelegate.h"
#include "kit/ui/View.h"

namespace kit {
class Button;
class ImageView;
class Label;
class TextView;
class Window;
}  // namespace kit

namespace kelvora {

class UIAboutTaxView : public kit::View {
public:
    static constexpr double kSheetHeight = 380.5;
    static constexpr double kAnimationSeconds = 0.3;

    explicit UIAboutTaxView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "UIAboutTaxView"; }

    void updateTax(const std::optional<std::string>& tax, const std::optional<std::string>& taxRate);
    void updateTitle(const std::string& title, const std::optional<std::string>& tax, const std::string& message);
    // YES hides the sheet, NO shows it; afterwards isShow() is the opposite of the flag.
    void popContainerViewWithOriginFlag(bool hide);
    void tapAction();
    void cancelButtonAction();
    void layoutSubviews() override;

    bool isShow() const { return _show; }
    std::shared_ptr<UIAboutTaxViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<UIAboutTaxViewDelegate>& delegate) { _delegate = delegate; }

    const std::shared_ptr<kit::Label>& leftTitleLabel() const { return _leftTitleLabel; }
    const std::shared_ptr<kit::ImageView>& rightIconImageView() const { return _rightIconImageView; }
    const std::shared_ptr<kit::View>& containerView() const { return _containerView; }
    const std::shared_ptr<kit::View>& coverView() const { return _coverView; }
    const std::shared_ptr<kit::Label>& mainPageTitleLabel() const { return _mainPageTitleLabel; }
    const std::shared_ptr<kit::Label>& mainPageTaxNumLabel() const { return _mainPageTaxNumLabel; }
    const std::shared_ptr<kit::TextView>& infoMsgTextView() const { return _infoMsgTextView; }
    const std::shared_ptr<kit::View>& vLine1() const { return _vLine1; }
    const std::shared_ptr<kit::Button>& cancelButton() const { return _cancelButton; }
    std::shared_ptr<kit::Window> window() const;

private:
    void configurationView();
    void buildRow();
    void buildSheet();
    void calculateFrame();

    std::shared_ptr<kit::Label> _leftTitleLabel;
    std::shared_ptr<kit::ImageView> _rightIconImageView;
    std::shared_ptr<kit::View> _containerView;
    std::shared_ptr<kit::View> _coverView;
    std::shared_ptr<kit::Label> _mainPageTitleLabel;
    std::shared_ptr<kit::Label> _mainPageTaxNumLabel;
    std::shared_ptr<kit::TextView> _infoMsgTextView;
    std::shared_ptr<kit::View> _vLine1;
    std::shared_ptr<kit::View> _vLine2;
    std::shared_ptr<kit::Button> _cancelButton;
    std::weak_ptr<UIAboutTaxViewDelegate> _delegate;
    bool _show = false;
    double _mainPageTitleLabelHeight = 44;
    double _mainPageTaxNumLabelHeight = 44;
    double _vLine1Height = 0.5;
    double _cancelButtonHeight = 44;
};

}  // namespace kelvora
