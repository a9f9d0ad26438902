#pragma once
// kit::KeyboardView: the keys of the on-screen keyboard of a window and what each one does. Like
// the phone's keyboard it lies in a layer of its own: it belongs to no view tree, its frame is
// Keyboard::frame() in window coordinates, and the window hit-tests it above its content (below
// its overlay), so a tap on the keyboard never reaches what it covers. The keys follow the text
// input being edited: letters (with shift and a page of digits and signs) or a number pad, and a
// return key named after the input's return key type. A pad has no return key, so it has a key of
// its own that ends editing and puts it away (what it covers of the screen comes back). A key types into the window's first
// responder as the physical keyboard does.

#include <string>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

class Window;

class KeyboardView : public View {
public:
    enum class Action { Character, Shift, Backspace, Space, Return, Page, Dismiss };
    struct Key {
        Rect frame;         // window coordinates
        std::string label;  // what the key shows
        Action action = Action::Character;
        std::string text;   // what a character key types
        bool isFunction() const { return action != Action::Character && action != Action::Space; }
    };

    explicit KeyboardView(Window& window);
    std::string typeName() const override { return "KeyboardView"; }

    // The keys as they show now, for the first responder's keyboard.
    std::vector<Key> keys() const;
    // The key under a window point; false when the point is on no key.
    bool keyAt(Point point, Key& key) const;
    // The key by its label; false when no key shows it.
    bool keyLabelled(const std::string& label, Key& key) const;
    // The key a finger is on (its label), empty when none: the painter shows it pressed.
    const std::string& pressedLabel() const { return _pressed; }
    // What the return key says for a return key type.
    static std::string returnLabel(ReturnKeyType type);
    // What a pad's key that puts it away says.
    static inline const std::string dismissLabel = "完成";

    // Back to the input's first page, unshifted (each time an input takes the keyboard).
    void reset();
    void press(const Key& key);

    void touchesBegan(const TouchPoint& touch) override;
    void touchesMoved(const TouchPoint& touch) override;
    void touchesEnded(const TouchPoint& touch) override;
    void touchesCancelled(const TouchPoint& touch) override;

private:
    enum class Page { Letters, Symbols };
    Responder* input() const;
    std::vector<Key> letterKeys(const Rect& frame, ReturnKeyType returnType) const;
    std::vector<Key> numberPadKeys(const Rect& frame, KeyboardType type) const;

    Window& _window;  // the window owns its keyboard view
    Page _page = Page::Letters;
    bool _shifted = false;
    std::string _pressed;
};

}  // namespace kit
