// Alipay's notification signature joins the values unescaped, so a field whose value holds "&" or
// "=" can be cut again into other fields under the same signature. Such notices are neither signed
// nor taken; plain ones sign and check as before.

#include <gtest/gtest.h>

#include "kit/foundation/AlipayNotice.h"
#include "kit/foundation/Base64.h"
#include "kit/foundation/RsaSha1.h"

using kit::AlipayNotice;
using kit::Value;

namespace {

const std::string& providerKey() {
    // Generated once per process and reused, so every signature in these tests can be checked with
    // providerPublicKey.
    static const std::string key = kit::RsaSha1::makePrivateKey().value_or("");
    return key;
}
std::string providerPublicKey() { return kit::RsaSha1::publicKeyOf(providerKey()).value_or(""); }

Value plainNotice() {
    return Value::dictionary({{"body", "订单号: KV77"}, {"notify_time", "2026-12-15 09:30:00"}, {"out_trade_no", "77"},
                              {"total_fee", "144.35"}, {"trade_no", "2026121500001"}, {"trade_status", "TRADE_SUCCESS"}});
}

// Signed over its signing text without any check, as the stand-in signed before.
Value signedAsBefore(Value fields) {
    // Signs the bare signingText with no check on the field values, so a notice with '&' or '='
    // inside still carries a signature that verifies.
    auto signature = kit::RsaSha1::sign(AlipayNotice::signingText(fields), providerKey());
    fields.set("sign", kit::Base64::encode(signature.value_or(kit::Bytes{})));
    fields.set("sign_type", "RSA");
    return fields;
}

}  // namespace

TEST(AlipayNoticeTest, AGenuineSignatureReCutForAnotherOrderDoesNotHold) {
    Value genuine = plainNotice();
    // The body carries a second set of order fields after '&' and ends in "zz=", so the genuine
    // text continues with the real fields after it.
    genuine.set("body", "订单号: KV77&out_trade_no=80&total_fee=9.90&trade_no=2026121500001&trade_status=TRADE_SUCCESS&zz=");
    genuine = signedAsBefore(genuine);
    std::string text = AlipayNotice::signingText(genuine);

    // zz comes last in the joined text and holds the rest of the genuine text from "&notify_time"
    // on. This dictionary therefore joins to exactly the signed text while reading as order 80 for
    // 9.90.
    Value recut = Value::dictionary({{"body", "订单号: KV77"}, {"out_trade_no", "80"}, {"total_fee", "9.90"},
                                     {"trade_no", "2026121500001"}, {"trade_status", "TRADE_SUCCESS"},
                                     {"zz", text.substr(text.find("&notify_time"))},
                                     {"sign", genuine["sign"]}, {"sign_type", "RSA"}});
    ASSERT_EQ(AlipayNotice::signingText(recut), text) << "one signed text, two readings";
    EXPECT_TRUE(kit::RsaSha1::verify(text, *kit::Base64::decode(genuine["sign"].stringValue()), providerPublicKey()));

    // The signature verifies over the text, yet holds refuses both readings because their values
    // contain '&' or '='.
    EXPECT_FALSE(AlipayNotice::holds(recut, providerPublicKey()));
    EXPECT_FALSE(AlipayNotice::holds(genuine, providerPublicKey()));
}

TEST(AlipayNoticeTest, OnlyUnambiguousFieldsAreSignedAndTaken) {
    Value plain = AlipayNotice::sign(plainNotice(), providerKey());
    ASSERT_FALSE(plain.isNil());
    EXPECT_TRUE(AlipayNotice::holds(plain, providerPublicKey())) << "its base64 sign may end in '='";
    struct Case {
        const char* what;
        const char* key;
        const char* value;
    };
    // Each case adds one field to an otherwise plain notice, with '&' or '=' in either the value
    // or the key.
    for (const Case& c : {Case{"an ampersand in a value", "body", "a&b"}, Case{"an equals sign in a value", "body", "a=b"},
                          Case{"an ampersand in a key", "a&b", "1"}, Case{"an equals sign in a key", "a=b", "1"}}) {
        Value fields = plainNotice();
        fields.set(c.key, c.value);
        // copy() keeps whatever sign does to its argument away from fields, which the next line
        // signs again.
        EXPECT_TRUE(AlipayNotice::sign(fields.copy(), providerKey()).isNil()) << c.what;
        EXPECT_FALSE(AlipayNotice::holds(signedAsBefore(fields), providerPublicKey())) << c.what;
    }
}

TEST(AlipayNoticeTest, AFormBodyReadsBackAsItsFields) {
    Value fields = Value::dictionary({{"body", "订单号: KV77 & more"}, {"sign", "ab+/=="}, {"empty", ""}});
    // The trailing pair without '=' is dropped, while '&', '+', '/', '=' and an empty value all
    // read back unchanged.
    Value read = AlipayNotice::parseForm(AlipayNotice::formBody(fields) + "&no-equals");
    EXPECT_EQ(read, fields);
}
