#pragma once
// kit::Button: a custom-type button. Title, title colour, image and background image are kept
// per control state; a state without its own value shows the normal state's. The title shows in
// titleLabel, the image in imageView and the background in a view behind both; layoutSubviews
// places image and title side by side, aligned by the content alignment and moved by their
// insets.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Control.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace kit {

class Button : public Control {
public:
    explicit Button(Rect frame = {});
    void didCreate() override;
    std::string typeName() const override { return "Button"; }

    void setTitle(const std::string& title, ControlState state = ControlState::Normal);
    void setTitleColor(const Color& color, ControlState state = ControlState::Normal);
    void setImage(const Image& image, ControlState state = ControlState::Normal);
    void setBackgroundImage(const Image& image, ControlState state = ControlState::Normal);
    void setAttributedTitle(const AttributedString& title, ControlState state = ControlState::Normal);

    // What the state has of its own (empty / nullopt / null when it has nothing).
    std::string titleForState(ControlState state) const;
    std::optional<Color> titleColorForState(ControlState state) const;
    Image imageForState(ControlState state) const;
    Image backgroundImageForState(ControlState state) const;

    // What shows now, falling back to the normal state.
    std::string currentTitle() const;
    Color currentTitleColor() const;
    Image currentImage() const;
    Image currentBackgroundImage() const;

    const std::shared_ptr<Label>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<ImageView>& imageView() const { return _imageView; }
    const std::shared_ptr<ImageView>& backgroundImageView() const { return _backgroundView; }

    EdgeInsets contentEdgeInsets() const { return _contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return _titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return _imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    std::string displayedText() const override { return currentTitle(); }

private:
    template <class T>
    static const T* lookUp(const std::map<unsigned, T>& values, ControlState state);
    void refreshContent();
    Size titleSize(double availableWidth) const;
    Rect place(double start, double width, Size element, const EdgeInsets& insets) const;

    std::map<unsigned, std::string> _titles;
    std::map<unsigned, AttributedString> _attributedTitles;
    std::map<unsigned, Color> _titleColors;
    std::map<unsigned, Image> _images;
    std::map<unsigned, Image> _backgroundImages;
    std::shared_ptr<Label> _titleLabel;
    std::shared_ptr<ImageView> _imageView;
    std::shared_ptr<ImageView> _backgroundView;
    EdgeInsets _contentInsets;
    EdgeInsets _titleInsets;
    EdgeInsets _imageInsets;
};

}  // namespace kit
