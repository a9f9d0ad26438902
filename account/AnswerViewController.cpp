/*
 * Shows one question record, set by key as "sourceDic" before the view loads. The title label and
 * the answer box go into a scroll view under the navigation bar. The scroll height is taken from
 * where the answer box ends.
 */
#include "account/AnswerViewController.h"

#include "core/AppDelegate.h"
#include "core/Palette.h"
#include "core/Utility.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {
}  // namespace

AnswerViewController::AnswerViewController() {
    // Registering the key lets an opener pass the record through setValueForKey and read it back.
    declareKey("sourceDic", [this](const kit::Value& value) { _sourceDic = value; }, [this] { return _sourceDic; });
}

void AnswerViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("常见问题");
    kit::Rect screen = kit::Screen::main().bounds();
    view()->setBackgroundColor(Palette::background());
    _scrollview = kit::make<kit::ScrollView>(
        kit::Rect(0, kit::NavigationBar::fullHeight, screen.width(), screen.height() - kit::NavigationBar::fullHeight));
    view()->addSubview(_scrollview);
    addTitle(screen.width());
    addAnswer(screen.width());
    // Only the height matters for vertical scrolling. With r = 0.5 and an answer 200 high, the box
    // starts at 50 and is 230 high, so the content is 280 high.
    _scrollview->setContentSize(kit::Size{0, _answerBox->frame().maxY()});
}

void AnswerViewController::addTitle(double width) {
    const double r = ratio();
    _titleLabel = Palette::label(15, Palette::grey02());
    _titleLabel->setText(_sourceDic["article_title"].stringValue());
    _titleLabel->setFrame(kit::Rect(30 * r, 0, width - 60 * r, 100 * r));
    _titleLabel->setNumberOfLines(1);
    _scrollview->addSubview(_titleLabel);
}

// A record without an answer gives an empty box 60 design points high.
void AnswerViewController::addAnswer(double width) {
    const double r = ratio();
    _answerBox = kit::make<kit::View>();
    _answerBox->setBackgroundColor(kit::Color::whiteColor());
    _scrollview->addSubview(_answerBox);
    _answerLabel = Palette::label(14, Palette::grey02());
    _answerLabel->setNumberOfLines(0);
    const kit::Value& answer = _sourceDic["article_content"];
    std::string text = answer.stringValue();
    _answerLabel->setText(text);
    double labelWidth = width - 60 * r;
    // A missing answer passes no text to the measurement, while a present one, even an empty one,
    // is measured. The box adds 30r above and below the text.
    double height = Utility::getTextString(answer.isAbsent() ? nullptr : &text, _answerLabel->font(),
                                           static_cast<float>(labelWidth)).height;
    _answerLabel->setFrame(kit::Rect(30 * r, 30 * r, labelWidth, height));
    _answerBox->addSubview(_answerLabel);
    _answerBox->setFrame(kit::Rect(0, 100 * r, width, 60 * r + height));
}

}  // namespace kelvora
