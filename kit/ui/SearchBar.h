#pragma once
// kit::SearchBar: a search field on a bar: a rounded field with a placeholder, drawn on a
// background image (a colour strip, usually), and a delegate that may keep the field from
// editing (a bar that only opens a search screen does so).

#include <memory>
#include <string>

#include "kit/ui/Image.h"
#include "kit/ui/SearchBarDelegate.h"
#include "kit/ui/TextFieldDelegate.h"
#include "kit/ui/View.h"

namespace kit {

class ImageView;
class TextField;

class SearchBar : public View, public TextFieldDelegate {
public:
    explicit SearchBar(Rect frame = {}) : View(frame) {}
    void didCreate() override;
    std::string typeName() const override { return "SearchBar"; }

    const std::string& placeholder() const;
    void setPlaceholder(std::string placeholder);
    const std::string& text() const;
    void setText(std::string text);
    // The picture behind the field, stretched to it.
    void setSearchFieldBackgroundImage(const Image& image);
    const std::shared_ptr<TextField>& searchField() const { return _field; }
    std::shared_ptr<SearchBarDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<SearchBarDelegate>& delegate) { _delegate = delegate; }

    void layoutSubviews() override;

    bool textFieldShouldBeginEditing(TextField& field) override;
    bool textFieldShouldReturn(TextField& field) override;

private:
    std::shared_ptr<ImageView> _fieldBackground;
    std::shared_ptr<TextField> _field;
    std::weak_ptr<SearchBarDelegate> _delegate;
};

}  // namespace kit
