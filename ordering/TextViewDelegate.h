#pragma once
// TextViewDelegate: what the address form's cells tell the form about their text control (the
// cell's text field or text view) and the row it stands in. Every operation is optional.

#include <string>

#include "kit/ui/IndexPath.h"

namespace kit {
class View;
}

namespace kelvora {

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void startEditing(kit::View& control, const kit::IndexPath& indexPath) { (void)control, (void)indexPath; }
    // The text as it is (or, from a text field, as it will be) after the change.
    virtual void changeEditing(const std::string& text, const kit::IndexPath& indexPath) { (void)text, (void)indexPath; }
    virtual void stopEditing(kit::View& control, const kit::IndexPath& indexPath) { (void)control, (void)indexPath; }
    virtual void shouldReturn(kit::View& control, const kit::IndexPath& indexPath) { (void)control, (void)indexPath; }
};

}  // namespace kelvora
