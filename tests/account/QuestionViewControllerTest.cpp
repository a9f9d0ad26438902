// The frequently asked questions from the server and their answer pages: title on one line, the
// answer in a box as high as its text, the page scrolling over the whole of it.

#include "account/QuestionViewController.h"

#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/AnswerViewController.h"
#include "core/AppDelegate.h"
#include "core/Utility.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TableViewCell.h"

using kelvora::AnswerViewController;
using kelvora::QuestionViewController;

// Fixture for the question list and its answer page. open() mounts the list inside a navigation
// stack so that a tapped row has somewhere to push. answerOf() builds an answer page that is never
// shown.
class QuestionViewControllerTest : public AccountFixture {
protected:
    void open() {
        list = kit::Storyboard::main()->instantiateAs<QuestionViewController>("QuestionViewController");
        stack = kit::make<kit::NavigationController>(list);
        window->setRootViewController(stack);
        // The list fills from the server's reply, so the row checks need the run loop idle first.
        // A failed ASSERT here returns only from open(), not from the calling test.
        ASSERT_TRUE(waitForIdle());
        settle();
    }

    std::shared_ptr<AnswerViewController> answerOf(const kit::Value& record) {
        auto page = kit::Storyboard::main()->instantiateAs<AnswerViewController>("AnswerViewController");
        // The record goes in under the key "_sourceDic" before the view exists. The view() call
        // after it forces the load, so the labels and frames the tests read are built from this
        // record.
        page->setValueForKey("_sourceDic", record);
        page->view();
        return page;
    }

    std::shared_ptr<QuestionViewController> list;
    std::shared_ptr<kit::NavigationController> stack;
};

TEST_F(QuestionViewControllerTest, QuestionsFromTheServerOpenTheirAnswers) {
    open();
    kit::Value seed = server.catalogue().get("faqs");
    // One row for each entry of the catalogue's "faqs". Row 1 rather than row 0 also checks that
    // the rows keep the catalogue's order past the first.
    ASSERT_EQ(list->tableview()->numberOfRows(0), static_cast<int>(seed.count()));
    EXPECT_EQ(list->tableview()->cellForRow(kit::IndexPath{0, 1})->textLabel()->text(), seed[1]["article_title"].stringValue());

    ASSERT_TRUE(kit::ListTouch::tapRow(*list->tableview(), kit::IndexPath{0, 1}));
    settle();
    auto page = std::dynamic_pointer_cast<AnswerViewController>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
    EXPECT_EQ(page->titleLabel()->text(), seed[1]["article_title"].stringValue());
    EXPECT_EQ(page->answerLabel()->text(), seed[1]["article_content"].stringValue());
    // Once the answer page is pushed, the list keeps no selected row.
    EXPECT_TRUE(list->tableview()->indexPathForSelectedRow() == std::nullopt);
}

TEST_F(QuestionViewControllerTest, ALongAnswerMakesThePageScrollOverAllOfIt) {
    std::string longAnswer;
    for (int i = 0; i < 40; ++i) longAnswer += "跨境商品按国家规定征收跨境电商综合税，税率因商品类别不同而不同。";
    auto page = answerOf(kit::Value::dictionary({{"article_title", "一个很长很长很长很长很长很长很长很长很长很长很长很长的问题"},
                                                 {"article_content", longAnswer}}));
    const double r = kelvora::ratio();
    // The answer text's width is the view's width less 60*r. The expected height is measured at
    // that width with the label's own font.
    double width = page->view()->bounds().width() - 60 * r;
    double height = kelvora::Utility::getTextString(&longAnswer, page->answerLabel()->font(), static_cast<float>(width)).height;
    EXPECT_GT(height, page->scrollview()->frame().height());
    EXPECT_DOUBLE_EQ(page->answerLabel()->frame().height(), height);
    EXPECT_DOUBLE_EQ(page->answerBox()->frame().minY(), 100 * r);
    // The box starts 100*r down, and its 60*r of padding is added to the text height. For example,
    // with r = 1 and a text height of 900, the content height must be 1060.
    EXPECT_DOUBLE_EQ(page->scrollview()->contentSize().height, 100 * r + 60 * r + height);
    EXPECT_EQ(page->titleLabel()->numberOfLines(), 1);
}

TEST_F(QuestionViewControllerTest, AnAnswerlessQuestionHasAnEmptyBox) {
    auto page = answerOf(kit::Value::dictionary({{"article_title", "问题"}}));
    // With no "article_content" the box keeps only its 60*r. This is the same 60*r that sits
    // beside the text height in the content size above.
    EXPECT_DOUBLE_EQ(page->answerBox()->frame().height(), 60 * kelvora::ratio());
}

TEST_F(QuestionViewControllerTest, AListOfTheWrongShapeAddsNothing) {
    // "list" comes back as a string instead of an array, and the table must still end with zero
    // rows.
    server.registry().addAction("faq.index", [](shop::Request&) { return shop::Reply::success().list("没有"); });
    open();
    EXPECT_EQ(list->tableview()->numberOfRows(0), 0);
}
