// Amounts to pay are read exactly from the shop's decimal texts.

#include <gtest/gtest.h>

#include "ordering/PayAmount.h"

using kelvora::PayAmount;
using kit::Value;

// Each text gives exact integer fen: a single decimal is padded ("2.1" is 210, shown "2.10"),
// leading zeros drop ("0099.90" is 9990), the integer 3 is read as 3.00, and twelve integer digits
// still fit.
TEST(PayAmountTest, YuanTextsGiveExactlyTheirFen) {
    struct Case {
        Value yuan;
        long long fen;
        const char* shown;
    };
    for (const Case& c : {Case{"0.53", 53, "0.53"}, Case{"1.05", 105, "1.05"}, Case{"2.10", 210, "2.10"},
                          Case{"2.1", 210, "2.10"}, Case{"100", 10000, "100.00"}, Case{"0.01", 1, "0.01"},
                          Case{"131072.01", 13107201, "131072.01"}, Case{"0099.90", 9990, "99.90"},
                          Case{Value(3), 300, "3.00"}, Case{"999999999999.99", 99999999999999, "999999999999.99"}}) {
        std::optional<PayAmount> amount = PayAmount::parse(c.yuan);
        ASSERT_TRUE(amount) << c.yuan.description();
        EXPECT_EQ(amount->fen(), c.fen) << c.yuan.description();
        EXPECT_EQ(amount->yuanText(), c.shown);
    }
}

// Refused: signs, three places, a bare point, exponents, spaces, commas, full-width digits,
// floating or negative numbers, thirteen integer digits, empty and nil values, and zero in every
// form.
TEST(PayAmountTest, AnythingButDigitsWithTwoPlacesIsNoAmount) {
    for (const Value& bad : {Value("-1.00"), Value("+1"), Value("1.005"), Value("1."), Value(".5"), Value("1e3"),
                             Value(" 1.00"), Value("1.00 "), Value("1,00"), Value("abc"), Value(""), Value(),
                             Value::null(), Value(1.5), Value(-3), Value("1234567890123"), Value("１.00"),
                             Value("0"), Value("0.00"), Value(0)}) {
        EXPECT_FALSE(PayAmount::parse(bad)) << bad.description();
    }
}
