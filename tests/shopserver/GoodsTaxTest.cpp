// The tax of one unit: the goods' rate of its price, rounded half up to the fen.

#include <gtest/gtest.h>

#include "shopserver/actions/GoodsTax.h"

namespace {

TEST(GoodsTaxTest, TheRateOfThePriceToTheFen) {
    struct Case {
        long long priceFen;
        kit::Value rate;
        long long taxFen;
    } cases[] = {
        {8900, "11.9", 1059},    // 1059.1
        {36900, "11.9", 4391},   // 4391.1
        {500, "11.9", 60},       // 59.5 rounds up
        {1500, "11.9", 179},     // 178.5 rounds up
        {1, "11.9", 0},          // 0.119
        {10000, "12.55", 1255},  // a rate to a hundredth of a percent
        {10000, "9.995", 1000},  // read exactly, half up: 10.00 %, not the 9.99 % a double reads
        {10000, 9.995, 1000},    // the same written as a number
        {10000, "9.994", 999},
        {10000, "12.5", 1250},
        {10000, "11.", 1100},
        {10000, "abc", 0},
        {10000, 20, 2000},       // a rate the seed writes as a number
        {10000, "0", 0},
        {10000, "", 0},
        {10000, "-5", 0},
        {0, "11.9", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shop::GoodsTax::ofRate(c.priceFen, c.rate), c.taxFen) << c.priceFen << " at " << c.rate.stringValue();
    }
}

TEST(GoodsTaxTest, OnlyGoodsWhoseTaxIsOpenPayIt) {
    kit::Value taxed = kit::Value::dictionary({{"open_tax", 1}, {"tax_rate", "11.9"}, {"tax", "9.40"}});
    kit::Value untaxed = kit::Value::dictionary({{"open_tax", 0}, {"tax_rate", "11.9"}, {"tax", "9.40"}});
    kit::Value asText = kit::Value::dictionary({{"open_tax", "1"}, {"tax_rate", "11.9"}});
    EXPECT_EQ(shop::GoodsTax::unitFen(taxed, 8900), 1059) << "the rate of the price, not the goods' flat tax";
    EXPECT_EQ(shop::GoodsTax::unitFen(untaxed, 8900), 0);
    EXPECT_EQ(shop::GoodsTax::unitFen(asText, 8900), 1059);
}

}  // namespace
