#pragma once
// kit::View: a rectangle in the view tree. Headless: it keeps what a screen shows (frames, colours,
// texts, hidden flags) so that tests read it and a separate renderer draws it. Views are created
// with kit::make<T>() and owned by shared_ptr; a superview owns its subviews.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Animation.h"
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Make.h"
#include "kit/ui/Responder.h"

namespace kit {

class GestureRecognizer;
class Window;

enum class ContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center,
    Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight
};

// Which margins and dimensions follow the superview when its size changes.
struct Autoresizing {
    static constexpr unsigned None = 0;
    static constexpr unsigned FlexibleLeftMargin = 1 << 0;
    static constexpr unsigned FlexibleWidth = 1 << 1;
    static constexpr unsigned FlexibleRightMargin = 1 << 2;
    static constexpr unsigned FlexibleTopMargin = 1 << 3;
    static constexpr unsigned FlexibleHeight = 1 << 4;
    static constexpr unsigned FlexibleBottomMargin = 1 << 5;
    static constexpr unsigned FlexibleSize = FlexibleWidth | FlexibleHeight;
    static constexpr unsigned FlexibleMargins =
        FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin;
};

class View : public Responder, public std::enable_shared_from_this<View> {
public:
    using Ptr = std::shared_ptr<View>;

    explicit View(Rect frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Runs once after make<T>() constructed the view; subclasses build their subviews here.
    virtual void didCreate() {}
    virtual std::string typeName() const { return "View"; }

    // Animations -----------------------------------------------------------------------------
    // Values are set at once; completion(finished) runs after delay + duration on the run loop's
    // clock, with finished = false when a newer animation of the same property replaced it.
    static void animate(double duration, std::function<void()> changes, std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, std::function<void()> changes,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
                        std::function<void(bool)> completion = {});

    // Geometry -------------------------------------------------------------------------------
    Rect frame() const { return _frame; }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return {_boundsOrigin, _frame.size}; }
    virtual void setBounds(const Rect& bounds);  // keeps the centre
    Point center() const { return _frame.center(); }
    void setCenter(Point center);
    AffineTransform transform() const { return _transform; }
    void setTransform(const AffineTransform& transform);  // kept for drawing; frames ignore it

    // Frame-layout helpers.
    double left() const { return _frame.origin.x; }
    double top() const { return _frame.origin.y; }
    double right() const { return _frame.origin.x + _frame.size.width; }
    double bottom() const { return _frame.origin.y + _frame.size.height; }
    double width() const { return _frame.size.width; }
    double height() const { return _frame.size.height; }
    double centerX() const { return _frame.midX(); }
    double centerY() const { return _frame.midY(); }
    Point origin() const { return _frame.origin; }
    Size size() const { return _frame.size; }
    void setLeft(double x);
    void setTop(double y);
    void setRight(double right);    // moves the view so that its right edge is there
    void setBottom(double bottom);  // moves the view so that its bottom edge is there
    void setWidth(double width);
    void setHeight(double height);
    void setCenterX(double x);
    void setCenterY(double y);
    void setOrigin(Point origin);
    void setSize(Size size);

    // Appearance -----------------------------------------------------------------------------
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);
    double alpha() const { return _alpha; }
    void setAlpha(double alpha);
    Color backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const Color& color);
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    ContentMode contentMode() const { return _contentMode; }
    void setContentMode(ContentMode mode) { _contentMode = mode; }
    Color tintColor() const;  // inherited from the superview when not set
    void setTintColor(const Color& color);

    // The view's layer.
    double cornerRadius() const { return _cornerRadius; }
    void setCornerRadius(double radius) { _cornerRadius = radius; }
    double borderWidth() const { return _borderWidth; }
    void setBorderWidth(double width) { _borderWidth = width; }
    Color borderColor() const { return _borderColor; }
    void setBorderColor(const Color& color) { _borderColor = color; }
    bool masksToBounds() const { return _clipsToBounds; }
    void setMasksToBounds(bool clips) { _clipsToBounds = clips; }
    bool clipsToBounds() const { return _clipsToBounds; }
    void setClipsToBounds(bool clips) { _clipsToBounds = clips; }
    Color shadowColor() const { return _shadowColor; }
    void setShadowColor(const Color& color) { _shadowColor = color; }
    double shadowOpacity() const { return _shadowOpacity; }
    void setShadowOpacity(double opacity) { _shadowOpacity = opacity; }
    Size shadowOffset() const { return _shadowOffset; }
    void setShadowOffset(Size offset) { _shadowOffset = offset; }
    double shadowRadius() const { return _shadowRadius; }
    void setShadowRadius(double radius) { _shadowRadius = radius; }

    // Identity -------------------------------------------------------------------------------
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // The receiver when its tag matches, else the first match depth first through the subviews.
    Ptr viewWithTag(int tag);
    // What the view shows as text (a label's text, a button's current title); "" by default.
    virtual std::string displayedText() const { return ""; }
    const std::string& accessibilityLabel() const { return _accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { _accessibilityLabel = std::move(label); }
    // The accessibility label when set, else the displayed text.
    std::string accessibilityText() const;

    // Hierarchy ------------------------------------------------------------------------------
    Ptr superview() const;
    View* superviewPointer() const { return _superview; }
    const std::vector<Ptr>& subviews() const { return _subviews; }
    // Adding a view moves it out of its old superview; adding it to the same one brings it to the
    // front. A view can never become its own descendant (such a call is ignored).
    void addSubview(const Ptr& view);
    void insertSubviewAt(const Ptr& view, std::size_t index);  // clamped to the end
    // When sibling is not a subview, the view is added on top.
    void insertSubviewBelow(const Ptr& view, const View* sibling);
    void insertSubviewAbove(const Ptr& view, const View* sibling);
    void exchangeSubviews(std::size_t first, std::size_t second);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void removeFromSuperview();
    void removeAllSubviews();
    bool isDescendantOf(const View* view) const;  // true for the view itself
    View* rootView();  // the topmost ancestor (the window when in one)
    const View* rootView() const;
    virtual bool isWindow() const { return false; }
    std::shared_ptr<Window> window() const;

    // Hooks around hierarchy changes.
    virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) { (void)subview; }
    virtual void willRemoveSubview(View* subview) { (void)subview; }

    // The controller whose view this is: it comes next in the responder chain. Not owned: the
    // controller owns the view and clears this when it goes.
    Responder* controller() const { return _controller; }
    void setController(Responder* controller) { _controller = controller; }

    // Layout ---------------------------------------------------------------------------------
    unsigned autoresizingMask() const { return _autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { _autoresizingMask = mask; }
    bool autoresizesSubviews() const { return _autoresizesSubviews; }
    void setAutoresizesSubviews(bool autoresizes) { _autoresizesSubviews = autoresizes; }
    // layoutSubviews runs once at the end of the run loop's turn, however often this is called.
    void setNeedsLayout();
    bool needsLayout() const { return _needsLayout; }
    // Lays out at once whatever in this subtree needs it.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    void setNeedsDisplay() {}  // drawing is the renderer's; kept for the callers' sake

    // Touches --------------------------------------------------------------------------------
    bool isUserInteractionEnabled() const { return _userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { _userInteractionEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return _multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { _multipleTouchEnabled = enabled; }
    bool isExclusiveTouch() const { return _exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { _exclusiveTouch = exclusive; }
    // A view transparent to touches lets them through to what lies below, while its subviews
    // still receive theirs (the window's overlay layer).
    bool isTransparentToTouches() const { return _transparentToTouches; }
    void setTransparentToTouches(bool transparent) { _transparentToTouches = transparent; }
    // The deepest view that takes a touch at point (receiver coordinates): hidden views, views
    // with alpha below 0.01, with interaction off and points outside bounds are skipped;
    // subviews front to back.
    virtual Ptr hitTest(Point point);
    virtual bool pointInside(Point point) const;

    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return _gestureRecognizers; }
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);

    // Coordinates ----------------------------------------------------------------------------
    // A null view stands for the root of the tree (the window).
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    Point convertPointToRoot(Point point) const;
    Point convertPointFromRoot(Point point) const;
    // The rect of the view in root coordinates, cut by every clipping ancestor and the root;
    // empty when nothing of it can be seen. Hidden and transparent views are still measured.
    Rect visibleRectInRoot() const;
    // Not hidden and not transparent (alpha 0.01 or more), itself and every ancestor.
    bool isVisibleInTree() const;

    // Responder ------------------------------------------------------------------------------
    Responder* nextResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;
    // Called after the view became or stopped being first responder.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    void endEditing();  // resigns the first responder when it lies in this subtree

    // Animations call this before an animatable property changes (frame, bounds, centre, alpha,
    // background colour, transform; subclasses add theirs, e.g. a scroll view's content offset).
    void willChangeAnimatable(const char* property);

    // Debugging: one line per view, indented by depth.
    std::string treeDescription() const;

protected:
    // Applies the autoresizing masks of the subviews after this view's size changed.
    void resizeSubviews(Size oldSize);

private:
    void applyAutoresizing(Size oldSuperSize, Size newSuperSize);
    void insertSubviewAtIndex(const Ptr& view, std::size_t index);
    void insertSubviewBeside(const Ptr& view, const View* sibling, std::size_t offset);
    void detachFromSuperview();
    void notifyWindowChange(Window* oldWindow, Window* newWindow, bool after);
    void markNeedsLayoutUpward();
    void appendTreeDescription(std::string& out, int depth) const;

    Rect _frame;
    Point _boundsOrigin;
    AffineTransform _transform;
    bool _hidden = false;
    double _alpha = 1;
    Color _backgroundColor;
    bool _opaque = true;
    ContentMode _contentMode = ContentMode::ScaleToFill;
    Color _tintColor;
    bool _hasTintColor = false;
    double _cornerRadius = 0;
    double _borderWidth = 0;
    Color _borderColor = Color::blackColor();
    bool _clipsToBounds = false;
    Color _shadowColor = Color::blackColor();
    double _shadowOpacity = 0;
    Size _shadowOffset{0, -3};
    double _shadowRadius = 3;
    int _tag = 0;
    std::string _accessibilityLabel;

    View* _superview = nullptr;  // the superview owns this view
    std::vector<Ptr> _subviews;
    Responder* _controller = nullptr;

    unsigned _autoresizingMask = Autoresizing::None;
    bool _autoresizesSubviews = true;
    bool _needsLayout = false;
    bool _subtreeNeedsLayout = false;

    bool _userInteractionEnabled = true;
    bool _multipleTouchEnabled = false;
    bool _exclusiveTouch = false;
    bool _transparentToTouches = false;
    std::vector<std::shared_ptr<GestureRecognizer>> _gestureRecognizers;
};

}  // namespace kit
