// share.index: what a client posts to a social platform for one shop object (goods, store, video,
// article, activity, coupon, a paid order, or the shop itself): the link, a title, a description
// and a picture. The link leads to a small page of the server, "/share", that shows the same.
// share.qrcode: the QR picture of the shop's own link, for a phone to scan.

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/PercentEscape.h"
#include "shopserver/GoodsLookup.h"
#include "shopserver/HtmlText.h"
#include "shopserver/QrPicture.h"
#include "shopserver/Registry.h"
#include "shopserver/actions/ActionGroups.h"
#include "shopserver/ShopServer.h"

namespace shop {

namespace {

// Where each kind of shared object lives in the catalogue and which of its fields say what.
struct ShareSource {
    std::string_view type;
    std::string_view collection;
    std::string_view idKey;
    std::string_view titleKey;
    std::string_view descriptionKey;
    std::string_view imageKey;
};

constexpr ShareSource kSources[] = {
    {"goods", "goods", "goods_commonid", "goods_name", "goods_adv", "goods_image"},
    {"store", "stores", "store_id", "store_name", "store_desc", "store_avatar"},
    {"video", "videos", "video_id", "video_name", "video_desc", "video_image"},
    {"article", "articles", "article_id", "article_title", "article_abstract", "article_image"},
    {"activity", "activities", "special_id", "special_title", "special_desc", "image"},
    {"coupon", "coupons", "coupon_id", "coupon_title", "coupon_desc", "coupon_image"},
};

constexpr std::string_view kImages = "images/";
constexpr std::string_view kShopImage = "images/share-kelvora_300x300.png";
constexpr std::string_view kPayImage = "images/share-pay_300x300.png";

const ShareSource* sourceFor(std::string_view type) {
    for (const ShareSource& source : kSources) {
        if (source.type == type) return &source;
    }
    return nullptr;
}

std::string sharePage(Request& request, const std::string& type, const std::string& id) {
    std::string address = request.server().baseAddress() + "share?type=" + kit::PercentEscape::escape(type);
    if (!id.empty()) address += "&id=" + kit::PercentEscape::escape(id);
    return address;
}

kit::Value shareRecord(const Request& request, const std::string& url, const std::string& title,
                       const std::string& description, std::string_view image) {
    return kit::Value::dictionary({{"url", url},
                                   {"title", title},
                                   {"description", description},
                                   {"image", request.imageUrl(image)}});
}

kit::Value catalogueRecord(Request& request, const ShareSource& source, const std::string& id) {
    // A goods identifier may name the goods or one of its variants.
    kit::Value found = source.type == "goods" ? GoodsLookup(request.catalogue()).family(id)
                                              : request.catalogue().find(source.collection, source.idKey, id);
    if (found.isNil()) return {};
    return shareRecord(request, sharePage(request, std::string(source.type), id),
                       found[source.titleKey].stringValue(), found[source.descriptionKey].stringValue(),
                       found[source.imageKey].stringValue());
}

// The shop itself and a paid order are shared with the shop's own words; an order's contents
// stay private.
kit::Value contentFor(Request& request, const std::string& type, const std::string& id) {
    if (type == "kelvora") {
        return shareRecord(request, sharePage(request, type, ""), "Kelvora全球购",
                           "海外正品直邮，一站买遍全球好物。", kShopImage);
    }
    if (type == "pay") {
        if (id.empty()) return {};
        return shareRecord(request, sharePage(request, type, id), "我在Kelvora全球购下单了",
                           "海外正品直邮，快来和我一起买买买。", kPayImage);
    }
    const ShareSource* source = sourceFor(type);
    return source ? catalogueRecord(request, *source, id) : kit::Value();
}

Reply shareIndex(Request& request) {
    kit::Value content = contentFor(request, request.text("type"), request.text("id"));
    if (content.isNil()) return Reply::failure(400, "分享的内容不存在");
    return Reply::success().list(content);
}

Reply shareQrCode(Request& request) {
    std::optional<std::string> png = QrPicture::png(sharePage(request, "kelvora", ""));
    if (!png) return Reply::httpError(500, "二维码生成失败");
    return Reply::raw(200, "image/png", std::move(*png));
}

// The page a shared link opens; its picture is as wide as the screen at most, as a phone shows it.
Reply sharePageReply(Request& request) {
    kit::Value content = contentFor(request, request.text("type"), request.text("id"));
    if (content.isNil()) return Reply::raw(404, "text/html; charset=utf-8", "<html><body>内容不存在</body></html>");
    std::string title = HtmlText::escaped(content["title"].stringValue());
    std::string body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
                       "</title><meta name=\"viewport\" content=\"width=device-width\">"
                       "<style>img{max-width:100%;height:auto}</style></head><body><h1>" + title + "</h1><img src=\"" +
                       HtmlText::escaped(content["image"].stringValue()) + "\"><p>" +
                       HtmlText::escaped(content["description"].stringValue()) + "</p></body></html>";
    return Reply::raw(200, "text/html; charset=utf-8", body);
}

}  // namespace

bool isActionPicture(std::string_view name) {
    return name == kShopImage.substr(kImages.size()) || name == kPayImage.substr(kImages.size());
}

void registerShareActions(Registry& registry) {
    registry.addAction("share.index", shareIndex);
    registry.addAction("share.qrcode", shareQrCode);
    registry.addRoute("GET", "/share", sharePageReply);
}

}  // namespace shop
