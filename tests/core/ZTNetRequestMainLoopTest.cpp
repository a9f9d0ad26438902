// What the request layer leaves to the main loop when a large reply arrives: the body travels to
// its decoding whole, so no block of its size is made or freed on the main loop.

#include "core/ZTNetRequest.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/foundation/UserDefaults.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/foundation/LargeBlockWatch.h"
#include "tests/support/ShopFixture.h"

using kelvora::ZTNetRequest;
using kit::Value;

class ZTNetRequestMainLoopTest : public ShopFixture {
protected:
    ZTNetRequestMainLoopTest() {
        // The server admits an upload only from the head of a logged-in shopper's token.
        kit::UserDefaults::standard().setObject("UserToken", "main-loop-token");
        server.bindToken("main-loop-token", server.createUser("13900000456", "pass-word"));
    }
};

TEST_F(ZTNetRequestMainLoopTest, ALargeReplysBodyIsDecodedWithoutACopyOnTheMainLoop) {
    const std::string text(4u << 20, 'x');
    server.registry().addAction("test.large", [text](shop::Request&) { return shop::Reply::success().set("list", text); });
    for (bool upload : {false, true}) {
        Value reply;
        Value params = Value::dictionary({{"c", "test.large"}});
        auto got = [&reply](Value answer) { reply = answer; };
        testing_support::LargeBlockWatch watch(text.size() / 2);
        if (upload) {
            ZTNetRequest::request().uploadImage("", params, kit::Bytes{0xFF, 0xD8}, got);
        } else {
            ZTNetRequest::request().requestAction("", params, "", false, got);
        }
        ASSERT_TRUE(waitFor([&] { return reply.isDictionary(); })) << upload;
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(reply["list"].text().size(), text.size()) << upload;
        EXPECT_EQ(watch.made(), 0) << (upload ? "an upload's" : "a request's") << " body was copied on the main loop";
        EXPECT_EQ(watch.freed(), 0) << (upload ? "an upload's" : "a request's") << " body was freed on the main loop";
    }
}
