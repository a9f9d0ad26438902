// The video actions and the video file route: categories, pages of a category, one video with its
// goods and comments and the user's favourites, the video search, and MP4 files with ranges.

#include <gtest/gtest.h>

#include <set>

#include "shopserver/actions/SeedVideo.h"
#include "tests/shopserver/ShopServerFixture.h"

using kit::Value;
using shoptest::Answer;
using shoptest::ShopServerFixture;

namespace {

// Collects each record's video_id as text, in the list's order, so lists compare as vectors.
std::vector<std::string> ids(const Value& list) {
    std::vector<std::string> out;
    for (const Value& record : list.items()) out.push_back(record["video_id"].stringValue());
    return out;
}

}  // namespace

class VideoActionsTest : public ShopServerFixture {
protected:
    // The status check is non-fatal: the list field is returned even after a failed check, with
    // the body printed.
    Value list(const std::multimap<std::string, std::string>& params) {
        Answer answer = get(params);
        EXPECT_EQ(answer.json["status"].intValue(), 200) << answer.body;
        return answer.json["list"];
    }
};

TEST_F(VideoActionsTest, CategoriesAndPagesOfACategory) {
    Value categories = list({{"c", "video.getVideoCate"}});
    ASSERT_EQ(categories.count(), 4u);
    EXPECT_EQ(categories[0]["vc_name"].stringValue(), "美妆教程");
    // The unfiltered first page holds ids 1 to 6 and the second page six more, so pages hold six
    // records and the third page is empty.
    EXPECT_EQ(ids(list({{"c", "video.getVideoList"}, {"cateid", ""}, {"page", "1"}})),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(ids(list({{"c", "video.getVideoList"}, {"cateid", ""}, {"page", "2"}})).size(), 6u);
    EXPECT_TRUE(list({{"c", "video.getVideoList"}, {"cateid", ""}, {"page", "3"}}).items().empty());
    EXPECT_EQ(ids(list({{"c", "video.getVideoList"}, {"cateid", "2"}, {"page", "1"}})),
              (std::vector<std::string>{"4", "5", "6"}));
    // Text, a negative number, zero and a page number beyond 64 bits must each still answer 200
    // through list and return no more than three records.
    for (const char* odd : {"abc", "-5", "0", "99999999999999999999"}) {
        Value page = list({{"c", "video.getVideoList"}, {"cateid", "1"}, {"page", odd}});
        EXPECT_LE(page.count(), 3u) << odd;
    }
    Value record = list({{"c", "video.getVideoList"}, {"cateid", "1"}, {"page", "1"}})[0];
    // Covers start with the loopback address, so they are absolute links to this test server.
    EXPECT_EQ(record["video_image"].stringValue().rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_FALSE(record["video_name"].stringValue().empty());
}

TEST_F(VideoActionsTest, DetailCarriesGoodsCommentsAndTheUsersFavourites) {
    long long userId = server->createUser("13900000002", "pass-word", "小明");
    std::string token = server->loginToken(userId);
    get({{"c", "favorite.favAddOrRemove"}, {"type", "3"}, {"am", "1"}, {"id", "1"}, {"token", token}});
    get({{"c", "favorite.favAddOrRemove"}, {"type", "1"}, {"am", "1"}, {"id", "6"}, {"token", token}});
    // Before this, the user made video 1 (type 3) and goods 6 (type 1) favourites through
    // favorite.favAddOrRemove with am 1.
    Answer answer = get({{"c", "video.getVideoDetail"}, {"vid", "1"}, {"token", token}});
    Value video = answer.json["list"];
    EXPECT_EQ(video["cate_name"].stringValue(), "美妆教程");
    EXPECT_EQ(video["video_content"].stringValue(), "video-1");
    EXPECT_EQ(video["video_band_goods"].stringValue(), "4");
    EXPECT_EQ(video["fav_video"].stringValue(), "1");
    EXPECT_TRUE(video["brand"]["brand_details"].isText());
    EXPECT_EQ(video["smallimage"].count(), video["bigimage"].count());
    for (const Value& comment : video["comment"].items()) EXPECT_TRUE(comment["name"].isText());
    Value goods = answer.json["goodlist"];
    ASSERT_EQ(goods.count(), 2u);
    // The goods list is in order, with goods 6 second, and only that entry carries the favourite
    // mark.
    EXPECT_EQ(goods[1]["goods_id"].stringValue(), "6");
    EXPECT_EQ(goods[1]["fav_goods"].stringValue(), "1");
    EXPECT_EQ(goods[0]["fav_goods"].stringValue(), "0");

    // Without a token fav_video reads "0". The unknown video 99 is read directly, because list
    // would report its 400 as a failure.
    EXPECT_EQ(get({{"c", "video.getVideoDetail"}, {"vid", "1"}}).json["list"]["fav_video"].stringValue(), "0");
    EXPECT_EQ(get({{"c", "video.getVideoDetail"}, {"vid", "99"}}).json["status"].intValue(), 400);
}

// The page's "goods details" show the goods of the video, each picture once: never the video's
// own cover again.
TEST_F(VideoActionsTest, TheDetailPicturesAreTheVideosGoodsOwn) {
    auto stripped = [](const Value& address) {
        std::string text = address.stringValue();
        std::size_t images = text.find("/images/");
        return images == std::string::npos ? text : text.substr(images + 1);
    };
    // Drops everything from the last underscore, so "images/a_1.jpg" and "images/a_2.jpg" share
    // the stem "images/a". With no underscore, rfind gives npos and the whole text stays.
    auto stem = [](const std::string& picture) { return picture.substr(0, picture.rfind('_')); };
    for (const Value& record : server->catalogue().get("videos").items()) {
        std::string id = record["video_id"].stringValue();
        Value video = get({{"c", "video.getVideoDetail"}, {"vid", id}}).json["list"];
        std::set<std::string> goodsPictures;
        // The set gathers every picture of every goods the catalogue lists for this video, looked
        // up by goods_commonid.
        for (const Value& goodsId : record["goods_ids"].items()) {
            Value goods = server->catalogue().find("goods", "goods_commonid", goodsId.stringValue());
            for (const Value& picture : goods["imagelist"].items()) goodsPictures.insert(picture["goods_pic"].stringValue());
        }
        ASSERT_GE(video["bigimage"].count(), 3u) << "video " << id;
        ASSERT_EQ(video["smallimage"].count(), video["bigimage"].count()) << "video " << id;
        std::set<std::string> shown;
        for (std::size_t i = 0; i < video["bigimage"].count(); ++i) {
            // The big and small lists run in parallel: entry i of each must be the same picture,
            // and a repeated stem means a picture shown twice.
            std::string big = stripped(video["bigimage"][i]), small = stripped(video["smallimage"][i]);
            EXPECT_TRUE(goodsPictures.count(big)) << "video " << id << ": " << big << " is not its goods' picture";
            EXPECT_EQ(stem(small), stem(big)) << "video " << id << ": the thumbnail of another picture";
            EXPECT_TRUE(shown.insert(stem(big)).second) << "video " << id << ": " << big << " twice";
        }
    }
}

TEST_F(VideoActionsTest, TheVideoSearchFindsByNameOrDescription) {
    // The keyword search within category 2 finds exactly video 2. A keyword that matches nothing
    // gives an empty list, and a broad keyword still fills a second page of six.
    EXPECT_EQ(ids(list({{"c", "goods.getAllChoose"}, {"cate", "2"}, {"keyword", "眼霜"}, {"page", "1"}})),
              (std::vector<std::string>{"2"}));
    EXPECT_TRUE(list({{"c", "goods.getAllChoose"}, {"cate", "2"}, {"keyword", "没有这种视频"}, {"page", "1"}}).items().empty());
    EXPECT_EQ(list({{"c", "goods.getAllChoose"}, {"cate", "2"}, {"keyword", "跟着视频"}, {"page", "2"}}).count(), 6u);
}

TEST_F(VideoActionsTest, VideoFilesAreServedWholeOrByRange) {
    // The seed's bytes for video-3, dereferenced without a check, are the reference for both
    // responses.
    std::string expected = *shop::SeedVideo::bytes("video-3");
    auto whole = client->Get("/vod/video.mp4?vid=video-3");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
    EXPECT_EQ(whole->body, expected);
    EXPECT_LT(expected.size(), 200u * 1024u) << "seed videos stay small";

    // The range bytes=100-199 is inclusive at both ends, so the 206 body is the 100 bytes starting
    // at offset 100.
    auto part = client->Get("/vod/video.mp4?vid=video-3", {{"Range", "bytes=100-199"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, expected.substr(100, 100));

    // A vid that climbs out of its directory, a missing vid and a vid holding a space all answer
    // 404.
    for (const char* bad : {"/vod/video.mp4?vid=..%2Fsecret", "/vod/video.mp4", "/vod/video.mp4?vid=a%20b"}) {
        auto refused = client->Get(bad);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 404) << bad;
    }
}
