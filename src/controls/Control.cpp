#include "controls/Control.h"

#include "controls/ControlValue.h"
#include "controls/base/ControlPainter.h"
#include "controls/base/MidiLearnMenu.h"
#include "controls/base/SkinReader.h"
#include "core/System.h"
#include "core/Text.h"
#include "core/bus/ControlMessage.h"
#include "core/bus/TimerMessage.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "gui/PopupEditBox.h"
#include "params/ParameterChoice.h"
#include "params/Settings.h"
#include "plugin/Module.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace velk {
namespace {

using enum ControlFlag;

constexpr ControlFlags kDefaultFlags{Editable, Visible, ShowValue, Enabled, Live, TextEntry, Learn, Focusable};
/// The flags that change how a control looks.
constexpr ControlFlags kLookFlags{Visible, Enabled, Collapsed, DropHighlight};

constexpr std::pair<std::string_view, ControlFlag> kFlagKeys[] = {
    {"autoreset", AutoReset},
    {"editable", Editable},
    {"focusable", Focusable},
    {"enabled", Enabled},
    {"showvalue", ShowValue},
    {"export", Export},
    {"clickthrough", ClickThrough},
    {"live", Live},
    {"textentry", TextEntry},
    {"learn", Learn},
    {"modal", Modal},
    {"opaque", Opaque},
};

constexpr float kDisabledAlpha = 0.4f;
constexpr float kOwnLayerBelow = 0.99f;
constexpr int kThumbnailDivisor = 4;
constexpr Rect kIndicatorRect(0, 0, 8, 8);
constexpr Rect kEditBoxSize(0, 0, 160, 22);

int readCloneIndex(const Dictionary& entry) {
    std::string text;
    if (!entry.getString("parameter", text, 0, Dictionary::kClone))
        entry.getString("class", text, 0, Dictionary::kClone);
    return parseLeadingNumber<int>(text).value_or(0);
}

/// A choice would take the text as a new name for its current entry; the user means the entry of that name.
void applyTypedText(Parameter& parameter, std::string_view text) {
    auto* choice = dynamic_cast<ParameterChoice*>(&parameter);
    if (!choice) {
        parameter.setText(text, Source::Editor);
        return;
    }
    for (unsigned index = 0; std::cmp_less(index, choice->getStepCount()); ++index) {
        if (equalsIgnoringCase(choice->getLabelAt(index), trim(text))) return choice->setIndex(index, Source::Editor);
    }
}

}  // namespace

Control::Control(Editor* editor, const Rect& bounds)
    : Radio(editor ? editor->getOwner() : nullptr), editor_(editor), flags_(kDefaultFlags), bounds_(bounds) {}

Control::Control(const Control& other)
    : Radio(other), editor_(other.editor_), parent_(other.parent_), zOrder_(other.zOrder_), flags_(other.flags_.load()),
      bounds_(other.bounds_), thumbnail_(other.thumbnail_), scrollOffset_(other.scrollOffset_),
      clipMode_(other.clipMode_), id_(other.id_), label_(other.label_), tooltip_(other.tooltip_),
      tooltipPlacement_(other.tooltipPlacement_), look_(other.look_), parameterName_(other.parameterName_),
      cloneIndex_(other.cloneIndex_), visibility_(other.visibility_), altReverseName_(other.altReverseName_),
      buttonMask_(other.buttonMask_), dropTypes_(other.dropTypes_), fadeEnabled_(other.fadeEnabled_) {
    clearFlags(RedrawPending);
    for (const auto& [tag, timer] : other.timers_) {
        EditorTimer& own = addTimer(tag, timer.getPeriod(), timer.getMode());
        if (timer.isRunning()) own.start();
    }
    for (const auto& child : other.children_) {
        Control& copy = *children_.emplace_back(child->clone());
        copy.parent_ = this;
        for (std::size_t i = 0; i < scrollbars_.size(); ++i) {
            if (other.scrollbars_[i] == child.get()) scrollbars_[i] = static_cast<ControlValue*>(&copy);
        }
    }
    forgetPlacements();
    rebind();
    for (const std::string& name : other.getFollowedNames()) Control::follow(name);
}

Control::~Control() {
    tuneOutOfAll();
    Control::release();
    while (!children_.empty()) {
        const auto child = std::move(children_.back());  // Out of the list before its destructor can look there.
        children_.pop_back();
    }
}

// The skin

bool Control::read(const Dictionary& entry) {
    const SkinReader skin(entry);
    skin.read("id", id_);
    skin.read("label", label_);
    skin.read("tooltip", tooltip_);
    skin.readWord("tooltip", tooltipPlacement_,
                  {{"horizontal", TooltipPlacement::Horizontal},
                   {"vertical", TooltipPlacement::Vertical},
                   {"mouse", TooltipPlacement::Mouse}},
                  "placement");
    look_.read(entry);
    readBounds(entry);
    if (const auto element = entry.getDictionary("thumbnail")) readThumbnail(*element);
    skin.read("zorder", zOrder_);
    if (float alpha = 1.0f; skin.read("transparency", alpha)) setAlpha(alpha);
    readFlags(entry);
    readParameters(entry);
    return true;
}

void Control::readBounds(const Dictionary& entry) {
    const Rect fallback = look_.backgroundBitmap ? look_.backgroundBitmap->getBounds() : bounds_;
    const int width = entry.getInt("width");
    const int height = entry.getInt("height");
    setBounds({entry.getInt("x"), entry.getInt("y"), width != 0 ? width : fallback.getWidth(),
               height != 0 ? height : fallback.getHeight()});
}

void Control::readThumbnail(const Dictionary& element) {
    Point corner = bounds_.getTopLeft();
    int width = bounds_.getWidth() / kThumbnailDivisor;
    int height = bounds_.getHeight() / kThumbnailDivisor;
    const SkinReader skin(element);
    skin.read("x", corner.x);
    skin.read("y", corner.y);
    skin.readPositive("width", width);
    skin.readPositive("height", height);
    thumbnail_ = {corner.x, corner.y, width, height};
    setFlags({Collapsed, Visible});
    invalidate();
}

void Control::readFlags(const Dictionary& entry) {
    if (const auto visible = entry.find<bool>("visible")) setVisible(*visible);
    if (entry.getBool("draggable")) setFlags(Draggable);
    if (entry.getBool("noclip")) clipMode_ = ClipMode::Unclipped;
    for (const auto& [key, flag] : kFlagKeys) {
        if (const auto on = entry.find<bool>(key)) setFlags(flag, *on);
    }

    const std::string showValue = entry.getString("showvalue");
    if (showValue.find("mouseover") != std::string::npos) setFlags({ShowValue, ShowValueOnHover});
    if (showValue.find("never") != std::string::npos) clearFlags(ShowValue);
}

void Control::readParameters(const Dictionary& entry) {
    // The names first: once the control follows one, other threads compare their messages with all of them.
    entry.getString("altreverse", altReverseName_);
    if (const auto element = entry.getDictionary("visibility")) visibility_.read(*element);
    cloneIndex_ = readCloneIndex(entry);

    const Settings* settings = editor_ ? editor_->getSettings() : nullptr;
    const std::string name = entry.getString("parameter");
    if (Parameter* parameter = settings ? settings->findParameter(name, cloneIndex_) : nullptr) {
        Module* module = editor_->getOwner();
        if (module && parameter->testFlags(ParameterFlag::Automatable)) module->tuneIn(parameter);
    }
    if (!name.empty()) setParameterName(name);

    follow(altReverseName_);
    follow(visibility_.getParameterName());
    if (const auto list = entry.getArray("listento")) {
        for (const auto& item : list->getChildren("string")) follow(item->getAttribute(Dictionary::kValue));
    }
}

bool Control::write(Dictionary& dictionary) const {
    dictionary.addDictionary(id_);
    return true;
}

// Life cycle

void Control::initialize() {
    sortChildren();
    for (const auto& child : children_) child->initialize();
    if (getBounds().isEmpty()) fitToChildren();
}

void Control::fitToChildren() {
    Rect all;
    for (const auto& child : children_) all = all.getUnion(child->getBounds());
    if (all.isEmpty()) return;

    // The corner moves, and the children must stay where the skin put them.
    for (const auto& child : children_) {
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
    clearFlags(RedrawPending);
    for (const auto& child : children_) child->editorClosed();
}

void Control::update() {
    const auto matches = visibility_.takeVerdict();
    if (!matches) return;
    if (visibility_.getAction() == VisibilityRule::Action::Disable)
        setFlags(Enabled, *matches);
    else
        setVisible(*matches);
}

EditorTimer& Control::addTimer(FourCC tag, int periodMs, EditorTimer::Mode mode) {
    return timers_.try_emplace(tag, editor_, *this, tag, periodMs, mode).first->second;
}

// The tree

void Control::setParent(Control* parent) {
    parent_ = parent;
    if (parent) zOrder_ = std::min(zOrder_, parent->zOrder_ - 1);
    forgetPlacements();
}

Control& Control::addChild(std::unique_ptr<Control> child) {
    child->setParent(this);
    return *children_.emplace_back(std::move(child));
}

void Control::sortChildren() {
    std::ranges::stable_sort(children_, std::greater(), &Control::zOrder_);
}

Control* Control::findChild(std::string_view id, int cloneIndex) const {
    for (const auto& child : children_) {
        if (child->id_ == id && child->cloneIndex_ == cloneIndex) return child.get();
    }
    for (const auto& child : children_) {
        if (Control* found = child->findChild(id, cloneIndex)) return found;
    }
    return nullptr;
}

bool Control::isDescendantOf(const Control* ancestor) const {
    return this == ancestor || (parent_ && parent_->isDescendantOf(ancestor));
}

// The parameter

std::vector<Parameter*> Control::getEditedParameters() const {
    if (Parameter* parameter = getParameter()) return {parameter};
    return {};
}

void Control::setParameterName(std::string_view name) {
    bind(name);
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
    const auto names = getFollowedNames();
    for (const std::string& name : names) {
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
    setParameterName(std::string(parameterName_));
    for (const std::string& name : names) follow(name);
    for (const auto& child : children_) child->setOwner(owner);
}

void Control::rebind() {
    const Settings* settings = parameterName_.empty() ? nullptr : getSettings();
    Parameter* parameter = settings ? settings->findParameter(parameterName_, cloneIndex_) : nullptr;
    Parameter* previous = parameter_.exchange(parameter);
    if (previous && !getFollowedNames().contains(previous->getName())) Radio::tuneOut(previous);
    Radio::tuneIn(parameter);
}

bool Control::isFromOwnParameter(const ParameterMessage& message) const {
    const Parameter* parameter = parameter_;
    return parameter && (message.sender == parameter || message.name == parameter->getName());
}

// Flags

ControlFlags Control::getFlags(ControlFlags mask, FlagScope scope) const {
    const ControlFlags own = flags_.load() & mask;
    if (!parent_ || scope == FlagScope::Own) return own;
    const ControlFlags inherited = parent_->getFlags(mask, scope);
    return scope == FlagScope::AllInChain ? own & inherited : own | inherited;
}

bool Control::setFlags(ControlFlags mask, bool on) {
    const ControlFlags set = getFlags(mask);
    const ControlFlags changing = on ? mask ^ set : set;
    toggleFlags(changing);
    return !changing.isEmpty();
}

void Control::toggleFlags(ControlFlags mask) {
    // Before and after: the control may be visible on one side of the change only, or have another size.
    const bool repaints = mask.has(kLookFlags);
    if (repaints) requestRedraw();
    flags_ = flags_.load() ^ mask;
    if (mask.has(Collapsed)) invalidate();
    if (repaints) requestRedraw();
}

void Control::setVisible(bool visible) {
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
    return hasFlags(Collapsed) && hasThumbnail() ? thumbnail_ : bounds_;
}

void Control::setBounds(const Rect& bounds) {
    requestRedraw();
    bounds_ = bounds;
    invalidate();
    requestRedraw();
}

void Control::setAbsoluteBounds(const Rect& windowRect) {
    setBounds(parent_ ? windowRect - parent_->getAbsoluteOrigin() : windowRect);
}

void Control::setSize(const Rect& size) {
    Rect bounds = bounds_;
    bounds.setSize(size);
    if (bounds == bounds_) return;
    setBounds(bounds);
}

void Control::takeSizeOf(const Bitmap* bitmap) {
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
    for (const auto& child : children_) child->forgetPlacements();
}

const Control::Placement& Control::getPlacement() const {
    if (placement_) return *placement_;

    const Placement outer = parent_ ? parent_->getPlacement() : Placement();
    const Rect whole = getBounds() + outer.origin;
    return placement_.emplace(whole.getTopLeft(), outer.rect.isEmpty() ? whole : whole.getIntersection(outer.rect));
}

// Scrolling

ControlValue* Control::getScrollbar(Orientation orientation) const {
    const auto index = static_cast<std::size_t>(orientation);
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

// Hit tests

bool Control::contains(Point point) const {
    if (!getLocalRect().contains(point)) return false;
    return !look_.backgroundBitmap || hasFlags(Opaque) || look_.backgroundBitmap->isOpaqueAt(point);
}

Control* Control::findTargetAt(Point point) {
    if (!isVisible() || !hasFlags(Enabled) || hasFlags(ClickThrough) || !contains(point)) return nullptr;
    if (Control* target = askChildren(point, &Control::findTargetAt)) return target;
    return flags_.load().has({Draggable, Focusable}) ? findScrollbarOrSelf(point) : nullptr;
}

Control* Control::findControlAt(Point point) {
    if (!isVisible() || !contains(point)) return nullptr;
    Control* found = askChildren(point, &Control::findControlAt);
    return found ? found : findScrollbarOrSelf(point);
}

Control* Control::askChildren(Point point, Control* (Control::*find)(Point)) {
    const bool shrunk = isCollapsed() && hasThumbnail() && !bounds_.isEmpty();
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        Point corner = (*child)->getBounds().getTopLeft();
        if (shrunk) {
            corner.scale(static_cast<float>(thumbnail_.getWidth()) / static_cast<float>(bounds_.getWidth()),
                         static_cast<float>(thumbnail_.getHeight()) / static_cast<float>(bounds_.getHeight()));
        }
        if (Control* found = (child->get()->*find)(point - corner)) return found;
    }
    return nullptr;
}

Control* Control::findScrollbarOrSelf(Point point) {
    for (ControlValue* scrollbar : scrollbars_) {
        if (scrollbar && scrollbar->getBounds().contains(point)) return scrollbar;
    }
    return this;
}

Rect Control::getFocusRect(Point windowPoint) const {
    if (!isVisible()) return {};
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        const Rect rect = (*child)->isEditable() ? (*child)->getFocusRect(windowPoint) : Rect();
        if (rect.isSet() && rect.contains(windowPoint)) return rect;
    }

    Rect rect = getAbsoluteRect();
    if (const auto* bar = getScrollbar(Orientation::Horizontal)) rect.bottom = bar->getAbsoluteRect().top - 1;
    if (const auto* bar = getScrollbar(Orientation::Vertical)) rect.right = bar->getAbsoluteRect().left - 1;
    return hasFlags({Editable, Focusable}) && rect.contains(windowPoint) ? rect : Rect();
}

// Messages

bool Control::receive(const Message& message) {
    if (const auto* change = message.as<ParameterMessage>()) return onParameter(*change);
    if (const auto* event = message.as<WindowMessage>()) return onWindowMessage(*event);
    if (message.kind == MessageKind::Control) {
        onControlMessage(message);
        return true;
    }
    if (isTick(message, HoverFade::kTimer)) {
        onFadeTick(message.as<TimerMessage>()->elapsed);
        return true;
    }
    return false;
}

bool Control::onParameter(const ParameterMessage& message) {
    if (!message.is(ParameterCode::ValueChanged, ParameterCode::Reset)) return false;

    if (visibility_.hear(message)) {
        requestUpdate();
    } else if (!altReverseName_.empty() && message.name == altReverseName_) {
        altReversed_ = message.data.asBool();
        return true;
    } else if (!isFromOwnParameter(message)) {
        return false;
    }
    redraw();
    return true;
}

void Control::onControlMessage(const Message& message) {
    if (message.is(ControlCode::Expand, ControlCode::Collapse)) {
        setExpanded(message.is(ControlCode::Expand));
    } else if (message.is(ControlCode::MenuCommand)) {
        if (const auto midi = MidiLearnMenu::of(*this)) midi->perform(message.data.asInt());
    }
}

void Control::setExpanded(bool expanded) {
    if (hasThumbnailInChain())
        setFlags(Collapsed, !expanded);
    else
        setVisible(expanded);
}

bool Control::onWindowMessage(const WindowMessage& message) {
    switch (message.getCode()) {
    case WindowCode::LeftDown:
    case WindowCode::RightDown: return onPress(message);
    case WindowCode::LeftDoubleClick: enterText(message.point); return false;
    case WindowCode::PointerDragged: return onDrag(message);
    case WindowCode::PointerEntered: setHovered(true); return takesPointer() && contains(message.point);
    case WindowCode::PointerLeft: setHovered(false); return true;
    case WindowCode::HitTest: return takesPointer() && findTargetAt(message.point) == this;
    case WindowCode::Redraw: redraw(); return false;
    case WindowCode::DragOver: return onDragOver(message);
    case WindowCode::DragLeft: return clearFlags(DropHighlight);
    default: return false;
    }
}

bool Control::takesPointer() const {
    return isVisible() && flags_.load().has({Editable, Draggable});
}

/// The three modifiers together let a skin's author push any control around.
bool Control::isMovable() const {
    using System::VirtualKey;
    return hasFlags(Draggable) ||
           std::ranges::all_of(std::array{VirtualKey::Alt, VirtualKey::Control, VirtualKey::Shift}, System::isKeyDown);
}

bool Control::onPress(const WindowMessage& press) {
    if (!testButtonMask(press.buttons)) return false;
    if (!hasThumbnailInChain()) return isMovable();
    receive(ControlMessage(this, hasFlags(Collapsed) ? ControlCode::Collapse : ControlCode::Expand));
    return true;
}

bool Control::onDrag(const WindowMessage& drag) {
    const auto* movement = drag.data.asPointer<const Point>();
    if (!movement || !isMovable()) return false;
    Rect bounds = bounds_ + *movement;
    if (parent_) bounds.constrainTo(parent_->getLocalRect());
    setBounds(bounds);
    return true;
}

bool Control::onDragOver(const WindowMessage& message) {
    for (const auto& child : children_) child->receive(WindowMessage(this, WindowCode::DragLeft, editor_));

    const auto takes = [&message](const std::unique_ptr<Control>& child) {
        WindowMessage local = message;
        local.point -= child->getBounds().getTopLeft();
        return child->receive(local);
    };
    const bool inside = isVisible() && contains(message.point);
    const bool childTakes = inside && std::ranges::any_of(children_, takes);
    const auto kinds = static_cast<std::uint64_t>(message.data.asInt());
    const bool accepts = inside && !childTakes && hasFlags(AcceptsDrops) && acceptsDropType(kinds);
    setFlags(DropHighlight, accepts);
    return childTakes || accepts;
}

void Control::setHovered(bool hovered) {
    hovered_ = hovered;
    if (!hovered && editor_ && !editor_->isDragging()) System::setCursor(System::Cursor::Arrow);
    if (!fadeEnabled_) return;
    hoverFade_.turn(hovered);
    getTimer(HoverFade::kTimer).restart();
}

void Control::setFadeEnabled(bool enabled) {
    fadeEnabled_ = enabled;
    addTimer(HoverFade::kTimer, HoverFade::kPeriodMs).stop();
}

void Control::onFadeTick(double elapsed) {
    if (!fadeEnabled_) return;
    if (!hoverFade_.advanceTo(elapsed)) getTimer(HoverFade::kTimer).stop();
    redraw();
}

void Control::enterText(Point point) {
    Parameter* parameter = getParameter();
    if (!editor_ || !parameter || !hasFlags({Editable, TextEntry})) return;

    Rect area = kEditBoxSize;
    area.centerOn(getAbsoluteOrigin() + point);
    std::string text = parameter->getText();
    if (PopupEditBox(editor_, getOwner()).show(area, label_, text, parameter->getUnit()))
        applyTypedText(*parameter, text);
}

void Control::buildContextMenu(PopupMenu& menu, Point point) {
    if (const auto midi = MidiLearnMenu::of(*this)) midi->addTo(menu);
    if (parent_) parent_->buildContextMenu(menu, point + getBounds().getTopLeft());
}

void Control::releaseAfterMenu(const WindowMessage& press) {
    if (!editor_) return;
    const WindowCode code = press.buttons == MouseButton::Right ? WindowCode::RightUp : WindowCode::LeftUp;
    editor_->receive(WindowMessage(this, code, editor_, getAbsoluteOrigin() + press.point));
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
    return hasFlags(Enabled) ? look_.alpha : kDisabledAlpha;
}

void Control::setAlpha(float alpha) {
    look_.alpha = Color::clampUnit(alpha);
    setFlags(OwnLayer, look_.alpha < kOwnLayerBelow);
    redraw();
}

// Painting

void Control::redraw(bool wanted) {
    if (!editor_ || !editor_->isOpen()) return;
    if (!editor_->isEditorThread()) {
        if (wanted) redrawTask_.post();
    } else if (isRedrawPending() != wanted) {
        requestRedraw(wanted);
    }
}

void Control::requestRedraw(bool wanted) {
    if (!editor_ || !editor_->isOpen() || !isVisible()) return;
    if (wanted) editor_->addDirtyRect(getAbsoluteRect());
    setFlags(RedrawPending, wanted);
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
    const std::string shown = lacks('A') ? toLower(text) : lacks('a') ? toUpper(text) : std::string(text);
    canvas.drawBitmapText(shown, box, *look_.alphabet, letters);
}

std::ostream& operator<<(std::ostream& stream, const Control& control) {
    return stream << control.getId();
}

}  // namespace velk
