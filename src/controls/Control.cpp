/*
 * Implements the node of the editor's control tree. A control owns its children and points back to
 * its parent; flags, positions and visibility are worked out along that chain. It finds its
 * parameter by name and clone index in the current settings, and looks it up again whenever one of
 * these changes. Window positions are cached and must be dropped after any change of geometry. A
 * change of look marks a rectangle of the editor as dirty, and painting follows later; other
 * threads post a task for it.
 */
#include "controls/Control.h"

#include "controls/base/ControlPainter.h"
#include "controls/base/MidiLearnMenu.h"
#include "controls/faders/ControlScrollbar.h"
#include "core/Text.h"
#include "core/bus/ControlMessage.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "params/Parameter.h"
#include "params/Settings.h"
#include "plugin/Module.h"
#include "sampler/zones/ZoneManager.h"

#include <algorithm>
#include <ostream>

namespace velk {
namespace {

using enum ControlFlag;

constexpr ControlFlags kDefaultFlags{Editable, Visible, ShowValue, Enabled, Live, TextEntry, Learn, Focusable};
/// The flags that change how a control looks.
constexpr ControlFlags kLookFlags{Visible, Enabled, Collapsed, DropHighlight};

constexpr float kDisabledAlpha = 0.4f;
constexpr Rect kIndicatorRect(0, 0, 8, 8);
constexpr int kScrollbarWidth = 10;
// One pixel more than the width, so a scrollbar stays a pixel clear of the edge.
constexpr int kScrollbarInset = kScrollbarWidth + 1;

}  // namespace

Control::Control(Editor* editor, const Rect& bounds)
    : Radio(editor ? editor->getOwner() : nullptr), editor_(editor), flags_(kDefaultFlags), bounds_(bounds) {}

// The bound parameter is not copied but looked up by rebind, which also tunes the copy in to it.
Control::Control(const Control& other)
    : Radio(other), editor_(other.editor_), parent_(other.parent_), zOrder_(other.zOrder_), flags_(other.flags_.load()),
      bounds_(other.bounds_), thumbnail_(other.thumbnail_), scrollOffset_(other.scrollOffset_),
      clipMode_(other.clipMode_), id_(other.id_), label_(other.label_), tooltip_(other.tooltip_),
      tooltipPlacement_(other.tooltipPlacement_), look_(other.look_), parameterName_(other.parameterName_),
      cloneIndex_(other.cloneIndex_), visibility_(other.visibility_), altReverseName_(other.altReverseName_),
      buttonMask_(other.buttonMask_), dropTypes_(other.dropTypes_), fadeEnabled_(other.fadeEnabled_) {
    // A copied pending flag would make redraw() take the clone for already marked and skip it.
    clearFlags(RedrawPending);
    for (const auto& [tag, timer] : other.timers_) {
        // A timer refers to its control, so the copy gets timers of its own, running where the
        // source's run.
        EditorTimer& own = addTimer(tag, timer.getPeriod(), timer.getMode());
        if (timer.isRunning()) own.start();
    }
    for (const auto& child : other.children_) {
        Control& copy = *children_.emplace_back(child->clone());
        copy.parent_ = this;
        for (std::size_t i = 0; i < scrollbars_.size(); ++i) {
            // The scrollbars are plain pointers to some of the children, so they must be turned
            // from the source's children to the copies.
            if (other.scrollbars_[i] == child.get()) scrollbars_[i] = static_cast<ControlScrollbar*>(&copy);
        }
    }
    // Until its parent was set above, a copied child pointed to the source's parent, and a
    // position cached in that time would be wrong.
    forgetPlacements();
    rebind();
    for (const std::string& name : other.getFollowedNames()) Control::follow(name);
}

Control::~Control() {
    // First of all, so that no message arrives while the control is being taken apart.
    tuneOutOfAll();
    Control::release();
    while (!children_.empty()) {
        const auto child = std::move(children_.back());  // Out of the list before its destructor can look there.
        children_.pop_back();
    }
}

// Life cycle

void Control::initialize() {
    sortChildren();
    // Children come before the fitting below, because a child without bounds gets them from its
    // own children.
    for (const auto& child : children_) child->initialize();
    if (getBounds().isEmpty()) fitToChildren();
}

void Control::fitToChildren() {
    Rect all;
    for (const auto& child : children_) all = all.getUnion(child->getBounds());
    if (all.isEmpty()) return;

    // The corner moves, and the children must stay where the skin put them.
    for (const auto& child : children_) {
        // With a container at (5, 5) whose children cover (10, 20) to (50, 60), the children move
        // by (-10, -20) and the container goes to (15, 25) with a size of 40 by 40. In the window
        // nothing shifts.
        child->moveBy(-all.getTopLeft());
        if (child->hasThumbnail()) child->thumbnail_ -= all.getTopLeft();
    }
    setBounds(all + bounds_.getTopLeft());
}

void Control::release() {
    for (const auto& child : children_) child->release();
}

void Control::editorOpened() {
    for (const auto& child : children_) child->editorOpened();
}

void Control::editorClosed() {
    hovered_ = false;
    hoverFade_ = {};
    // A flag left set would keep redraw() from marking the control once the editor is open again.
    clearFlags(RedrawPending);
    for (const auto& child : children_) child->editorClosed();
}

void Control::update() {
    const auto matches = visibility_.takeVerdict();
    // Without a new verdict the control stays as it is.
    if (!matches) return;
    if (visibility_.getAction() == VisibilityRule::Action::Disable)
        setFlags(Enabled, *matches);
    else
        setVisible(*matches);
}

EditorTimer& Control::addTimer(FourCC tag, int periodMs, EditorTimer::Mode mode) {
    // If the tag is taken, the existing timer is returned and the period and mode passed here are
    // ignored.
    return timers_.try_emplace(tag, editor_, *this, tag, periodMs, mode).first->second;
}

// The tree

void Control::setParent(Control* parent) {
    parent_ = parent;
    // A child always ranks below its parent: under a parent of 200, a child of 200 becomes 199 and
    // one of 50 stays.
    if (parent) zOrder_ = std::min(zOrder_, parent->zOrder_ - 1);
    forgetPlacements();
}

Control& Control::addChild(std::unique_ptr<Control> child) {
    child->setParent(this);
    // The child goes to the end of the list; the order by depth is made only by sortChildren.
    return *children_.emplace_back(std::move(child));
}

void Control::sortChildren() {
    // Highest first, and equal values keep the order in which they were added.
    std::ranges::stable_sort(children_, std::greater(), &Control::zOrder_);
}

Control* Control::findChild(std::string_view id, int cloneIndex) const {
    // All direct children are tried before any of their descendants, so the nearer of two matches
    // on one branch wins.
    for (const auto& child : children_) {
        if (child->id_ == id && child->cloneIndex_ == cloneIndex) return child.get();
    }
    for (const auto& child : children_) {
        if (Control* found = child->findChild(id, cloneIndex)) return found;
    }
    return nullptr;
}

bool Control::isDescendantOf(const Control* ancestor) const {
    // A control counts as its own descendant.
    return this == ancestor || (parent_ && parent_->isDescendantOf(ancestor));
}

// The parameter

std::vector<Parameter*> Control::getEditedParameters() const {
    if (Parameter* parameter = getParameter()) return {parameter};
    return {};
}

void Control::setParameterName(std::string_view name) {
    bind(name);
    // If no parameter is found, the label stays as it was.
    if (const Parameter* parameter = parameter_) label_ = parameter->getShortLabel();
}

void Control::bind(std::string_view name) {
    parameterName_ = name;
    rebind();
}

void Control::setCloneIndex(int cloneIndex) {
    cloneIndex_ = cloneIndex;
    rebind();
}

void Control::setSettings(Settings* settings) {
    // A copy, since unfollowing changes the set while the loop runs.
    const auto names = getFollowedNames();
    for (const std::string& name : names) {
        // Null settings drop all names. Otherwise a name that the new settings lack is not
        // unfollowed here.
        if (!settings || settings->findParameter(name)) unfollow(name);
    }
    Radio::setSettings(settings);
    rebind();
    for (const std::string& name : names) follow(name);
    for (const auto& child : children_) child->setSettings(settings);
}

void Control::setOwner(Module* owner) {
    const auto names = getFollowedNames();
    for (const std::string& name : names) unfollow(name);
    Radio::setOwner(owner);
    // The argument is a copy because bind assigns to the very string that a view would point into.
    // Going through setParameterName also renews the label.
    setParameterName(std::string(parameterName_));
    for (const std::string& name : names) follow(name);
    for (const auto& child : children_) child->setOwner(owner);
}

void Control::rebind() {
    const Settings* settings = parameterName_.empty() ? nullptr : getSettings();
    Parameter* parameter = settings ? settings->findParameter(parameterName_, cloneIndex_) : nullptr;
    // Exchanged in one step, so another thread reads either the old parameter or the new one.
    Parameter* previous = parameter_.exchange(parameter);
    // A parameter that is also followed by name must stay tuned in, or the following would fall
    // silent with the binding.
    if (previous && !getFollowedNames().contains(previous->getName())) Radio::tuneOut(previous);
    Radio::tuneIn(parameter);
}

bool Control::isFromOwnParameter(const ParameterMessage& message) const {
    const Parameter* parameter = parameter_;
    // The name is enough, so a message about a parameter of the same name counts even when its
    // sender is another object.
    return parameter && (message.sender == parameter || message.name == parameter->getName());
}

// Zones

ZoneManager* Control::getZoneManager() const {
    return getOwner() ? getOwner()->getZoneManager() : nullptr;
}

SharedObjectPtr<Zone> Control::getZone() const {
    const ZoneManager* zones = getZoneManager();
    return zones ? zones->getCurrentZone() : SharedObjectPtr<Zone>();
}

// Flags

ControlFlags Control::getFlags(ControlFlags mask, FlagScope scope) const {
    const ControlFlags own = flags_.load() & mask;
    if (!parent_ || scope == FlagScope::Own) return own;
    const ControlFlags inherited = parent_->getFlags(mask, scope);
    // An enabled control in a disabled parent is not enabled for AllInChain, but it is for
    // AnyInChain.
    return scope == FlagScope::AllInChain ? own & inherited : own | inherited;
}

bool Control::setFlags(ControlFlags mask, bool on) {
    const ControlFlags set = getFlags(mask);
    // The set flags are a part of the mask, so the exclusive or leaves those still missing. With
    // Visible set and a mask of Visible and Enabled, switching on toggles Enabled and switching
    // off toggles Visible.
    const ControlFlags changing = on ? mask ^ set : set;
    toggleFlags(changing);
    return !changing.isEmpty();
}

void Control::toggleFlags(ControlFlags mask) {
    // Before and after: the control may be visible on one side of the change only, or have another size.
    const bool repaints = mask.has(kLookFlags);
    // This comes back here through setFlags to set RedrawPending, which is no look flag, so the
    // recursion ends there. The flags are loaded again below because of it.
    if (repaints) requestRedraw();
    flags_ = flags_.load() ^ mask;
    // Collapsing can change which rectangle getBounds answers, and with it the cached positions of
    // the children.
    if (mask.has(Collapsed)) invalidate();
    if (repaints) requestRedraw();
}

void Control::setVisible(bool visible) {
    // A control with a thumbnail does not vanish when hidden but shrinks to it.
    if (hasThumbnail())
        setFlags(Collapsed, !visible);
    else
        setFlags(Visible, visible);
}

bool Control::isTranslucent() const {
    return hasFlags(OwnLayer, FlagScope::AnyInChain) || !hasFlags(Enabled, FlagScope::AllInChain);
}

// Geometry

Rect Control::getBounds() const {
    return isShrunk() ? thumbnail_ : bounds_;
}

void Control::setBounds(const Rect& bounds) {
    // Marks the old area, and the call at the end marks the new one. The cache must be dropped in
    // between, or the old area would be marked twice.
    requestRedraw();
    bounds_ = bounds;
    invalidate();
    requestRedraw();
}

void Control::setAbsoluteBounds(const Rect& windowRect) {
    // Window position (120, 80) in a parent at (100, 50) gives bounds at (20, 30).
    setBounds(parent_ ? windowRect - parent_->getAbsoluteOrigin() : windowRect);
}

void Control::setSize(const Rect& size) {
    Rect bounds = bounds_;
    bounds.setSize(size);
    if (bounds == bounds_) return;
    setBounds(bounds);
    // A scrollbar measures along its own direction, so the horizontal one takes the width as its
    // content height.
    if (auto* bar = getScrollbar(Orientation::Horizontal)) bar->setContentHeight(bounds.getWidth());
    if (auto* bar = getScrollbar(Orientation::Vertical)) bar->setContentHeight(bounds.getHeight());
}

void Control::takeSizeOf(const Bitmap* bitmap) {
    // Bounds that are already set win over the bitmap's size.
    if (bitmap && bounds_.isEmpty()) setSize(bitmap->getFrameRect());
}

Point Control::getHandleOrigin() const {
    return look_.backgroundBitmap ? look_.backgroundBitmap->getSourceRect().getTopLeft() : Point();
}

bool Control::hasThumbnailInChain() const {
    return hasThumbnail() || (parent_ && parent_->hasThumbnailInChain());
}

void Control::invalidate() {
    // A container's bounds depend on its children's, so any control of the tree may be affected.
    Control* root = this;
    while (root->parent_) root = root->parent_;
    root->forgetPlacements();
    forgetPlacements();  // A fresh clone knows its parent before the parent knows it.
}

void Control::forgetPlacements() {
    placement_.reset();
    // A position includes those of all ancestors, so the whole subtree goes.
    for (const auto& child : children_) child->forgetPlacements();
}

const Control::Placement& Control::getPlacement() const {
    if (placement_) return *placement_;

    // Asks up the chain and fills the ancestors' caches on the way.
    const Placement outer = parent_ ? parent_->getPlacement() : Placement();
    const Rect whole = getBounds() + outer.origin;
    // An empty outer rectangle means no clipping, as for the root. Otherwise, in a parent showing
    // 0 to 100, a child from 80 to 120 is visible from 80 to 100.
    const Rect visible = outer.rect.isEmpty() ? whole : whole.getIntersection(outer.rect);
    // The origin is that of the unclipped rectangle; with the clipped one, the children of a
    // partly hidden control would shift.
    return placement_.emplace(Placement{whole.getTopLeft(), visible});
}

// Scrolling

void Control::createScrollbar(Orientation orientation) {
    if (getScrollbar(orientation)) return;
    const Rect view = getLocalRect();
    const Rect strip = orientation == Orientation::Horizontal
                           ? Rect(0, view.bottom - kScrollbarInset, view.getWidth(), kScrollbarWidth)
                           : Rect(view.right - kScrollbarInset, 0, kScrollbarWidth, view.getHeight());
    auto bar = std::make_unique<ControlScrollbar>(editor_, strip);
    bar->setClipMode(ClipMode::Unclipped);
    // Noted before ownership moves to the children; this pointer does not own the bar.
    scrollbars_.at(static_cast<std::size_t>(orientation)) = bar.get();
    addChild(std::move(bar));
    requestRedraw();
}

ControlScrollbar* Control::getScrollbar(Orientation orientation) const {
    const auto index = static_cast<std::size_t>(orientation);
    // An orientation beyond the two bars gives null.
    return index < scrollbars_.size() ? scrollbars_[index] : nullptr;
}

float Control::getScrollPosition(Orientation orientation) const {
    const ControlValue* scrollbar = getScrollbar(orientation);
    return scrollbar ? scrollbar->getNormalizedValue() : 0.0f;
}

void Control::setScrollOffset(Point offset) {
    scrollOffset_ = offset;
    requestRedraw();
}

// Texts

std::string Control::getTooltip() const {
    const Parameter* parameter = getParameter();
    if (!parameter || !hasFlags(ShowValue) || label_.empty()) return {};
    return label_ + " = " + parameter->getText() + " " + parameter->getUnit();
}

void Control::setTooltip(std::string_view text) {
    tooltip_ = text;
    broadcast(ControlMessage(this, text.empty() ? ControlCode::HelpHidden : ControlCode::HelpShown));
}

std::string Control::getHelpText() const {
    const std::string controller = MidiLearnMenu::getControllerName(*this);
    return controller.empty() ? tooltip_ : tooltip_ + "\r\nMIDI Remote: " + controller;
}

// Appearance

void Control::setBackgroundColor(const Color& color) {
    look_.background = color;
    redraw();
}

void Control::setForegroundColor(const Color& color) {
    look_.foreground = color;
    redraw();
}

void Control::setIndicatorColor(const Color& color) {
    look_.indicator = color;
    redraw();
}

float Control::getAlpha() const {
    // A disabled control has 0.4 whatever its own alpha is, and gets that back when enabled.
    return hasFlags(Enabled) ? look_.alpha : kDisabledAlpha;
}

void Control::setAlpha(float alpha) {
    look_.alpha = Color::clampUnit(alpha);
    // Below the threshold the control needs a layer of its own, which also makes everything inside
    // it count as translucent.
    setFlags(OwnLayer, look_.alpha < Canvas::kNearlyOpaque);
    redraw();
}

// Painting

void Control::redraw(bool wanted) {
    if (!editor_ || !editor_->isOpen()) return;
    if (!editor_->isEditorThread()) {
        // Only a wish to redraw is posted; a withdrawal from another thread has no effect.
        if (wanted) redrawTask_.post();
    } else if (isRedrawPending() != wanted) {
        // Reached only when the pending state changes, so repeated calls before the next paint add
        // one dirty rectangle.
        requestRedraw(wanted);
    }
}

void Control::requestRedraw(bool wanted) {
    // For an invisible control the pending flag is left alone too.
    if (!editor_ || !editor_->isOpen() || !isVisible()) return;
    if (wanted) editor_->addDirtyRect(getShownRect());
    setFlags(RedrawPending, wanted);
}

/// Where the control shows in the window: inside a thumbnail, that is somewhere in the thumbnail.
Rect Control::getShownRect() const {
    const Control* shown = this;
    for (const Control* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        if (ancestor->isShrunk()) shown = ancestor;
    return shown->getAbsoluteRect();
}

void Control::paint(Canvas& canvas, const Rect& dirty) {
    if (isVisible()) ControlPainter(*this, dirty).paint(canvas);
}

void Control::drawIndicator(Canvas& canvas, const Color& color) {
    canvas.setPenColor(color);
    canvas.setBrushColor(color);
    canvas.ellipse(kIndicatorRect);
}

void Control::drawText(Canvas& canvas, const Rect& box, std::string_view text) const {
    if (!look_.alphabet) return canvas.drawText(text, box);

    // A bitmap font may have letters of one case only.
    const std::string& letters = look_.alphabet->getAlphabet();
    const auto lacks = [&letters](char letter) { return letters.find(letter) == std::string::npos; };
    // A font without 'A' gets lower case, even if it has no letters at all; one with 'A' but no
    // 'a' gets upper case.
    const std::string shown = lacks('A') ? toLower(text) : lacks('a') ? toUpper(text) : std::string(text);
    canvas.drawBitmapText(shown, box, *look_.alphabet, letters);
}

std::ostream& operator<<(std::ostream& stream, const Control& control) {
    return stream << control.getId();
}

}  // namespace velk
