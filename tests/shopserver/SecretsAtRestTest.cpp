// What the shop server keeps on disk, seen by someone who can read the machine's files but is not
// its owner, or who holds a copy of the database: nothing of the data folder or the database is
// readable by others, identity-card numbers are sealed (and still shown as typed), SMS codes are
// kept as keyed digests, uploads survive a restart, and the settings in the repository hold no
// social-login secret.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TinyJpeg.h"
#include "kit/foundation/Config.h"
#include "kit/foundation/Digest.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Paths.h"
#include "shopserver/FieldCipher.h"
#include "shopserver/ShopServer.h"
#include "tests/foundation/TemporaryFolder.h"

namespace {

// Its fragment "1949", like "1980" in the row written in clear below, is searched for in the
// stored text to show that no clear digits remain.
constexpr const char* kIdCard = "11010519491231002X";
constexpr const char* kMobile = "13600000001";

// start and restart reuse the same home folder, so a restarted server reopens the same database
// and data folder.
class SecretsAtRestTest : public ::testing::Test {
protected:
    // A server on a database file in the home folder, with the data folder beside it.
    void start() {
        shop::ShopOptions options;
        options.databasePath = home / "shop.sqlite";
        server = std::make_unique<shop::ShopServer>(options);
        // Port 0 lets the system pick a free port; the client then connects to whatever
        // server->port() reports.
        ASSERT_TRUE(server->start(0)) << server->error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }
    void restart() {
        // The client is bound to the old server's port, so both are dropped and start makes new
        // ones for the new port.
        client.reset();
        server.reset();
        start();
    }

    kit::Value call(httplib::Params params) {
        auto answer = client->Get("/index.php", params, {});
        // With no reply this returns an empty Value, so status lookups give no 200 and the
        // assertions fail rather than crash.
        return answer ? kit::Json::decode(answer->body).value : kit::Value();
    }
    std::string loggedInToken() {
        // An existing user for the mobile is reused, so the helper can be called again, even after
        // a restart, without creating a second account.
        long long user = server->users().idForMobile(kMobile).value_or(0);
        if (user == 0) user = server->createUser(kMobile, "pass-word");
        return server->loginToken(user);
    }
    std::string uploadAvatar(const std::string& token) {
        auto answer = client->Post("/index.php?c=member.uploadAvatar&token=" + token, httplib::MultipartFormDataItems{
                                                     {"c", "member.uploadAvatar", "", ""},
                                                     {"token", token, "", ""},
                                                     {"avatar", shoptest::tinyJpeg(), "photo.jpg", "image/jpeg"}});
        std::string address = answer ? kit::Json::decode(answer->body).value["info"]["member_avatar"].stringValue() : "";
        // Keeps only the path from "/images/" on, dropping the server's base address, whose port
        // changes with a restart.
        return address.substr(address.find("/images/"));
    }

    testing_support::TemporaryFolder home;
    std::unique_ptr<shop::ShopServer> server;
    std::unique_ptr<httplib::Client> client;
};

// The pre-made file (0644) and folder (0755) show that the server also tightens modes on what it
// finds, not only on what it creates.
TEST_F(SecretsAtRestTest, NoFileOfTheDataFolderOrTheDatabaseIsReadableByOthers) {
    // A data folder an older server wrote, open to everyone.
    std::filesystem::create_directories(home / "shop-data/images/avatars");
    std::ofstream(home / "shop-data/images/avatars/old.jpg") << "old";
    ::chmod((home / "shop-data/images/avatars/old.jpg").c_str(), 0644);
    ::chmod((home / "shop-data").c_str(), 0755);
    // The SMS request, the avatar upload and the address each make the server write files, and the
    // WAL check shows that the database's log exists to be checked as well.
    start();
    std::string token = loggedInToken();
    ASSERT_EQ(call({{"c", "send.forget"}, {"phone", kMobile}})["status"].integerValue(), 200);
    ASSERT_FALSE(uploadAvatar(token).empty());
    ASSERT_EQ(call({{"c", "address.add"}, {"token", token}, {"username", "王"}, {"phone", "13800000000"},
                    {"idcard", kIdCard}, {"province", "浙江省"}, {"city", "杭州市"}, {"area", "西湖区"}, {"detail", "1号"}})
                  ["status"].integerValue(), 200);
    ASSERT_TRUE(std::filesystem::exists(home / "shop.sqlite-wal"));

    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        struct stat info {};
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        // 077 masks all group and other permission bits; any one of them set counts as open to
        // others.
        EXPECT_EQ(info.st_mode & 077, 0u) << entry.path() << " is open to others";
        ++checked;
    }
    EXPECT_GE(checked, 10) << "the database, its log, the outbox, the keys, the pictures";
}

TEST_F(SecretsAtRestTest, IdentityCardsAreSealedInTheDatabaseAndShownAsTyped) {
    start();
    std::string token = loggedInToken();
    ASSERT_EQ(call({{"c", "address.add"}, {"token", token}, {"username", "王"}, {"phone", "13800000000"},
                    {"idcard", kIdCard}, {"province", "浙江省"}, {"city", "杭州市"}, {"area", "西湖区"}, {"detail", "1号"}})
                  ["status"].integerValue(), 200);
    // A row an older server wrote in clear.
    long long user = *server->tokens().userFor(token);
    // A clear identity number inserted with plain SQL, as an older server wrote it; after the
    // restart both rows must be sealed.
    server->database().run("INSERT INTO addresses (user_id, true_name, id_card) VALUES (?, '李', '330106198001010011')",
                           {user});
    restart();

    kit::Value rows = server->database().query("SELECT id_card FROM addresses ORDER BY id");
    ASSERT_EQ(rows.count(), 2u);
    for (const kit::Value& row : rows.items()) {
        EXPECT_TRUE(shop::FieldCipher::isSealed(row["id_card"].text())) << row["id_card"].text();
        EXPECT_EQ(row["id_card"].text().find("1949"), std::string::npos);
        EXPECT_EQ(row["id_card"].text().find("1980"), std::string::npos);
    }
    EXPECT_NE(rows[0]["id_card"], rows[1]["id_card"]);
    kit::Value shown = call({{"c", "address.getAddressList"}, {"token", token}})["list"];
    ASSERT_EQ(shown.count(), 2u);
    // The address list opens each sealed value back to the exact text typed, for the new row and
    // for the one converted from clear.
    EXPECT_EQ(shown[0]["idcard"].text(), kIdCard);
    EXPECT_EQ(shown[1]["idcard"].text(), "330106198001010011");
}

TEST(FieldCipherTest, SealsFreshlyOpensOnlyUnderItsKeyAndPassesClearTextsOfOlderDatabases) {
    // Two 64-character keys; a key of another length such as "short" is refused with
    // invalid_argument (last line).
    shop::FieldCipher cipher(std::string(64, 'a')), other(std::string(64, 'b'));
    std::string sealed = cipher.seal(kIdCard);
    // Sealing the same text twice gives different results, so equal identity numbers cannot be
    // spotted by comparing stored values.
    EXPECT_NE(cipher.seal(kIdCard), sealed) << "a fresh nonce each time";
    EXPECT_EQ(cipher.open(sealed), kIdCard);
    EXPECT_EQ(other.open(sealed), std::nullopt);
    std::string altered = sealed;
    // A character in the middle carries six bits of the sealed bytes (one near the end may carry only
    // padding bits, which a decoder ignores).
    char& middle = altered[altered.size() / 2];
    // Swapping between 'A' and 'B' always changes the character; open must then refuse, so a
    // tampered value is rejected, not misread.
    middle = middle == 'A' ? 'B' : 'A';
    EXPECT_EQ(cipher.open(altered), std::nullopt);
    // A text that is not in sealed form is handed back unchanged, which is how clear values from
    // older databases still read; an empty text seals to an empty text.
    EXPECT_EQ(cipher.open(kIdCard), kIdCard);
    EXPECT_EQ(cipher.seal(""), "");
    EXPECT_THROW(shop::FieldCipher("short"), std::invalid_argument);
}

TEST_F(SecretsAtRestTest, SmsCodesAreKeptAsKeyedDigests) {
    start();
    loggedInToken();
    ASSERT_EQ(call({{"c", "send.forget"}, {"phone", kMobile}})["status"].integerValue(), 200);
    // The code is read back from the outbox file the server writes, so the digest can be compared
    // with one computed from the known code.
    std::string code = shop::SmsCodeStore::lastCodeIn(server->smsCodes().outboxPath(), kMobile);
    std::string stored = server->database().queryOne("SELECT code_digest FROM sms_codes")["code_digest"].text();
    ASSERT_FALSE(stored.empty());
    // The stored digest must not match a plain SHA-256 of "mobile:code", because with only six
    // digits every code could be tried against it.
    EXPECT_NE(stored, kit::Digest::hex(kit::Digest::sha256(std::string(kMobile) + ":" + code)))
        << "a plain digest of six digits is reversed by trying them all";
}

TEST_F(SecretsAtRestTest, AnAvatarSurvivesARestart) {
    start();
    std::string avatar = uploadAvatar(loggedInToken());
    ASSERT_FALSE(avatar.empty());
    restart();
    // Fetched through the new client, on the restarted server's port, so the picture must have
    // been read back from disk.
    auto served = client->Get(avatar.c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, shoptest::tinyJpeg());
    EXPECT_TRUE(std::filesystem::is_directory(home / "shop-data")) << "beside the database";
}

TEST(CommittedSettingsTest, HoldNoSocialLoginSecret) {
    kit::Config bundled;
    // The settings file shipped in the source tree; the social token secret must be left empty
    // there.
    ASSERT_TRUE(bundled.load(kit::Paths::sourceTree() + "/resources/kelvora.conf"));
    EXPECT_TRUE(bundled.get("social.token.secret").empty());
}

}  // namespace
