/*
 * A modal search sheet holding a bar (category button, text field, cancel), a drop-down category
 * menu, recent history, and hot keywords flowed into rows. viewDidLoad builds the bar and menu,
 * reads the stored history and lays it out, then requests hot keywords for the current category
 * _cate. A typed or hot-keyword search stores its text under _cate, while a history search keeps
 * the entry's own cate. The stored pair moves to the front of the history and is written to user
 * defaults, then the sheet dismisses itself and posts a copy of the entry on
 * kSearchKeyNotification once the dismissal completes. _searching turns away any later search and
 * the cancel button.
 */
#include "catalogue/SearchViewController.h"

#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "core/ZTCustom.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Weakly.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TextField.h"

namespace kelvora {

namespace {

// The bar's sizes are fixed points, not scaled by ratio().
constexpr double kBarTop = 27;
constexpr double kBarHeight = 30;
constexpr double kCancelWidth = 50;
constexpr double kCateButtonWidth = 56;
constexpr double kMenuItemHeight = 36;

// The category menu's items: the tag is the category's code.
struct CategoryItem {
    int tag;
    const char* title;
};
// The first item's title is what the bar shows at start, matching the "1" viewDidLoad puts in
// _cate.
constexpr CategoryItem kCategories[] = {{1, "商品"}, {2, "视频"}, {3, "店铺"}};

// Two entries are the same only when both keyword and cate match as strings.
bool sameEntry(const kit::Value& entry, const std::string& keyword, const std::string& cate) {
    return entry["keyword"].stringValue() == keyword && entry["cate"].stringValue() == cate;
}

// A stored entry that can be searched again; anything else in the stored history is skipped.
bool isEntry(const kit::Value& entry) { return entry.isDictionary() && entry["keyword"].isText() && entry.has("cate"); }

std::shared_ptr<kit::Button> textButton(const std::string& title, double fontSize) {
    auto button = kit::make<kit::Button>();
    button->setTitle(title);
    button->setTitleColor(Palette::grey02());
    button->titleLabel()->setFont(Palette::font(fontSize));
    return button;
}

}  // namespace

// Nothing happens when the opener has no navigation controller or the storyboard returns nothing.
// Otherwise the sheet is presented from the navigation controller.
void SearchViewController::presentOver(kit::ViewController& opener) {
    auto stack = opener.navigationController();
    auto search = stack ? kit::Storyboard::main()->instantiate("SearchViewController") : nullptr;
    if (!search) return;
    search->setModalTransitionStyle(kit::ModalTransitionStyle::CrossDissolve);
    stack->presentViewController(search, true);
}

std::shared_ptr<SearchViewController> SearchViewController::self() {
    return std::static_pointer_cast<SearchViewController>(shared_from_this());
}

void SearchViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(kit::Color::whiteColor());
    // A tap on the empty sheet closes the menu or the keyboard (cancelKeyboard).
    _background = kit::make<kit::Control>(view()->bounds());
    _background->addAction(kit::weakly(self(), &SearchViewController::cancelKeyboard), kit::ControlEvent::TouchUpInside);
    view()->addSubview(_background);
    buildSearchBar();
    buildCategoryMenu();
    // Focus is asked for at load as well; viewDidAppear retries if the field has not taken it.
    _searchTF->becomeFirstResponder();
    _searchTF->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    _cate = "1";
    readHistory();
    // The hot-keyword list is emptied before requestData walks it.
    _hotBTs.clear();
    // The history title goes 94 scaled points below the bar, inserted under _cateView so the open
    // menu draws over it.
    view()->insertSubviewBelow(blockTitle("最近搜索", searchViewBottom() + 94 * ratio(), 14, Palette::grey02()), _cateView.get());
    layOutHistory();
    requestData();
}

void SearchViewController::buildSearchBar() {
    // The bar's width leaves room for 30-point scaled margins on both sides and for the cancel
    // button.
    double width = view()->bounds().width() - 60 * ratio() - kCancelWidth;
    _searchView = kit::make<kit::View>(kit::Rect(30 * ratio(), kBarTop, width, kBarHeight));
    _searchView->setBackgroundColor(kit::Color::fromRGB(240, 240, 240));
    _searchView->setCornerRadius(4);
    view()->addSubview(_searchView);

    _cateChoiceBT = textButton(kCategories[0].title, 14);
    _cateChoiceBT->setFrame(kit::Rect(0, 0, kCateButtonWidth, kBarHeight));
    _cateChoiceBT->addAction(kit::weakly(self(), &SearchViewController::cateViewHide), kit::ControlEvent::TouchUpInside);
    _searchView->addSubview(_cateChoiceBT);
    // A hairline divides the category button from the field, inset 7 points top and bottom.
    _searchView->addSubview(Palette::hairlineView(kit::Rect(kCateButtonWidth, 7, 0.5, kBarHeight - 14)));

    _searchTF = kit::make<kit::TextField>(kit::Rect(kCateButtonWidth + 8, 0, width - kCateButtonWidth - 12, kBarHeight));
    _searchTF->setFont(Palette::font(14));
    _searchTF->setTextColor(Palette::grey02());
    _searchTF->setReturnKeyType(kit::ReturnKeyType::Search);
    _searchTF->setDelegate(self());
    _searchView->addSubview(_searchTF);

    _cancelButton = textButton("取消", 15);
    _cancelButton->setFrame(kit::Rect(_searchView->frame().maxX(), kBarTop, kCancelWidth, kBarHeight));
    _cancelButton->addAction(kit::weakly(self(), &SearchViewController::cancelClick), kit::ControlEvent::TouchUpInside);
    view()->addSubview(_cancelButton);
}

void SearchViewController::buildCategoryMenu() {
    kit::Rect bar = _searchView->frame();
    // The menu hangs 10 points under the bar. It is 14 points wider than the category button and
    // three items tall.
    _cateView = kit::make<kit::View>(kit::Rect(bar.minX(), bar.maxY() + 10, kCateButtonWidth + 14, kMenuItemHeight * 3));
    _cateView->setBackgroundColor(kit::Color::whiteColor());
    _cateView->setBorderWidth(0.5);
    _cateView->setBorderColor(Palette::hairline());
    _cateView->setCornerRadius(4);
    // The menu stays hidden until the category button toggles it.
    _cateView->setHidden(true);
    double y = 0;
    for (const CategoryItem& item : kCategories) {
        auto button = textButton(item.title, 14);
        button->setTag(item.tag);
        button->setTitleColor(Palette::accent(), kit::ControlState::Highlighted);
        button->setFrame(kit::Rect(0, y, _cateView->frame().width(), kMenuItemHeight));
        button->addAction(kit::weakly(self(), &SearchViewController::cateClick), kit::ControlEvent::TouchUpInside);
        _cateView->addSubview(button);
        y += kMenuItemHeight;
    }
    view()->addSubview(_cateView);
}

double SearchViewController::searchViewBottom() const { return _searchView->frame().maxY(); }

std::shared_ptr<kit::Label> SearchViewController::blockTitle(const std::string& text, double y, double size,
                                                             const kit::Color& color) {
    auto label = Palette::label(size, color);
    label->setFrame(kit::Rect(30 * ratio(), y, 100, 15));
    label->setText(text);
    return label;
}

// Places a keyword button at cursor and advances the cursor by its width plus 20r. If the button
// and a 30r right margin do not fit, it first wraps to x = 30r, one button height plus 30r lower.
// With a 375-wide view at r 0.5 and cursor.x 300, an 80-wide button gives 300 + 80 + 15 = 395 >
// 375, so it wraps to x 15.
std::shared_ptr<kit::Button> SearchViewController::flowButton(const std::string& keyword, kit::Point& cursor) {
    double r = ratio();
    auto button = ZTCustom::buttonWithFontWidth(keyword);
    kit::Size size = button->frame().size;
    if (cursor.x + size.width + 30 * r > view()->bounds().width()) {
        cursor.x = 30 * r;
        cursor.y += size.height + 30 * r;
    }
    button->setFrame(kit::Rect(cursor.x, cursor.y, size.width, size.height));
    cursor.x += size.width + 20 * r;
    return button;
}

// History ----------------------------------------------------------------------------------------

void SearchViewController::readHistory() {
    _historys = kit::Value::array();
    // Stored entries that fail isEntry are dropped, so indexes into _historys match the history
    // buttons' tags.
    kit::Value stored = kit::UserDefaults::standard().objectForKey(historyKey);
    for (const kit::Value& entry : stored.items()) {
        if (isEntry(entry)) _historys.append(entry);
    }
    _historyBTs.clear();
}

void SearchViewController::layOutHistory() {
    double r = ratio();
    if (_historys.count() == 0) {
        // With no history, a placeholder stands 70 scaled points under the history title.
        view()->addSubview(blockTitle("无搜索历史", searchViewBottom() + 94 * r + 70 * r, 12, Palette::grey04()));
        return;
    }
    // History buttons start 60 scaled points under the history title.
    kit::Point cursor(30 * r, searchViewBottom() + 94 * r + 60 * r);
    for (std::size_t index = 0; index < _historys.count(); ++index) {
        auto button = flowButton(_historys[index]["keyword"].text(), cursor);
        // The tag is the entry's index in _historys, which historyClick reads back.
        button->setTag(static_cast<int>(index));
        button->addAction(kit::weakly(self(), &SearchViewController::historyClick), kit::ControlEvent::TouchUpInside);
        view()->insertSubviewBelow(button, _cateView.get());
        _historyBTs.push_back(button);
    }
}

void SearchViewController::addDataTolocal(const std::string& keyword, const std::string& cate) {
    kit::Value entry = kit::Value::dictionary({{"keyword", keyword}, {"cate", cate}});
    // An equal keyword and cate pair is removed first, so repeating a search moves it to the front
    // instead of adding a duplicate.
    for (std::size_t index = 0; index < _historys.count(); ++index) {
        if (!sameEntry(_historys[index], keyword, cate)) continue;
        _historys.removeAt(index);
        break;
    }
    while (_historys.count() > historyLimit - 1) _historys.removeAt(_historys.count() - 1);
    // The newest entry goes first: callers read _historys[0] as the entry just stored. With
    // historyLimit 10 and ten entries, the trim leaves nine and the insert brings the count back
    // to ten.
    _historys.insert(0, entry);
    storeHistory();
}

void SearchViewController::storeHistory() {
    auto& defaults = kit::UserDefaults::standard();
    defaults.setObject(historyKey, _historys.copy());
    defaults.synchronize();
}

// Hot keywords -----------------------------------------------------------------------------------

void SearchViewController::requestData() {
    // The old hot block is removed as soon as the category changes, so stale keywords vanish while
    // the request runs.
    for (const auto& hotView : _hotBTs) hotView->removeFromSuperview();
    _hotBTs.clear();
    // The category is captured by value and compared with _cate when the reply arrives.
    std::string asked = _cate;
    // The pending request holds only a weak reference. A reply that arrives after the sheet is
    // gone is dropped.
    std::weak_ptr<SearchViewController> weakSelf = self();
    ZTNetRequest::request().requestAction(
        "", kit::Value::dictionary({{"c", "search.getHotKeyword"}, {"type", asked}}), "", true,
        [weakSelf, asked](kit::Value reply) {
            auto strong = weakSelf.lock();
            // A reply for a category chosen before the current one is dropped.
            if (strong && strong->_cate == asked) strong->showHotKeywords(reply["list"]);
        });
}

void SearchViewController::showHotKeywords(const kit::Value& list) {
    double r = ratio();
    // Whatever is shown is cleared again, so each reply redraws the block from scratch.
    for (const auto& hotView : _hotBTs) hotView->removeFromSuperview();
    _hotBTs.clear();
    _hots = kit::Value::array();
    for (const kit::Value& keyword : list.items()) {
        // List items that are not text are skipped.
        if (keyword.isText()) _hots.append(keyword);
    }
    // The hot block starts 78r below the last history button, or 280r below the bar when there are
    // no history buttons.
    double y0 = _historyBTs.empty() ? searchViewBottom() + 280 * r : _historyBTs.back()->frame().maxY() + 78 * r;
    auto title = blockTitle("热门搜索", y0, 14, Palette::grey02());
    view()->addSubview(title);
    // The title is kept with the buttons, so the next refresh removes it too.
    _hotBTs.push_back(title);
    kit::Point cursor(30 * r, y0 + 60 * r);
    for (const kit::Value& keyword : _hots.items()) {
        auto button = flowButton(keyword.text(), cursor);
        button->addAction(kit::weakly(self(), &SearchViewController::hotClick), kit::ControlEvent::TouchUpInside);
        view()->addSubview(button);
        _hotBTs.push_back(button);
    }
}

// Searching --------------------------------------------------------------------------------------

// The entry posted is a copy: the result list adds its request keys to it, and those must never
// reach the stored history.
void SearchViewController::searchKeyword(const kit::Value& entry) {
    // Nothing here sets _searching back, so the sheet makes at most one search.
    if (_searching) return;
    _searching = true;
    kit::Value posted = entry.copy();
    dismissViewController(true, [posted] {
        kit::NotificationCenter::defaultCenter().post(kSearchKeyNotification, posted);
    });
}

bool SearchViewController::textFieldShouldReturn(kit::TextField& textField) {
    if (_searching) return false;
    // Empty text shows an alert and leaves the keyboard open.
    if (textField.text().empty()) {
        Utility::topAlertView("请输入要搜索的关键字");
        return false;
    }
    // The entry is stored under the current _cate and then read back as _historys[0].
    addDataTolocal(textField.text(), _cate);
    searchKeyword(_historys[0]);
    return true;
}

void SearchViewController::hotClick(kit::Control& sender) {
    auto* button = dynamic_cast<kit::Button*>(&sender);
    if (_searching || !button) return;
    // A hot keyword is searched under the category the menu currently shows.
    addDataTolocal(button->currentTitle(), _cate);
    searchKeyword(_historys[0]);
}

// History search: the entry keeps its own category, whatever the menu shows.
void SearchViewController::historyClick(kit::Control& button) {
    // The tag must still index the current _historys.
    if (_searching || button.tag() < 0 || static_cast<std::size_t>(button.tag()) >= _historys.count()) return;
    kit::Value entry = _historys[static_cast<std::size_t>(button.tag())];
    addDataTolocal(entry["keyword"].stringValue(), entry["cate"].stringValue());
    searchKeyword(entry);
}

void SearchViewController::cateClick(kit::Control& sender) {
    auto* button = dynamic_cast<kit::Button*>(&sender);
    if (!button) return;
    // Tags 1 to 3 become _cate "1" to "3".
    _cate = std::to_string(button->tag());
    _cateView->setHidden(true);
    _cateChoiceBT->setTitle(button->titleForState(kit::ControlState::Normal));
    // Hot keywords are requested for the new category; late replies for the old one are dropped.
    requestData();
}

// The category button toggles the menu.
void SearchViewController::cateViewHide() { _cateView->setHidden(!_cateView->isHidden()); }

void SearchViewController::cancelKeyboard() {
    // A tap on the background first closes an open menu. Only with the menu closed does it dismiss
    // the keyboard.
    if (_cateView->isHidden()) {
        _searchTF->resignFirstResponder();
    } else {
        _cateView->setHidden(true);
    }
}

void SearchViewController::cancelClick() {
    if (_searching) return;
    dismissViewController(true);
}

// The keyboard opens with the sheet: the field can take it once the sheet is in the window.
void SearchViewController::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    // _keyboardOpened limits this retry to the first appearance, and never while a search is under
    // way.
    if (!_searching && !_searchTF->isFirstResponder() && !_keyboardOpened) _searchTF->becomeFirstResponder();
    _keyboardOpened = true;
}

void SearchViewController::viewWillDisappear(bool animated) {
    // The keyboard is dismissed before the sheet starts to disappear.
    _searchTF->resignFirstResponder();
    kit::ViewController::viewWillDisappear(animated);
}

}  // namespace kelvora
