// Delivery addresses: adding, changing, the default and deleting, as stored for each user.

#include "ShopUserFixture.h"

namespace {

// Fixture adding helpers that send shop actions as the fixture's signed-in user and read back the
// stored address rows.
class AddressActionsTest : public shoptest::ShopUserFixture {
protected:
    // The detail text holds double quotes and the name may hold quotes and Chinese, so the tests
    // can check that stored text comes back unchanged.
    kit::Value add(const std::string& name, const std::string& phone = "13800000000",
                   const std::string& idCard = "11010519491231002X") {
        return call({{"c", "address.add"}, {"username", name}, {"phone", phone}, {"idcard", idCard},
                     {"province", "浙江省"}, {"city", "杭州市"}, {"area", "西湖区"}, {"detail", "文三路 \"1\" 号"}});
    }
    // Any action passed in params runs before the list is returned, so {"action","del"} deletes
    // first and then lists what remains.
    kit::Value list(std::multimap<std::string, std::string> params = {}) {
        params.emplace("c", "address.getAddressList");
        return call(params)["list"];
    }
};

TEST_F(AddressActionsTest, AddedAddressesKeepTheirTextAndTheFirstIsTheDefault) {
    // The reply's msg carries the new address id, which later lines compare with address_id and
    // use in SQL.
    std::string first = add("O'Brien \"老王\"")["msg"].text();
    std::string second = add("李四")["msg"].text();
    kit::Value addresses = list();
    ASSERT_EQ(addresses.count(), 2u);
    kit::Value record = addresses[0];
    EXPECT_EQ(record["address_id"].stringValue(), first);
    EXPECT_EQ(record["true_name"].text(), "O'Brien \"老王\"");
    EXPECT_EQ(record["mob_phone"].text(), "13800000000");
    EXPECT_EQ(record["idcard"].text(), "11010519491231002X");
    EXPECT_EQ(record["area_info"].text(), "浙江省杭州市西湖区");
    EXPECT_EQ(record["address"].text(), "文三路 \"1\" 号");
    EXPECT_TRUE(record["is_default"].boolValue());
    EXPECT_FALSE(addresses[1]["is_default"].boolValue());

    // An id parameter narrows the list to that one address.
    addresses = list({{"id", second}});
    EXPECT_EQ(addresses[0]["address_id"].stringValue(), second);
    // Only one row may be the default, so adding the second address must not mark it default as
    // well.
    EXPECT_EQ(row("SELECT COUNT(*) AS n FROM addresses WHERE is_default = 1")["n"].intValue(), 1);

    kit::Value edited = call({{"c", "address.edit"}, {"id", first}, {"username", "王五"}, {"phone", "13900000000"},
                              {"idcard", "440524188001010014"}, {"province", "广东省"}, {"city", "广州市"},
                              {"area", "天河区"}, {"detail", "体育西路"}});
    ASSERT_EQ(edited["status"].intValue(), 200) << edited.description();
    kit::Value stored = row("SELECT * FROM addresses WHERE id = " + first);
    EXPECT_EQ(stored["true_name"].text(), "王五");
    EXPECT_EQ(stored["area_info"].text(), "广东省广州市天河区");

    // Deleting through the list action returns the list that remains, one address here, and the
    // table count checks that the row is really gone.
    EXPECT_EQ(list({{"action", "del"}, {"id", second}}).count(), 1u);
    EXPECT_EQ(row("SELECT COUNT(*) AS n FROM addresses")["n"].intValue(), 1);
}

// A missing field asks for the whole form; a malformed one is named, so the shopper knows what
// to correct.
TEST_F(AddressActionsTest, IncompleteOrMalformedValuesAreRefused) {
    const char* const incomplete = "请输入完整信息";
    const char* const badPhone = "请输入正确的手机号码";
    const char* const badCard = "请输入正确的身份证号码";
    struct Case {
        const char* phone;
        const char* idCard;
        const char* message;
    } cases[] = {{"1380000000", "11010519491231002X", badPhone},  {"23800000000", "11010519491231002X", badPhone},
                 {"1380000000a", "11010519491231002X", badPhone}, {"13800000000", "110105194912310021", badCard},
                 {"13800000000", "11010519491231002", badCard},   {"13800000000", "", incomplete},
                 {"", "11010519491231002X", incomplete},          {"1380000000", "110105194912310021", badPhone}};
    for (const Case& c : cases) {
        kit::Value reply = add("张三", c.phone, c.idCard);
        EXPECT_EQ(reply["status"].intValue(), 400) << c.phone << " " << c.idCard;
        EXPECT_EQ(reply["errmsg"].text(), c.message) << c.phone << " " << c.idCard;
    }
    // A lowercase x as the check character is accepted, and a count of 1 shows none of the refused
    // cases stored a row.
    EXPECT_EQ(add("张三", "13800000000", "11010519491231002x")["status"].intValue(), 200);
    EXPECT_EQ(row("SELECT COUNT(*) AS n FROM addresses")["n"].intValue(), 1);
}

TEST_F(AddressActionsTest, AnotherUsersAddressCannotBeChanged) {
    long long stranger = server->createUser("13700000001", "pass-word-3");
    // The stranger's address is written straight to the database, so the signed-in user never
    // owned it.
    server->database().run("INSERT INTO addresses (user_id, true_name) VALUES (?, '李四')", {stranger});
    std::string id = std::to_string(server->database().lastInsertId());
    // Delete, fetch by id and edit of another user's address are each refused with status 400.
    EXPECT_EQ(call({{"c", "address.getAddressList"}, {"action", "del"}, {"id", id}})["status"].intValue(), 400);
    EXPECT_EQ(call({{"c", "address.getAddressList"}, {"id", id}})["status"].intValue(), 400);
    EXPECT_EQ(call({{"c", "address.edit"}, {"id", id}, {"username", "x"}, {"phone", "13800000000"},
                    {"idcard", "11010519491231002X"}, {"province", "a"}, {"city", "b"}, {"area", "c"},
                    {"detail", "d"}})["status"].intValue(),
              400);
    // The stranger's row keeps its name, so the refused edit changed nothing.
    EXPECT_EQ(row("SELECT true_name FROM addresses")["true_name"].text(), "李四");
    // The signed-in user's list is empty because the stranger's address is not counted as theirs.
    EXPECT_EQ(list().count(), 0u);
}

}  // namespace
