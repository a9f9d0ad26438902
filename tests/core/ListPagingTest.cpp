// The paging of a list against the local shop server: a load overtaken by a newer first-page
// load is dropped whole, its data and its end alike.

#include "core/ListPaging.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "shopserver/Registry.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/support/RequestGate.h"
#include "tests/support/ShopFixture.h"

using kit::Value;


class ListPagingTest : public ShopFixture {
protected:
    ListPagingTest() {
        server.registry().addAction("test.list", [gate = gate](shop::Request& request) {
            std::string q = request.text("q");
            gate->pass(q);
            return shop::Reply::success().list(Value::array({q}));
        });
    }
    ~ListPagingTest() override {
        for (const char* q : {"first", "newer", "next", "refresh"}) gate->let(q);
    }

    void load(long long page, const std::string& q) {
        paging->load(
            page, Value::dictionary({{"c", "test.list"}, {"q", q}}),
            [this](long long, const Value& list) { taken.push_back(list[0].text()); },
            [this, q](long long loadedPage) { ended.push_back(q + "@" + std::to_string(loadedPage)); });
        ASSERT_TRUE(waitFor([&] { return gate->hasArrived(q); }));
    }
    // Lets the request through and waits until its answer has been handled (the request layer
    // logs "GET" and the address just before it hands a reply on).
    void answer(const std::string& q) {
        gate->let(q);
        ASSERT_TRUE(waitFor([&] {
            for (const std::string& line : logLines()) {
                if (line.find("GET ") != std::string::npos && line.find("q=" + q + "&") != std::string::npos) return true;
            }
            return false;
        }));
    }

    std::shared_ptr<RequestGate> gate = std::make_shared<RequestGate>();
    std::shared_ptr<kelvora::ListPaging> paging = std::make_shared<kelvora::ListPaging>();
    std::vector<std::string> taken;
    std::vector<std::string> ended;
};

TEST_F(ListPagingTest, AnOvertakenLoadIsDroppedWithItsEnd) {
    load(1, "first");
    load(1, "newer");
    answer("first");
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(ended.empty()) << "the newer refresh is still on its way";
    answer("newer");
    EXPECT_EQ(taken, std::vector<std::string>{"newer"});
    EXPECT_EQ(ended, std::vector<std::string>{"newer@1"});

    load(2, "next");
    load(1, "refresh");
    answer("refresh");
    answer("next");
    EXPECT_EQ(taken, (std::vector<std::string>{"newer", "refresh"})) << "the next page asked before is not appended";
    EXPECT_EQ(ended, (std::vector<std::string>{"newer@1", "refresh@1"}));
    EXPECT_EQ(paging->loadedPage(), 1);
}
