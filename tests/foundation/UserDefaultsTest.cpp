/*
 * Tests UserDefaults against a file in a fresh temporary folder, with log lines caught by a sink
 * that SetUp installs. Each test builds one or more UserDefaults on the same path and checks what
 * reaches the file. It covers typed values across reload, copies, removal, owner-only permissions
 * and a corrupt file moved aside as a .corrupt sibling. It also covers a leftover temporary being
 * removed and failed writes that keep the old file whole. TearDown clears the sink and resets the
 * home given to Paths, which the standard instance reads on reload.
 */
#include "kit/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "tests/foundation/TemporaryFolder.h"

namespace {

using kit::UserDefaults;
using kit::Value;
using testing_support::TemporaryFolder;

std::string contentOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Log::setSink([this](const std::string& line) { logged += line + "\n"; }); }
    void TearDown() override {
        kit::Log::setSink(nullptr);
        kit::Paths::setHome("");
    }
    TemporaryFolder folder;
    // Members initialise in declaration order, so folder exists before path is built from it.
    std::string path = folder / "defaults.json";
    std::string logged;
};

TEST_F(UserDefaultsTest, ValuesSurviveSynchronizeAndReloadWithTheirTypes) {
    {
        UserDefaults defaults(path);
        defaults.setObject("UserToken", "abc");
        defaults.setObject("LoginFlag", "YES");
        defaults.setObject("everLaunched", true);
        defaults.setObject("count", 7);
        defaults.setObject("HistorySearch", Value::array({"鞋", "包"}));
        defaults.setObject("User_Info", Value::dictionary({{"member_id", "42"}, {"age", 30}}));
        EXPECT_TRUE(defaults.synchronize());
    }
    UserDefaults reread(path);
    EXPECT_EQ(reread.stringForKey("UserToken"), "abc");
    EXPECT_TRUE(reread.boolForKey("LoginFlag"));
    EXPECT_TRUE(reread.objectForKey("everLaunched").isBool());
    EXPECT_TRUE(reread.objectForKey("count").isInteger());
    EXPECT_EQ(reread.integerForKey("count"), 7);
    // An integer also reads back as its text, but a dictionary has no text form and reads as
    // empty.
    EXPECT_EQ(reread.stringForKey("count"), "7");
    EXPECT_EQ(reread.objectForKey("HistorySearch"), Value::array({"鞋", "包"}));
    EXPECT_EQ(reread.objectForKey("User_Info")["member_id"], Value("42"));
    EXPECT_EQ(reread.stringForKey("User_Info"), "");
    EXPECT_TRUE(reread.objectForKey("missing").isNil());
    EXPECT_FALSE(reread.boolForKey("missing"));
}

TEST_F(UserDefaultsTest, StoresCopiesAndHandsOutCopies) {
    UserDefaults defaults(path);
    Value list = Value::array({"a"});
    defaults.setObject("list", list);
    list.append("b");
    Value read = defaults.objectForKey("list");
    read.append("c");
    EXPECT_EQ(defaults.objectForKey("list"), Value::array({"a"}));
}

TEST_F(UserDefaultsTest, RemovingAndNilDeleteTheKeyAndRefusedValuesAreLogged) {
    UserDefaults defaults(path);
    defaults.setObject("a", 1);
    defaults.setObject("b", 2);
    defaults.removeObjectForKey("a");
    defaults.setObject("b", Value());
    // A byte value inside an array is refused: the key is not stored, and a line naming it is
    // logged.
    defaults.setObject("c", Value::array({Value(kit::Bytes{1, 2})}));
    EXPECT_EQ(defaults.dictionaryRepresentation(), Value::dictionary());
    EXPECT_NE(logged.find("value for c"), std::string::npos);
}

TEST_F(UserDefaultsTest, FileIsOwnerOnlyAndPendingChangesAreWrittenAtTheEnd) {
    std::ofstream(path) << "{}";
    ::chmod(path.c_str(), 0644);
    { UserDefaults(path).setObject("k", "v"); }
    // The file was made 0644 and only setObject was called, so the owner-only mode and the stored
    // value show the change was written when the object went out of scope.
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(UserDefaults(path).stringForKey("k"), "v");
}

TEST_F(UserDefaultsTest, CorruptFileIsKeptAsideAndReadsAsEmpty) {
    // Truncated JSON, a top-level array, an empty file and leading bytes that are not valid UTF-8
    // each count as corrupt.
    for (const char* broken : {"{\"UserToken\": \"ab", "[1, 2]", "", "\xff\xfe garbage"}) {
        std::ofstream(path, std::ios::trunc) << broken;
        UserDefaults defaults(path);
        EXPECT_EQ(defaults.dictionaryRepresentation(), Value::dictionary()) << broken;
        EXPECT_EQ(contentOf(path + ".corrupt"), broken);
        // The broken file is moved, not overwritten, so nothing stays at path until synchronize
        // writes a fresh one.
        EXPECT_FALSE(std::filesystem::exists(path));
        defaults.setObject("fresh", 1);
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(UserDefaults(path).integerForKey("fresh"), 1);
        std::filesystem::remove(path);
    }
}

TEST_F(UserDefaultsTest, InterruptedWriteLeavesTheOldFileWholeAndItsLeftoverIsCleared) {
    {
        UserDefaults defaults(path);
        defaults.setObject("UserToken", "old");
        ASSERT_TRUE(defaults.synchronize());
    }
    // What a write cut short before its rename leaves: a half-written temporary beside the file.
    std::ofstream(path + ".tmp-a1B2c3") << "{\"UserToken\": \"ne";
    UserDefaults defaults(path);
    EXPECT_EQ(defaults.stringForKey("UserToken"), "old");
    // Loading reads the old file, ignores the half-written temporary and deletes it.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp-a1B2c3"));
}

TEST_F(UserDefaultsTest, FailedWriteReportsFalseAndKeepsTheOldFile) {
    std::string sub = folder / "prefs";
    std::filesystem::create_directory(sub);
    std::string file = sub + "/defaults.json";
    UserDefaults defaults(file);
    defaults.setObject("k", "old");
    ASSERT_TRUE(defaults.synchronize());
    defaults.setObject("k", "new");
    std::filesystem::rename(sub, folder / "moved");  // the folder is gone: no temporary can be made
    EXPECT_FALSE(defaults.synchronize());
    // Reading from the moved folder shows the failed synchronize left the last good file
    // untouched.
    EXPECT_EQ(UserDefaults(folder / "moved/defaults.json").stringForKey("k"), "old");
    EXPECT_NE(logged.find("could not write"), std::string::npos);
}

TEST_F(UserDefaultsTest, WriteCutShortByAFullDiskKeepsTheOldFile) {
    UserDefaults defaults(path);
    defaults.setObject("k", "old");
    ASSERT_TRUE(defaults.synchronize());
    std::string before = contentOf(path);
    defaults.setObject("k", std::string(100000, 'x'));

    // A file-size limit makes the write fail part way, as a full disk would.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ is ignored so going past the 4096-byte limit makes the write fail instead of ending
    // the process. The limit and the handler are both restored before any check can return.
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    bool written = defaults.synchronize();
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(contentOf(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);  // no leftover
    // With the limit lifted, the same pending change is written in full, all 100000 characters.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(path).stringForKey("k").size(), 100000u);
}

TEST_F(UserDefaultsTest, StandardInstanceFollowsTheHomeOnReload) {
    kit::Paths::setHome(folder / "home");
    UserDefaults& standard = UserDefaults::standard();
    standard.reload();
    EXPECT_EQ(standard.path(), folder / "home/Library/Preferences/kelvora.defaults.json");
    standard.setObject("firstLaunch", true);
    ASSERT_TRUE(standard.synchronize());
    // A value set but not synchronized is dropped by reload, which rereads the file.
    standard.setObject("unsaved", 1);
    standard.reload();
    EXPECT_TRUE(standard.boolForKey("firstLaunch"));
    EXPECT_FALSE(standard.objectForKey("unsaved"));

    kit::Paths::setHome(folder / "other");
    standard.reload();
    // After the home changes, reload points the standard instance at a file that does not exist
    // yet, so the earlier keys are gone.
    EXPECT_FALSE(standard.objectForKey("firstLaunch"));
}

}  // namespace
