/*
 * Tests kit::Paths, which picks the program's home folder and the folders below it, creates
 * missing folders owner-only, and finds resource files. The home comes from an explicit setHome,
 * else environment variables in a fixed order. The fixture works inside a temporary folder and
 * clears any setHome after each test.
 */
#include "kit/foundation/Paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "tests/foundation/TemporaryFolder.h"

namespace {

using kit::Paths;
using testing_support::EnvironmentScope;
using testing_support::TemporaryFolder;

// Returns 0 when stat fails, so a missing path never matches an expected mode.
unsigned modeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

class PathsTest : public ::testing::Test {
protected:
    // Clearing the override after each test stops one test's setHome from leaking into the next.
    void TearDown() override { Paths::setHome(""); }
    TemporaryFolder folder;
};

TEST_F(PathsTest, HomeFromArgumentThenEnvironmentThenDataFolder) {
    // Each later scope adds a higher-priority source while the earlier ones stay in place. The
    // order is HOME/.local/share, then XDG_DATA_HOME, then the program's own variable, then
    // setHome.
    EnvironmentScope home("HOME", folder / "user");
    EnvironmentScope data("XDG_DATA_HOME", std::nullopt);
    EnvironmentScope kelvora("KELVORA_HOME", std::nullopt);
    EXPECT_EQ(Paths::home(), folder / "user/.local/share/kelvora");

    EnvironmentScope dataSet("XDG_DATA_HOME", folder / "data");
    EXPECT_EQ(Paths::home(), folder / "data/kelvora");

    EnvironmentScope kelvoraSet("KELVORA_HOME", folder / "env");
    EXPECT_EQ(Paths::home(), folder / "env");

    Paths::setHome(folder / "argument");
    EXPECT_EQ(Paths::home(), folder / "argument");
    // setHome("") removes the override, and home falls back to the environment.
    Paths::setHome("");
    EXPECT_EQ(Paths::home(), folder / "env");
}

TEST_F(PathsTest, FoldersBelowHomeAreCreatedOwnerOnly) {
    Paths::setHome(folder / "a/b/home");
    EXPECT_EQ(Paths::documents(), folder / "a/b/home/Documents");
    EXPECT_EQ(Paths::caches(), folder / "a/b/home/Library/Caches");
    EXPECT_EQ(Paths::preferences(), folder / "a/b/home/Library/Preferences");
    // Asking for Documents, Caches and Preferences creates every missing folder on the way down
    // from the temporary folder, each with mode 0700.
    for (const char* created : {"a", "a/b", "a/b/home", "a/b/home/Documents", "a/b/home/Library",
                                "a/b/home/Library/Caches", "a/b/home/Library/Preferences"}) {
        EXPECT_EQ(modeOf(folder / created), 0700u) << created;
    }
}

TEST_F(PathsTest, ExistingFoldersKeepTheirModeAndAFileInTheWayFails) {
    ASSERT_EQ(::mkdir((folder / "shared").c_str(), 0755), 0);
    EXPECT_TRUE(Paths::makeFolder(folder / "shared/inner"));
    // A folder that already exists keeps its 0755 mode, and only the new inner folder is created.
    EXPECT_EQ(modeOf(folder / "shared"), 0755u);
    std::ofstream(folder / "file") << "x";
    // A regular file in the way of the path makes makeFolder return false.
    EXPECT_FALSE(Paths::makeFolder(folder / "file/inner"));
}

TEST_F(PathsTest, ResourcesFromEnvironmentElseTheSourceTree) {
    {
        EnvironmentScope unset("KELVORA_RESOURCES", std::nullopt);
        // Without the variable, resources live under the source tree, and a known resource is
        // found there.
        EXPECT_EQ(Paths::resources(), Paths::sourceTree() + "/resources");
        EXPECT_NE(Paths::resource("kelvora", "conf"), "");
    }
    EnvironmentScope resources("KELVORA_RESOURCES", folder.path());
    std::ofstream(folder / "diallingcode.json") << "[]";
    // A resource can be named with a separate extension or as a full file name. A missing file, a
    // wrong extension or an empty name all give "".
    EXPECT_EQ(Paths::resource("diallingcode", "json"), folder / "diallingcode.json");
    EXPECT_EQ(Paths::resource("diallingcode.json"), folder / "diallingcode.json");
    EXPECT_EQ(Paths::resource("missing", "json"), "");
    EXPECT_EQ(Paths::resource("diallingcode", "png"), "");
    EXPECT_EQ(Paths::resource("", ""), "");
}

}  // namespace
