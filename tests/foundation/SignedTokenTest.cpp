/*
 * Checks that a token from SignedToken::make verifies only with the same secret and subject, and
 * that altered, cut, empty or keyless variants are refused. make with an empty secret gives an
 * empty text, and two makes for one subject differ.
 */
#include "kit/foundation/SignedToken.h"

#include <gtest/gtest.h>

#include "kit/foundation/Digest.h"

using kit::SignedToken;

TEST(SignedTokenTest, OnlyATokenMadeWithTheSecretForTheSubjectChecksOut) {
    std::string token = SignedToken::make("secret", "qq:user-1");
    ASSERT_FALSE(token.empty());
    EXPECT_TRUE(SignedToken::verify("secret", "qq:user-1", token));
    // Signed as a token would be, with the empty key: whoever has no secret can make these.
    std::string keyless = "nonce." + kit::Digest::hmacSha256Hex("", "qq:user-1\nnonce");
    std::string tampered = token;
    // Flipping only the last character between '0' and '1' keeps the token's length and form, so
    // its refusal rests on the signature alone.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    struct Case {
        const char* name;
        std::string secret, subject, token;
    };
    // The "no signature" case keeps only the part of the token before its first '.'.
    const Case refused[] = {
        {"other secret", "other", "qq:user-1", token},
        {"other subject", "secret", "qq:user-2", token},
        {"tampered", "secret", "qq:user-1", tampered},
        {"no signature", "secret", "qq:user-1", token.substr(0, token.find('.'))},
        {"empty", "secret", "qq:user-1", ""},
        {"empty secret", "", "qq:user-1", token},
        {"signed with the empty secret", "", "qq:user-1", keyless},
    };
    for (const Case& c : refused) EXPECT_FALSE(SignedToken::verify(c.secret, c.subject, c.token)) << c.name;
    EXPECT_EQ(SignedToken::make("", "qq:user-1"), "");
    EXPECT_NE(SignedToken::make("secret", "qq:user-1"), token);  // a fresh nonce each time
}
