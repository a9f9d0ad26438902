/*
 * Gives a screen controller its lazily loaded root view and drives its appearance callbacks, its
 * containment of child controllers and the presentation of other screens over it. view() loads the
 * view on first use through loadView, then runs viewDidLoad. beginAppearanceTransition and
 * endAppearanceTransition form a pair that moves the state from Appearing to Appeared or from
 * Disappearing to Disappeared, and each forwards to the children whose views are shown. The
 * outermost container keeps the presentation links: a strong _presented and, on the presented
 * screen, a weak _presenting. When animated, the end of a present or dismiss runs after
 * transitionDuration on the main run loop.
 */
#include "kit/ui/ViewController.h"

#include <algorithm>

#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

namespace kit {

ViewController::ViewController() = default;

// The view keeps a raw pointer back to its controller, so it is cleared here, but only while it
// still names this controller; a controller that has since taken the view keeps its link.
ViewController::~ViewController() {
    if (_view && _view->controller() == this) _view->setController(nullptr);
}

// The view -----------------------------------------------------------------------------------

std::shared_ptr<View> ViewController::view() {
    // _loadingView makes a call to view() from inside loadView return the current, possibly null,
    // view instead of recursing into another load.
    if (_view || _loadingView) return _view;
    _loadingView = true;
    loadView();
    // When a loadView override sets no view, a screen-sized plain view is used, without the white
    // background the base loadView gives.
    if (!_view) setView(make<View>(Screen::main().bounds()));
    _loadingView = false;
    viewDidLoad();
    return _view;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (_view && _view->controller() == this) _view->setController(nullptr);
    _view = std::move(view);
    if (_view) _view->setController(this);
}

void ViewController::loadView() {
    auto view = make<View>(Screen::main().bounds());
    view->setBackgroundColor(Color::whiteColor());
    setView(view);
}

// A second begin in the same direction is ignored. Appearing forces the view to load so that
// viewWillAppear can use it; disappearing does not load it.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        if (_appearance == AppearanceState::Appearing || _appearance == AppearanceState::Appeared) return;
        view();
        _appearance = AppearanceState::Appearing;
        _appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (_appearance == AppearanceState::Disappearing || _appearance == AppearanceState::Disappeared) return;
        _appearance = AppearanceState::Disappearing;
        _appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    // Children are forwarded after this controller's own will-callback, so a parent's callback
    // always comes first.
    for (auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

// With no transition begun (Appeared, Disappeared or the initial state), nothing runs and the
// children are not forwarded, so an unmatched end fires no did-callbacks.
void ViewController::endAppearanceTransition() {
    if (_appearance == AppearanceState::Appearing) {
        _appearance = AppearanceState::Appeared;
        viewDidAppear(_appearanceAnimated);
    } else if (_appearance == AppearanceState::Disappearing) {
        _appearance = AppearanceState::Disappeared;
        viewDidDisappear(_appearanceAnimated);
    } else {
        return;
    }
    for (auto& child : appearanceChildren()) child->endAppearanceTransition();
}

// Only loaded children whose views lie inside this controller's view count. Unloaded children are
// not loaded here.
std::vector<ViewController::Ptr> ViewController::appearanceChildren() const {
    std::vector<Ptr> shown;
    for (auto& child : _children) {
        auto childView = child->viewIfLoaded();
        if (childView && _view && childView->isDescendantOf(_view.get())) shown.push_back(child);
    }
    return shown;
}

// Title and bars -----------------------------------------------------------------------------

namespace {

// Moves the top inset by the change; content resting at its top stays at the (new) top.
void shiftTopInset(ScrollView& scroll, double change) {
    // Example: inset.top 0 and offset.y 0 give atTop; a change of 64 makes inset.top 64 and sets
    // offset.y to -64, so the first row stays just under the bars. Content scrolled to y 200 keeps
    // its offset.
    if (change == 0) return;
    EdgeInsets inset = scroll.contentInset();
    bool atTop = scroll.contentOffset().y <= -inset.top;
    inset.top += change;
    scroll.setContentInset(inset);
    EdgeInsets indicators = scroll.scrollIndicatorInsets();
    indicators.top += change;
    scroll.setScrollIndicatorInsets(indicators);
    if (atTop) scroll.setContentOffset({scroll.contentOffset().x, -inset.top});
}

}  // namespace

// Candidates are the view itself or its first (backmost) subview, taken either directly as a
// scroll view or through a web view's scroll view.
std::shared_ptr<ScrollView> ViewController::adjustableScrollView() const {
    if (!_view) return nullptr;
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(_view)) return scroll;
    if (_view->subviews().empty()) return nullptr;
    const auto& first = _view->subviews().front();
    if (auto web = std::dynamic_pointer_cast<WebView>(first)) return web->scrollView();  // a page scrolls in it
    return std::dynamic_pointer_cast<ScrollView>(first);
}

void ViewController::setAutomaticallyAdjustsScrollViewInsets(bool adjusts) {
    _adjustsScrollViewInsets = adjusts;
    // Reapplies the current inset, so turning adjustment off removes the part given earlier.
    setTopLayoutInset(_topLayoutInset);
}

// Only the part of the inset the bars gave is changed: what the screen set itself stays.
void ViewController::setTopLayoutInset(double top) {
    _topLayoutInset = top;
    auto scroll = _adjustsScrollViewInsets ? adjustableScrollView() : nullptr;
    // When the adjusted scroll view changes, or adjustment is off, the inset given to the previous
    // one is taken back before anything is applied to the new one.
    auto previous = _adjustedScrollView.lock();
    if (previous && previous != scroll) {
        shiftTopInset(*previous, -_appliedTopInset);
        _appliedTopInset = 0;
    }
    // With no previous scroll view, or one that has been destroyed, nothing was applied to the new
    // one yet, so counting starts from zero.
    if (!previous || previous != scroll) _appliedTopInset = 0;
    _adjustedScrollView = scroll;
    if (!scroll) return;
    // Only the part of the bars' cover the scroll view lies under: one placed below the bars by
    // its screen starts its content there already.
    double covered = scroll == _view ? top : std::max(0.0, top - scroll->frame().minY());
    // Only the difference is shifted. Example: with top 64 and the scroll view's frame at y 20,
    // covered is 44; a later call with top 88 shifts by 44 - 44 + 44 = 44 and records 68.
    shiftTopInset(*scroll, covered - _appliedTopInset);
    _appliedTopInset = covered;
}

void ViewController::setTitle(std::string title) {
    _title = std::move(title);
    // The navigation item is created on demand here, so both items always carry the new title.
    navigationItem()->setTitle(_title);
    _tabBarItem.setTitle(_title);
}

NavigationItem::Ptr ViewController::navigationItem() {
    if (!_navigationItem) _navigationItem = std::make_shared<NavigationItem>(_title);
    return _navigationItem;
}

void ViewController::setTabBarItem(TabBarItem item) {
    _tabBarItem = std::move(item);
    // Makes an ancestor tab bar controller show the new item.
    if (auto tabs = tabBarController()) tabs->refreshTabBar();
}

// Containment --------------------------------------------------------------------------------

void ViewController::setParent(ViewController* parent) {
    // The parent is held weakly through weak_from_this, so the link holds only while the parent is
    // owned by a shared_ptr.
    if (parent) _parent = parent->weak_from_this();
    else _parent.reset();
}

void ViewController::addChildViewController(const Ptr& child) {
    // Null, self and a child already here are ignored. A child of another parent is first removed
    // from it.
    if (!child || child.get() == this || child->parentViewController().get() == this) return;
    if (child->parentViewController()) child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    _children.push_back(child);
    child->setParent(this);
}

void ViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent) return;
    // keep holds this controller alive while it is erased from the parent's list, which may hold
    // the last strong reference.
    auto keep = shared_from_this();
    std::erase(parent->_children, keep);
    _parent.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent and never returns this controller itself.
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(p)) return navigation;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p)) return tabs;
    return nullptr;
}

ViewController::Ptr ViewController::outermost() {
    Ptr current = shared_from_this();
    while (auto parent = current->parentViewController()) current = parent;
    return current;
}

ViewController::Ptr ViewController::visibleScreen() {
    Ptr current = shared_from_this();
    // Follows presented screens, then front children, to reach the screen in front. The walk is
    // cut off after 64 steps.
    for (int depth = 0; depth < 64; ++depth) {
        if (auto presented = current->outermost()->_presented; presented && presented != current) {
            current = presented;
        } else if (auto front = current->frontChildViewController()) {
            current = front;
        } else {
            break;
        }
    }
    return current;
}

// Presentation -------------------------------------------------------------------------------

ViewController::Ptr ViewController::presentingViewController() const {
    // Presentation links live on the outermost container, so a child answers for its container.
    // outermost uses shared_from_this and is not const, hence the cast.
    auto self = const_cast<ViewController*>(this)->outermost();
    return self->_presenting.lock();
}

ViewController::Ptr ViewController::presentedViewController() const {
    return const_cast<ViewController*>(this)->outermost()->_presented;
}

std::shared_ptr<Window> ViewController::window() const { return _view ? _view->window() : nullptr; }

void ViewController::afterTransition(bool animated, std::function<void()> step) {
    // Unanimated steps run at once, before the caller returns.
    if (animated) RunLoop::main().after(transitionDuration, std::move(step));
    else step();
}

void ViewController::presentViewController(const Ptr& screen, bool animated, std::function<void()> completion) {
    // Each rejected call is logged and dropped, and its completion never runs.
    if (!screen || screen.get() == this) return;
    auto host = outermost();
    if (host->_presented) {
        Log::print(typeName(), ": already presenting ", host->_presented->typeName(), "; ", screen->typeName(),
                   " is not presented");
        return;
    }
    if (screen->_presenting.lock() || screen->parentViewController()) {
        Log::print(screen->typeName(), " is already shown elsewhere; not presented");
        return;
    }
    auto window = host->window();
    if (!window) {
        Log::print(typeName(), " is not in a window; ", screen->typeName(), " is not presented");
        return;
    }
    // The links are set before the screen's view loads, so its viewDidLoad already sees its
    // presenter.
    host->_presented = screen;
    screen->_presenting = host;
    screen->_beingPresented = true;
    auto screenView = screen->view();
    screenView->setFrame(window->bounds());
    screenView->setAutoresizingMask(Autoresizing::FlexibleSize);
    window->addSubview(screenView);
    // Only full-screen presentation takes the host through disappearance; other styles leave it
    // appeared.
    bool coversHost = screen->_presentationStyle == ModalPresentationStyle::FullScreen;
    if (coversHost) host->beginAppearanceTransition(false, animated);
    screen->beginAppearanceTransition(true, animated);
    // host and screen are captured strongly, so both outlive the delay.
    afterTransition(animated, [host, screen, coversHost, completion = std::move(completion)]() mutable {
        host->finishPresentation(host, screen, coversHost, std::move(completion));
    });
}

void ViewController::finishPresentation(const Ptr& host, const Ptr& screen, bool coversHost,
                                        std::function<void()> completion) {
    // The screen's did-callback runs before the host's. The host view is removed only while this
    // screen is still presented and the view is in a superview; _hostViewRemoved records that it
    // must be put back.
    screen->_beingPresented = false;
    screen->endAppearanceTransition();
    if (coversHost) {
        host->endAppearanceTransition();
        // As on the platform, the covered screen leaves the window until the dismissal.
        if (host->_presented == screen && host->_view && host->_view->superview()) {
            host->_view->removeFromSuperview();
            host->_hostViewRemoved = true;
        }
    }
    if (completion) completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto self = outermost();
    // A controller that presents nothing but is itself presented dismisses itself.
    Ptr target = self->_presented ? self->_presented : (self->_presenting.lock() ? self : nullptr);
    if (!target) return;  // nothing presented here: nothing to dismiss
    auto presenter = target->_presenting.lock();
    // Ignored while the same target is already being dismissed.
    if (!presenter || target->_beingDismissed) return;
    if (target->_beingPresented) {
        Log::print(target->typeName(), " is still being presented; dismissal ignored");
        return;
    }
    // The presenter holds the link, so it does the work.
    presenter->dismissPresented(presenter, animated, std::move(completion));
}

void ViewController::dismissPresented(const Ptr& host, bool animated, std::function<void()> completion) {
    auto target = _presented;
    std::vector<Ptr> chain;
    // Example: when A presents B and B presents C, dismissing from A gives chain [B, C] with top
    // C, so every screen above B goes too.
    for (auto p = target; p; p = p->_presented) chain.push_back(p);
    auto top = chain.back();
    for (auto& screen : chain) screen->_beingDismissed = true;
    bool uncoversHost = target->_presentationStyle == ModalPresentationStyle::FullScreen;
    // The covered host view goes back below the target's view before its appearance begins, so
    // viewWillAppear finds it in the window.
    if (_hostViewRemoved) {
        if (auto window = top->window()) window->insertSubviewBelow(_view, target->_view.get());
        _hostViewRemoved = false;
    }
    // Only the top screen and the uncovered host get appearance callbacks; screens in the middle
    // of the chain get none.
    top->beginAppearanceTransition(false, animated);
    if (uncoversHost) beginAppearanceTransition(true, animated);
    afterTransition(animated, [host, chain, top, uncoversHost, completion = std::move(completion)] {
        // Runs from the top screen down, clearing every screen's views and links.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& screen = *it;
            if (auto screenView = screen->viewIfLoaded()) screenView->removeFromSuperview();
            screen->_beingDismissed = false;
            screen->_hostViewRemoved = false;
            screen->_presenting.reset();
            screen->_presented.reset();
        }
        host->_presented.reset();
        top->endAppearanceTransition();
        if (uncoversHost) host->endAppearanceTransition();
        if (completion) completion();
    });
}

// Storyboard ---------------------------------------------------------------------------------

void ViewController::setStoryboard(const std::shared_ptr<Storyboard>& storyboard, std::string identifier) {
    _storyboard = storyboard;
    _storyboardIdentifier = std::move(identifier);
}

bool ViewController::performSegueWithIdentifier(const std::string& identifier, const Value& sender) {
    // Without a storyboard the segue is logged and reported as not performed.
    auto board = storyboard();
    if (!board) {
        Log::print(typeName(), " does not come from a storyboard; no segue \"", identifier, "\"");
        return false;
    }
    return board->performSegue(*this, identifier, sender);
}

void ViewController::declareKey(const std::string& key, KeyValueTable::Setter setter, KeyValueTable::Getter getter) {
    _keys.declare(key, std::move(setter), std::move(getter));
}

bool ViewController::setValueForKey(std::string_view key, const Value& value) {
    // The owner name is refreshed on each call so the table holds this controller's current
    // typeName().
    _keys.setOwnerName(typeName());
    return _keys.setValue(key, value);
}

Value ViewController::valueForKey(std::string_view key) const {
    const_cast<KeyValueTable&>(_keys).setOwnerName(typeName());
    return _keys.value(key);
}

// Responder and window -----------------------------------------------------------------------

Responder* ViewController::nextResponder() const {
    // The chain goes on at the view's superview; a view with no superview ends it.
    if (_view && _view->superviewPointer()) return _view->superviewPointer();
    return nullptr;
}

void ViewController::installAsRoot(Window& window, const Ptr& previous, const Ptr& root) {
    if (previous == root) return;
    // Appearance callbacks run only for a window that is key and not hidden; otherwise the views
    // are swapped silently.
    bool showing = window.isKeyWindow() && !window.isHidden();
    if (previous) {
        if (showing) previous->beginAppearanceTransition(false, false);
        if (auto old = previous->viewIfLoaded()) old->removeFromSuperview();
        if (showing) previous->endAppearanceTransition();
    }
    if (!root) return;
    auto rootView = root->view();
    rootView->setFrame(window.bounds());
    rootView->setAutoresizingMask(Autoresizing::FlexibleSize);
    // Index 0 keeps the root view beneath views already in the window, such as presented screens.
    window.insertSubviewAt(rootView, 0);
    if (showing) {
        root->beginAppearanceTransition(true, false);
        root->endAppearanceTransition();
    }
}

}  // namespace kit
