#pragma once
// RulesView: the promotion rules row of the goods page header: a dot, the rules text in the
// accent colour, a right arrow over the whole row and hairlines above and below. Tapping the
// row runs TapActionRule. It is 76 design points high and laid out for the screen's width.

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/View.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class RulesView : public kit::View {
public:
    explicit RulesView(kit::Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "RulesView"; }

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    const std::function<void()>& TapActionRule() const { return _TapActionRule; }
    void setTapActionRule(std::function<void()> action) { _TapActionRule = std::move(action); }

    // The arrow button's action: runs TapActionRule when set.
    void buttonDidClick();

    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }
    const std::shared_ptr<kit::Button>& arrowButton() const { return _arrowButton; }
    const std::shared_ptr<kit::ImageView>& dotImageView() const { return _dot; }

private:
    void initSubView();
    void addLine(double y, double width, double inset);

    std::string _text;
    std::function<void()> _TapActionRule;
    std::shared_ptr<kit::ImageView> _dot;
    std::shared_ptr<kit::Label> _titleLB;
    std::shared_ptr<kit::Button> _arrowButton;
};

}  // namespace kelvora
