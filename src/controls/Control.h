#pragma once

#include "controls/base/Appearance.h"
#include "controls/base/ControlFlag.h"
#include "controls/base/HoverFade.h"
#include "controls/base/VisibilityRule.h"
#include "core/Rect.h"
#include "core/SharedObjectPtr.h"
#include "core/bus/Radio.h"
#include "core/bus/WindowMessage.h"
#include "gui/EditorTask.h"
#include "gui/EditorTimer.h"

#include <array>
#include <atomic>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Canvas;
class ControlScrollbar;
class Parameter;
class PopupMenu;
class Zone;
class ZoneManager;

/// Where the help panel opens.
enum class TooltipPlacement {
    Automatic = 0,
    Vertical = 3,     ///< To the right of the control.
    Horizontal = 12,  ///< Below the control, or above it when there is no room.
    Mouse = 16,
};

enum class ClipMode { Clipped = 1, Unclipped = 4 };

enum class Orientation { Horizontal = 0, Vertical = 1 };

/// The base of every widget: a rectangle in its parent's coordinates, a node of the control tree that owns its
/// children, and a listener to the parameter it is bound to and to those it follows.
///
/// Everything belongs to the editor's thread unless it is marked otherwise. The exception that matters is `receive`:
/// a parameter's message comes on whichever thread changed it, under the plug-in's lock. There a widget only stores
/// atomics, starts or stops its timers, and calls `redraw` or `requestUpdate`.
///
/// Points and rectangles are in the control's own coordinates unless a comment says otherwise.
class Control : public Radio {
public:
    using Children = std::vector<std::unique_ptr<Control>>;

    static constexpr int kDefaultZOrder = 127;
    /// The menu commands from here on are MIDI learn's; a widget's own lie below.
    static constexpr int kFirstReservedCommand = 0x40000000;

    explicit Control(Editor* editor, const Rect& bounds = {});
    /// The copy has clones of the children and timers of its own, and hears the same parameters.
    Control(const Control& other);
    Control& operator=(const Control&) = delete;
    ~Control() override;

    [[nodiscard]] virtual std::unique_ptr<Control> clone() const = 0;

    /// Reads the keys that all controls share. A size that neither the entry nor a background bitmap gives is kept.
    virtual bool read(const Dictionary& entry);
    virtual bool write(Dictionary& dictionary) const;

    /// Orders and initializes the children; a control without a size takes theirs. It runs at every opening.
    void initialize() override;
    void release() override;
    /// The editor's window has opened, or is about to close. Overrides call their base, which tells the children.
    virtual void editorOpened();
    virtual void editorClosed();

    bool receive(const Message& message) override;

    // The tree

    [[nodiscard]] Editor* getEditor() const override { return editor_; }
    [[nodiscard]] Control* getParent() const { return parent_; }
    /// Also brings the control in front of that parent.
    void setParent(Control* parent);
    /// From back to front, once sorted.
    [[nodiscard]] const Children& getChildren() const { return children_; }
    virtual Control& addChild(std::unique_ptr<Control> child);
    void sortChildren();
    /// Among the children first, then below each of them. Null when there is none.
    [[nodiscard]] Control* findChild(std::string_view id, int cloneIndex = 0) const;
    /// Appends the descendants of that class, depth first.
    template <class Class> void collectDescendants(std::vector<Class*>& found) const {
        for (const auto& child : children_) {
            if (auto* match = dynamic_cast<Class*>(child.get())) found.push_back(match);
            child->collectDescendants(found);
        }
    }
    /// A control is its own descendant and ancestor.
    [[nodiscard]] bool isDescendantOf(const Control* ancestor) const;
    [[nodiscard]] bool isAncestorOf(const Control* control) const { return control && control->isDescendantOf(this); }
    /// Smaller values lie in front.
    [[nodiscard]] int getZOrder() const { return zOrder_; }
    void setZOrder(int zOrder) { zOrder_ = zOrder; }
    [[nodiscard]] const std::string& getId() const { return id_; }
    void setId(std::string_view id) { id_ = id; }

    // The parameter. Each of the four setters binds anew, and the parameter greets the control with its value.

    /// [any thread] Null when unbound. A widget narrows it to the class that it can show.
    [[nodiscard]] virtual Parameter* getParameter() const { return parameter_; }
    /// What a gesture on the control may change, and so what the host is told is being edited.
    [[nodiscard]] virtual std::vector<Parameter*> getEditedParameters() const;
    [[nodiscard]] virtual const std::string& getParameterName() const { return parameterName_; }
    /// A parameter that is found also gives the control its label.
    virtual void setParameterName(std::string_view name);
    [[nodiscard]] int getCloneIndex() const { return cloneIndex_; }
    void setCloneIndex(int cloneIndex);
    /// Also for the children. A followed name that the new settings lack is still heard from the old ones.
    void setSettings(Settings* settings) override;
    /// Also for the children.
    void setOwner(Module* owner) override;

    // The owner's zones, and the current one of them. Null unless the product is a sampler.

    [[nodiscard]] ZoneManager* getZoneManager() const;
    [[nodiscard]] SharedObjectPtr<Zone> getZone() const;

    // Flags. Any thread may read them.

    [[nodiscard]] ControlFlags getFlags(ControlFlags mask, FlagScope scope = FlagScope::Own) const;
    [[nodiscard]] bool hasFlags(ControlFlags mask, FlagScope scope = FlagScope::Own) const {
        return getFlags(mask, scope) == mask;
    }
    /// These repaint when the look changes, and answer whether a flag did.
    bool setFlags(ControlFlags mask, bool on = true);
    bool clearFlags(ControlFlags mask) { return setFlags(mask, false); }
    void toggleFlags(ControlFlags mask);

    [[nodiscard]] bool isEditable() const { return hasFlags(ControlFlag::Editable); }
    void setEditable(bool editable) { setFlags(ControlFlag::Editable, editable); }
    [[nodiscard]] bool isVisible() const { return hasFlags(ControlFlag::Visible, FlagScope::AllInChain); }
    /// A control with a thumbnail never hides: it collapses.
    void setVisible(bool visible);
    [[nodiscard]] bool isCollapsed() const { return hasFlags(ControlFlag::Collapsed, FlagScope::AnyInChain); }
    [[nodiscard]] bool isTranslucent() const;
    [[nodiscard]] bool isRedrawPending() const { return hasFlags(ControlFlag::RedrawPending); }

    // Geometry

    /// In the parent's coordinates; the thumbnail while the control is collapsed.
    [[nodiscard]] virtual Rect getBounds() const;
    void setBounds(const Rect& bounds);
    [[nodiscard]] Rect getLocalRect() const { return getBounds().getExtent(); }
    /// What the ancestors leave of the bounds, in window coordinates.
    [[nodiscard]] Rect getAbsoluteRect() const { return getPlacement().rect; }
    /// The top-left corner in window coordinates, even where an ancestor cuts it off.
    [[nodiscard]] Point getAbsoluteOrigin() const { return getPlacement().origin; }
    void setAbsoluteBounds(const Rect& windowRect);
    void moveBy(Point offset) { setBounds(bounds_ + offset); }
    /// Only the width and the height of `size` count.
    void setSize(const Rect& size);
    /// Has the absolute rectangles worked out again.
    virtual void invalidate();
    [[nodiscard]] bool hasThumbnail() const { return thumbnail_.isSet(); }
    [[nodiscard]] bool hasThumbnailInChain() const;
    /// Whether it is collapsed into a thumbnail of its own.
    [[nodiscard]] bool isShrunk() const { return hasFlags(ControlFlag::Collapsed) && hasThumbnail(); }
    [[nodiscard]] ClipMode getClipMode() const { return clipMode_; }
    void setClipMode(ClipMode mode) { clipMode_ = mode; }

    // Scrolling

    /// Along the bottom or the right edge, unless it is there already. The present size becomes that of the view;
    /// setSize() then gives that of the content.
    void createScrollbar(Orientation orientation);
    /// Null when it has none.
    [[nodiscard]] ControlScrollbar* getScrollbar(Orientation orientation) const;
    [[nodiscard]] float getScrollPosition(Orientation orientation) const;
    [[nodiscard]] Point getScrollOffset() const { return scrollOffset_; }
    void setScrollOffset(Point offset);

    // Finding and taking input

    [[nodiscard]] virtual bool contains(Point point) const;
    /// The control that takes the mouse at the point, or null.
    [[nodiscard]] virtual Control* findTargetAt(Point point);
    /// The frontmost visible control at the point, whether it takes the mouse or not.
    [[nodiscard]] virtual Control* findControlAt(Point point);
    /// The area of the editable control at a point, both in window coordinates; empty when there is none.
    [[nodiscard]] virtual Rect getFocusRect(Point windowPoint) const;
    /// Adds the entries of MIDI learn, then the parent's.
    virtual void buildContextMenu(PopupMenu& menu, Point point);

    [[nodiscard]] bool isHovered() const { return hovered_; }
    /// The buttons that press the control; at first the left one.
    void setButtonMask(Flags<MouseButton> buttons) { buttonMask_ = buttons; }
    [[nodiscard]] bool testButtonMask(Flags<MouseButton> buttons) const { return buttonMask_.has(buttons); }
    void setDropTypes(std::uint64_t kinds) { dropTypes_ = kinds; }
    [[nodiscard]] bool acceptsDropType(std::uint64_t kinds) const { return (dropTypes_ & kinds) != 0; }

    // Texts

    [[nodiscard]] const std::string& getLabel() const { return label_; }
    void setLabel(std::string_view label) { label_ = label; }
    /// The readout of the value: "Gain = 3.0 dB".
    [[nodiscard]] virtual std::string getTooltip() const;
    /// Sets the help text, and tells the control's listeners.
    void setTooltip(std::string_view text);
    /// What setTooltip() or the skin gave, and the MIDI controller that drives the parameter.
    [[nodiscard]] std::string getHelpText() const;
    [[nodiscard]] TooltipPlacement getTooltipPlacement() const { return tooltipPlacement_; }
    void setTooltipPlacement(TooltipPlacement placement) { tooltipPlacement_ = placement; }

    // Appearance

    [[nodiscard]] Font& getFont() { return look_.font; }
    [[nodiscard]] const Font& getFont() const { return look_.font; }
    [[nodiscard]] Color& getTextColor() { return look_.textColor; }
    [[nodiscard]] const Color& getTextColor() const { return look_.textColor; }
    [[nodiscard]] Color getBackgroundColor() const { return look_.background; }
    void setBackgroundColor(const Color& color);
    [[nodiscard]] Color getForegroundColor() const { return look_.foreground; }
    void setForegroundColor(const Color& color);
    void setHighlightColor(const Color& color) { look_.highlight = color; }
    virtual void setIndicatorColor(const Color& color);
    [[nodiscard]] const SharedPtr<Bitmap>& getBackgroundBitmap() const { return look_.backgroundBitmap; }
    void setBackgroundBitmap(SharedPtr<Bitmap> bitmap) { look_.backgroundBitmap = std::move(bitmap); }
    [[nodiscard]] const SharedPtr<Bitmap>& getOverlayBitmap() const { return look_.overlayBitmap; }
    void setOverlayBitmap(SharedPtr<Bitmap> bitmap) { look_.overlayBitmap = std::move(bitmap); }
    void setOverlayAlpha(float alpha) { look_.overlayAlpha = alpha; }
    /// Dimmed while the control is disabled.
    [[nodiscard]] virtual float getAlpha() const;
    void setAlpha(float alpha);
    /// Lets the hover level follow the pointer.
    void setFadeEnabled(bool enabled);
    [[nodiscard]] float getHoverLevel() const { return hoverFade_.getLevel(); }

    // Painting

    /// [any thread] Asks for one repaint, however often it is called before that; with false, withdraws the mark.
    /// Off the editor's thread it takes no lock and allocates nothing.
    virtual void redraw(bool wanted = true);
    /// Marks the control's area dirty even when a repaint is pending. Nothing while it is hidden or the editor closed.
    void requestRedraw(bool wanted = true);
    /// Paints the control and its children. The canvas's origin is the control's top-left corner.
    void paint(Canvas& canvas, const Rect& dirty);
    void paintClipped(Canvas& canvas, const Rect& dirty) { paint(canvas, dirty.getIntersection(getBounds())); }

    /// The steps of a paint, in order: behind the children, in front of them, in front of the parent's own drawing.
    virtual void drawBackground(Canvas& /*canvas*/, const Rect& /*dirty*/) {}
    virtual void draw(Canvas& /*canvas*/, const Rect& /*dirty*/) {}
    virtual void drawOverlay(Canvas& /*canvas*/, const Rect& /*dirty*/) {}
    virtual void drawIndicator(Canvas& canvas, const Color& color);
    /// In the control's bitmap font if it has one, else in the canvas's font and colour.
    void drawText(Canvas& canvas, const Rect& box, std::string_view text) const;

protected:
    /// [any thread] Has update() run once on the editor's thread, before the next paint and with no lock held.
    void requestUpdate() { updateTask_.post(); }
    /// Acts on what receive() has noted. It may run when nothing was, and overrides call their base.
    virtual void update();

    /// Gives the control a stopped timer whose ticks reach receive() on the editor's thread, while the editor is open.
    /// Call it in the constructor. A clone gets one of its own, with the same period and state.
    EditorTimer& addTimer(FourCC tag, int periodMs, EditorTimer::Mode mode = EditorTimer::Mode::Periodic);
    /// [any thread] The timer that addTimer() made.
    [[nodiscard]] EditorTimer& getTimer(FourCC tag) { return timers_.at(tag); }

    /// As setParameterName(), but the label stays.
    void bind(std::string_view name);
    /// [any thread] Whether the message is from the bound parameter, or from another of its name.
    [[nodiscard]] bool isFromOwnParameter(const ParameterMessage& message) const;
    /// [any thread] The value of the skin's "altreverse" parameter.
    [[nodiscard]] bool isAltReversed() const { return altReversed_; }

    /// Where a handle starts: the corner of the background bitmap's source rectangle, else the control's own.
    [[nodiscard]] Point getHandleOrigin() const;
    /// A control without a size takes that of the bitmap's frames. Null changes nothing.
    void takeSizeOf(const Bitmap* bitmap);
    /// Hands the editor the release of a press that opened a menu, which swallows the real one.
    void releaseAfterMenu(const WindowMessage& press);

private:
    friend class ControlPainter;

    /// Where the control lies in the window.
    struct Placement {
        Point origin;
        Rect rect;
    };

    void readBounds(const Dictionary& entry);
    void readThumbnail(const Dictionary& element);
    void readFlags(const Dictionary& entry);
    void readParameters(const Dictionary& entry);
    void rebind();
    void fitToChildren();
    [[nodiscard]] const Placement& getPlacement() const;
    void forgetPlacements();
    [[nodiscard]] Rect getShownRect() const;
    [[nodiscard]] Control* askChildren(Point point, Control* (Control::*find)(Point));
    [[nodiscard]] Control* findScrollbarOrSelf(Point point);

    bool onParameter(const ParameterMessage& message);
    void onControlMessage(const Message& message);
    bool onWindowMessage(const WindowMessage& message);
    bool onPress(const WindowMessage& press);
    bool onDrag(const WindowMessage& drag);
    bool onDragOver(const WindowMessage& message);
    void onFadeTick(double elapsed);
    void setExpanded(bool expanded);
    void setHovered(bool hovered);
    void enterText(Point point);
    [[nodiscard]] bool takesPointer() const;
    [[nodiscard]] bool isMovable() const;

    Editor* editor_;
    Control* parent_ = nullptr;
    Children children_;
    std::array<ControlScrollbar*, 2> scrollbars_{};  ///< Among the children, by orientation.
    int zOrder_ = kDefaultZOrder;
    std::atomic<ControlFlags> flags_;

    Rect bounds_;
    Rect thumbnail_;
    Point scrollOffset_;
    ClipMode clipMode_ = ClipMode::Clipped;
    mutable std::optional<Placement> placement_;

    std::string id_;
    std::string label_;
    std::string tooltip_;
    TooltipPlacement tooltipPlacement_ = TooltipPlacement::Automatic;
    Appearance look_;

    std::string parameterName_;
    int cloneIndex_ = 0;
    std::atomic<Parameter*> parameter_ = nullptr;
    VisibilityRule visibility_;
    std::string altReverseName_;
    std::atomic<bool> altReversed_ = false;

    Flags<MouseButton> buttonMask_ = MouseButton::Left;
    std::uint64_t dropTypes_ = 0;
    bool hovered_ = false;
    bool fadeEnabled_ = false;
    HoverFade hoverFade_;

    std::map<FourCC, EditorTimer> timers_;
    EditorTask updateTask_{editor_, [this] { update(); }};
    EditorTask redrawTask_{editor_, [this] { Control::redraw(); }};
};

/// Writes the id.
std::ostream& operator<<(std::ostream& stream, const Control& control);

}  // namespace velk
