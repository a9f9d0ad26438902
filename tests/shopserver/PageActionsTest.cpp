// The shop's web pages: an activity and a promotion with pictures and links into the application,
// and the user agreement and terms.

#include <gtest/gtest.h>

#include "ShopServerFixture.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/PercentEscape.h"

namespace {

using shoptest::Answer;
using shoptest::ShopServerFixture;

class PageActionsTest : public ShopServerFixture {};

TEST_F(PageActionsTest, ActivityPageShowsTheActivityAndUnknownOnesAreNotFound) {
    // The page is expected with status 200 even though the token carries no particular value.
    Answer page = get({{"c", "special.spec"}, {"special_id", "2"}, {"token", "any"}});
    EXPECT_EQ(page.httpStatus, 200);
    EXPECT_NE(page.contentType.find("text/html"), std::string::npos);
    EXPECT_NE(page.body.find("<h1>日本药妆节</h1>"), std::string::npos);
    EXPECT_NE(page.body.find("人气药妆满299减50"), std::string::npos);
    // Its banner and the goods it puts forward, pictures by absolute address of this server.
    EXPECT_NE(page.body.find("<img class=\"banner\" src=\"" + server->baseAddress() + "images/activity-2_"),
              std::string::npos);
    // Counts every occurrence of an in-app link. Each new search starts one character past the
    // last match, so no match is counted twice. The activity is expected to give exactly four
    // links.
    std::size_t links = 0;
    for (std::size_t at = page.body.find("href=\"kelvora:"); at != std::string::npos;
         at = page.body.find("href=\"kelvora:", at + 1))
        ++links;
    EXPECT_EQ(links, 4u);
    EXPECT_NE(page.body.find("<img src=\"" + server->baseAddress() + "images/goods-"), std::string::npos);

    // An unknown id, an empty id, and a value that only begins with a known id ("2&uid=1") must
    // each give 404, not the page of activity 2.
    for (const char* id : {"999", "", "2&uid=1"}) {
        Answer missing = get({{"c", "special.spec"}, {"special_id", id}});
        EXPECT_EQ(missing.httpStatus, 404) << id;
    }
}

TEST_F(PageActionsTest, PromotionPageLinksItsGoodsThroughTheInAppScheme) {
    Answer page = get({{"c", "promotion.index"}, {"spid", "1"}});
    ASSERT_EQ(page.httpStatus, 200);
    std::size_t marker = page.body.find("data-goods-id=\"");
    ASSERT_NE(marker, std::string::npos);
    // The link is searched from the goods marker onward, so it is the first in-app link after that
    // entry's id.
    std::size_t hrefStart = page.body.find("href=\"kelvora:", marker);
    ASSERT_NE(hrefStart, std::string::npos);
    // Skips the six characters of `href="` so that the link text begins at its scheme.
    hrefStart += 6;
    std::string href = page.body.substr(hrefStart, page.body.find('"', hrefStart) - hrefStart);
    // Drops the eight-character scheme prefix. What remains is percent-escaped JSON, which must
    // decode to an object naming the goods.
    kit::JsonResult link = kit::Json::decode(kit::PercentEscape::unescape(href.substr(8)));
    ASSERT_TRUE(link.ok()) << href;
    EXPECT_EQ(link.value["type"].text(), "goods");
    // 15 is the length of `data-goods-id="`, so this cuts out the id between the quotes, to be
    // matched against the link's value.
    std::string id = page.body.substr(marker + 15, page.body.find('"', marker + 15) - marker - 15);
    EXPECT_EQ(link.value["value"].text(), id);

    // An unknown spid and a missing spid both count as not found.
    EXPECT_EQ(get({{"c", "promotion.index"}, {"spid", "77"}}).httpStatus, 404);
    EXPECT_EQ(get({{"c", "promotion.index"}}).httpStatus, 404);
}

TEST_F(PageActionsTest, AgreementAndTermsArePagesOfText) {
    // Each action is paired with the heading its page must carry.
    for (const auto& [action, heading] : {std::pair{"member.protocol", "Kelvora用户协议"}, std::pair{"member.termOfService", "服务条款"}}) {
        Answer page = get({{"c", action}});
        EXPECT_EQ(page.httpStatus, 200) << action;
        EXPECT_NE(page.body.find(std::string("<h1>") + heading + "</h1>"), std::string::npos) << action;
        EXPECT_NE(page.body.find("<h2>"), std::string::npos) << action;
    }
}

}  // namespace
