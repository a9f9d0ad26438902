/*
 * Checks the view toolkit through its public calls: rectangle and colour values, subview order and
 * ownership, hit testing, coordinate conversion, autoresizing, deferred layout on the main run
 * loop, and the window's overlay and hierarchy hooks. Most tests use the ViewTest fixture. Its
 * scope resets shared UI state before and after each test, and its 320x480 root has no superview
 * or window. The layout tests move the loop one turn at a time with runOnce, so a layout pass
 * happens only when a turn the test chooses ends.
 */
#include "kit/ui/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScope.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Window.h"

namespace {

using kit::make;
using kit::Point;
using kit::Rect;
using kit::View;

// Counts its layout passes and records the order of passes across views.
class CountingView : public View {
public:
    using View::View;
    // Counts calls to layoutSubviews; tests set it back to zero after the settling turn so later
    // checks count only their own requests.
    int layouts = 0;
    // Left null, the view only counts; views sharing one vector leave their names in the order
    // their passes ran.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void layoutSubviews() override {
        ++layouts;
        if (journal) journal->push_back(name);
    }
};

class ViewTest : public ::testing::Test {
protected:
    // Declared before root, so it is built first and torn down after root, and its clean-up runs
    // once the root view has gone.
    kit::testing::UiTestScope scope;
    std::shared_ptr<View> root = make<View>(Rect{0, 0, 320, 480});
};

// Rect is {x, y, width, height}, so maxX is 10+100=110 and midY is 20+50/2=45; the overlap with
// {100, 60, 50, 50} spans x 100..110 and y 60..70.
TEST(GeometryTest, RectEdgesContainmentAndIntersection) {
    Rect r{10, 20, 100, 50};
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.maxX(), 110);
    EXPECT_EQ(r.midY(), 45);
    EXPECT_TRUE(r.contains(Point{10, 20}));
    EXPECT_FALSE(r.contains(Point{110, 20}));  // the far edges are outside
    EXPECT_TRUE(r.intersects(Rect{100, 60, 50, 50}));
    EXPECT_FALSE(r.intersects(Rect{110, 20, 10, 10}));  // touching is not meeting
    EXPECT_EQ(r.intersection(Rect{100, 60, 50, 50}), (Rect{100, 60, 10, 10}));
    EXPECT_TRUE(r.intersection(Rect{200, 200, 5, 5}).isEmpty());
    // The insets read as top, left, bottom, right: x 10+2=12, y 20+1=21, width 100-2-4=94, height
    // 50-1-3=46.
    EXPECT_EQ(r.inset({1, 2, 3, 4}), (Rect{12, 21, 94, 46}));
    EXPECT_EQ(Rect::fromValue(r.toValue()), r);
    // An empty rect adds nothing to a union, so the result is r unchanged.
    EXPECT_EQ(Rect{}.united(r), r);
}

// fromRGB takes 0–255 channels and a 0–1 alpha, so 51 becomes 51/255 = 0.2.
TEST(ColorTest, FromComponentsAndText) {
    auto c = kit::Color::fromRGB(255, 51, 0, 0.5);
    EXPECT_DOUBLE_EQ(c.red, 1.0);
    EXPECT_DOUBLE_EQ(c.green, 0.2);
    EXPECT_DOUBLE_EQ(c.alpha, 0.5);
    EXPECT_EQ(kit::Color::fromHexText("#FF3300"), kit::Color::fromRGB(255, 51, 0));
    // The three-digit form doubles each digit, so it matches the six-digit colour.
    EXPECT_EQ(kit::Color::fromHexText("f30"), kit::Color::fromRGB(255, 51, 0));
    EXPECT_EQ(kit::Color::fromHexText("#FF330080").alpha255(), 0x80);
    // A bad digit or a length other than the accepted ones yields the clear colour instead of a
    // partial value.
    EXPECT_TRUE(kit::Color::fromHexText("#GG0000").isClear());
    EXPECT_TRUE(kit::Color::fromHexText("#12345").isClear());
    // description always prints eight digits, with alpha FF when the input gave none.
    EXPECT_EQ(kit::Color::fromHex(0x336699).description(), "#336699FF");
}

// Traced: a b, c at 0 gives c a b, d below b gives c a d b; each reorder below moves one view and
// keeps the others' relative order.
TEST_F(ViewTest, SubviewOrderFollowsAddInsertAndReorder) {
    auto a = make<View>(), b = make<View>(), c = make<View>(), d = make<View>();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewAt(c, 0);             // c a b
    root->insertSubviewBelow(d, b.get());    // c a d b
    auto order = [&] {
        std::string names;
        // Any subview that is not a, b or c is printed as "d".
        for (auto& v : root->subviews()) names += v == a ? "a" : v == b ? "b" : v == c ? "c" : "d";
        return names;
    };
    EXPECT_EQ(order(), "cadb");
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(order(), "adbc");
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(order(), "badc");
    root->insertSubviewAbove(b, d.get());    // moving within the same superview
    EXPECT_EQ(order(), "adbc");
    // addSubview on a view already present moves it to the end, that is, to the front of the
    // drawing order.
    root->addSubview(a);                      // re-adding brings to front
    EXPECT_EQ(order(), "dbca");
    // An index past the end puts the view last; a is already last, so nothing changes.
    root->insertSubviewAt(a, 99);
    EXPECT_EQ(order(), "dbca");

    a->removeFromSuperview();
    EXPECT_EQ(order(), "dbc");
    EXPECT_EQ(a->superview(), nullptr);

    // Moving to another superview leaves the old one.
    auto other = make<View>();
    // b leaves root's list as it joins other.
    other->addSubview(b);
    EXPECT_EQ(order(), "dc");
    EXPECT_EQ(b->superview(), other);
}

// Both adds are refused without an error: the first would make root a descendant of itself, the
// second makes child its own subview. child keeps only grandchild.
TEST_F(ViewTest, CyclesAreRefused) {
    auto child = make<View>();
    auto grandchild = make<View>();
    root->addSubview(child);
    child->addSubview(grandchild);
    grandchild->addSubview(root);
    child->addSubview(child);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(child->subviews().size(), 1u);
}

// The parent is destroyed at the end of the block while the test still holds child; afterwards
// child reads no superview and is its own root.
TEST_F(ViewTest, SubviewsOutliveTheirSuperviewSafely) {
    auto child = make<View>();
    {
        auto parent = make<View>();
        parent->addSubview(child);
    }
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->rootView(), child.get());
}

TEST_F(ViewTest, ViewWithTagChecksReceiverFirstThenDepthFirst) {
    root->setTag(7);
    auto first = make<View>(), second = make<View>(), deep = make<View>();
    first->addSubview(deep);
    root->addSubview(first);
    root->addSubview(second);
    deep->setTag(3);
    second->setTag(3);
    EXPECT_EQ(root->viewWithTag(7), root);
    EXPECT_EQ(root->viewWithTag(3), deep);  // inside the first subview before the second subview
    EXPECT_EQ(second->viewWithTag(3), second);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

// back and front overlap at 0..100; front is later, so it wins until hidden, nearly transparent or
// disabled.
TEST_F(ViewTest, HitTestSkipsHiddenTransparentDisabledAndOutOfBounds) {
    auto back = make<View>(Rect{0, 0, 100, 100});
    auto front = make<View>(Rect{0, 0, 100, 100});
    auto overhanging = make<View>(Rect{80, 80, 50, 50});  // sticks out of back's bounds
    root->addSubview(back);
    root->addSubview(front);
    back->addSubview(overhanging);

    EXPECT_EQ(root->hitTest({10, 10}), front);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({10, 10}), back);
    front->setHidden(false);
    // The alpha cut-off lies between 0.005 (skipped) and 0.01 (hit).
    front->setAlpha(0.005);
    EXPECT_EQ(root->hitTest({10, 10}), back);
    front->setAlpha(0.01);
    EXPECT_EQ(root->hitTest({10, 10}), front);
    // With front disabled, {90, 90} falls inside both back (0..100) and overhanging (80..130), and
    // the deepest view wins.
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({90, 90}), overhanging);
    // Outside back's bounds the overhanging part is not reached, even though it is drawn there.
    EXPECT_EQ(root->hitTest({120, 120}), root);
    back->setUserInteractionEnabled(false);  // a disabled parent hides its children from touches
    EXPECT_EQ(root->hitTest({90, 90}), root);
    // A point outside the root itself finds nothing, not the root.
    EXPECT_EQ(root->hitTest({400, 10}), nullptr);
}

// The layer covers the whole root; only its own area passes touches on, while its button still
// takes them.
TEST_F(ViewTest, TransparentToTouchesPassesThroughButNotItsSubviews) {
    auto below = make<View>(Rect{0, 0, 320, 480});
    auto layer = make<View>(Rect{0, 0, 320, 480});
    auto button = make<View>(Rect{10, 10, 50, 50});
    layer->setTransparentToTouches(true);
    layer->addSubview(button);
    root->addSubview(below);
    root->addSubview(layer);
    EXPECT_EQ(root->hitTest({20, 20}), button);
    EXPECT_EQ(root->hitTest({200, 200}), below);
}

// content's origin in root: frame {5, 300} minus scroller's bounds origin {0, 280} gives {5, 20},
// plus scroller's frame origin {10, 20} gives {15, 40}.
TEST_F(ViewTest, ConversionFollowsFramesAndBoundsOrigins) {
    auto scroller = make<View>(Rect{10, 20, 100, 100});
    auto content = make<View>(Rect{5, 300, 50, 50});
    root->addSubview(scroller);
    scroller->addSubview(content);
    scroller->setBounds(Rect{0, 280, 100, 100});  // scrolled down by 280

    EXPECT_EQ(content->convertPointTo({0, 0}, root.get()), (Point{15, 40}));
    // A null target converts into the top of the hierarchy, here root.
    EXPECT_EQ(content->convertPointTo({0, 0}, nullptr), (Point{15, 40}));
    EXPECT_EQ(root->convertPointTo({15, 40}, content.get()), (Point{0, 0}));
    EXPECT_EQ(content->convertPointFrom({15, 40}, root.get()), (Point{0, 0}));
    // Converting into scroller's own space does not subtract its bounds origin: {5+1, 300+2} = {6,
    // 302}.
    EXPECT_EQ(content->convertRectTo({1, 2, 3, 4}, scroller.get()), (Rect{6, 302, 3, 4}));
    EXPECT_EQ(scroller->convertRectFrom({1, 2, 3, 4}, content.get()), (Rect{6, 302, 3, 4}));

    // Clipping: what the scroller cuts off cannot be seen.
    scroller->setClipsToBounds(true);
    // Scroller shows y 280..380 of its space and content spans 300..350, so content is fully
    // visible.
    EXPECT_EQ(content->visibleRectInRoot(), (Rect{15, 40, 50, 50}));
    // Back at bounds origin 0, scroller shows y 0..100 only, which leaves content at 300..350 cut
    // off entirely.
    scroller->setBounds(Rect{0, 0, 100, 100});
    EXPECT_TRUE(content->visibleRectInRoot().isEmpty());
}

// The setters keep the size and move the frame: setRight(100) gives x = 100-30 = 70,
// setBottom(100) gives y = 100-40 = 60, and setCenter({0, 0}) with a 50x10 size gives {-25, -5}.
TEST_F(ViewTest, FrameHelpersMoveAndResize) {
    auto v = make<View>(Rect{10, 20, 30, 40});
    EXPECT_EQ(v->right(), 40);
    EXPECT_EQ(v->bottom(), 60);
    v->setRight(100);
    EXPECT_EQ(v->frame(), (Rect{70, 20, 30, 40}));
    v->setBottom(100);
    EXPECT_EQ(v->frame(), (Rect{70, 60, 30, 40}));
    v->setWidth(50);
    v->setHeight(10);
    EXPECT_EQ(v->frame(), (Rect{70, 60, 50, 10}));
    v->setCenter({0, 0});
    EXPECT_EQ(v->frame(), (Rect{-25, -5, 50, 10}));
    v->setBounds(Rect{0, 0, 10, 10});  // keeps the centre
    EXPECT_EQ(v->frame(), (Rect{-5, -5, 10, 10}));
}

TEST_F(ViewTest, AutoresizingDistributesTheChangeOverFlexibleParts) {
    using kit::Autoresizing;
    // One autoresizing mask and the frame the child must have after the parent grows.
    struct Case {
        unsigned mask;
        Rect expected;
    };
    // Superview grows from 200x100 to 300x150; the child starts at {20, 10, 100, 50}.
    const Case cases[] = {
        {Autoresizing::None, {20, 10, 100, 50}},
        {Autoresizing::FlexibleWidth, {20, 10, 200, 50}},
        {Autoresizing::FlexibleLeftMargin, {120, 10, 100, 50}},
        {Autoresizing::FlexibleSize, {20, 10, 200, 100}},
        {Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin, {20 + 100 * 20.0 / 100, 10, 100, 50}},
        {Autoresizing::FlexibleWidth | Autoresizing::FlexibleRightMargin, {20, 10, 100 + 100 * 100.0 / 180, 50}},
        {Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleHeight, {20, 10 + 50 * 10.0 / 60, 100, 50 + 50 * 50.0 / 60}},
    };
    // The parent grows by 100 in width and 50 in height. Flexible parts share each change in
    // proportion to their current sizes: both margins (20 and 80) give x = 20+100*20/100 = 40;
    // width plus right margin (100 and 80) gives width 100+100*100/180; a left margin alone takes
    // all 100.
    for (const auto& c : cases) {
        auto parent = make<View>(Rect{0, 0, 200, 100});
        auto child = make<View>(Rect{20, 10, 100, 50});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The child is resized inside setFrame; the checks run without a run-loop turn.
        parent->setFrame(Rect{0, 0, 300, 150});
        EXPECT_NEAR(child->frame().x(), c.expected.x(), 1e-9) << c.mask;
        EXPECT_NEAR(child->frame().y(), c.expected.y(), 1e-9) << c.mask;
        EXPECT_NEAR(child->frame().width(), c.expected.width(), 1e-9) << c.mask;
        EXPECT_NEAR(child->frame().height(), c.expected.height(), 1e-9) << c.mask;
    }
}

// The 50-point growth passes from middle to leaf; switching the flag off on parent stops its
// direct subview, so middle stays at 250.
TEST_F(ViewTest, AutoresizingCascadesAndCanBeTurnedOff) {
    auto middle = make<View>(Rect{0, 0, 200, 100});
    auto leaf = make<View>(Rect{0, 0, 200, 10});
    middle->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    leaf->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    auto parent = make<View>(Rect{0, 0, 200, 100});
    parent->addSubview(middle);
    middle->addSubview(leaf);
    parent->setWidth(250);
    EXPECT_EQ(leaf->width(), 250);
    parent->setAutoresizesSubviews(false);
    parent->setWidth(300);
    EXPECT_EQ(middle->width(), 250);
}

TEST_F(ViewTest, LayoutRunsOncePerTurnParentsFirst) {
    std::vector<std::string> journal;
    auto parent = make<CountingView>(Rect{0, 0, 100, 100});
    auto child = make<CountingView>(Rect{0, 0, 50, 50});
    parent->journal = child->journal = &journal;
    parent->name = "parent";
    child->name = "child";
    parent->addSubview(child);
    // Settles whatever the setup asked for, then clears the record so only the requests below are
    // seen.
    kit::RunLoop::main().runOnce();
    journal.clear();
    parent->layouts = child->layouts = 0;

    // Four requests on two views, child first, give one pass each, parent before child.
    child->setNeedsLayout();
    parent->setNeedsLayout();
    parent->setNeedsLayout();
    child->setFrame(Rect{0, 0, 60, 60});  // a size change asks for layout too
    EXPECT_EQ(parent->layouts, 0);        // nothing until the turn ends
    kit::RunLoop::main().runOnce();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "child"}));
    // A turn with no new requests adds no pass.
    kit::RunLoop::main().runOnce();
    EXPECT_EQ(parent->layouts, 1);

    // A move alone does not lay out; layoutIfNeeded lays out at once.
    child->setOrigin({5, 5});
    child->setNeedsLayout();
    child->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 2);
    // layoutIfNeeded used up the request, so the turn adds none.
    kit::RunLoop::main().runOnce();
    EXPECT_EQ(child->layouts, 2);
}

// A request is pending when the loop is reset; the later request must still get the view laid out,
// and only once.
TEST_F(ViewTest, LayoutSurvivesARunLoopReset) {
    auto view = make<CountingView>(Rect{0, 0, 10, 10});
    view->setNeedsLayout();
    kit::RunLoop::main().reset();  // drops the loop's layout observer
    kit::ManualClockScope again;
    view->setNeedsLayout();
    kit::RunLoop::main().runOnce();
    EXPECT_EQ(view->layouts, 1);
}

// Every turn's requests go to the one end-of-turn observer: an observer per request would pile
// up, and each turn would call them all.
TEST_F(ViewTest, LayoutRequestsOfManyTurnsShareOneObserver) {
    // Four views asking in each of five turns make 20 requests; each view is laid out once per
    // turn, and the loop gains exactly one observer.
    auto& loop = kit::RunLoop::main();
    int observersBefore = loop.turnObserverCount();
    std::vector<std::shared_ptr<CountingView>> views;
    for (int i = 0; i < 4; ++i) views.push_back(make<CountingView>(Rect{0, 0, 10, 10}));
    for (int turn = 0; turn < 5; ++turn) {
        for (auto& view : views) view->setNeedsLayout();
        loop.runOnce();
    }
    for (auto& view : views) EXPECT_EQ(view->layouts, 5);
    EXPECT_EQ(loop.turnObserverCount(), observersBefore + 1);
}

// sizeToFit keeps the origin and takes the size that sizeThatFits returns.
TEST_F(ViewTest, SizeToFitUsesSizeThatFits) {
    class Fixed : public View {
    public:
        kit::Size sizeThatFits(kit::Size) const override { return {42, 7}; }
    };
    auto v = make<Fixed>();
    v->setOrigin({3, 4});
    v->sizeToFit();
    EXPECT_EQ(v->frame(), (Rect{3, 4, 42, 7}));
}

TEST_F(ViewTest, WindowKeepsItsOverlayInFrontAndKnowsItsViews) {
    auto window = make<kit::Window>(Rect{0, 0, 320, 480});
    auto content = make<View>(Rect{0, 0, 320, 480});
    window->addSubview(content);
    // The overlay stays last even though content was added after the window was made.
    EXPECT_EQ(window->subviews().back(), window->overlayView());
    EXPECT_EQ(content->window(), window);
    // root was never put into a window.
    EXPECT_EQ(root->window(), nullptr);
    // The overlay lets touches through to the content unless it has something there.
    EXPECT_EQ(window->hitTest({100, 100}), content);
    // The overlay follows the window's frame, here to 375x667.
    window->setFrame(Rect{0, 0, 375, 667});
    EXPECT_EQ(window->overlayView()->frame(), (Rect{0, 0, 375, 667}));
}

// Joining container gives only "super", since container has no window yet; container joining the
// window gives "in"; container leaving gives "out" and no "super", because hooked's own superview
// is unchanged.
TEST_F(ViewTest, HierarchyHooksSeeWindowChanges) {
    struct Hooked : View {
        std::vector<std::string> calls;
        void didMoveToWindow() override { calls.push_back(window() ? "in" : "out"); }
        void didMoveToSuperview() override { calls.push_back("super"); }
    };
    auto window = make<kit::Window>();
    auto container = make<View>();
    auto hooked = make<Hooked>();
    container->addSubview(hooked);
    window->addSubview(container);
    container->removeFromSuperview();
    EXPECT_EQ(hooked->calls, (std::vector<std::string>{"super", "in", "out"}));
}

}  // namespace
