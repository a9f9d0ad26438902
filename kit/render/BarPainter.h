#pragma once
// kit::BarPainter: what bars draw besides their buttons and labels: the navigation bar's
// background picture and the hairline under it, the tab bar's hairline above it.

#include "kit/render/PaintContext.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/TabBar.h"

namespace kit {

class BarPainter {
public:
    static void paintNavigationBar(PaintContext& context, const NavigationBar& bar);
    static void paintTabBar(PaintContext& context, const TabBar& bar);
};

}  // namespace kit
