// The user centre's plain lists and pictures: the message centre's rows, the frequently asked
// questions, the QR picture of the shop's own link, and the legal pages of the second server.

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ShopServerFixture.h"
#include "shopserver/actions/SeedOrders.h"
#include "tests/support/QrReader.h"

namespace {

using shoptest::Answer;
using shoptest::ShopServerFixture;

// The fixture's server and helpers are used as they are, and no test here adds setup.
class UserCentreActionsTest : public ShopServerFixture {};

TEST_F(UserCentreActionsTest, MessagesOfEachKindWithPicturesOfThisServer) {
    kit::Value reply = get({{"c", "message.Messagelist"}}).json;
    ASSERT_EQ(reply["status"].intValue(), 200);
    std::set<std::string> kinds;
    for (const kit::Value& message : reply["list"].items()) {
        kinds.insert(message["type"].stringValue());
        EXPECT_FALSE(message["title"].stringValue().empty());
        EXPECT_FALSE(message["content"].stringValue().empty());
        std::string image = message["image"].stringValue();
        // rfind from position 0 is a starts-with test. The address must begin with this server's
        // base, and the rest, led by "/", must be served with 200.
        ASSERT_EQ(image.rfind(server->baseAddress(), 0), 0u) << image;
        EXPECT_EQ(getPath("/" + image.substr(server->baseAddress().size())).httpStatus, 200) << image;
    }
    // The set holds each kind once, so this checks which kinds appear, not how many rows each has.
    EXPECT_EQ(kinds, (std::set<std::string>{"ship", "activity", "kf"}));
}

// The shipping row says a parcel is on its way only when the shipping messages hold one.
TEST_F(UserCentreActionsTest, TheShippingRowFollowsTheUsersShipments) {
    // Returns the content of the first ship row, or an empty text if the list has none.
    auto shippingRow = [&](const std::string& token) {
        kit::Value list = get({{"c", "message.Messagelist"}, {"token", token}}).json["list"];
        for (const kit::Value& message : list.items()) {
            if (message["type"].stringValue() == "ship") return message["content"].stringValue();
        }
        return std::string();
    };
    // A fresh anonymous token and a logged-in user without orders both see the placeholder text.
    EXPECT_EQ(shippingRow(newToken()), "暂无物流消息");
    long long user = server->createUser("13900000001", "pass-word-1", "买家");
    std::string token = server->loginToken(user);
    EXPECT_EQ(shippingRow(token), "暂无物流消息");
    // Once seeded orders give the user shipping messages, the row's content becomes the
    // catalogue's ship message instead.
    shop::SeedOrders::giveTo(*server, user);
    EXPECT_GT(get({{"c", "message.getOrderShip"}, {"token", token}}).json["list"]["msglist"].count(), 0u);
    EXPECT_EQ(shippingRow(token), server->catalogue().find("messages", "type", "ship")["content"].stringValue());
}

TEST_F(UserCentreActionsTest, QuestionsComeWithTheirAnswersInOrder) {
    kit::Value reply = get({{"c", "faq.index"}}).json;
    ASSERT_EQ(reply["status"].intValue(), 200);
    kit::Value seed = server->catalogue().get("faqs");
    // There are more than three seeded questions, so the pairwise comparison checks their order,
    // not just a single matching row.
    ASSERT_GT(seed.count(), 3u);
    ASSERT_EQ(reply["list"].count(), seed.count());
    for (std::size_t i = 0; i < seed.count(); ++i) {
        EXPECT_EQ(reply["list"][i]["article_title"].stringValue(), seed[i]["article_title"].stringValue());
        EXPECT_EQ(reply["list"][i]["article_content"].stringValue(), seed[i]["article_content"].stringValue());
    }
}

// The picture is read by a decoder that is not ours.
TEST_F(UserCentreActionsTest, TheQrPictureReadsAsTheShopsOwnShareLink) {
    Answer picture = get({{"c", "share.qrcode"}, {"client", "1"}, {"token", newToken()}});
    ASSERT_EQ(picture.httpStatus, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kelvora-qr-" + std::to_string(getpid()) + ".png");
    std::ofstream(path, std::ios::binary) << picture.body;
    std::string link = get({{"c", "share.index"}, {"type", "kelvora"}}).json["list"]["url"].stringValue();
    ASSERT_FALSE(link.empty());
    // The decoded text must equal the link that share.index gives for this shop.
    EXPECT_EQ(testsupport::readQrCode(path.string()), link);
    std::filesystem::remove(path);
}

TEST_F(UserCentreActionsTest, TheSecondServerAnswersOnlyTheLegalPages) {
    Answer agreement = getPath("/api/index.php?c=member.protocol");
    EXPECT_EQ(agreement.httpStatus, 200);
    EXPECT_NE(agreement.body.find("Kelvora用户协议"), std::string::npos);
    Answer terms = getPath("/api/index.php?c=member.termOfService");
    EXPECT_EQ(terms.httpStatus, 200);
    EXPECT_NE(terms.body.find("服务条款"), std::string::npos);
    // Only the two legal pages are routed there; another action and the bare path both answer 404.
    EXPECT_EQ(getPath("/api/index.php?c=faq.index").httpStatus, 404);
    EXPECT_EQ(getPath("/api/index.php").httpStatus, 404);
}

}  // namespace
