// Generated pictures: drawn once and kept beside the database, served from that file with their
// length and a validator that a client can send back to be told its copy is current.

#include "shopserver/PictureStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/AtomicFile.h"
#include "shopserver/ShopServer.h"
#include "tests/foundation/TemporaryFolder.h"

namespace {

// A goods picture at the size the catalogue gives it, so the shop draws it without
// drawAnyPictureName; another size of the same goods answers 404.
constexpr const char* kPicture = "/images/goods-1_600x600.png";

// What one GET returned; when the request fails it stays all empty with status 0, so every status
// check on it fails.
struct Served {
    int status = 0;
    std::string body;
    std::string length;
    std::string etag;
};

class RunningServer {
public:
    // Port 0 lets the system choose a free port, which port() then reports to each client.
    explicit RunningServer(shop::ShopOptions options) : _server(std::move(options)) {
        EXPECT_TRUE(_server.start(0)) << _server.error();
    }
    Served get(const std::string& path, const std::string& ifNoneMatch = "") {
        // Each request opens a new client, so no connection or cached state carries over between
        // requests.
        httplib::Client client("127.0.0.1", _server.port());
        httplib::Headers headers;
        // The header is sent only when a validator is given; an empty one makes a plain request.
        if (!ifNoneMatch.empty()) headers.emplace("If-None-Match", ifNoneMatch);
        auto result = client.Get(path.c_str(), headers);
        if (!result) return {};
        return {result->status, result->body, result->get_header_value("Content-Length"),
                result->get_header_value("ETag")};
    }
    shop::ShopServer& server() { return _server; }

private:
    shop::ShopServer _server;
};

// The error_code overload turns a folder that does not exist yet into an empty list instead of an
// exception, which OnlyNamesTheShopUsesAreDrawn relies on.
std::vector<std::filesystem::path> filesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) files.push_back(entry.path());
    return files;
}

class PictureStoreTest : public ::testing::Test {
protected:
    // The database lies in the temporary folder, and the pictures are kept in its "shop-pictures"
    // folder beside it.
    shop::ShopOptions onDisk() {
        shop::ShopOptions options;
        options.databasePath = home / "shop.sqlite";
        return options;
    }
    testing_support::TemporaryFolder home;
};

// The first run writes exactly one file for the picture and serves the same bytes again without
// adding another file.
TEST_F(PictureStoreTest, AGeneratedPictureIsDrawnOnceAndServedFromItsFileInEveryRun) {
    std::string folder = home / "shop-pictures";
    {
        RunningServer first(onDisk());
        EXPECT_EQ(first.server().pictures().folder(), folder);
        Served drawn = first.get(kPicture);
        ASSERT_EQ(drawn.status, 200);
        EXPECT_EQ(drawn.length, std::to_string(drawn.body.size()));
        ASSERT_EQ(filesIn(folder).size(), 1u);
        EXPECT_EQ(kit::AtomicFile::read(filesIn(folder)[0].string()), drawn.body);
        EXPECT_EQ(first.get(kPicture).body, drawn.body);
        EXPECT_EQ(filesIn(folder).size(), 1u) << "not drawn again";
    }
    // The file is what is served, in a later run too: change it and the change is served.
    std::filesystem::path file = filesIn(folder)[0];
    std::string marked = "\x89PNG marked";
    // The file is overwritten between runs; the second server serves those bytes with a matching
    // length, so it reads the file rather than drawing again.
    ASSERT_TRUE(kit::AtomicFile::write(file.string(), marked));
    RunningServer second(onDisk());
    Served served = second.get(kPicture);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, marked);
    EXPECT_EQ(served.length, std::to_string(marked.size()));
    EXPECT_EQ(filesIn(folder).size(), 1u);
}

TEST_F(PictureStoreTest, TheValidatorAnswersNotModifiedUntilThePictureChanges) {
    RunningServer disk(onDisk());
    // Default options keep pictures in memory with no folder; the validator must behave alike for
    // both stores and for uploaded as well as drawn pictures.
    RunningServer memory{shop::ShopOptions{}};
    EXPECT_EQ(memory.server().pictures().folder(), "");
    for (RunningServer* running : {&disk, &memory}) {
        running->server().pictures().put("uploads/a.jpg", {"image/jpeg", "jpeg bytes", ""});
        for (const char* path : {kPicture, "/images/uploads/a.jpg"}) {
            Served first = running->get(path);
            ASSERT_EQ(first.status, 200) << path;
            ASSERT_FALSE(first.etag.empty()) << path;
            EXPECT_EQ(running->get(path).etag, first.etag) << path;

            Served current = running->get(path, first.etag);
            EXPECT_EQ(current.status, 304) << path;
            EXPECT_TRUE(current.body.empty()) << path;
            // A list of validators answers 304 when any entry matches; "other" alone matches
            // nothing and gets the full picture.
            EXPECT_EQ(running->get(path, "\"other\", " + first.etag).status, 304) << path;
            EXPECT_EQ(running->get(path, "\"other\"").status, 200) << path;
        }
    }
    Served before = memory.get("/images/uploads/a.jpg");
    // Replacing the upload's bytes gives a new validator, so the old one no longer gets 304.
    memory.server().pictures().put("uploads/a.jpg", {"image/jpeg", "other jpeg bytes", ""});
    Served after = memory.get("/images/uploads/a.jpg", before.etag);
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(after.body, "other jpeg bytes");
    EXPECT_NE(after.etag, before.etag);
}

TEST_F(PictureStoreTest, FilesAreNamedByDigestNeverByTheRequestedName) {
    shop::ShopOptions options = onDisk();
    // Lets a name the shop does not use be drawn, so a nested requested path can be tried.
    options.drawAnyPictureName = true;
    RunningServer disk(options);
    ASSERT_EQ(disk.get("/images/deep/er/name_20x20.png").status, 200);
    auto files = filesIn(home / "shop-pictures");
    ASSERT_EQ(files.size(), 1u);
    // The file name has a fixed length of 40 characters plus ".png", and no subfolder follows the
    // requested path.
    EXPECT_EQ(files[0].filename().string().size(), 40u + 4u) << files[0];
    EXPECT_EQ(files[0].extension(), ".png");
}

TEST_F(PictureStoreTest, OnlyNamesTheShopUsesAreDrawn) {
    RunningServer disk(onDisk());
    for (int i = 0; i < 20; ++i) {
        // Twenty large unknown names each answer 404 and leave nothing on disk.
        EXPECT_EQ(disk.get("/images/made-up-" + std::to_string(i) + "_2048x2048.png").status, 404);
    }
    EXPECT_TRUE(filesIn(home / "shop-pictures").empty()) << "nothing drawn or kept for made-up names";
    EXPECT_EQ(disk.get("/images/goods-1_600x601.png").status, 404) << "a catalogue picture at another size";
    EXPECT_EQ(disk.get("/images/share-pay_300x300.png").status, 200) << "named by an action";

    // A collection set later names its pictures too.
    disk.server().catalogue().set("banners", kit::Value::array({kit::Value::dictionary(
                                                 {{"image", "images/banner-later_750x360.png"}})}));
    // Setting a collection after start makes its picture names drawable; kPicture still answering
    // 200 shows the catalogue's own names are kept.
    EXPECT_EQ(disk.get("/images/banner-later_750x360.png").status, 200);
    EXPECT_EQ(disk.get(kPicture).status, 200);
}

}  // namespace
