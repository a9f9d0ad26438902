/*
 * Tests Config, a map of settings read from key = value files. Keys and values are trimmed, '#'
 * lines and blank lines are skipped, and malformed lines are logged with their line number. A
 * later line or a later file overrides an earlier one. loadStandardLayers applies the bundled file
 * and then the user file, whose path comes from KELVORA_CONFIG, else XDG_CONFIG_HOME, else
 * HOME/.config.
 */
#include "kit/foundation/Config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "kit/foundation/Log.h"
#include "tests/foundation/TemporaryFolder.h"

namespace {

using kit::Config;
using testing_support::EnvironmentScope;
using testing_support::TemporaryFolder;

class ConfigTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& content) { std::ofstream(folder / name) << content; }
    TemporaryFolder folder;
};

TEST_F(ConfigTest, ReadsKeyValueLinesTrimmedWithCommentsAndLastOneWins) {
    write("a.conf",
          "# a comment\n"
          "\n"
          "  shop.endpoint  =  http://127.0.0.1:8080/index.php?x=1#top  \r\n"
          "empty =\n"
          "not a setting\n"
          "= no key\n"
          "   # indented comment = no\n"
          "repeat = first\n"
          "repeat = second\n"
          "last = no newline");
    std::vector<std::string> logged;
    // The sink writes into a local vector, so it is cleared before the checks and before that
    // vector goes out of scope.
    kit::Log::setSink([&](const std::string& line) { logged.push_back(line); });
    Config config;
    EXPECT_TRUE(config.load(folder / "a.conf"));
    kit::Log::setSink(nullptr);

    EXPECT_EQ(config.get("shop.endpoint"), "http://127.0.0.1:8080/index.php?x=1#top");
    EXPECT_TRUE(config.has("empty"));
    EXPECT_EQ(config.get("empty", "fallback"), "");
    EXPECT_EQ(config.get("repeat"), "second");
    EXPECT_EQ(config.get("last"), "no newline");
    EXPECT_FALSE(config.has("not a setting"));
    EXPECT_FALSE(config.has("# indented comment"));
    EXPECT_EQ(config.get("missing", "fallback"), "fallback");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("line 5"), std::string::npos);
    EXPECT_NE(logged[1].find("line 6"), std::string::npos);
}

TEST_F(ConfigTest, LayersBundleThenUserFileThenCommandLine) {
    write("user.conf", "second.endpoint = http://user\nonly.user = u\n");
    write("command.conf", "second.endpoint = http://command\n");
    EnvironmentScope user("KELVORA_CONFIG", folder / "user.conf");
    Config config;
    config.loadStandardLayers();
    EXPECT_TRUE(config.has("shop.endpoint"));  // from the bundle's resources/kelvora.conf
    EXPECT_EQ(config.get("second.endpoint"), "http://user");
    EXPECT_TRUE(config.load(folder / "command.conf"));
    EXPECT_EQ(config.get("second.endpoint"), "http://command");
    EXPECT_EQ(config.get("only.user"), "u");
    // A missing file reports false and leaves earlier values in place.
    EXPECT_FALSE(config.load(folder / "missing.conf"));
    EXPECT_EQ(config.get("second.endpoint"), "http://command");

    config.set("network.probe", "http://127.0.0.1:9/");
    EXPECT_EQ(config.get("network.probe"), "http://127.0.0.1:9/");
    // Reloading the standard layers puts the user file's value back over the command file's.
    config.loadStandardLayers();
    EXPECT_EQ(config.get("second.endpoint"), "http://user");
}

TEST_F(ConfigTest, UserFileFromConfigFolderWhenNotNamed) {
    EnvironmentScope unset("KELVORA_CONFIG", std::nullopt);
    EnvironmentScope xdg("XDG_CONFIG_HOME", folder / "xdg");
    EXPECT_EQ(Config::userFile(), folder / "xdg/kelvora/kelvora.conf");
    // With no XDG folder named, the path falls back to the .config folder under HOME.
    EnvironmentScope xdgUnset("XDG_CONFIG_HOME", std::nullopt);
    EnvironmentScope home("HOME", folder / "home");
    EXPECT_EQ(Config::userFile(), folder / "home/.config/kelvora/kelvora.conf");
}

TEST_F(ConfigTest, BundledFileNamesTheEndpointKeys) {
    Config& shared = Config::shared();
    for (const char* key : {"shop.endpoint", "second.endpoint", "network.probe", "wxpay.endpoint"}) {
        EXPECT_TRUE(shared.has(key)) << key;
    }
}

}  // namespace
