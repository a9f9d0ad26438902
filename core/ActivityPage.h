#pragma once
// ActivityPage: the web page titled "活动" on which the shop shows a theme activity (special.spec)
// or a promotion (promotion.index), opened from the home feeds, the global-purchase tab, the goods
// page, the cart and the checkout. The activity's id, when there is one, is handed over for the
// page's share.

#include <string>

#include "kit/ui/ViewController.h"

namespace kelvora {

class ActivityPage {
public:
    static constexpr const char* sceneName = "WebViewController";
    static constexpr const char* title = "活动";

    // The page of a theme activity, and of a promotion, each with the user's token.
    static std::string themeAddress(const std::string& specialID);
    static std::string promotionAddress(const std::string& promotionID);

    // Pushes the page of the address over the opener, which hides the bottom bar under it. Null
    // when the opener is in no navigation stack or the storyboard has no web page scene.
    static kit::ViewController::Ptr open(kit::ViewController& opener, const std::string& urlString,
                                         const std::string& activityID = "");
};

}  // namespace kelvora
