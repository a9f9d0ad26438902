#pragma once
// Which drawn keyboard a window shows, told from its keys as a person tells it: letters, the
// number pad, the phone pad (with "+"), the decimal pad (with "."), or none.

#include <string>

#include "kit/ui/KeyboardView.h"
#include "kit/ui/Window.h"

namespace kelvora::testing {

inline std::string shownKeyboard(const kit::Window& window) {
    auto shows = [&](const std::string& label) {
        kit::KeyboardView::Key key;
        return window.keyboardView()->keyLabelled(label, key);
    };
    if (window.keyboardView()->keys().empty()) return "none";
    if (shows("q") || shows("Q") || shows("ABC")) return "letters";
    if (shows("+")) return "phone pad";
    if (shows(".")) return "decimal pad";
    return "number pad";
}

}  // namespace kelvora::testing
