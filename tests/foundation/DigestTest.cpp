/*
 * Checks MD5 and SHA-1 against known digests of empty, ASCII and UTF-8 text, and checks that the
 * string and Bytes forms and the hex and raw outputs all agree.
 */
#include "kit/foundation/Digest.h"

#include <gtest/gtest.h>

namespace {

using kit::Bytes;
using kit::Digest;

TEST(DigestTest, KnownVectors) {
    struct Case {
        std::string input, md5, sha1;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07", "7be2d2d20c106eee0836c9bc2b939890a78e8fb3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Digest::md5Hex(c.input), c.md5) << c.input;
        EXPECT_EQ(Digest::sha1Hex(c.input), c.sha1) << c.input;
        EXPECT_EQ(Digest::hex(Digest::sha1(c.input)), c.sha1) << c.input;
        // A Bytes copy of the text must give the same digest as the string.
        EXPECT_EQ(Digest::sha1Hex(Bytes(c.input.begin(), c.input.end())), c.sha1) << c.input;
    }
}

TEST(DigestTest, BinaryInputWithZeroBytes) {
    const Bytes bytes = {0x00, 0xff, 0x00, 0x10};
    EXPECT_EQ(Digest::sha1(bytes).size(), 20u);
    // A byte after a zero still counts, so the input is not cut off at the first zero.
    EXPECT_NE(Digest::md5Hex(bytes), Digest::md5Hex(Bytes{0x00}));
    // The string is built with an explicit length of four so that its zero bytes are kept.
    EXPECT_EQ(Digest::md5Hex(bytes), Digest::md5Hex(std::string("\0\xff\0\x10", 4)));
}

}  // namespace
