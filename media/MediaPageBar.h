#pragma once
// MediaPageBar: the navigation bar the video pages and the article page build alike: the heart and
// the share button at its right, the share sheet the share button opens (made at the first share on
// the navigation controller's view, holding its page weakly), and the observer of goods favourites
// that keeps the page's goods hearts current (held weakly, ended by the page when it goes). Class
// operations only.

#include <memory>
#include <string>

#include "core/Notifications.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/WeakAction.h"

namespace kit {
class ViewController;
}  // namespace kit

namespace kelvora {

class ShareView;

class MediaPageBar {
public:
    struct BarButtons {
        std::shared_ptr<kit::Button> heart;
        std::shared_ptr<kit::Button> share;
    };

    template <class Page>
    static BarButtons addBarButtons(const std::shared_ptr<Page>& page, void (Page::*love)(), void (Page::*share)()) {
        BarButtons buttons = makeBarButtons(*page);
        buttons.heart->addAction(kit::weakAction(page, love), kit::ControlEvent::TouchUpInside);
        buttons.share->addAction(kit::weakAction(page, share), kit::ControlEvent::TouchUpInside);
        return buttons;
    }

    template <class Page>
    static void observeGoodsFavourites(const std::shared_ptr<Page>& page) {
        std::weak_ptr<Page> weakPage = page;
        kit::NotificationCenter::defaultCenter().addObserver(
            std::static_pointer_cast<const void>(page), kLoveGoodsNotification, [weakPage](const kit::Notification& note) {
                if (auto shown = weakPage.lock()) shown->loveGoodsNotification(note);
            });
    }

    // Shares {type, id} through the page's sheet, making it the first time.
    static void share(kit::ViewController& page, std::shared_ptr<ShareView>& sheet, const std::string& type,
                      const std::string& id);

private:
    static BarButtons makeBarButtons(kit::ViewController& page);
};

}  // namespace kelvora
