/*
 * Each row's favourite behaviour comes from one table that maps a route type to a request type and
 * a notification, and the two lookups scan that table. Subviews are built once in didCreate. Each
 * config method then refills them from a record and keeps that record in _sourceDic.
 * collectionClick later reads the item's kind and id from _sourceDic and sends the toggle through
 * FavouriteQueue. It passes a callback that reports which item of that kind the cell shows at the
 * moment the callback runs.
 */
#include "catalogue/MediaTableViewCell.h"

#include <array>

#include "core/AppDelegate.h"
#include "core/FavouriteQueue.h"
#include "core/Notifications.h"
#include "core/Palette.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/Button.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Make.h"
#include "kit/ui/Screen.h"

namespace kelvora {

namespace {

// The only source for both lookups: a kind added here gives its rows a working heart and makes its
// notification recognisable, while a route type left out (activity, url) gets a null kind and its
// heart tap does nothing.
constexpr std::array<MediaTableViewCell::FavouriteKind, 4> kFavouriteKinds = {{
    {"goods", "1", kLoveGoodsNotification},
    {"store", "2", kLoveStoreNotification},
    {"video", "3", kLoveVideoNotification},
    {"article", "4", kLoveArticleNotification},
}};

constexpr const char* kPlaceholder = "placeholder_long";

// Joins the two fields with two spaces, e.g. "A" and "B" give "A  B".
std::string titleOf(const kit::Value& first, const kit::Value& second) {
    return first.stringValue() + "  " + second.stringValue();
}

}  // namespace

// Linear scan of the table; the returned pointer points into the static table and stays valid for
// the whole run, and an unmatched type gives null.
const MediaTableViewCell::FavouriteKind* MediaTableViewCell::favouriteKindOfRoute(const std::string& routeType) {
    for (const FavouriteKind& kind : kFavouriteKinds) {
        if (routeType == kind.routeType) return &kind;
    }
    return nullptr;
}

// The same scan, matched on the notification name, so a received favourite notification can be
// traced back to its kind; other names give null.
const MediaTableViewCell::FavouriteKind* MediaTableViewCell::favouriteKindOfNotification(const std::string& name) {
    for (const FavouriteKind& kind : kFavouriteKinds) {
        if (name == kind.notification) return &kind;
    }
    return nullptr;
}

MediaTableViewCell::MediaTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

// initSubview calls shared_from_this, which works only once a shared_ptr owns the cell, so it
// cannot run from the constructor.
void MediaTableViewCell::didCreate() {
    kit::TableViewCell::didCreate();
    initSubview();
}

// Sizes are design values scaled by ratio(), laid out top-down from the full-width picture, each
// view placed below the previous one's maxY.
void MediaTableViewCell::initSubview() {
    const double r = ratio();
    const double W = kit::Screen::main().width();
    setBackgroundColor(kit::Color::whiteColor());

    _image = kit::make<kit::ImageView>(kit::Rect(0, 0, W, 400 * r));
    _image->setContentMode(kit::ContentMode::ScaleAspectFill);
    _image->setClipsToBounds(true);
    contentView()->addSubview(_image);

    _titleLB = kit::make<kit::Label>(kit::Rect(10, _image->frame().maxY() + 20 * r, W - 20, 34.5 * r));
    _titleLB->setFont(Palette::font(14));
    _titleLB->setTextColor(Palette::grey06());
    _titleLB->setTextAlignment(kit::TextAlignment::Center);
    addSubview(_titleLB);

    // The count fills the right half of its row and the heart, 40 wide, ends at the centre; with W
    // 375 the count starts at 187.5 and the heart at 147.5.
    _subTitle = kit::make<kit::Label>(kit::Rect(W / 2, _titleLB->frame().maxY() + 20 * r, W / 2, 34.5 * r));
    _subTitle->setFont(Palette::font(12));
    _subTitle->setTextColor(Palette::grey06());
    addSubview(_subTitle);

    _collectionBT = kit::make<kit::Button>(kit::Rect(W / 2 - 40, _subTitle->frame().y(), 40, _subTitle->frame().height()));
    _collectionBT->setImage(kit::Image::named("icon_love_normal"));
    _collectionBT->setImage(kit::Image::named("icon_love_selected"), kit::ControlState::Selected);
    // The button holds only a weak reference so the cell it belongs to is not kept alive by its
    // own button; a tap after the cell is gone does nothing.
    std::weak_ptr<MediaTableViewCell> weakSelf = std::static_pointer_cast<MediaTableViewCell>(shared_from_this());
    _collectionBT->addTarget(this, [weakSelf](kit::Control&) {
        if (auto self = weakSelf.lock()) self->collectionClick();
    }, kit::ControlEvent::TouchUpInside);
    addSubview(_collectionBT);

    _playImage = kit::make<kit::ImageView>(kit::Image::named("button_video_play"));
    _playImage->setFrame(kit::Rect(0, 0, 54, 54));
    // The 54 by 54 size is set first because centring keeps the current size.
    _playImage->setCenter(_image->center());
    addSubview(_playImage);
}

void MediaTableViewCell::loadPicture(const std::string& address) {
    kit::ImageDownloader::shared().setImageWithURL(_image, address, kit::Image::named(kPlaceholder));
}

// Visibility is set on every call so a reused cell keeps nothing from its previous row; for
// activity and url rows the count text and heart selection are left untouched but hidden.
void MediaTableViewCell::configWithNormalMediaTableViewCell(const kit::Value& record) {
    _sourceDic = record;
    loadPicture(record["image"].stringValue());
    _titleLB->setText(titleOf(record["gc_name"], record["nc_name"]));
    std::string type = record["link"]["type"].stringValue();
    _playImage->setHidden(type != "video");
    bool hasHeart = type != "activity" && type != "url";
    _subTitle->setHidden(!hasHeart);
    _collectionBT->setHidden(!hasHeart);
    if (!hasHeart) return;
    _subTitle->setText(record["nc_collect"].stringValue());
    _collectionBT->setSelected(record["fav"].boolValue());
}

// Only the heart and play mark are hidden here; the subtitle's text and visibility stay as the
// previous configuration left them.
void MediaTableViewCell::configWithConnetMediaTableViewCell(const kit::Value& record) {
    _sourceDic = record;
    loadPicture(record["nc_image"].stringValue());
    _titleLB->setText(titleOf(record["hnc_name"], record["nc_name"]));
    _collectionBT->setHidden(true);
    _playImage->setHidden(true);
}

// The notification tells what was asked and granted (not what the heart shows later: the cell
// may serve another row by then); a refusal shows the server's state while the cell still shows
// the same item.
void MediaTableViewCell::collectionClick() {
    // The kind is read from the stored record at tap time, so a record whose type has no kind
    // ignores the tap.
    const FavouriteKind* kind = favouriteKindOfRoute(_sourceDic["link"]["type"].stringValue());
    if (!kind) return;
    // The callback keeps a weak reference and the route type of the tap; it returns the id the
    // cell shows when called, or empty when the cell is gone or now shows another kind.
    std::weak_ptr<MediaTableViewCell> weakSelf = std::static_pointer_cast<MediaTableViewCell>(shared_from_this());
    std::string routeType = kind->routeType;
    FavouriteQueue::shared().toggleButton(_collectionBT, kind->requestType, _sourceDic["link"]["value"].stringValue(),
                                          kind->notification, [weakSelf, routeType] {
                                              auto self = weakSelf.lock();
                                              if (!self || self->_sourceDic["link"]["type"].stringValue() != routeType) return std::string();
                                              return self->_sourceDic["link"]["value"].stringValue();
                                          });
}

}  // namespace kelvora
