/*
 * Tests a one-row strip of up to five thumbnails. It covers sizing by image count, which slots are
 * shown and where, tap reports to the delegate, the GIF badge, and the deferred picture load. The
 * fixture takes its root view and test server from ShopFixture and builds the grid in SetUp, sized
 * for five images. The strip always holds five image views, and setImageList only shows or hides
 * them. A slot that is hidden keeps its last address and frame.
 */
#include "core/SAImageListView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/ui/Device.h"
#include "kit/ui/Touch.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/ShopFixture.h"

using kelvora::SAImageListView;
using kelvora::SAImageView;

namespace {

// Records the tapped slot indices in the order they came.
struct RecordingDelegate : kelvora::SAImageListViewDelegate {
    std::vector<std::uint64_t> taps;
    void didTapAtIndex(SAImageListView&, std::uint64_t index) override { taps.push_back(index); }
};

// Each slot gets a distinct address, so a slot's picUrl can be matched to its index.
std::vector<std::string> addresses(int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back("http://127.0.0.1:1/p" + std::to_string(i) + ".png");
    return list;
}

}  // namespace

class SAImageListViewTest : public ShopFixture {
protected:
    void SetUp() override {
        // Slot positions follow from this screen: each thumbnail is 44 square and they are spaced
        // 59 apart, so slot 4 starts at x = 236.
        kit::Device::current().setScreenSize({375, 667});  // layout scale 0.5
        grid = kit::make<SAImageListView>();
        grid->setFrame({{0, 100}, SAImageListView::sizeOfViewWithImageCount(5)});
        root->view()->addSubview(grid);
    }

    // Counts only the visible image views; hidden ones stay in imageViews().
    std::size_t shownCount() const {
        const auto& views = grid->imageViews();
        return static_cast<std::size_t>(std::count_if(views.begin(), views.end(), [](const auto& v) { return !v->isHidden(); }));
    }

    std::shared_ptr<SAImageListView> grid;
};

TEST_F(SAImageListViewTest, ShowsUpToFiveSquareThumbnailsInOneRow) {
    EXPECT_EQ(grid->subviews().size(), 5u);
    // Any count of zero or below gives an empty size. Two images still take the full 375 width.
    EXPECT_EQ(SAImageListView::sizeOfViewWithImageCount(0), (kit::Size{0, 0}));
    EXPECT_EQ(SAImageListView::sizeOfViewWithImageCount(-3), (kit::Size{0, 0}));
    EXPECT_EQ(SAImageListView::sizeOfViewWithImageCount(2), (kit::Size{375, 44}));

    struct Case {
        int count;
        std::size_t shown;
    };
    // The counts go up and down (3, 7, 1, 0, 5), so every call must both show and hide slots.
    // Seven is capped at five shown.
    for (Case c : {Case{3, 3}, Case{7, 5}, Case{1, 1}, Case{0, 0}, Case{5, 5}}) {
        grid->setImageList(addresses(c.count));
        EXPECT_EQ(shownCount(), c.shown) << c.count;
        for (std::size_t slot = 0; slot < c.shown; ++slot) {
            const auto& view = grid->imageViews()[slot];
            // Slot n sits at x = 59 * n; for example, slot 3 sits at 177.
            EXPECT_EQ(view->frame(), (kit::Rect{59.0 * double(slot), 0, 44, 44})) << c.count;
            EXPECT_EQ(view->picUrl(), addresses(c.count)[slot]);
        }
    }
    // A hidden slot keeps what it showed.
    grid->setImageList(addresses(2));
    // After five images and then two, slot 4 still holds the fifth address and its old frame.
    EXPECT_EQ(grid->imageViews()[4]->picUrl(), addresses(5)[4]);
    EXPECT_EQ(grid->imageViews()[4]->frame(), (kit::Rect{236, 0, 44, 44}));
}

TEST_F(SAImageListViewTest, ATapReportsTheSlotAndHiddenSlotsTakeNone) {
    auto delegate = std::make_shared<RecordingDelegate>();
    grid->setDelegate(delegate);
    grid->setImageList(addresses(3));
    ASSERT_TRUE(kit::Touch::tap(*grid->imageViews()[2]));
    ASSERT_TRUE(kit::Touch::tap(*grid->imageViews()[0]));
    EXPECT_EQ(delegate->taps, (std::vector<std::uint64_t>{2, 0}));
    auto lines = logLines();
    // The tapped index is also logged; the line for slot 2 is looked for.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "2"), lines.end());

    // A hidden slot refuses a direct tap. A tap at its centre in window coordinates (3 * 59 + 22 =
    // 199, 22) reports nothing either.
    EXPECT_FALSE(kit::Touch::tap(*grid->imageViews()[3]));
    kit::Touch::tap(*window, grid->convertPointToRoot({3 * 59 + 22, 22}));
    EXPECT_EQ(delegate->taps.size(), 2u);

    // With the delegate cleared, the tap still lands but nothing is recorded.
    grid->setDelegate(nullptr);  // no delegate: the tap goes nowhere
    EXPECT_TRUE(kit::Touch::tap(*grid->imageViews()[1]));
    EXPECT_EQ(delegate->taps.size(), 2u);
}

TEST_F(SAImageListViewTest, TheBadgeMarksAddressesEndingInGif) {
    struct Case {
        const char* address;
        bool badge;
    };
    // The suffix check ignores letter case and needs a dot before "gif". A query after the name, a
    // bare "gif" and an empty address all leave the badge hidden.
    const Case cases[] = {{"http://h/a.gif", true},     {"http://h/a.GIF", true},  {"http://h/a.Gif", true},
                          {"http://h/a.gif?w=1", false}, {"http://h/a.png", false}, {"gif", false},
                          {"", false}};
    auto thumbnail = kit::make<SAImageView>(kit::Rect{0, 0, 80, 60});
    for (const Case& c : cases) {
        thumbnail->setPicUrl(c.address);
        EXPECT_EQ(!thumbnail->gifView()->isHidden(), c.badge) << c.address;
    }
    // After a resize, the badge is pinned to the thumbnail's bottom-right corner.
    thumbnail->setFrame({10, 10, 100, 70});
    kit::Rect badge = thumbnail->gifView()->frame();
    EXPECT_EQ(badge.x(), 100 - badge.width());
    EXPECT_EQ(badge.y(), 70 - badge.height());
}

TEST_F(SAImageListViewTest, ThePictureLoadsAfterTheCurrentWork) {
    std::string endpoint = server.endpoint();
    // Cuts the endpoint back to its last slash to reach the server's image path.
    std::string url = endpoint.substr(0, endpoint.rfind('/')) + "/images/comment_30x20.png";
    grid->setImageList({url});
    auto thumbnail = grid->imageViews()[0];
    EXPECT_TRUE(thumbnail->image().isNull());
    // The placeholder shows first; the picture replaces it when it arrives.
    ASSERT_TRUE(waitFor([&] { return thumbnail->image().size() == kit::Size{30, 20}; }));

    // A thumbnail gone before its turn comes loads nothing.
    auto orphan = kit::make<SAImageView>();
    orphan->setPicUrl(url);
    // The weak pointer shows that the reset dropped the only owner. The pending load did not keep
    // the thumbnail alive.
    std::weak_ptr<SAImageView> weak = orphan;
    orphan.reset();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(weak.expired());
}
