// The search sheet against the local shop server: the history (order, no repeats, the limit) kept
// across a restart, the entry posted once the sheet has gone, the category of a history entry and
// of a hot keyword, the empty keyword, cancel, and the layout without history.

#include "catalogue/SearchViewController.h"

#include <gtest/gtest.h>

#include "app/MainStoryboard.h"
#include "core/AppDelegate.h"
#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/ModalAlert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::SearchViewController;
using kit::Value;

// Each test gets a navigation stack with an empty root to present sheets on, and a record of every
// object posted under kSearchKeyNotification, in posting order.
class SearchViewControllerTest : public ShopFixture {
protected:
    SearchViewControllerTest() {
        kelvora::registerMainStoryboard();
        stack = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        window->setRootViewController(stack);
        // Registered under token, so the observer's identity is the object token points to.
        kit::NotificationCenter::defaultCenter().addObserver(
            token, kelvora::kSearchKeyNotification, [this](const kit::Notification& note) { posted.push_back(note.object); });
    }

    // A new sheet, with its hot keywords loaded.
    std::shared_ptr<SearchViewController> present() {
        // Each call builds a new sheet, so state carried between calls comes only from the stored
        // history.
        sheet = kit::Storyboard::main()->instantiateAs<SearchViewController>("SearchViewController");
        stack->presentViewController(sheet, false);
        // The sheet always holds one more hot button than hot keywords (see the count check at the
        // end of the last test), so more than one means the keywords have arrived.
        EXPECT_TRUE(waitFor([&] { return sheet->hotBTs().size() > 1; }));
        return sheet;
    }

    void choose(const std::string& category) {
        ASSERT_TRUE(kit::Touch::tap(*sheet->cateChoiceBT()));
        ASSERT_TRUE(kit::Touch::tapText(*window, category));
        // Choosing a category loads the hot keywords again, so this waits for them as present
        // does.
        ASSERT_TRUE(waitFor([&] { return sheet->hotBTs().size() > 1; }));
    }

    // Types the keyword in a new sheet and searches it; answers the entry posted.
    Value search(const std::string& keyword, const std::string& category = "") {
        present();
        if (!category.empty()) choose(category);
        EXPECT_TRUE(kit::Touch::type(*window, keyword));
        EXPECT_TRUE(kit::Touch::pressReturn(*window));
        // The entry is posted only after the sheet has closed, so time must pass before posted is
        // read. An empty Value is returned if nothing was posted.
        advance(1);  // the sheet closes
        return posted.empty() ? Value() : posted.back();
    }

    std::vector<std::string> storedKeywords() {
        std::vector<std::string> keywords;
        Value stored = kit::UserDefaults::standard().objectForKey(SearchViewController::historyKey);
        // Flattens each stored entry to "keyword/cate", for example "k5/3", so order and kind are
        // compared in one list.
        for (const Value& entry : stored.items()) keywords.push_back(entry["keyword"].text() + "/" + entry["cate"].text());
        return keywords;
    }

    // A fresh object whose identity keys the observer registration.
    std::shared_ptr<const void> token = std::make_shared<int>(0);
    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<SearchViewController> sheet;
    std::vector<Value> posted;
};

TEST_F(SearchViewControllerTest, HistoryKeepsOrderNoRepeatsAndItsLimitAcrossARestart) {
    for (int i = 1; i <= 10; ++i) search("k" + std::to_string(i));
    std::vector<std::string> expected;
    // Ten searches with the default kind "1" keep only nine, newest first, so k1 is gone.
    for (int i = 10; i >= 2; --i) expected.push_back("k" + std::to_string(i) + "/1");
    EXPECT_EQ(storedKeywords(), expected) << "newest first, the oldest dropped after nine";

    search("k5");
    search("k5", "店铺");
    // k5/1 moves to the front, then k5/3 goes before it as a separate entry. Nine is still the
    // limit, so k2 falls off the end.
    expected = {"k5/3", "k5/1", "k10/1", "k9/1", "k8/1", "k7/1", "k6/1", "k4/1", "k3/1"};
    EXPECT_EQ(storedKeywords(), expected) << "a repeat moves to the front; another kind is another entry";

    // Re-reads the stored defaults as a new launch would, so the sheet below shows what survived.
    kit::UserDefaults::standard().reload();  // as a new launch reads it
    present();
    std::vector<std::string> shown;
    // Each history button's tag indexes historys, which is where its kind is read.
    for (const auto& button : sheet->historyBTs()) shown.push_back(button->currentTitle() + "/" + sheet->historys()[static_cast<std::size_t>(button->tag())]["cate"].text());
    EXPECT_EQ(shown, expected);
    double r = kelvora::ratio();
    EXPECT_DOUBLE_EQ(sheet->historyBTs()[0]->frame().minX(), 30 * r);
    // The hot block starts 78 scaled points below the last history button when history exists.
    EXPECT_DOUBLE_EQ(sheet->hotBTs()[0]->frame().minY(), sheet->historyBTs().back()->frame().maxY() + 78 * r);
}

TEST_F(SearchViewControllerTest, TheEntryIsPostedOnceTheSheetHasGoneAndNeverChangesTheHistory) {
    present();
    ASSERT_TRUE(kit::Touch::type(*window, "奶粉"));
    ASSERT_TRUE(kit::Touch::pressReturn(*window));
    EXPECT_TRUE(posted.empty()) << "not before the sheet has closed";
    advance(1);
    EXPECT_EQ(stack->presentedViewController(), nullptr);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], Value::dictionary({{"keyword", "奶粉"}, {"cate", "1"}}));
    // Changing the posted dictionary must leave the stored entry as it was, so the post and the
    // history are separate values.
    posted[0].set("c", "goods.getAllChoose");  // as a result list does with its configuration
    EXPECT_EQ(kit::UserDefaults::standard().objectForKey(SearchViewController::historyKey)[0],
              Value::dictionary({{"keyword", "奶粉"}, {"cate", "1"}}));
}

TEST_F(SearchViewControllerTest, AHistoryEntryKeepsItsKindAndAHotKeywordTakesTheMenus) {
    kit::UserDefaults::standard().setObject(SearchViewController::historyKey,
                                            Value::array({Value::dictionary({{"keyword", "东京"}, {"cate", "3"}})}));
    present();
    // A new sheet starts on kind "1" even when the stored entry has another kind.
    EXPECT_EQ(sheet->cate(), "1");
    ASSERT_TRUE(kit::Touch::tapText(*window, "东京"));
    advance(1);
    ASSERT_EQ(posted.size(), 1u);
    // A history entry is searched with its own stored kind, not the sheet's current one.
    EXPECT_EQ(posted[0]["cate"].text(), "3");

    present();
    choose("视频");
    EXPECT_EQ(sheet->cateChoiceBT()->currentTitle(), "视频");
    // Choosing from the menu hides the menu again.
    EXPECT_TRUE(sheet->cateView()->isHidden());
    ASSERT_TRUE(kit::Touch::tapText(*window, "淡妆"));
    advance(1);
    ASSERT_EQ(posted.size(), 2u);
    // A hot keyword is searched with the kind chosen in the menu and goes to the front of the
    // history.
    EXPECT_EQ(posted[1], Value::dictionary({{"keyword", "淡妆"}, {"cate", "2"}}));
    EXPECT_EQ(storedKeywords(), (std::vector<std::string>{"淡妆/2", "东京/3"}));
}

TEST_F(SearchViewControllerTest, AnEmptyKeywordAlertsAndBlanksAreAKeyword) {
    present();
    ASSERT_TRUE(kit::Touch::pressReturn(*window));
    advance(1);
    auto alert = kit::ModalAlert::frontmost();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "请输入要搜索的关键字");
    kit::ModalAlert::dismissAllWithoutAnswer();
    // After the empty-keyword alert the sheet stays presented and nothing is posted or stored.
    EXPECT_EQ(stack->presentedViewController(), sheet);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(storedKeywords().empty());

    ASSERT_TRUE(kit::Touch::type(*window, "  "));
    ASSERT_TRUE(kit::Touch::pressReturn(*window));
    advance(1);
    ASSERT_EQ(posted.size(), 1u);
    // Blanks are not trimmed, so two spaces count as a keyword and are posted as typed.
    EXPECT_EQ(posted[0]["keyword"].text(), "  ");
}

TEST_F(SearchViewControllerTest, CancelClosesWithoutSearching) {
    present();
    ASSERT_TRUE(kit::Touch::type(*window, "奶粉"));
    ASSERT_TRUE(kit::Touch::tapText(*window, "取消"));
    advance(1);
    EXPECT_EQ(stack->presentedViewController(), nullptr);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(storedKeywords().empty());
}

TEST_F(SearchViewControllerTest, WithoutHistoryTheNoteShowsAndTheHotBlockStandsLower) {
    kit::UserDefaults::standard().setObject(SearchViewController::historyKey,
                                            Value::array({Value("damaged"), Value::dictionary({{"keyword", 5}})}));
    present();
    EXPECT_TRUE(sheet->historyBTs().empty()) << "stored entries that cannot be searched are skipped";
    EXPECT_TRUE(kit::Touch::showsText(*window, "无搜索历史"));
    double r = kelvora::ratio();
    // Without history the hot block starts 280 scaled points below the search view.
    EXPECT_DOUBLE_EQ(sheet->hotBTs()[0]->frame().minY(), sheet->searchView()->frame().maxY() + 280 * r);
    EXPECT_EQ(sheet->hots().count(), sheet->hotBTs().size() - 1);
    // Starts at 1 because the first hot button does not stand for a hot keyword.
    for (std::size_t i = 1; i < sheet->hotBTs().size(); ++i) {
        kit::Rect frame = sheet->hotBTs()[i]->frame();
        // Each keyword button keeps a 30-scaled-point right margin, and the 0.001 absorbs
        // floating-point rounding.
        EXPECT_LE(frame.maxX() + 30 * r, window->bounds().width() + 0.001) << "buttons flow within the sheet";
    }
}
