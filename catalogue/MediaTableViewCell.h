#pragma once
// MediaTableViewCell: a large picture row of the home feed (articles, videos, goods, stores,
// activities, page addresses) with its title, favourite count and heart; also the row of the
// favourite-articles list, without count and heart. The heart adds the row's item to the user's
// favourites or removes it (favorite.favAddOrRemove) and, once the server agrees, tells the whole
// application by the favourite notification of the item's kind; when the server does not agree,
// the heart goes back.

#include <memory>
#include <string>

#include "kit/foundation/Value.h"
#include "kit/ui/TableViewCell.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

namespace kelvora {

class MediaTableViewCell : public kit::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "MediaTableViewCell";

    // A favourite kind: the route type of its rows, the `type` of its favourite request and the
    // notification that announces its changes.
    struct FavouriteKind {
        const char* routeType;
        const char* requestType;
        const char* notification;
    };
    // Null for route types that have no favourites ("activity", "url").
    static const FavouriteKind* favouriteKindOfRoute(const std::string& routeType);
    static const FavouriteKind* favouriteKindOfNotification(const std::string& name);

    explicit MediaTableViewCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                                std::string reuseIdentifier = MediaTableViewCell::reuseIdentifier);
    void didCreate() override;
    std::string typeName() const override { return "MediaTableViewCell"; }

    // A home feed record {image, gc_name, nc_name, link, nc_collect, fav}.
    void configWithNormalMediaTableViewCell(const kit::Value& record);
    // A favourite-article record {nc_image, hnc_name, nc_name}: no heart, no play mark.
    void configWithConnetMediaTableViewCell(const kit::Value& record);
    // The heart: flips at once, then asks the server.
    void collectionClick();

    const kit::Value& sourceDic() const { return _sourceDic; }
    void setSourceDic(const kit::Value& record) { _sourceDic = record; }

    const std::shared_ptr<kit::ImageView>& image() const { return _image; }
    const std::shared_ptr<kit::Label>& titleLB() const { return _titleLB; }
    const std::shared_ptr<kit::Label>& subTitle() const { return _subTitle; }
    const std::shared_ptr<kit::Button>& collectionBT() const { return _collectionBT; }
    const std::shared_ptr<kit::ImageView>& playImage() const { return _playImage; }

private:
    void initSubview();
    void loadPicture(const std::string& address);

    kit::Value _sourceDic;
    std::shared_ptr<kit::ImageView> _image;
    std::shared_ptr<kit::Label> _titleLB;
    std::shared_ptr<kit::Label> _subTitle;
    std::shared_ptr<kit::Button> _collectionBT;
    std::shared_ptr<kit::ImageView> _playImage;
};

}  // namespace kelvora
