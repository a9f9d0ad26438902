/*
 * Checks Base64 in the standard alphabet with '=' padding. It covers known pairs in both
 * directions, round trips of every length up to 299 bytes, tolerance of white space and missing
 * padding, and refusal of malformed text.
 */
#include "kit/foundation/Base64.h"

#include <gtest/gtest.h>

namespace {

using kit::Base64;
using kit::Bytes;

TEST(Base64Test, EncodesKnownVectorsAndDecodesThemBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"中文", "5Lit5paH"}, {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::encode(plain), encoded);
        auto decoded = Base64::decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAndLength) {
    Bytes bytes;
    for (int length = 0; length < 300; ++length) {
        auto decoded = Base64::decode(Base64::encode(bytes));
        ASSERT_TRUE(decoded);
        ASSERT_EQ(*decoded, bytes) << "length " << length;
        // length * 7 + 3, wrapped to a byte, visits all 256 values within the first 256 lengths
        // because 7 is odd.
        bytes.push_back(static_cast<std::uint8_t>(length * 7 + 3));
    }
}

TEST(Base64Test, DecodeIgnoresWhiteSpaceAndAcceptsMissingPadding) {
    auto spaced = Base64::decode(" Zm9v\r\nYmE=\t");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(std::string(spaced->begin(), spaced->end()), "fooba");
    auto unpadded = Base64::decode("Zm9vYg");
    ASSERT_TRUE(unpadded);
    EXPECT_EQ(std::string(unpadded->begin(), unpadded->end()), "foob");
}

TEST(Base64Test, DecodeRefusesInvalidText) {
    // These are refused: a stray symbol, a leftover single character, too much or misplaced
    // padding, the URL-safe '-' and '_', and a non-ASCII byte.
    for (const char* invalid : {"Zm9v!", "Z", "Zm9vY", "Zg===", "Zg=a", "=Zg=", "Zm9v====", "Zm-_", "Zm9v\x80"}) {
        EXPECT_FALSE(Base64::decode(invalid)) << invalid;
    }
}

}  // namespace
