#pragma once
// AnswerViewController: one question's page: its title on one line, then its answer in a white box
// as high as the text, on a page that scrolls when the answer is long. The question record comes
// in as _sourceDic before the view loads.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

namespace kelvora {

class AnswerViewController : public kit::ViewController {
public:
    AnswerViewController();
    std::string typeName() const override { return "AnswerViewController"; }
    void viewDidLoad() override;

    const kit::Value& sourceDic() const { return _sourceDic; }
    const std::shared_ptr<kit::ScrollView>& scrollview() const { return _scrollview; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<kit::View>& answerBox() const { return _answerBox; }
    const std::shared_ptr<kit::Label>& answerLabel() const { return _answerLabel; }

private:
    void addTitle(double width);
    void addAnswer(double width);

    kit::Value _sourceDic;
    std::shared_ptr<kit::ScrollView> _scrollview;
    std::shared_ptr<kit::Label> _titleLabel;
    std::shared_ptr<kit::View> _answerBox;
    std::shared_ptr<kit::Label> _answerLabel;
};

}  // namespace kelvora
