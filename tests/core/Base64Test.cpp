// The base64 decoder on valid texts, line breaks, other white space, invalid texts and the
// buffer-size contract of its decoding routine.

#include "core/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kit/foundation/Base64.h"

using kelvora::Base64;

namespace {

// Copies the decoded bytes into a std::string, so results can be compared with string literals and
// failures print as text.
std::string text(const kit::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Line breaks as CRLF or bare LF are skipped, even inside the padding ("QQ=\r\n="). A trailing
// incomplete group is dropped while earlier full groups survive ("QUJDQQ" gives "ABC"). Any other
// stray byte yields empty output: space, tab, lone CR, padding in the middle, '-' or '_',
// non-ASCII bytes, an embedded NUL.
TEST(Base64Test, DecodesTextsAndRejectsWhatIsNotBase64) {
    struct Case {
        std::string input;
        std::string bytes;
    } cases[] = {
        {"QUJD", "ABC"},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD\r\nQUJD", "ABCABC"},
        {"QUJD\nQUJD\n", "ABCABC"},
        {"QQ=\r\n=", "A"},
        {"/+8=", "\xff\xef"},
        // Too short or incomplete: nothing.
        {"", ""},
        {"QQ", ""},
        {"QUJDQQ", "ABC"},  // the incomplete last group yields nothing
        {"QQ=", ""},
        // Invalid: empty data.
        {"QU=D", ""},
        {"QUJD\rQUJD", ""},  // a lone carriage return
        {" QUJD", ""},
        {"QUJD QUJD", ""},
        {"QUJD\tQUJD", ""},
        {"Q===", ""},
        {"QQ==QQ==", ""},
        {"QUJD-_", ""},
        {"QU\xc3\xa9JD", ""},
        {std::string("QU\0JD", 5), ""},
    };
    // The input is printed with a failure so the failing case can be found.
    for (const auto& c : cases) EXPECT_EQ(text(Base64::decodeString(c.input)), c.bytes) << c.input;
}

TEST(Base64Test, RoundTripsWhatTheEncoderWritesWithLineBreaks) {
    // Seed 7 makes the random bytes the same on every run.
    std::mt19937 random(7);
    // The sizes cover each remainder modulo 3. 57 bytes encode to exactly 76 characters (one full
    // line) and 58 bytes to 80 (just past it).
    for (std::size_t size : {1u, 2u, 3u, 57u, 58u, 200u}) {
        kit::Bytes bytes(size);
        for (auto& byte : bytes) byte = std::uint8_t(random());
        std::string encoded = kit::Base64::encode(bytes);
        std::string wrapped;
        // Every chunk of 76 characters, the last one included, gets a CRLF, so the decoder must
        // also accept a trailing line break.
        for (std::size_t i = 0; i < encoded.size(); i += 76) wrapped += encoded.substr(i, 76) + "\r\n";
        EXPECT_EQ(Base64::decodeString(encoded), bytes) << size;
        EXPECT_EQ(Base64::decodeString(wrapped), bytes) << size;
    }
}

TEST(Base64Test, TheBufferRoutineReportsSizesAndErrors) {
    // Passes the string's bytes as unsigned char. length is in/out: the capacity on entry, and the
    // needed or written size on return.
    auto decode = [](unsigned char* out, std::size_t& length, const std::string& in) {
        return Base64::decodeBase64Buffer(out, length, reinterpret_cast<const unsigned char*>(in.data()), in.size());
    };
    std::size_t length = 0;
    // With no buffer and capacity 0, the routine reports bufferTooSmall and stores an upper bound
    // that ignores padding: 55 / 8 = 6, though only 4 bytes come out.
    EXPECT_EQ(decode(nullptr, length, "QUJDQQ=="), Base64::bufferTooSmall);
    EXPECT_EQ(length, 6u);  // (8 symbols × 6 + 7) / 8
    unsigned char small[2];
    length = sizeof small;
    // A 2-byte buffer is too small for "QUJD", and the needed size is (4 × 6 + 7) / 8 = 3.
    EXPECT_EQ(decode(small, length, "QUJD"), Base64::bufferTooSmall);
    EXPECT_EQ(length, 3u);
    unsigned char out[8] = {};
    length = sizeof out;
    // With room, the routine returns 0 and length becomes the real count of 4, because the padding
    // yields no bytes.
    EXPECT_EQ(decode(out, length, "QUJDQQ=="), 0);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "ABCA");

    // 99 is set as a marker to prove that neither a text of only line breaks nor an error
    // overwrites length.
    length = 99;
    EXPECT_EQ(decode(out, length, "\r\n\n"), 0);  // no symbols: success, length untouched
    EXPECT_EQ(length, 99u);
    EXPECT_EQ(decode(out, length, "QU JD"), Base64::invalidCharacter);
    EXPECT_EQ(length, 99u);
}

}  // namespace
