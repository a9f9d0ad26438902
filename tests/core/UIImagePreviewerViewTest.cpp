/*
 * Exercises the full-screen picture previewer: a paging scroll view of zoomable pages, a page-dot
 * control and, in edit mode, a bar with cancel and delete buttons whose results go to a delegate
 * instead of closing the view. Pictures arrive as PreviewerObj entries that hold an image, an
 * address or a name. The fixture's three plain images, each a different shade of red, let sameAs
 * match each page to its source. Tests open the previewer either with the static showWithObjArray,
 * which adds it to the window, or by making one and calling showAtIndex. They then drive it with
 * taps, drags and pinches and use advance to let animations finish.
 */
#include "core/UIImagePreviewerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"
#include "shopserver/Reply.h"
#include "shopserver/Request.h"
#include "tests/support/ShopFixture.h"

using kelvora::PreviewerObj;
using kelvora::UIImagePreviewerView;

namespace {

// Keeps a copy of each list the previewer reports when it ends, so a test can check both how many
// reports came and what each one held.
struct RecordingDelegate : kelvora::UIImagePreviewerViewDelegate {
    std::vector<std::vector<PreviewerObj>> reports;
    void didEndDisplayingObjArray(UIImagePreviewerView&, const std::vector<PreviewerObj>& objArray) override {
        reports.push_back(objArray);
    }
};

// A 40 by 30 picture in one shade of red. The shade tells the pages apart.
kit::Image colouredImage(int red) { return kit::Image::withColor(kit::Color::fromRGB(red, 0, 0), {40, 30}); }

}  // namespace

class UIImagePreviewerViewTest : public ShopFixture {
protected:
    void SetUp() override {
        for (int red : {10, 20, 30}) images.push_back(colouredImage(red));
    }

    std::vector<PreviewerObj> threeImages() const {
        std::vector<PreviewerObj> objs;
        for (const auto& image : images) objs.push_back(PreviewerObj::withImage(image));
        return objs;
    }

    // A previewer counts as shown only when it was added directly to the window; once the fade-out
    // ends, its superview is cleared and this returns false.
    bool onScreen(const std::shared_ptr<UIImagePreviewerView>& previewer) const {
        return previewer && previewer->superview() == std::static_pointer_cast<kit::View>(window);
    }

    // A sideways swipe across the pages, then the pager settles.
    void swipePages(const UIImagePreviewerView& previewer, bool towardsNext) {
        auto pages = previewer.scrollView();
        kit::Rect frame = pages->convertRectTo(pages->bounds(), nullptr);
        double y = frame.midY();
        // The drag runs between points 40 inside each side edge of the pager, in window
        // coordinates, so it starts and ends on the pages.
        double right = frame.maxX() - 40, left = frame.minX() + 40;
        kit::Touch::drag(*window, kit::Point{towardsNext ? right : left, y}, kit::Point{towardsNext ? left : right, y});
        // One second lets the paging deceleration settle before the offset is read.
        advance(1);
    }

    // The previewer in edit mode, shown at the page, its delegate recording.
    std::shared_ptr<UIImagePreviewerView> openForEditing(std::size_t page) {
        auto previewer = kit::make<UIImagePreviewerView>(threeImages());
        previewer->setDelegate(editDelegate);
        // Edit mode is switched on before showAtIndex, so the previewer appears with its button
        // bar.
        previewer->setEnabledEdit(true);
        previewer->showAtIndex(page);
        advance(1);
        return previewer;
    }

    // Picture addresses sit beside the endpoint: everything after the endpoint's last slash is
    // replaced by images/ and the name.
    std::string urlOf(const std::string& name) const {
        std::string endpoint = server.endpoint();
        return endpoint.substr(0, endpoint.rfind('/')) + "/images/" + name;
    }

    std::vector<kit::Image> images;
    std::shared_ptr<RecordingDelegate> editDelegate = std::make_shared<RecordingDelegate>();
    // Screen size is read once, when the fixture is made, and all the layout checks below are in
    // these terms.
    double W = kit::Screen::main().width();
    double H = kit::Screen::main().height();
};

TEST_F(UIImagePreviewerViewTest, ShowsFadingInAtTheIndexWithTheLayoutOfItsPages) {
    auto previewer = UIImagePreviewerView::showWithObjArray(threeImages(), 1);
    ASSERT_TRUE(onScreen(previewer));
    EXPECT_EQ(previewer->alpha(), 1);  // the animation sets the end value at once
    EXPECT_EQ(previewer->frame(), kit::Screen::main().bounds());
    EXPECT_FALSE(previewer->isEnabledEdit());
    EXPECT_EQ(previewer->buttonContainerView(), nullptr);

    auto pages = previewer->scrollView();
    // The pager leaves 65 points at the top, which is the 20-point margin plus the 45-point edit
    // bar whose frame is checked later, and 65 at the bottom, hence H − 130.
    EXPECT_EQ(pages->frame(), (kit::Rect{0, 65, W, H - 130}));
    EXPECT_EQ(pages->contentSize(), (kit::Size{3 * W, H - 130}));
    EXPECT_TRUE(pages->isPagingEnabled());
    EXPECT_FALSE(pages->bounces());
    // Opening at index 1 puts the offset one page width along.
    EXPECT_EQ(pages->contentOffset().x, W);
    EXPECT_EQ(previewer->pageControll()->currentPage(), 1);
    EXPECT_EQ(previewer->pageControll()->numberOfPages(), 3);
    // Three dots take a 60-point wide control, centred across the screen and 40 points above the
    // bottom; with one dot the control is 20 wide.
    EXPECT_EQ(previewer->pageControll()->frame(), (kit::Rect{W / 2 - 30, H - 40, 60, 20}));

    ASSERT_EQ(previewer->containerViews().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto container = previewer->containerViews().at(i);
        EXPECT_EQ(container->frame(), (kit::Rect{double(i) * W, 0, W, H - 130}));
        // Each page zooms up to 1.8 times; the pinch test relies on this cap.
        EXPECT_EQ(container->maximumZoomScale(), 1.8);
        EXPECT_EQ(previewer->imageViews().at(i)->superview(), container);
        EXPECT_EQ(previewer->imageViews().at(i)->frame(), container->bounds());
        EXPECT_TRUE(previewer->imageViews().at(i)->image().sameAs(images[i]));
    }
}

TEST_F(UIImagePreviewerViewTest, AnIndexPastTheEndOpensAtTheFirstPage) {
    // Any index at or beyond the count of three falls back to page 0 and the previewer still
    // opens.
    for (std::size_t index : {3u, 4u, 100u}) {
        auto previewer = UIImagePreviewerView::showWithObjArray(threeImages(), index);
        ASSERT_TRUE(onScreen(previewer)) << index;
        EXPECT_EQ(previewer->scrollView()->contentOffset().x, 0) << index;
        EXPECT_EQ(previewer->pageControll()->currentPage(), 0) << index;
        // Each pass removes its previewer, so the next one starts from an empty window.
        previewer->removeFromSuperview();
    }
}

TEST_F(UIImagePreviewerViewTest, NoPicturesShowNothing) {
    // With no pictures, neither way of showing adds anything to the window, whether edit mode is
    // on or off.
    std::size_t before = window->subviews().size();
    EXPECT_EQ(UIImagePreviewerView::showWithObjArray({}, 0), nullptr);
    auto previewer = kit::make<UIImagePreviewerView>(std::vector<PreviewerObj>{});
    previewer->showAtIndex(0);
    previewer->setEnabledEdit(true);
    previewer->showAtIndex(0);
    EXPECT_EQ(previewer->superview(), nullptr);
    EXPECT_EQ(window->subviews().size(), before);
}

TEST_F(UIImagePreviewerViewTest, SwipingTurnsPagesAndPutsTheLeftPageBackAtItsFittedSize) {
    auto previewer = UIImagePreviewerView::showWithObjArray(threeImages(), 0);
    advance(1);
    swipePages(*previewer, true);
    EXPECT_EQ(previewer->scrollView()->contentOffset().x, W);
    EXPECT_EQ(previewer->pageControll()->currentPage(), 1);

    auto secondPage = previewer->containerViews().at(1);
    // A pinch of 3 is asked for, but the page stops at its maximum zoom.
    secondPage->pinch(3);
    EXPECT_EQ(secondPage->zoomScale(), 1.8);  // capped
    previewer->scrollView()->pinch(2);
    EXPECT_EQ(previewer->scrollView()->zoomScale(), 1);  // the pager itself never zooms

    // Moving about a zoomed picture neither turns the page nor undoes the zoom.
    kit::Rect shown = secondPage->convertRectTo(secondPage->bounds(), nullptr);
    // A 200-point drag across the zoomed page pans the picture: its own offset moves while the
    // pager stays at W.
    kit::Touch::drag(*window, kit::Point{shown.midX() + 100, shown.midY()}, kit::Point{shown.midX() - 100, shown.midY()});
    advance(1);
    EXPECT_GT(secondPage->contentOffset().x, 0);
    EXPECT_EQ(secondPage->zoomScale(), 1.8);
    EXPECT_EQ(previewer->pageControll()->currentPage(), 1);
    EXPECT_EQ(previewer->scrollView()->contentOffset().x, W);

    // A zoomed page keeps the finger to itself here, so the pager is moved on as the finger
    // would move it once the picture's edge is reached.
    auto pager = previewer->scrollView();
    // The pager is dragged half a page along and released with a velocity, and it settles on the
    // first page.
    pager->beginDragging();
    pager->dragTo({W / 2, 0});
    pager->endDragging({1000, 0});
    advance(1);
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_EQ(previewer->pageControll()->currentPage(), 0);
    // Leaving the second page puts its zoom back to 1, the fitted size.
    EXPECT_EQ(secondPage->zoomScale(), 1);

    swipePages(*previewer, false);  // nothing before the first page
    EXPECT_EQ(pager->contentOffset().x, 0);
    for (int i = 0; i < 3; ++i) swipePages(*previewer, true);  // nor after the last
    // From page 0, the three forward swipes would pass the last page, but the pager stops at page
    // 2, offset 2 × W.
    EXPECT_EQ(pager->contentOffset().x, 2 * W);
    EXPECT_EQ(previewer->pageControll()->currentPage(), 2);
}

TEST_F(UIImagePreviewerViewTest, ASinglePictureShowsOneDotCannotBeSwipedAndClosesOnATap) {
    auto previewer = UIImagePreviewerView::showWithObjArray({PreviewerObj::withImage(images[0])}, 0);
    advance(1);
    EXPECT_EQ(previewer->pageControll()->numberOfPages(), 1);
    // A single dot makes a 20-point wide control.
    EXPECT_EQ(previewer->pageControll()->frame().width(), 20);
    swipePages(*previewer, true);
    // With one page there is nothing to swipe to, so the offset stays at 0.
    EXPECT_EQ(previewer->scrollView()->contentOffset().x, 0);

    ASSERT_TRUE(kit::Touch::tap(*previewer->imageViews().at(0)));
    EXPECT_TRUE(onScreen(previewer));  // fading out
    // Alpha drops to 0 at once because the fade sets its end value at the start; the view itself
    // is removed only when the fade finishes, within the 0.6 s advanced next.
    EXPECT_EQ(previewer->alpha(), 0);
    advance(0.6);
    EXPECT_EQ(previewer->superview(), nullptr);
}

TEST_F(UIImagePreviewerViewTest, EditModeBarBackAndTapsReportInsteadOfClosing) {
    auto previewer = openForEditing(0);

    auto bar = previewer->buttonContainerView();
    ASSERT_TRUE(bar && bar->superview().get() == previewer.get());
    // The bar sits below a 20-point top margin and is 45 high. Cancel and delete are each 65 wide,
    // at its left and right ends.
    EXPECT_EQ(bar->frame(), (kit::Rect{0, 20, W, 45}));
    EXPECT_EQ(previewer->cancelButton()->frame(), (kit::Rect{0, 5, 65, 35}));
    EXPECT_EQ(previewer->deleteButton()->frame(), (kit::Rect{W - 65, 5, 65, 35}));

    // In edit mode, tapping a picture does not close the previewer.
    kit::Touch::tap(*previewer->imageViews().at(0));
    advance(1);
    EXPECT_TRUE(onScreen(previewer));
    EXPECT_EQ(previewer->alpha(), 1);

    ASSERT_TRUE(kit::Touch::tap(*previewer->cancelButton()));
    advance(1);
    // Cancel reports the full list of three, unchanged and in order.
    ASSERT_EQ(editDelegate->reports.size(), 1u);
    ASSERT_EQ(editDelegate->reports[0].size(), 3u);
    EXPECT_TRUE(editDelegate->reports[0][2].image.sameAs(images[2]));
    EXPECT_TRUE(onScreen(previewer));  // closing is the delegate's
    // logLines holds what the app logged, and the cancel action leaves its name there.
    auto lines = logLines();
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), "cancelButtonAction"));

    // Turning edit mode off takes the bar and its buttons out of the view.
    previewer->setEnabledEdit(false);
    EXPECT_EQ(bar->superview(), nullptr);
    EXPECT_EQ(previewer->cancelButton()->superview(), nullptr);
}

TEST_F(UIImagePreviewerViewTest, DeletingRemovesTheCurrentPageAndReportsOnlyTheEmptyList) {
    auto previewer = openForEditing(1);

    // Deleting page 1 removes the middle picture, so the third image moves to index 1. The
    // delegate hears nothing while pictures remain.
    ASSERT_TRUE(kit::Touch::tap(*previewer->deleteButton()));
    EXPECT_TRUE(editDelegate->reports.empty());
    ASSERT_EQ(previewer->objArray().size(), 2u);
    EXPECT_TRUE(previewer->objArray()[1].image.sameAs(images[2]));
    EXPECT_EQ(previewer->containerViews().size(), 2u);
    // The pager holds exactly one container for each remaining picture.
    EXPECT_EQ(previewer->scrollView()->subviews().size(), 2u);
    EXPECT_EQ(previewer->scrollView()->contentSize().width, 2 * W);
    EXPECT_EQ(previewer->pageControll()->numberOfPages(), 2);
    EXPECT_EQ(previewer->pageControll()->currentPage(), 1);
    EXPECT_TRUE(previewer->imageViews().at(1)->image().sameAs(images[2]));
    // The bar stays up after a delete.
    EXPECT_EQ(previewer->buttonContainerView()->superview().get(), previewer.get());

    // The last page deleted: the pager comes back onto the page that is now last.
    ASSERT_TRUE(kit::Touch::tap(*previewer->deleteButton()));
    // Deleting the last of two pages leaves only the first picture, and the pager moves back to
    // offset 0.
    ASSERT_EQ(previewer->objArray().size(), 1u);
    EXPECT_TRUE(previewer->objArray()[0].image.sameAs(images[0]));
    EXPECT_EQ(previewer->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(previewer->pageControll()->currentPage(), 0);

    ASSERT_TRUE(kit::Touch::tap(*previewer->deleteButton()));
    // Deleting the only picture left sends one report, with an empty list.
    ASSERT_EQ(editDelegate->reports.size(), 1u);
    EXPECT_TRUE(editDelegate->reports[0].empty());
    EXPECT_TRUE(previewer->objArray().empty());

    ASSERT_TRUE(kit::Touch::tap(*previewer->deleteButton()));  // nothing left to delete
    EXPECT_EQ(editDelegate->reports.size(), 1u);
    // After remove() and 0.6 s, the previewer is off the window.
    previewer->remove();
    advance(0.6);
    EXPECT_EQ(previewer->superview(), nullptr);
}

TEST_F(UIImagePreviewerViewTest, AddressesAndNamesFillThePagesAndTheKnownImages) {
    std::vector<PreviewerObj> objs = {PreviewerObj::withURL(urlOf("goods_80x60.png")),
                                      PreviewerObj::withURL(urlOf("missing.png")),
                                      PreviewerObj::named("no-such-picture")};
    auto previewer = UIImagePreviewerView::showWithObjArray(objs, 0);
    // Address entries load in the background, so the test waits first for the page's image and
    // then for the entry in imageArray to become an image entry.
    ASSERT_TRUE(waitFor([&] { return !previewer->imageViews().at(0)->image().isNull(); }));
    EXPECT_EQ(previewer->imageViews().at(0)->image().size(), (kit::Size{80, 60}));
    ASSERT_TRUE(waitFor([&] { return previewer->imageArray()[0].kind == PreviewerObj::Kind::Image; }));
    // imageArray holds the loaded picture itself, while objArray keeps the original address entry,
    // as checked below.
    EXPECT_TRUE(previewer->imageArray()[0].image.sameAs(previewer->imageViews().at(0)->image()));

    // waitForIdle lets the failed loads finish before their pages are checked.
    ASSERT_TRUE(waitForIdle());
    // What cannot be loaded leaves a black page and its entry as it was.
    EXPECT_TRUE(previewer->imageViews().at(1)->image().isNull());
    EXPECT_EQ(previewer->imageArray()[1].kind, PreviewerObj::Kind::URL);
    EXPECT_TRUE(previewer->imageViews().at(2)->image().isNull());
    EXPECT_EQ(previewer->imageArray()[2].kind, PreviewerObj::Kind::Name);
    EXPECT_EQ(previewer->objArray()[0].kind, PreviewerObj::Kind::URL);
}

// A list of a great many pictures makes and loads only the pages near the one shown, and shows
// only the dots that fit across the screen, for whichever page the person comes to.
TEST_F(UIImagePreviewerViewTest, ALongListMakesAndLoadsOnlyThePagesNearTheShownOne) {
    // The counter is held by a shared pointer that the route's handler copies, and it is atomic
    // because the handler increments it while the test reads it.
    auto asked = std::make_shared<std::atomic<int>>(0);
    // Every request to /pic is counted and answered with 404, so no page ever gets a picture and
    // the count shows only how many pictures were asked for.
    server.registry().addRoute("GET", "/pic", [asked](shop::Request&) {
        ++*asked;
        return shop::Reply::raw(404, "text/plain", "none");
    });
    // 200000 pictures, opened in the middle, so there are pages on both sides of the shown one.
    constexpr std::size_t count = 200000;
    constexpr std::size_t start = 100000;
    std::vector<PreviewerObj> objs;
    objs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) objs.push_back(PreviewerObj::withURL(server.baseAddress() + "pic?n=" + std::to_string(i)));
    auto previewer = UIImagePreviewerView::showWithObjArray(std::move(objs), start);
    advance(1);
    // containerViews iterates as page-keyed pairs, and imageViews must have exactly as many
    // entries.
    auto madePages = [&] {
        std::vector<std::size_t> pages;
        for (const auto& [page, container] : previewer->containerViews()) pages.push_back(page);
        EXPECT_EQ(previewer->imageViews().size(), pages.size());
        return pages;
    };
    // Only the shown page and one page on each side of it are made.
    EXPECT_EQ(madePages(), (std::vector<std::size_t>{start - 1, start, start + 1}));
    // A made page still sits at its position in the full list, page × W.
    EXPECT_EQ(previewer->containerViews().at(start)->frame().minX(), static_cast<double>(start) * W);
    ASSERT_TRUE(waitFor([&] { return asked->load() >= 3; }));
    ASSERT_TRUE(waitForIdle());
    // Exactly three requests, one for each page that was made.
    EXPECT_EQ(asked->load(), 3) << "pictures asked for beyond the pages near the shown one";

    auto dots = previewer->pageControll();
    // The dots fit within the screen, fewer than 40 are drawn, and the run of dots that starts at
    // firstDotPage includes the current page.
    EXPECT_LE(dots->frame().width(), W);
    EXPECT_GE(dots->frame().minX(), 0);
    EXPECT_LT(dots->dots().size(), 40u);
    EXPECT_EQ(dots->currentPage(), static_cast<int>(start));
    EXPECT_LE(dots->firstDotPage(), static_cast<int>(start));
    EXPECT_LT(static_cast<std::size_t>(start), dots->firstDotPage() + dots->dots().size());

    swipePages(*previewer, true);
    EXPECT_EQ(dots->currentPage(), static_cast<int>(start + 1));
    // After one forward swipe, the set of made pages slides by one: the page left behind is
    // dropped and one new page is made ahead.
    EXPECT_EQ(madePages(), (std::vector<std::size_t>{start, start + 1, start + 2}));
    EXPECT_EQ(previewer->imageViews().at(start + 2)->superview(), previewer->containerViews().at(start + 2));
    ASSERT_TRUE(waitFor([&] { return asked->load() >= 4; }));
    ASSERT_TRUE(waitForIdle());
    // Only the new page asks for its picture, which makes four requests in all.
    EXPECT_EQ(asked->load(), 4);
    // Outside edit mode, a tap closes the previewer even in the middle of a long list.
    ASSERT_TRUE(kit::Touch::tap(*previewer->imageViews().at(start + 1)));
    advance(0.6);
    EXPECT_FALSE(onScreen(previewer));
}
