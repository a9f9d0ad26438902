/*
 * Builds the bar from a background image view stretched over the whole bounds and a text field
 * inset 8 points on each side. The bar acts as the field's own delegate and passes the field's
 * questions on to the bar's delegate. The placeholder and text accessors read and write the field
 * directly, so they depend on didCreate having made it.
 */
#include "kit/ui/SearchBar.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/Make.h"
#include "kit/ui/TextField.h"

namespace kit {

namespace {

constexpr double kFieldInset = 8;

}  // namespace

void SearchBar::didCreate() {
    View::didCreate();
    _fieldBackground = make<ImageView>();
    _fieldBackground->setContentMode(ContentMode::ScaleToFill);
    addSubview(_fieldBackground);
    _field = make<TextField>();
    _field->setFont(Font::systemFont(14));
    _field->setReturnKeyType(ReturnKeyType::Search);
    // shared_from_this needs the bar to be owned by a shared_ptr by the time didCreate runs.
    _field->setDelegate(std::static_pointer_cast<SearchBar>(shared_from_this()));
    addSubview(_field);
    layoutSubviews();
}

const std::string& SearchBar::placeholder() const { return _field->placeholder(); }
void SearchBar::setPlaceholder(std::string placeholder) { _field->setPlaceholder(std::move(placeholder)); }
const std::string& SearchBar::text() const { return _field->text(); }
void SearchBar::setText(std::string text) { _field->setText(std::move(text)); }
void SearchBar::setSearchFieldBackgroundImage(const Image& image) { _fieldBackground->setImage(image); }

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    _fieldBackground->setFrame(bounds());
    // A bar narrower than 16 points gets a zero-width field, not a negative one: 10 wide gives
    // max(0, 10 − 16) = 0.
    _field->setFrame(Rect(kFieldInset, 0, std::max(0.0, bounds().width() - 2 * kFieldInset), bounds().height()));
}

bool SearchBar::textFieldShouldBeginEditing(TextField&) {
    auto listener = delegate();
    // With no delegate, or one that has expired, editing starts; otherwise the delegate decides.
    return !listener || listener->searchBarShouldBeginEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    // The search-button call goes out only while a delegate is alive.
    if (auto listener = delegate()) listener->searchBarSearchButtonClicked(*this);
    return true;
}

}  // namespace kit
