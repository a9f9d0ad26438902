/*
 * Builds the activity web page's addresses and pushes the page. Each address is the request
 * endpoint, a fixed query, the percent-escaped id and the percent-escaped user token. open hands
 * the scene its title, then the activity id when one is given, then the address.
 */
#include "core/ActivityPage.h"

#include "core/ScreenPush.h"
#include "core/ZTNetRequest.h"
#include "kit/foundation/PercentEscape.h"

namespace kelvora {
namespace {

std::string withToken(const std::string& query, const std::string& id) {
    return ZTNetRequest::endpoint() + query + kit::PercentEscape::escape(id) +
           "&token=" + kit::PercentEscape::escape(ZTNetRequest::userToken());
}

}  // namespace

std::string ActivityPage::themeAddress(const std::string& specialID) {
    return withToken("?c=special.spec&special_id=", specialID);
}

std::string ActivityPage::promotionAddress(const std::string& promotionID) {
    return withToken("?c=promotion.index&spid=", promotionID);
}

kit::ViewController::Ptr ActivityPage::open(kit::ViewController& opener, const std::string& urlString,
                                            const std::string& activityID) {
    ScreenPush::HandOver values = {{"titleStr", title}};
    // An empty id adds no activityID entry at all.
    if (!activityID.empty()) values.emplace_back("activityID", activityID);
    values.emplace_back("urlString", urlString);
    return ScreenPush::push(opener, sceneName, values);
}

}  // namespace kelvora
