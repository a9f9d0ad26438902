// The embedded shop server's port: chosen once per installation and kept owner-only, used again
// at every launch; when another program holds it, a new one is chosen and kept and the caches,
// keyed by the old address, are emptied.

#include "app/LocalServerPort.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "kit/foundation/AtomicFile.h"
#include "kit/foundation/Paths.h"
#include "shopserver/ShopServer.h"
#include "tests/support/TempHome.h"

using kelvora::LocalServerPort;

namespace {

class LocalServerPortTest : public ::testing::Test {
protected:
    static std::unique_ptr<shop::ShopServer> makeServer() {
        shop::ShopOptions options;
        options.keepAliveSeconds = 0;
        return std::make_unique<shop::ShopServer>(options);
    }

    // A launch of the installation: its server listening where the launcher puts it.
    std::unique_ptr<shop::ShopServer> launch() {
        auto server = makeServer();
        std::string error;
        EXPECT_TRUE(LocalServerPort::listen(*server, error)) << error;
        return server;
    }

    // Something a launch before this one cached.
    static std::string placeCachedFile() {
        std::string path = kit::Paths::caches() + "/images/earlier";
        kit::Paths::makeFolder(kit::Paths::caches() + "/images");
        kit::AtomicFile::write(path, "picture");
        return path;
    }

    TempHome home;
};

}  // namespace

TEST_F(LocalServerPortTest, TheFirstLaunchChoosesAPortAndKeepsItOwnerOnlyLaterLaunchesListenThere) {
    std::string earlier = placeCachedFile();  // from launches before the port was kept
    int chosen = launch()->port();
    EXPECT_GE(chosen, LocalServerPort::firstChoice);
    EXPECT_LE(chosen, LocalServerPort::lastChoice);
    EXPECT_EQ(LocalServerPort::kept(), chosen);
    EXPECT_FALSE(std::filesystem::exists(earlier));
    struct stat file {};
    ASSERT_EQ(::stat(LocalServerPort::filePath().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);

    std::string cached = placeCachedFile();
    for (int run = 0; run < 2; ++run) EXPECT_EQ(launch()->port(), chosen);
    EXPECT_TRUE(std::filesystem::exists(cached));
}

TEST_F(LocalServerPortTest, AKeptPortTakenByAnotherProgramGivesWayToANewOneAndTheCachesStartAfresh) {
    int kept = launch()->port();
    std::string cached = placeCachedFile();
    auto other = makeServer();
    ASSERT_TRUE(other->start(kept)) << other->error();

    auto moved = launch();
    EXPECT_NE(moved->port(), kept);
    EXPECT_EQ(LocalServerPort::kept(), moved->port());
    EXPECT_FALSE(std::filesystem::exists(cached));

    // The new port is the installation's now, also once the other program has gone.
    other->stop();
    int newPort = moved->port();
    moved.reset();
    cached = placeCachedFile();
    EXPECT_EQ(launch()->port(), newPort);
    EXPECT_TRUE(std::filesystem::exists(cached));
}

TEST_F(LocalServerPortTest, AFileThatNamesNoPortIsReadAsNoneKept) {
    const struct {
        const char* text;
        int port;
    } cases[] = {
        {"24001", 24001}, {"24001\n", 24001}, {"", 0},     {"abc", 0},  {"24001x", 0},
        {"0", 0},         {"65536", 0},       {"-80", 0},  {" 80", 0},  {"99999999999999999999", 0},
    };
    for (const auto& one : cases) {
        ASSERT_TRUE(kit::AtomicFile::write(LocalServerPort::filePath(), one.text));
        EXPECT_EQ(LocalServerPort::kept(), one.port) << '"' << one.text << '"';
    }
    // Such a file is replaced by a port that works.
    int chosen = launch()->port();
    EXPECT_EQ(LocalServerPort::kept(), chosen);
}
