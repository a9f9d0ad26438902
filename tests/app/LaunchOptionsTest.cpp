// The kelvora command line: the window scale option.

#include "app/Launcher.h"

#include <gtest/gtest.h>

namespace {

using kelvora::LaunchOptions;
using kelvora::Launcher;

// Each case runs a fresh parse on its own arguments. A rejected case must leave a non-empty error,
// and its scale field is never compared because the loop skips to the next case.
TEST(LaunchOptionsTest, TheWindowScaleIsOneTwoOrThreeAndOneByDefault) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        double scale;
    };
    const Case cases[] = {
        {{}, true, 1},
        {{"--scale", "2"}, true, 2},
        {{"--scale", "3"}, true, 3},
        {{"--scale", "0"}, false, 0},
        {{"--scale", "2.5"}, false, 0},
        {{"--scale", "x"}, false, 0},
        {{"--scale"}, false, 0},
    };
    for (const Case& c : cases) {
        LaunchOptions options;
        std::string error;
        bool accepted = Launcher::parse(c.arguments, options, error);
        EXPECT_EQ(accepted, c.accepted) << ::testing::PrintToString(c.arguments);
        if (!accepted) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // The scale starts at 1 because an empty options.scale means the option was not given.
        // Only a given value goes through windowScale, which must accept whatever parse accepted:
        // {"--scale", "2"} ends with scale 2, and {} keeps 1.
        double scale = 1;
        if (!options.scale.empty()) ASSERT_TRUE(Launcher::windowScale(options.scale, scale));
        EXPECT_EQ(scale, c.scale);
    }
    EXPECT_NE(Launcher::usage().find("--scale"), std::string::npos);
}

}  // namespace
