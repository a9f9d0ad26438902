// The dialling-code list: names in the user's language, grouping by initial letter in file order,
// the empty "#" section, and a choice handed to the password form.

#include "account/CountryCodeViewController.h"

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/PasswordViewController.h"
#include "kit/foundation/Locale.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableViewCell.h"

using kelvora::CountryCodeViewController;

class CountryCodeViewControllerTest : public AccountFixture {
protected:
    // Each test sets the process-wide locale, so it is cleared here to keep other tests
    // unaffected.
    ~CountryCodeViewControllerTest() override { kit::Locale::setCurrent(""); }

    // Opens the list through the password form's country button, as a user would. It returns the
    // pushed list once its dictionary has entries; the wait is not asserted, so an empty list
    // shows up in the later checks.
    std::shared_ptr<CountryCodeViewController> openList() {
        auto form = kit::Storyboard::main()->instantiateAs<kelvora::PasswordViewController>("PasswordViewController");
        form->setStyle(1);
        stack = kit::make<kit::NavigationController>(form);
        window->setRootViewController(stack);
        advance(1);
        form->countryClick();
        advance(1);
        auto list = std::dynamic_pointer_cast<CountryCodeViewController>(stack->topViewController());
        EXPECT_NE(list, nullptr);
        if (list) waitFor([&] { return list->dictionary().count() > 0; });
        return list;
    }

    static std::vector<std::string> countriesUnder(const CountryCodeViewController& list, const std::string& letter) {
        std::vector<std::string> names;
        for (const kit::Value& entry : list.dictionary()[letter].items()) names.push_back(entry["country"].stringValue());
        return names;
    }

    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(CountryCodeViewControllerTest, EntriesAreNamedInTheUsersLanguageAndUnknownCodesSkipped) {
    // The middle entry has an unknown code. entriesFrom drops it, keeps the order of the others
    // and puts the dial code under "code".
    kit::Value resource = kit::Value::array({kit::Value::dictionary({{"code", "CN"}, {"dial_code", "+86"}}),
                                             kit::Value::dictionary({{"code", "XQ"}, {"dial_code", "+999"}}),
                                             kit::Value::dictionary({{"code", "US"}, {"dial_code", "+1"}})});
    struct Case {
        const char* locale;
        const char* china;
        const char* states;
    };
    for (const Case& c : {Case{"en_US", "China", "United States"}, Case{"zh_CN", "中国", "美国"}}) {
        kit::Locale::setCurrent(c.locale);
        kit::Value entries = CountryCodeViewController::entriesFrom(resource);
        // Three entries go in and two come out, because the unknown code is skipped.
        ASSERT_EQ(entries.count(), 2u);
        EXPECT_EQ(entries[0]["country"].stringValue(), c.china);
        EXPECT_EQ(entries[0]["code"].stringValue(), "+86");
        EXPECT_EQ(entries[1]["country"].stringValue(), c.states);
    }
}

TEST_F(CountryCodeViewControllerTest, SectionsFollowTheInitialLettersInFileOrder) {
    kit::Locale::setCurrent("en_US");
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // China, then Canada, as the resource lists them; nothing sorted within a letter.
    auto c = countriesUnder(*list, "C");
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "China");
    EXPECT_EQ(c[1], "Canada");
    kit::TableView& table = *list->tableview();
    // There are 27 sections, with "#" as the last one at index 26. That section has no rows and an
    // empty header, while a letter's header has three spaces before it.
    EXPECT_EQ(table.numberOfSections(), 27);
    EXPECT_EQ(list->sectionIndexTitles(table).back(), "#");
    EXPECT_EQ(list->numberOfRows(table, 26), 0);
    EXPECT_EQ(list->titleForHeader(table, 2), "   C");
    EXPECT_EQ(list->titleForHeader(table, 26), "");
}

TEST_F(CountryCodeViewControllerTest, ChineseNamesGoUnderTheirReadingsInitialAndAccentsGoNowhere) {
    kit::Locale::setCurrent("zh_CN");
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // Under zh_CN, 中国 is filed under the initial of its reading, "Z", not under any character of
    // its own.
    auto z = countriesUnder(*list, "Z");
    EXPECT_NE(std::find(z.begin(), z.end(), "中国"), z.end());
    kit::Locale::setCurrent("fr_FR");
    auto french = CountryCodeViewController::entriesFrom(
        kit::Value::array({kit::Value::dictionary({{"code", "US"}, {"dial_code", "+1"}})}));
    EXPECT_EQ(french[0]["country"].stringValue(), "États-Unis");
    // "États-Unis" begins with an accented letter, which is not folded into "E", so no section
    // receives it.
    EXPECT_EQ(kelvora::Utility::sortArray(french, "country")["E"].count(), 0u);
}

TEST_F(CountryCodeViewControllerTest, AChoiceGoesToTheFormAndReturns) {
    kit::Locale::setCurrent("en_US");
    auto list = openList();
    ASSERT_NE(list, nullptr);
    int japan = -1;
    auto j = countriesUnder(*list, "J");
    for (std::size_t i = 0; i < j.size(); ++i)
        if (j[i] == "Japan") japan = static_cast<int>(i);
    ASSERT_GE(japan, 0);
    // Section 2 is "C", so the letters start at 0 and "J" is section 9; the row is Japan's
    // position within that letter.
    ASSERT_TRUE(kit::ListTouch::tapRow(*list->tableview(), kit::IndexPath{9, japan}));
    advance(1);
    auto form = std::dynamic_pointer_cast<kelvora::PasswordViewController>(stack->topViewController());
    ASSERT_NE(form, nullptr);
    // The form's label shows the chosen name and dial code separated by one space.
    EXPECT_EQ(form->countryLB()->text(), "Japan +81");
}
