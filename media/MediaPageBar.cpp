/*
 * Builds the bar pieces the media pages share. makeBarButtons makes a 30×30 heart and a share
 * button and sets them as the page's right items; addBarButtons then attaches weak actions to
 * them. share makes the sheet once, on the navigation controller's view, then points it at
 * share.index with the type and id, and shows it.
 */
#include "media/MediaPageBar.h"

#include "core/ShareView.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Make.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ViewController.h"
#include "media/RowButtons.h"

namespace kelvora {

MediaPageBar::BarButtons MediaPageBar::makeBarButtons(kit::ViewController& page) {
    BarButtons buttons{RowButtons::heart(kit::Rect{0, 0, 30, 30}), kit::make<kit::Button>(kit::Rect{0, 0, 30, 30})};
    buttons.share->setImage(kit::Image::named("video_share"));
    page.navigationItem()->setRightBarButtonItems(
        {kit::BarButtonItem::withCustomView(buttons.share), kit::BarButtonItem::withCustomView(buttons.heart)});
    return buttons;
}

void MediaPageBar::share(kit::ViewController& page, std::shared_ptr<ShareView>& sheet, const std::string& type,
                           const std::string& id) {
    if (!sheet) {
        sheet = kit::make<ShareView>();
        sheet->setPresentingController(page.shared_from_this());
        // With no navigation controller, the sheet is made but is added to no view.
        if (auto navigation = page.navigationController()) navigation->view()->addSubview(sheet);
    }
    sheet->setSrouceDic(kit::Value::dictionary({{"c", "share.index"}, {"id", id}, {"type", type}}));
    sheet->show();
}

}  // namespace kelvora
