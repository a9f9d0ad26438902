// The settings list: the caches folder's size on a known set of files, clearing it after the
// question (and not after "取消"), the login state and defaults left alone, the caches working
// again at once, and the about page's legal pages of the second server.

#include "account/SettingViewController.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "AccountFixture.h"
#include "account/AboutUSViewController.h"
#include "account/ShareUSViewController.h"
#include "core/WebViewController.h"
#include "kit/foundation/Paths.h"
#include "kit/net/ImageDownloader.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/AlertAnswer.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListTouch.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableViewCell.h"

using kelvora::SettingViewController;
namespace fs = std::filesystem;

namespace {

// Used both for the expected size text and for the 4.75 MB lower bound of the known files.
constexpr double kMegabyte = 1024.0 * 1024.0;

// lstat gives a path's own size without following links, and a folder contributes the size of its
// own entry. A path lstat cannot read counts as 0.
double ownSize(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

void writeFile(const fs::path& path, std::size_t bytes) {
    fs::create_directories(path.parent_path());
    // Writes exactly `bytes` copies of 'k'. Parent folders such as "old" are created first so that
    // nested paths can be written.
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'k');
}

// Two decimals and an "M" suffix. For example, 5242880 bytes gives "5.00M".
std::string megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fM", bytes / kMegabyte);
    return text;
}

}  // namespace

class SettingViewControllerTest : public AccountFixture {
protected:
    SettingViewControllerTest() {
        caches = kit::Paths::caches();
        // Each test starts from an empty caches folder. Only its entries are removed; the folder
        // itself stays.
        for (const fs::directory_entry& entry : fs::directory_iterator(caches)) fs::remove_all(entry.path());
    }

    // The known files: a picture cache and a response cache with a nested folder. Answers the
    // bytes they take by the size text's measure (folders with their own size).
    double writeKnownFiles() {
        writeFile(caches / "images" / "a.png", 3 * 1024 * 1024);
        writeFile(caches / "spm.datacache.tg" / "1.reply", 1536 * 1024);
        // The files total 3 + 1.5 + 0.25 = 4.75 MB exactly. The folders' own sizes push the
        // measured sum above that, which is why the first test asserts strictly greater.
        writeFile(caches / "spm.datacache.tg" / "old" / "2.reply", 256 * 1024);
        double bytes = 0;
        // The recursive walk visits folders as well as files, and ownSize counts both.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(caches)) bytes += ownSize(entry.path());
        return bytes;
    }

    void open() {
        settings = kit::Storyboard::main()->instantiateAs<SettingViewController>("SettingViewController");
        stack = kit::make<kit::NavigationController>(settings);
        // The stack sits in a tab bar controller so the test can see pushed pages hide the tab
        // bar.
        tabs = kit::make<kit::TabBarController>();
        tabs->setViewControllers({stack});
        window->setRootViewController(tabs);
        settle();
    }

    // Row 2 is the clear-cache row. Its title and detail are joined by one space, and the result
    // is empty when that cell is not on screen.
    std::string sizeRow() {
        auto cell = settings->tableview()->cellForRow(kit::IndexPath{0, 2});
        return cell ? cell->textLabel()->text() + " " + cell->detailTextLabel()->text() : "";
    }

    void askToClear() {
        ASSERT_TRUE(kit::ListTouch::tapRow(*settings->tableview(), kit::IndexPath{0, 2}));
        settle();
        // The tap must bring up an action sheet, not any other kind of alert. Its title must be
        // the controller's clearQuestion.
        auto sheet = std::dynamic_pointer_cast<kit::ActionSheet>(kit::AlertAnswer::frontmost());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(lastAlert()["title"].stringValue(), SettingViewController::clearQuestion);
    }

    fs::path caches;
    std::shared_ptr<SettingViewController> settings;
    std::shared_ptr<kit::NavigationController> stack;
    std::shared_ptr<kit::TabBarController> tabs;
};

TEST_F(SettingViewControllerTest, TheRowShowsTheCachesSizeAndClearingEmptiesItOnlyAfterTheQuestion) {
    double bytes = writeKnownFiles();
    open();
    ASSERT_GT(bytes, 4.75 * kMegabyte);
    EXPECT_EQ(sizeRow(), "清除缓存 " + megabytes(bytes));

    askToClear();
    ASSERT_TRUE(kit::AlertAnswer::byTitle("取消"));
    settle();
    EXPECT_TRUE(fs::exists(caches / "images" / "a.png"));
    // After "取消" the row still reports the same size, so nothing was remeasured down.
    EXPECT_EQ(sizeRow(), "清除缓存 " + megabytes(bytes));

    askToClear();
    ASSERT_TRUE(kit::AlertAnswer::byTitle("清除"));
    settle();
    EXPECT_TRUE(fs::is_directory(caches));
    EXPECT_TRUE(fs::is_empty(caches));
    // Only the folder's contents go. The folder stays in place and the row reads zero.
    EXPECT_EQ(sizeRow(), "清除缓存 0.00M");
}

TEST_F(SettingViewControllerTest, ClearingLeavesTheLoginAndDefaultsAndTheCachesWorkAgainAtOnce) {
    auto& defaults = kit::UserDefaults::standard();
    defaults.setObject("LoginFlag", "YES");
    // Both values are set before clearing, so the checks after it show the clear left the defaults
    // alone.
    defaults.setObject("HistorySearch", kit::Value::array({"奶粉"}));
    writeKnownFiles();
    open();
    askToClear();
    ASSERT_TRUE(kit::AlertAnswer::byTitle("清除"));
    settle();
    ASSERT_TRUE(fs::is_empty(caches));
    EXPECT_EQ(defaults.stringForKey("LoginFlag"), "YES");
    // The fixture's login token is expected to be unchanged under "UserToken".
    EXPECT_EQ(defaults.stringForKey("UserToken"), token);
    EXPECT_EQ(defaults.objectForKey("HistorySearch").count(), 1u);

    // A reply stored by the request layer and a picture stored by the downloader.
    bool replied = false;
    // A fresh "faq.index" request whose reply, once answered, must be found again under
    // "spm.datacache.tg". This shows the request layer can write into the emptied folder.
    kelvora::ZTNetRequest::request().requestAction("", kit::Value::dictionary({{"c", "faq.index"}}), "", true,
                                                   [&](kit::Value) { replied = true; });
    ASSERT_TRUE(waitFor([&] { return replied; }));
    std::string picture = server.baseAddress() + "images/cleared-again_40x40.png";
    bool loaded = false;
    // The callback marks success only for a non-null image, so a failed download keeps the wait
    // below from passing.
    kit::ImageDownloader::shared().loadImage(picture, [&](const kit::Image& image, const std::string&) { loaded = !image.isNull(); });
    ASSERT_TRUE(waitFor([&] { return loaded; }));
    EXPECT_FALSE(fs::is_empty(caches / "spm.datacache.tg"));
    EXPECT_TRUE(fs::exists(kit::ImageDownloader::shared().cacheFileFor(picture)));
    // Remeasures directly. The row must then stop reading zero, since the new reply and picture
    // add bytes.
    settings->getFolderSize();
    EXPECT_NE(sizeRow(), "清除缓存 0.00M");
}

// An empty folder still counts: folders are measured by their own size attribute too.
TEST_F(SettingViewControllerTest, FoldersCountWithTheirOwnSizeAndAMissingFolderCountsNothing) {
    fs::create_directories(caches / "empty");
    EXPECT_FLOAT_EQ(SettingViewController::floatWithPath(caches.string()),
                    static_cast<float>(ownSize(caches / "empty") / kMegabyte));
    EXPECT_GT(SettingViewController::floatWithPath(caches.string()), 0);
    EXPECT_EQ(SettingViewController::floatWithPath((caches / "missing").string()), 0);
    // A path that does not exist gives 0 from both measures.
    EXPECT_EQ(SettingViewController::fileSizeAtPath((caches / "missing").string()), 0);
}

// Links are removed themselves; what they point at outside the caches stays.
TEST_F(SettingViewControllerTest, ClearingDoesNotFollowLinksOutOfTheCaches) {
    fs::path outside = fs::path(home.path()) / "Documents" / "keep.txt";
    writeFile(outside, 10);
    // The link inside caches points at the Documents folder, which holds the file written just
    // above.
    fs::create_directory_symlink(outside.parent_path(), caches / "documents-link");
    SettingViewController::clearFolder(caches.string());
    EXPECT_TRUE(fs::exists(outside));
    // symlink_status looks at the link itself, so this checks that the link entry is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(caches / "documents-link")));
}

TEST_F(SettingViewControllerTest, RowsOpenTheAboutAndSharePagesWithoutTheTabBar) {
    open();
    ASSERT_TRUE(kit::ListTouch::tapRow(*settings->tableview(), kit::IndexPath{0, 0}));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<kelvora::AboutUSViewController>(stack->topViewController()));
    // Opening the about page hides the tab bar.
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    // The pop is not animated, so the list is back on top before row 1 is tapped.
    stack->popViewController(false);
    settle();
    ASSERT_TRUE(kit::ListTouch::tapRow(*settings->tableview(), kit::IndexPath{0, 1}));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<kelvora::ShareUSViewController>(stack->topViewController()));
}

TEST_F(SettingViewControllerTest, TheAboutPageShowsTheVersionAndOpensTheLegalPagesWithoutShare) {
    kit::Config::shared().set("app.version", "2.3.1");
    auto about = kit::Storyboard::main()->instantiateAs<kelvora::AboutUSViewController>("AboutUSViewController");
    stack = kit::make<kit::NavigationController>(about);
    window->setRootViewController(stack);
    settle();
    // The label reads "版本 " followed by the configured "app.version".
    EXPECT_EQ(about->versionLB()->text(), "版本 2.3.1");
    struct Case {
        const char* button;
        const char* title;
        const char* action;
    };
    // Each legal button pushes a web page titled as the button. Its address is the server's base
    // address plus "api/index.php?c=" and the action. The page has no share button and no right
    // bar item. It is popped before the next case so the next button can be tapped.
    for (const Case& c : {Case{"Kelvora用户协议", "Kelvora用户协议", "member.protocol"},
                          Case{"Kelvora服务条款", "Kelvora服务条款", "member.termOfService"}}) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(kit::Touch::tapText(*window, c.button));
        settle();
        auto page = std::dynamic_pointer_cast<kelvora::WebViewController>(stack->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->titleStr(), c.title);
        EXPECT_EQ(page->urlString(), server.baseAddress() + "api/index.php?c=" + c.action);
        EXPECT_TRUE(page->isNoShareButton());
        EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), nullptr);
        stack->popViewController(false);
        settle();
    }
    kit::Config::shared().set("second.endpoint", "http://second.example/api/index.php");
    // The protocol address follows the "second.endpoint" setting, with "?c=member.protocol"
    // appended to it.
    EXPECT_EQ(kelvora::AboutUSViewController::protocolAddress(), "http://second.example/api/index.php?c=member.protocol");
}
