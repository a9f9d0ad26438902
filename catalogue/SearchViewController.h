#pragma once
// SearchViewController: the search sheet, presented modally over a tab. The shopper picks what to
// search for (goods, videos or stores) in the category menu, then types a keyword or taps a recent
// search or a hot keyword. The search goes to the front of the history (user defaults
// `HistorySearch`: at most 9 entries {keyword, cate}, newest first, no two equal), the sheet
// closes, and once it has gone it posts kSearchKeyNotification with the entry; the home container
// opens the result list. The history is laid out once per sheet; the hot keywords of the chosen
// category are loaded again at every category change.

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Value.h"
#include "kit/ui/TextFieldDelegate.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Control;
class Label;
class TextField;
class View;
}  // namespace kit

namespace kelvora {

class SearchViewController : public kit::ViewController, public kit::TextFieldDelegate {
public:
    static constexpr const char* historyKey = "HistorySearch";
    static constexpr std::size_t historyLimit = 9;

    // How the search bars open the sheet: the storyboard's scene presented over the opener's
    // navigation stack, cross-dissolving; nothing when either is missing.
    static void presentOver(kit::ViewController& opener);

    std::string typeName() const override { return "SearchViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Hot keywords of the current category.
    void requestData();
    // Puts {keyword, cate} at the front of the history and stores it.
    void addDataTolocal(const std::string& keyword, const std::string& cate);
    // Closes the sheet, then posts the entry.
    void searchKeyword(const kit::Value& entry);
    bool textFieldShouldReturn(kit::TextField& textField) override;
    void historyClick(kit::Control& button);
    void hotClick(kit::Control& button);
    void cateClick(kit::Control& button);
    void cateViewHide();
    void cancelKeyboard();
    void cancelClick();

    const std::shared_ptr<kit::View>& searchView() const { return _searchView; }
    const std::shared_ptr<kit::TextField>& searchTF() const { return _searchTF; }
    const std::shared_ptr<kit::Button>& cancelButton() const { return _cancelButton; }
    const std::shared_ptr<kit::Button>& cateChoiceBT() const { return _cateChoiceBT; }
    const std::shared_ptr<kit::View>& cateView() const { return _cateView; }
    const kit::Value& historys() const { return _historys; }
    const kit::Value& hots() const { return _hots; }
    const std::vector<std::shared_ptr<kit::Button>>& historyBTs() const { return _historyBTs; }
    const std::vector<std::shared_ptr<kit::View>>& hotBTs() const { return _hotBTs; }
    const std::string& cate() const { return _cate; }

private:
    std::shared_ptr<SearchViewController> self();
    void buildSearchBar();
    void buildCategoryMenu();
    void readHistory();
    void layOutHistory();
    void showHotKeywords(const kit::Value& list);
    std::shared_ptr<kit::Label> blockTitle(const std::string& text, double y, double size, const kit::Color& color);
    // A keyword button placed by the flow rule from the cursor, which moves past it.
    std::shared_ptr<kit::Button> flowButton(const std::string& keyword, kit::Point& cursor);
    double searchViewBottom() const;
    void storeHistory();

    std::shared_ptr<kit::Control> _background;
    std::shared_ptr<kit::View> _searchView;
    std::shared_ptr<kit::TextField> _searchTF;
    std::shared_ptr<kit::Button> _cancelButton;
    std::shared_ptr<kit::Button> _cateChoiceBT;
    std::shared_ptr<kit::View> _cateView;
    kit::Value _historys = kit::Value::array();
    kit::Value _hots = kit::Value::array();
    std::vector<std::shared_ptr<kit::Button>> _historyBTs;
    std::vector<std::shared_ptr<kit::View>> _hotBTs;
    std::string _cate = "1";
    bool _keyboardOpened = false;  // once per sheet
    bool _searching = false;  // a search has closed the sheet: later taps are ignored
};

}  // namespace kelvora
