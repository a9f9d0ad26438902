/*
 * Draws 1000 UUIDs and checks that each has the uppercase version-4 layout, with a variant digit
 * of 8, 9, A or B, and that none repeats.
 */
#include "kit/foundation/Uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

TEST(UuidTest, UpperCaseVersionFourFormAndNoRepeats) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string uuid = kit::Uuid::random();
        ASSERT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
