// The shop's web pages that the application shows in its web page screen: an activity
// ("special.spec", special_id) and a promotion ("promotion.index", spid) with the goods it
// covers. Goods are linked the way the application's bridge script expects: elements marked with
// data-goods-id, whose links are the in-app scheme "kelvora:" with the escaped JSON
// {"type":"goods","value":id}. The user agreement ("member.protocol") is the registration's.

#include <string>
#include <string_view>

#include "kit/foundation/Json.h"
#include "kit/foundation/PercentEscape.h"
#include "shopserver/HtmlText.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopServer.h"

namespace shop {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + HtmlText::escaped(title) +
           "</title></head><body>" + body + "</body></html>";
}

std::string goodsLink(const kit::Value& goods) {
    std::string id = goods["goods_commonid"].stringValue();
    kit::Value link = kit::Value::dictionary({{"type", "goods"}, {"value", id}});
    std::string href = "kelvora:" + kit::PercentEscape::escape(kit::Json::encode(link));
    return "<li><a data-goods-id=\"" + HtmlText::escaped(id) + "\" href=\"" + HtmlText::escaped(href) + "\">" +
           HtmlText::escaped(goods["goods_name"].stringValue()) + " ¥" + HtmlText::escaped(goods["goods_price"].stringValue()) +
           "</a></li>";
}

Reply notFound() { return Reply::raw(404, kHtml, page("内容不存在", "<p>内容不存在</p>")); }

Reply activityPage(Request& request) {
    kit::Value activity = request.catalogue().find("activities", "special_id", request.text("special_id"));
    if (activity.isNil()) return notFound();
    std::string title = activity["special_title"].stringValue();
    std::string image = request.server().baseAddress() + activity["image"].stringValue();
    return Reply::raw(200, kHtml,
                      page(title, "<h1>" + HtmlText::escaped(title) + "</h1><img src=\"" + HtmlText::escaped(image) + "\"><p>" +
                                      HtmlText::escaped(activity["special_desc"].stringValue()) + "</p>"));
}

Reply promotionPage(Request& request) {
    std::string spid = request.text("spid");
    std::string items;
    kit::Value goods = request.catalogue().get("goods");
    for (std::size_t i = 0; i < goods.count(); ++i)
        if (!spid.empty() && goods[i]["sp_id"].stringValue() == spid) items += goodsLink(goods[i]);
    if (items.empty()) return notFound();
    return Reply::raw(200, kHtml, page("促销活动", "<h1>促销活动</h1><ul>" + items + "</ul>"));
}

Reply protocolPage(Request&) {
    static const char* const kClauses[] = {
        "Kelvora为用户提供全球购商品的浏览、购买与售后服务。注册即表示您同意本协议的全部条款。",
        "您应使用本人的手机号码注册，并妥善保管账户与密码；因您保管不善造成的损失由您自行承担。",
        "跨境商品按国家规定缴纳税费，收货人的姓名与身份证号码须与实名信息一致，用于海关清关。",
        "我们仅为完成订单、清关与售后服务使用您的个人信息，不会出售给任何第三方。",
        "本协议的修改将在应用内公布，公布后继续使用即视为接受修改后的协议。",
    };
    std::string items;
    for (const char* clause : kClauses) items += "<li>" + HtmlText::escaped(clause) + "</li>";
    return Reply::raw(200, kHtml, page("Kelvora用户协议", "<h1>Kelvora用户协议</h1><ol>" + items + "</ol>"));
}

}  // namespace

void registerPageActions(Registry& registry) {
    registry.addAction("special.spec", activityPage);
    registry.addAction("promotion.index", promotionPage);
    registry.addAction("member.protocol", protocolPage);
}

}  // namespace shop
