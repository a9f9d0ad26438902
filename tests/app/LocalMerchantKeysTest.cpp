// Throw-away payment keys for runs on the local shop server: made once into the home folder,
// owner-only, read again on later starts, and never in place of keys the settings hold.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/LocalMerchantKeys.h"
#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/AlipaySignature.h"
#include "ordering/RSADataSigner.h"
#include "tests/support/TempHome.h"

using kelvora::LocalMerchantKeys;

namespace {

// Each test starts with all six key settings emptied, so prepare finds none held by the settings.
// The destructor reloads the standard layers so that what one test left in the shared Config does
// not reach the next test.
class LocalMerchantKeysTest : public ::testing::Test {
protected:
    LocalMerchantKeysTest() { clearKeys(); }
    ~LocalMerchantKeysTest() override { kit::Config::shared().loadStandardLayers(); }

    // Empties every key setting by setting it to "". Tests also call it between two prepare calls,
    // to stand for a later start whose settings hold no keys, so prepare has to read them back
    // from its file.
    static void clearKeys() {
        for (const char* key : {"alipay.privatekey", "alipay.publickey", "alipay.provider.privatekey",
                                "alipay.provider.publickey", "wxpay.key", "social.token.secret"}) {
            kit::Config::shared().set(key, "");
        }
    }
    static std::string setting(const char* key) { return kit::Config::shared().get(key); }

    TempHome home;
};

}  // namespace

TEST_F(LocalMerchantKeysTest, FirstStartMakesAWorkingPairOwnerOnlyAndLaterStartsReadIt) {
    std::string error;
    ASSERT_TRUE(LocalMerchantKeys::prepare(error)) << error;
    struct stat info {};
    ASSERT_EQ(stat(LocalMerchantKeys::path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::string apiKey = setting("wxpay.key");
    EXPECT_EQ(apiKey.size(), 32u);
    // find_first_not_of returns npos only when every character is a lowercase letter from a to z.
    EXPECT_EQ(apiKey.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    std::string text = "partner=\"2088\"&total_fee=\"0.01\"";
    // The pair works when a signature made with the private key over an order string is confirmed
    // against the public key, in the form text&sign="..."&sign_type="RSA".
    auto signature = kelvora::makeRSADataSigner(setting("alipay.privatekey"))->signString(text);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(kit::AlipaySignature::holds(text + "&sign=\"" + *signature + "\"&sign_type=\"RSA\"", setting("alipay.publickey")));

    EXPECT_EQ(setting("alipay.provider.privatekey"), "") << "Alipay's own key is never the application's";

    std::string socialSecret = setting("social.token.secret");
    EXPECT_EQ(socialSecret.size(), 32u) << "one social-login secret for the installation";
    // The social secret has the same length as the payment key but a different value, so the two
    // are not the same generated string.
    EXPECT_NE(socialSecret, apiKey);

    std::string privateKey = setting("alipay.privatekey");
    // The file is read before the keys are cleared. After the second prepare, every setting must
    // come back unchanged and the file must match byte for byte, so a later start reads the keys
    // and does not make new ones.
    std::string file = kit::AtomicFile::read(LocalMerchantKeys::path()).value_or("");
    EXPECT_EQ(file.find("alipay.provider"), std::string::npos);
    clearKeys();
    ASSERT_TRUE(LocalMerchantKeys::prepare(error)) << error;
    EXPECT_EQ(setting("alipay.privatekey"), privateKey);
    EXPECT_EQ(setting("wxpay.key"), apiKey);
    EXPECT_EQ(setting("social.token.secret"), socialSecret);
    EXPECT_EQ(kit::AtomicFile::read(LocalMerchantKeys::path()).value_or(""), file);
}

TEST_F(LocalMerchantKeysTest, KeysTheSettingsHoldAreKept) {
    // A 32-character key set before prepare must survive it. The file written afterwards holds
    // only what prepare made: the alipay.privatekey line is there, and no wxpay.key line.
    kit::Config::shared().set("wxpay.key", "operatorsownkeyoperatorsownkeyab");
    std::string error;
    ASSERT_TRUE(LocalMerchantKeys::prepare(error)) << error;
    EXPECT_EQ(setting("wxpay.key"), "operatorsownkeyoperatorsownkeyab");
    std::string file = kit::AtomicFile::read(LocalMerchantKeys::path()).value_or("");
    EXPECT_EQ(file.find("wxpay.key"), std::string::npos) << "only what was made is written";
    EXPECT_NE(file.find("alipay.privatekey = "), std::string::npos);
}

TEST_F(LocalMerchantKeysTest, AlipaysOwnPairAnEarlierStartWroteLeavesTheApplication) {
    std::string error;
    ASSERT_TRUE(LocalMerchantKeys::prepare(error)) << error;
    std::string privateKey = setting("alipay.privatekey"), publicKey = setting("alipay.publickey");
    std::string apiKey = setting("wxpay.key");
    // Writes the file in the earlier layout, with the provider lines copying the application's own
    // pair. After the settings are cleared and prepare runs, the application keys come back, the
    // provider key setting stays empty, and the rewritten file has no provider lines.
    ASSERT_TRUE(kit::AtomicFile::write(LocalMerchantKeys::path(),
                                       "alipay.privatekey = " + privateKey + "\nalipay.publickey = " + publicKey +
                                           "\nalipay.provider.privatekey = " + privateKey +
                                           "\nalipay.provider.publickey = " + publicKey + "\nwxpay.key = " + apiKey +
                                           "\nsocial.token.secret = " + setting("social.token.secret") + "\n",
                                       0600));  // as earlier starts wrote it
    clearKeys();
    ASSERT_TRUE(LocalMerchantKeys::prepare(error)) << error;
    EXPECT_EQ(setting("alipay.privatekey"), privateKey);
    EXPECT_EQ(setting("wxpay.key"), apiKey);
    EXPECT_EQ(setting("alipay.provider.privatekey"), "");
    std::string file = kit::AtomicFile::read(LocalMerchantKeys::path()).value_or("");
    EXPECT_EQ(file.find("alipay.provider"), std::string::npos) << "the provider's key is not left lying in the home";
    EXPECT_NE(file.find("alipay.privatekey = " + privateKey), std::string::npos);
}
