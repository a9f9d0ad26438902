#pragma once
// kit::ViewController: a screen. Its view is loaded once, on first use (loadView, then
// viewDidLoad). It is told when it appears and disappears, in the platform's order:
// - push:    pushed viewDidLoad, top willDisappear, pushed willAppear, top didDisappear, pushed didAppear
// - pop:     top willDisappear, below willAppear, top didDisappear, below didAppear
// - tab:     old willDisappear, new willAppear, old didDisappear, new didAppear
// - present: presenter willDisappear, presented willAppear, presented didAppear, presenter didDisappear
// - dismiss: presented willDisappear, presenter willAppear, presented didDisappear, presenter didAppear
// Animated transitions end after transitionDuration on the run loop's clock; the will-callbacks
// come at once either way. A screen never gets two will-appear calls without a disappearance
// between them.
//
// Presentation: a screen inside a container presents through its outermost container (the
// platform's full-screen presentation); a second present from a screen that is already presenting
// is ignored, and a dismiss that finds nothing presented does nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/KeyValueTable.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Responder.h"
#include "kit/ui/TabBarItem.h"
#include "kit/ui/View.h"

namespace kit {

class NavigationController;
class ScrollView;
class Storyboard;
class StoryboardSegue;
class TabBarController;
class Window;

enum class StatusBarStyle { Default, LightContent };
enum class ModalPresentationStyle { FullScreen, OverFullScreen };
enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    using Ptr = std::shared_ptr<ViewController>;
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    static constexpr double transitionDuration = 0.35;

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Runs once after make<T>() constructed the screen (shared_from_this works there).
    virtual void didCreate() {}
    virtual std::string typeName() const { return "ViewController"; }

    // The view -----------------------------------------------------------------------------------
    // Loads the view on first use.
    std::shared_ptr<View> view();
    std::shared_ptr<View> viewIfLoaded() const { return _view; }
    bool isViewLoaded() const { return _view != nullptr; }
    void setView(std::shared_ptr<View> view);
    // Makes the view; the default is a plain view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void didReceiveMemoryWarning() {}

    AppearanceState appearanceState() const { return _appearance; }
    bool isVisible() const { return _appearance == AppearanceState::Appeared; }
    // Containers drive their children's appearance with these (and forward to the children that
    // show: appearanceChildren()).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Title and bars ----------------------------------------------------------------------------
    const std::string& title() const { return _title; }
    // Also the navigation item's and the tab bar item's title, as on the platform.
    void setTitle(std::string title);
    NavigationItem::Ptr navigationItem();
    TabBarItem& tabBarItem() { return _tabBarItem; }
    const TabBarItem& tabBarItem() const { return _tabBarItem; }
    void setTabBarItem(TabBarItem item);
    bool hidesBottomBarWhenPushed() const { return _hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { _hidesBottomBarWhenPushed = hides; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }

    // Automatic scroll-view insets: when on (the default), the screen's scroll view (its view, or
    // its view's first subview, when that is a scroll view or a web view's) is given the height of a translucent
    // navigation bar above it as its top inset, so that its content starts below the bar and
    // scrolls under it. A scroll view resting at its top is moved with the inset.
    bool automaticallyAdjustsScrollViewInsets() const { return _adjustsScrollViewInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts);
    std::shared_ptr<ScrollView> adjustableScrollView() const;
    // Used by containers: the bars now cover this much of the screen's top (0 when none does).
    void setTopLayoutInset(double top);
    double topLayoutInset() const { return _topLayoutInset; }

    // Containment --------------------------------------------------------------------------------
    Ptr parentViewController() const { return _parent.lock(); }
    const std::vector<Ptr>& childViewControllers() const { return _children; }
    void addChildViewController(const Ptr& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
    // The nearest navigation / tab bar controller among the ancestors (the screen itself excluded).
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    // The screen that shows at the front of this one: containers answer their top or selected
    // child; others themselves.
    virtual Ptr frontChildViewController() const { return nullptr; }
    // The innermost screen a person sees: down through containers and presentations.
    Ptr visibleScreen();

    // Presentation -------------------------------------------------------------------------------
    void presentViewController(const Ptr& screen, bool animated, std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // The screen that presented this one (or one of its ancestors).
    Ptr presentingViewController() const;
    // The screen this one (or one of its ancestors) presents.
    Ptr presentedViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return _presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { _presentationStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return _transitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { _transitionStyle = style; }
    bool isBeingPresented() const { return _beingPresented; }
    bool isBeingDismissed() const { return _beingDismissed; }

    // Storyboard ---------------------------------------------------------------------------------
    std::shared_ptr<Storyboard> storyboard() const { return _storyboard.lock(); }
    const std::string& storyboardIdentifier() const { return _storyboardIdentifier; }
    void setStoryboard(const std::shared_ptr<Storyboard>& storyboard, std::string identifier);
    // Runs the segue of that identifier from this screen's scene; false when there is none.
    bool performSegueWithIdentifier(const std::string& identifier, const Value& sender = {});
    virtual void prepareForSegue(StoryboardSegue& segue, const Value& sender) { (void)segue; (void)sender; }

    // Key-value hand-over: "x" and "_x" reach the key declared as "x"; unknown keys are logged.
    bool setValueForKey(std::string_view key, const Value& value);
    Value valueForKey(std::string_view key) const;

    // Responder ----------------------------------------------------------------------------------
    // After the screen comes its view's superview (for a root screen, the window).
    Responder* nextResponder() const override;

    // The window the screen's view is in (null when it is not in one).
    std::shared_ptr<Window> window() const;
    // Used by Window: the root screen's view fills the window; it appears when the window shows.
    static void installAsRoot(Window& window, const Ptr& previous, const Ptr& root);

protected:
    // Declares a key for setValueForKey; a subclass's declaration replaces its base's.
    void declareKey(const std::string& key, KeyValueTable::Setter setter, KeyValueTable::Getter getter = {});
    // The children that receive this screen's appearance calls; by default every child whose
    // view is inside this screen's view.
    virtual std::vector<Ptr> appearanceChildren() const;
    void setParent(ViewController* parent);

private:
    Ptr outermost();
    Ptr presentationHost();
    void finishPresentation(const Ptr& host, const Ptr& screen, bool coversHost, std::function<void()> completion);
    void dismissPresented(const Ptr& host, bool animated, std::function<void()> completion);
    void afterTransition(bool animated, std::function<void()> step);

    std::shared_ptr<View> _view;
    bool _loadingView = false;
    AppearanceState _appearance = AppearanceState::Disappeared;
    bool _appearanceAnimated = false;

    std::string _title;
    NavigationItem::Ptr _navigationItem;
    TabBarItem _tabBarItem;
    bool _hidesBottomBarWhenPushed = false;
    bool _adjustsScrollViewInsets = true;
    double _topLayoutInset = 0;
    double _appliedTopInset = 0;  // the part of the scroll view's top inset that came from the bars
    std::weak_ptr<ScrollView> _adjustedScrollView;

    std::weak_ptr<ViewController> _parent;
    std::vector<Ptr> _children;

    Ptr _presented;
    std::weak_ptr<ViewController> _presenting;
    ModalPresentationStyle _presentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle _transitionStyle = ModalTransitionStyle::CoverVertical;
    bool _beingPresented = false;
    bool _beingDismissed = false;
    bool _hostViewRemoved = false;  // this (host) screen's view left the window under a presentation

    std::weak_ptr<Storyboard> _storyboard;
    std::string _storyboardIdentifier;
    KeyValueTable _keys;
};

}  // namespace kit
