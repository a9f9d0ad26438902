// The shop's web pages that the application shows in its web page screen: an activity
// ("special.spec", special_id) with its banner, its text and the goods it puts forward, a
// promotion ("promotion.index", spid) with the goods it covers, and the user agreement and terms
// ("member.protocol", "member.termOfService"). Goods are linked the way the application's bridge
// script expects: elements marked with data-goods-id, whose links are the in-app scheme
// "kelvora:" with the escaped JSON {"type":"goods","value":id}. Pictures are absolute addresses of
// this server. Every text from the catalogue is escaped before it goes into a page. The agreement
// and the terms are also what the second server answers at "/api/index.php", which the about
// screen reads them from.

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
// How many goods an activity page puts forward.
constexpr std::size_t kActivityGoods = 4;

constexpr const char* kStyle =
    "body{margin:0;background:#f2f2f2;color:#333;font-size:14px;line-height:1.5}"
    ".banner{display:block;width:100%}"
    "h1{font-size:20px;margin:0;padding:12px 15px 4px;background:#fff}"
    ".intro{margin:0 0 10px;padding:0 15px 12px;color:#666;background:#fff}"
    ".goods{display:block;background:#fff;margin:0 0 1px;padding:10px 15px;color:#333;text-decoration:none;"
    "overflow:hidden}"
    ".goods img{float:left;width:80px;height:80px;margin-right:12px}"
    ".name{display:block;font-size:14px;margin-top:6px}"
    ".price{display:block;color:#ef4824;font-size:16px;margin-top:8px}"
    ".text{background:#fff;padding:4px 15px 16px}"
    ".text h2{font-size:16px;margin:14px 0 6px}"
    ".text p{margin:0 0 8px;color:#555}";

std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>" +
           HtmlText::escaped(title) + "</title><style>" + kStyle + "</style></head><body>" + body + "</body></html>";
}

std::string goodsLink(Request& request, const kit::Value& goods) {
    std::string id = goods["goods_commonid"].stringValue();
    kit::Value link = kit::Value::dictionary({{"type", "goods"}, {"value", id}});
    std::string href = "kelvora:" + kit::PercentEscape::escape(kit::Json::encode(link));
    std::string picture = request.server().baseAddress() + goods["goods_image"].stringValue();
    return "<a class=\"goods\" data-goods-id=\"" + HtmlText::escaped(id) + "\" href=\"" + HtmlText::escaped(href) +
           "\"><img src=\"" + HtmlText::escaped(picture) + "\"><span class=\"name\">" +
           HtmlText::escaped(goods["goods_name"].stringValue()) + "</span><span class=\"price\">¥" +
           HtmlText::escaped(goods["goods_price"].stringValue()) + "</span></a>";
}

Reply notFound() { return Reply::raw(404, kHtml, page("内容不存在", "<h1>内容不存在</h1>")); }

// An activity puts forward a few goods of the catalogue, chosen by its number so that each
// activity shows its own.
std::string activityGoods(Request& request, const kit::Value& activity) {
    kit::Value goods = request.catalogue().get("goods");
    if (goods.count() == 0) return "";
    std::size_t start = static_cast<std::size_t>(activity["special_id"].intValue()) * kActivityGoods;
    std::string items;
    for (std::size_t i = 0; i < kActivityGoods && i < goods.count(); ++i)
        items += goodsLink(request, goods[(start + i) % goods.count()]);
    return items;
}

Reply activityPage(Request& request) {
    kit::Value activity = request.catalogue().find("activities", "special_id", request.text("special_id"));
    if (activity.isNil()) return notFound();
    std::string title = activity["special_title"].stringValue();
    std::string image = request.server().baseAddress() + activity["image"].stringValue();
    return Reply::raw(200, kHtml,
                      page(title, "<img class=\"banner\" src=\"" + HtmlText::escaped(image) + "\"><h1>" +
                                      HtmlText::escaped(title) + "</h1><p class=\"intro\">" +
                                      HtmlText::escaped(activity["special_desc"].stringValue()) + "</p>" +
                                      activityGoods(request, activity)));
}

Reply promotionPage(Request& request) {
    std::string spid = request.text("spid");
    std::string items, rules;
    kit::Value goods = request.catalogue().get("goods");
    for (std::size_t i = 0; i < goods.count(); ++i) {
        if (spid.empty() || goods[i]["sp_id"].stringValue() != spid) continue;
        items += goodsLink(request, goods[i]);
        if (rules.empty()) rules = goods[i]["goods_rules"].stringValue();
    }
    if (items.empty()) return notFound();
    return Reply::raw(200, kHtml,
                      page("促销活动", "<h1>促销活动</h1><p class=\"intro\">" + HtmlText::escaped(rules) + "</p>" + items));
}

// A page of plain text: a heading and its sections, each a title and paragraphs.
struct Section {
    const char* title;
    const char* text;
};

std::string textPage(const std::string& title, std::initializer_list<Section> sections) {
    std::string body = "<h1>" + HtmlText::escaped(title) + "</h1><div class=\"text\">";
    for (const Section& section : sections)
        body += "<h2>" + HtmlText::escaped(section.title) + "</h2><p>" + HtmlText::escaped(section.text) + "</p>";
    return page(title, body + "</div>");
}

Reply protocolPage(Request&) {
    return Reply::raw(200, kHtml,
                      textPage("Kelvora用户协议",
                               {{"一、协议的范围", "本协议是您与Kelvora之间关于使用Kelvora购物服务所订立的协议。"},
                                {"二、账号注册与使用", "您应使用本人手机号注册账号，并妥善保管密码；因保管不善造成的损失由您自行承担。"},
                                {"三、订单与支付", "下单后请在规定时间内完成支付；跨境商品按国家规定缴纳行邮税。"},
                                {"四、隐私保护", "我们仅为完成订单和提供服务收集必要的信息，不会向第三方出售您的个人信息。"}}));
}

Reply termsPage(Request&) {
    return Reply::raw(200, kHtml,
                      textPage("服务条款",
                               {{"一、商品与价格", "页面所示价格为商品售价，国内参考价仅供比较。"},
                                {"二、配送", "海外直邮商品预计7至15个工作日送达，保税仓商品3至5个工作日送达。"},
                                {"三、退换货", "商品签收后7日内，在不影响二次销售的情况下可申请退换货。"}}));
}

// The second server knows only the two legal pages.
Reply secondServerPage(Request& request) {
    std::string action = request.text("c");
    if (action == "member.protocol") return protocolPage(request);
    if (action == "member.termOfService") return termsPage(request);
    return Reply::raw(404, kHtml, page("404", "<h1>404</h1>"));
}

}  // namespace

void registerPageActions(Registry& registry) {
    registry.addAction("special.spec", activityPage);
    registry.addAction("promotion.index", promotionPage);
    registry.addAction("member.protocol", protocolPage);
    registry.addAction("member.termOfService", termsPage);
    registry.addRoute("GET", "/api/index.php", secondServerPage);
}

}  // namespace shop
