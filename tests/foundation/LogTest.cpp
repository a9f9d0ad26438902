/*
 * Tests kit::Log, which scrubs secret values out of text and writes lines to a sink and a file.
 * Log::redact finds secret keys in query strings, JSON, JSON escaped inside a string, and free
 * text. It replaces only their values with *** and keeps the surrounding punctuation. isSecretKey
 * decides which key names count, and excerpt shortens long texts for logging. Both outputs apply
 * redact before a line leaves the log.
 */
#include "kit/foundation/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/foundation/TemporaryFolder.h"

namespace {

using kit::Log;

TEST(LogTest, RedactsSecretsInAddressesJsonAndFreeText) {
    // Each pair is an input line and the text redact must give back. A value ends where its form
    // ends: at & or # in a query, at the closing quote in JSON (even past an escaped quote), or at
    // ; or a space in free text. The secret key itself, and neighbours such as sign_type and
    // ErrorCode, stay as written.
    const std::pair<std::string, std::string> cases[] = {
        // addresses and forms
        {"GET http://127.0.0.1/index.php?c=user.login&phone=138&passwd=p%40ss&token=abc123",
         "GET http://127.0.0.1/index.php?c=user.login&phone=138&passwd=***&token=***"},
        {"?code=123456&sign=AbC%2B%2F&sign_type=RSA&key=k1&spkey=s2",
         "?code=***&sign=***&sign_type=RSA&key=***&spkey=***"},
        {"c=address.add&idcard=110101199003077777&username=Li", "c=address.add&idcard=***&username=Li"},
        {"uid=7&rctoken=r1#frag", "uid=7&rctoken=***#frag"},
        {"?c=token.index&deviceid=6F9619FF-8B86-D011-B42D-00C04FC964FF&uid=7", "?c=token.index&deviceid=***&uid=7"},
        // JSON, plain and inside a JSON text
        {R"({"token":"abc","user":{"member_id":"7"},"RCToken": "x y"})",
         R"({"token":"***","user":{"member_id":"7"},"RCToken": "***"})"},
        {R"({"vcode":123456,"status":200})", R"({"vcode":***,"status":200})"},
        {R"({"password":"a\"b","x":1})", R"({"password":"***","x":1})"},
        {R"({"url":"http://h/?token=abc&id=1"})", R"({"url":"http://h/?token=***&id=1"})"},
        {R"("{\"id_card\":\"4401\",\"n\":1}")", R"("{\"id_card\":\"***\",\"n\":1}")"},
        {R"({"UserToken" : "t-1", "private_key":"-----BEGIN"})", R"({"UserToken" : "***", "private_key":"***"})"},
        // free text and value descriptions
        {"login with token=abc done", "login with token=*** done"},
        {"UserToken: abc123", "UserToken: ***"},
        {"token='abc' pwd = xyz", "token='***' pwd = ***"},
        {"{\n    idcard = 110101199003077777;\n    name = Li;\n}", "{\n    idcard = ***;\n    name = Li;\n}"},
        {"{\n    c = \"token.index\";\n    deviceid = \"6F96-19FF\";\n}", "{\n    c = \"token.index\";\n    deviceid = \"***\";\n}"},
        {"card=6222020000000000", "card=***"},
        // not secrets
        {"error code: 404", "error code: 404"},
        {"ErrorCode=5 keyword=shoes sign_type=RSA", "ErrorCode=5 keyword=shoes sign_type=RSA"},
        {"no secrets here: a=1, b=2", "no secrets here: a=1, b=2"},
        // broken input
        {R"({"token":"abc)", R"({"token":"***)"},
        {"token=", "token="},
        {"token", "token"},
        {"", ""},
    };
    for (const auto& [line, redacted] : cases) EXPECT_EQ(Log::redact(line), redacted) << line;
}

TEST(LogTest, SecretKeyTableMatchesNamesNotParts) {
    // Matching ignores case (TOKEN, ID_CARD). Compound names such as UserToken, RCToken and
    // newpassword also count.
    for (const char* key : {"token", "TOKEN", "UserToken", "RCToken", "passwd", "newpassword", "pwd", "code", "vcode",
                            "sign", "key", "idcard", "ID_CARD", "identity", "appsecret", "spkey"}) {
        EXPECT_TRUE(Log::isSecretKey(key)) << key;
    }
    // payment_code and cards contain secret-looking text but are not secret, so containing a
    // secret name is not enough to match.
    for (const char* key : {"c", "phone", "member_id", "keyword", "ErrorCode", "sign_type", "payment_code", "cards"}) {
        EXPECT_FALSE(Log::isSecretKey(key)) << key;
    }
}

TEST(LogTest, ExcerptKeepsShortTextsAndCutsLongOnesOnACharacterWithTheSize) {
    EXPECT_EQ(Log::excerpt("short", 10), "short");
    EXPECT_EQ(Log::excerpt("0123456789", 10), "0123456789");
    // A text longer than the limit keeps its first limit bytes and gains "…(N bytes)", where N is
    // the full size: 12 here.
    EXPECT_EQ(Log::excerpt("0123456789ab", 10), "0123456789…(12 bytes)");
    // "ab中文" is 2 + 3 + 3 = 8 bytes. A 4-byte cut would fall inside the first three-byte
    // character, so the cut moves back to byte 2.
    EXPECT_EQ(Log::excerpt("ab中文", 4), "ab…(8 bytes)") << "a character is never split";
    std::string large(10 * 1024 * 1024, 'x');
    // A 10 MiB text cut at 4096 must stay small, so the suffix adds only a few bytes.
    EXPECT_LT(Log::excerpt(large, 4096).size(), 4200u);
    // The optional third argument sets the size shown in the suffix, for a text that is already a
    // slice of something larger.
    EXPECT_EQ(Log::excerpt("0123456789ab", 10, 5000), "0123456789…(5000 bytes)") << "a text cut from a larger whole";
}

TEST(LogTest, SinkAndFileReceiveRedactedLines) {
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    testing_support::TemporaryFolder folder;
    Log::setFile(folder / "kelvora.log");

    Log::write("request ?token=abc");
    // print joins its arguments with no separator, turning numbers into text, and redacts the
    // joined line.
    Log::print("goods ", 12, " passwd=", "secret");

    // Detaching the file and the sink before reading means both outputs are complete when they are
    // checked.
    Log::setFile("");
    Log::setSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"request ?token=***", "goods 12 passwd=***"}));
    std::ifstream file(folder / "kelvora.log");
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "request ?token=***\ngoods 12 passwd=***\n");
    struct stat status {};
    ASSERT_EQ(::stat((folder / "kelvora.log").c_str(), &status), 0);
    // The log file is created readable and writable by its owner only.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

}  // namespace
