#pragma once
// The strip of equally wide title tabs under the navigation bar of list screens with several
// pages: the selected title in the accent colour with a short bar under it. Tells its delegate when
// the user taps a tab (also the selected one); selecting from code tells nobody.
// Create with kit::make<TabIndexView>(titles): it places itself at (0, 64, screen width, 88 x ratio).

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "core/TabIndexViewDelegate.h"

namespace kelvora {

class TabIndexView : public kit::View {
public:
    static constexpr double indicatorDesignWidth = 96;  // on the 750-point canvas
    static constexpr double animationDelay = 0.1;
    static constexpr double animationDuration = 0.3;

    explicit TabIndexView(std::vector<std::string> titleList);
    void didCreate() override;
    std::string typeName() const override { return "TabIndexView"; }

    const std::vector<std::string>& titleList() const { return _titleList; }
    void setTitleList(std::vector<std::string> titleList) { _titleList = std::move(titleList); }  // no rebuild

    long currentIndex() const { return _currentIndex; }
    // Selects a tab from code as a tap would, without telling the delegate; an index outside the
    // tabs is ignored.
    void setCurrentIndex(long index);

    std::shared_ptr<TabIndexViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TabIndexViewDelegate>& delegate) { _delegate = delegate; }

    // The action of every tab button.
    void selectNameButton(kit::Control& sender);

    const std::vector<std::shared_ptr<kit::Button>>& buttonArr() const { return _buttonArr; }
    float buttonWidth() const { return _buttonWidth; }
    const std::shared_ptr<kit::Label>& indexLable() const { return _indexLable; }

private:
    void moveSelectionTo(long index);
    double indicatorWidth() const;

    std::vector<std::string> _titleList;
    long _currentIndex = 0;
    std::weak_ptr<TabIndexViewDelegate> _delegate;
    std::vector<std::shared_ptr<kit::Button>> _buttonArr;
    float _buttonWidth = 0;
    std::shared_ptr<kit::Label> _indexLable;
};

}  // namespace kelvora
