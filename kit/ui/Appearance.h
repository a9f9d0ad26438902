#pragma once
// kit::Appearance: the application-wide look of the bars, set once at start-up (the platform's
// appearance proxies). Titles use TextAttributes' font and colour. Bars read it when they build or refresh their contents; what a bar or an
// item sets for itself wins over it.

#include <optional>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"

namespace kit {

class Appearance {
public:
    struct NavigationBarLook {
        TextAttributes titleText;
        std::optional<Color> tintColor;     // bar button items and the back arrow
        std::optional<Color> barTintColor;  // the bar's background
        Image backgroundImage;
        Image shadowImage;
    };
    struct BarButtonItemLook {
        TextAttributes normalTitle;
        TextAttributes highlightedTitle;
        TextAttributes disabledTitle;
        Image backButtonBackgroundImage;  // stretchable: its cap insets are the image's own
        Point backButtonTitleOffset;       // far off the screen hides the back titles
    };
    struct TabBarLook {
        std::optional<Color> tintColor;  // the selected item
        std::optional<Color> barTintColor;
        std::optional<Color> unselectedItemTintColor;
        TextAttributes normalTitle;
        TextAttributes selectedTitle;
        Image backgroundImage;
        Image shadowImage;
    };

    static Appearance& shared();

    NavigationBarLook navigationBar;
    BarButtonItemLook barButtonItem;
    TabBarLook tabBar;

    void reset() { *this = Appearance(); }  // between tests
};

}  // namespace kit
