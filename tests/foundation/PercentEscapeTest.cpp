/*
 * Tests kit::PercentEscape: escape writes each byte outside an allowed set as %XX with uppercase
 * hex, and unescape turns %XX back into bytes. By default only ASCII letters, digits and - . _ ~
 * stay as they are.
 */
#include "kit/foundation/PercentEscape.h"

#include <gtest/gtest.h>

namespace {

using kit::PercentEscape;

TEST(PercentEscapeTest, QueryValueSetEscapesEverythingButUnreservedCharacters) {
    // Each pair must convert both ways. Multi-byte UTF-8 is escaped byte by byte, and so are NUL,
    // 0x7f and 0xff.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"12.50", "12.50"},
        {"-3", "-3"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"a b", "a%20b"},
        {":/?&=;+!@#$()',*", "%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"},
        {"[]%\"<>{}|\\^`", "%5B%5D%25%22%3C%3E%7B%7D%7C%5C%5E%60"},
        {"c=home.index&page=2", "c%3Dhome.index%26page%3D2"},
        {"ab+/cd==", "ab%2B%2Fcd%3D%3D"},
        {std::string("\0\x7f\xff", 3), "%00%7F%FF"},
    };
    for (const auto& [plain, escaped] : cases) {
        EXPECT_EQ(PercentEscape::escape(plain), escaped) << plain;
        EXPECT_EQ(PercentEscape::unescape(escaped), plain) << escaped;
    }
}

TEST(PercentEscapeTest, CallerChosenSetDecidesWhatStays) {
    // The second argument replaces the default set with exactly the characters to keep. With an
    // empty set, every byte is escaped, letters included.
    EXPECT_EQ(PercentEscape::escape("a/b c", "abc/"), "a/b%20c");
    EXPECT_EQ(PercentEscape::escape("abc", ""), "%61%62%63");
}

TEST(PercentEscapeTest, UnescapeLeavesInvalidSequencesAsTheyAre) {
    // A % that is not followed by two hex digits stays literal, and decoding carries on after it:
    // "%%41" gives "%A". Hex digits may be any case, "+" is not read as a space, and decoded bytes
    // need not form valid UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"100%", "100%"},       {"%", "%"},         {"%4", "%4"},        {"%zz", "%zz"},
        {"%4g%41", "%4gA"},     {"%%41", "%A"},     {"%e4%b8%ad", "中"}, {"a+b", "a+b"},
        {"%41%42%4", "AB%4"},   {"%ef%bc%8c", "，"}, {"%Ef%bC%8C", "，"}, {"%af%fa", "\xaf\xfa"},
    };
    for (const auto& [escaped, plain] : cases) EXPECT_EQ(PercentEscape::unescape(escaped), plain) << escaped;
}

}  // namespace
