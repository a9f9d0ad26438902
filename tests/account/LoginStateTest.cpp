// The stored login: a profile edit's answer replaces the stored profile only with a record that
// holds something.

#include "account/LoginState.h"

#include <gtest/gtest.h>

#include "kit/foundation/UserDefaults.h"
#include "tests/support/ShopFixture.h"

using kelvora::LoginState;
using kit::Value;

class LoginStateTest : public ShopFixture {};

TEST_F(LoginStateTest, AnEditAnswerWithoutAUsableRecordKeepsTheStoredProfile) {
    const Value stored = Value::dictionary({{"member_id", "42"}, {"member_name", "原来的名字"}});
    const Value answers[] = {Value(), Value::null(), Value::dictionary(), Value::array(), Value("none")};
    for (const Value& answer : answers) {
        auto& defaults = kit::UserDefaults::standard();
        defaults.setObject("User_Info", stored.copy());
        defaults.synchronize();
        LoginState::storeUserInfo(answer);
        defaults.reload();  // what the next launch reads
        EXPECT_EQ(LoginState::userInfo(), stored) << answer.description();
    }
    LoginState::storeUserInfo(Value::dictionary({{"member_id", "42"}, {"member_name", "新的名字"}}));
    kit::UserDefaults::standard().reload();
    EXPECT_EQ(LoginState::userInfo()["member_name"].text(), "新的名字");
}
