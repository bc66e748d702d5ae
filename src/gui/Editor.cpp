/*
 * Runs the window, painting and message handling of a plug-in's editor around one tree of
 * controls. The constructor may load that tree from the controls file; `open` sorts and
 * initializes it, creates canvas and window and marks everything dirty, and `closeWindow` takes
 * the window and canvas down again. In between, window messages reach `receive`, which hands input
 * to the router and lets `idle` drive the engine, the timers, the posted tasks and the painting.
 * Changes are collected as dirty rectangles, which `redraw` paints under the same lock that the
 * teardown takes.
 */
#include "gui/Editor.h"

#include "controls/ControlValue.h"
#include "controls/panels/ControlDebugInfo.h"
#include "controls/panels/ControlHelp.h"
#include "controls/panels/ControlInfo.h"
#include "core/DialogText.h"
#include "core/Keys.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "core/System.h"
#include "core/bus/ControlMessage.h"
#include "core/diagnostics/CPUMeter.h"
#include "gui/Canvas.h"
#include "gui/ControlManager.h"
#include "gui/Window.h"
#include "gui/editor/EditorBuilder.h"
#include "gui/editor/MidiRemote.h"
#include "params/Settings.h"
#include "params/presets/Program.h"
#include "plugin/Engine.h"
#include "plugin/Module.h"
#include "plugin/Plugin.h"
#include "plugin/PluginInfo.h"
#include "storage/Resources.h"

#include <windows.h>

#include <algorithm>
#include <functional>

namespace velk {

/// Lends the debug panel's meters to the plug-in.
class Editor::MeterAttachment {
public:
    MeterAttachment(Plugin& plugin, ControlDebugInfo& panel)
        : plugin_(plugin), paintMeter_(*panel.getMeter(DebugMeter::Editor)) {
        // The plug-in is given pointers obtained from the panel and keeps them until the
        // destructor removes them, so the panel has to outlive the attachment.
        plugin_.setCPUMeter(CPUSection::Processing, panel.getMeter(DebugMeter::Engine));
        plugin_.setCPUMeter(CPUSection::MidiEvents, panel.getMeter(DebugMeter::Midi));
    }
    MeterAttachment(const MeterAttachment&) = delete;
    MeterAttachment& operator=(const MeterAttachment&) = delete;
    ~MeterAttachment() {
        plugin_.removeCPUMeter(CPUSection::Processing);
        plugin_.removeCPUMeter(CPUSection::MidiEvents);
    }

    [[nodiscard]] CPUMeter& getPaintMeter() const { return paintMeter_; }

private:
    Plugin& plugin_;
    CPUMeter& paintMeter_;
};

Editor::Editor(Plugin* plugin, Module* module)
    : DragDropTarget(module), plugin_(plugin), preferences_(EditorPreferences::load()),
      window_(std::make_unique<Window>()), info_(std::make_unique<ControlInfo>(this, Rect())) {
    if (preferences_.showEditor) loadControls(here());
}

Editor::~Editor() {
    // Listening ends first, so that no message arrives during the teardown. `closeWindow` is
    // called directly because `close` may merely ask the window's thread, and the members are
    // about to go.
    tuneOutOfAll();
    closeWindow();
}

void Editor::loadControls(std::string_view location) {
    const File name(Mission::getMachinePreferences().getStringOr("ControlsXmlFile", "Controls.xml"));
    const File file = System::getFolderLocation(System::ResourcesFolder).join(name);
    logLine(LogLevel::Info, "loading editor specification from %s", file.getPath().c_str());
    // Has to exist before `buildControls`, which does nothing without it.
    controlManager_ = Mission::getPluginInfo().createControlManager(this);
    midiRemote_ = std::make_unique<MidiRemote>(*this);

    Dictionary description;
    if (!description.load(file)) {
        logError(LogLevel::Error, ErrorImportFailed(location, file));
        System::showError(getErrorTexts().loadingControls);
        return;
    }
    // The tree is built before the editor tunes in, so messages from the plug-in and the resources
    // do not meet it half finished. After a failed load the editor does not tune in to them.
    buildControls(description);
    tuneIn(plugin_);
    tuneIn(getResources());
    follow(Key::CurrentModule);
    logLine(LogLevel::Info, "editor constructed");
}

void Editor::attachMeters(ControlDebugInfo& panel) {
    // The old attachment must go first. Its destructor removes meters by section, so if it ran
    // after the new one was constructed, it would take away the meters just set.
    meters_.reset();
    if (plugin_) meters_ = std::make_unique<MeterAttachment>(*plugin_, panel);
}

// The window

void Editor::open(HWND parent, const Rect& rect) {
    close();
    if (!rect.isEmpty()) setRect(rect);
    runPostedTasks();
    sortControls();

    canvas_ = std::make_unique<Canvas>(rect_);
    if (!window_->create(parent, rect_, this)) {
        // The editor stays closed, and the host hears so: it will neither close it nor wait for it.
        canvas_.reset();
        return;
    }
    canvas_->attachWindow(window_.get());
    // Stored before `open_`, so a thread that sees the editor open also sees the matching thread
    // id.
    threadId_ = GetCurrentThreadId();
    heldWhileOpen_.emplace(lifeline_);
    open_ = true;
    logLine(LogLevel::Verbose,
            "opening editor\n  [0x%" PRIxPTR "] Canvas\n  [0x%" PRIxPTR "] Window\n  [0x%" PRIxPTR "] Parent",
            toAddress(canvas_.get()), toAddress(window_.get()), toAddress(parent));

    registerWindow(window_.get());
    info_->startRotation();
    if (root_) root_->editorOpened();
    // Runs what the controls posted in `editorOpened`, so the first paint shows the result.
    // Marking everything dirty works only now, because `addDirtyRect` ignores a closed editor.
    runPostedTasks();
    invalidateAll();
}

void Editor::close() {
    if (window_->belongsToAnotherThread())
        window_->requestClose();
    else
        closeWindow();
}

void Editor::closeWindow() {
    if (!isOpen()) return;
    input_.reset();
    if (!isOpen()) return;  // The host has heard a gesture end, and closed the editor itself.
    // Timers and controls are told while the editor still counts as open and its window and canvas
    // exist.
    info_->stopTimers();
    if (root_) root_->editorClosed();

    // Waits for a paint under way on another thread before the canvas goes. Messages still in the
    // ring are dropped, and the hold on the lifeline is released last, once the window is
    // destroyed.
    const ScopedLock lock(paintLock_);
    open_ = false;
    ring_.clear();
    canvas_.reset();
    revokeWindow(window_.get());
    window_->destroy();
    heldWhileOpen_.reset();
}

bool Editor::isEditorThread() const {
    // The relaxed load is enough: `isOpen` has already done an acquiring load of `open_`, which is
    // set after the id.
    return isOpen() && threadId_.load(std::memory_order_relaxed) == GetCurrentThreadId();
}

void Editor::setRect(const Rect& rect) {
    rect_ = {rect.left, rect.top, rect.getWidth(), rect.getHeight()};
}

void Editor::setEnabled(bool enabled) {
    if (isOpen()) window_->setEnabled(enabled);
}

bool Editor::hasFocus() const {
    return isOpen() && (input_.hasFocus() || window_->hasFocus());
}

// The tick and painting

void Editor::idle() {
    if (!isOpen()) return;
    input_.endLostCapture();
    try {
        if (Engine* engine = getOwner() ? getOwner()->getEngine() : nullptr) engine->idle();
    } catch (...) {
        logLine(LogLevel::Error, "Editor::idle called with no engine");
        // Whatever was thrown, the rest of this tick is skipped; messages, timers, tasks and dirty
        // rectangles wait for the next one.
        return;
    }
    // In this order, whatever the engine has just reported is on the screen at the end of the same tick.
    deliverQueuedMessages();
    // Timers come before tasks, so a task that a timer's target posts still runs in this tick, and
    // what it marks dirty is painted below.
    scheduler_.tickTimers();
    runPostedTasks();
    if (!dirty_.isEmpty()) redraw();
}

void Editor::addDirtyRect(const Rect& rect) {
    // Nothing is lost by ignoring a closed editor, since `open` ends by marking everything dirty.
    if (isOpen()) dirty_.add(rect);
}

void Editor::appendDirtyRects(std::span<const Rect> rects) {
    for (const Rect& rect : rects) dirty_.append(rect);
}

void Editor::redraw(HDC dc, const Rect& rect) {
    if (!canvas_) return;
    {
        const ScopedLock lock(paintLock_);
        // A call without a context, such as the one from `idle`, goes on with the last one the
        // host gave.
        if (dc) hostDC_ = dc;
        canvas_->attachDC(hostDC_);
        if (rect.isEmpty())
            paintDirtyRects();
        else
            paint(canvas_.get(), rect);
        canvas_->flush();
    }
    // Outside the scope of the lock, so that the receivers do not run while painting is held up.
    deliverQueuedMessages();
}

/// One paint of the rectangles' union is cheaper than several, unless it takes in many controls that are clean.
void Editor::paintDirtyRects() {
    const std::vector<Rect> rects = dirty_.take();
    Rect all;
    for (const Rect& rect : rects) all = all.getUnion(rect);
    const auto covered = std::ranges::count_if(
        controls_, [&all](const Control* control) { return control->getAbsoluteRect().intersects(all); });
    // For three rectangles the limit is six: if five controls touch the union it is painted in one
    // go, if six do the rectangles are painted one by one. A single rectangle gives the same area
    // either way.
    if (covered < 2 * std::ssize(rects))
        paint(canvas_.get(), all);
    else
        paint(canvas_.get(), rects);
}

void Editor::paintInto(HDC dc) {
    if (!dc) return invalidateAll();
    // Before the lock is taken, because posted tasks are to run with no lock held.
    runPostedTasks();
    const ScopedLock lock(paintLock_);
    Canvas canvas(getWindow(), dc);
    paint(&canvas, getRect());
}

void Editor::paint(Canvas* canvas, const Rect& rect) {
    // What cannot be painted yet is marked dirty again, though `addDirtyRect` drops it if the
    // editor is closed. Both early returns come before the meter starts, so each section begun is
    // also ended.
    if (!canvas || !root_ || !isOpen()) return addDirtyRect(rect);
    if (rect.isEmpty()) return;
    if (meters_) meters_->getPaintMeter().beginSection();
    canvas->resetOrigin();
    canvas->beginPaint(rect);
    root_->paintClipped(*canvas, rect);
    canvas->endPaint();
    canvas->resetOrigin();
    canvas->clearClip();
    if (meters_) meters_->getPaintMeter().endSection();
}

void Editor::paint(Canvas* canvas, std::span<const Rect> rects) {
    if (!canvas || !root_ || !isOpen()) return invalidateAll();
    // Goes through the virtual overload, so a derived editor's own `paint` for one rectangle takes
    // part, and the meter counts one section per rectangle.
    for (const Rect& rect : rects) paint(canvas, rect);
}

void Editor::queueMessage(const Message& message, Settings* settings) {
    if (isOpen() && settings) ring_.push(message, *settings);
}

// The controls

void Editor::buildControls(const Dictionary& description, Control* parent) {
    if (controlManager_) EditorBuilder(*this).buildControls(description, parent);
}

// Drops the pointers to the control held by the list, the input router, the information line, the
// help panel and the MIDI remote. It does not destroy the control.
void Editor::removeControl(Control* control) {
    std::erase(controls_, control);
    input_.forget(control);
    if (info_->getControl() == control) info_->clearControl();
    if (help_ && help_->getControl() == control) help_->clearControl();
    if (auto* valueControl = dynamic_cast<ControlValue*>(control); valueControl && midiRemote_)
        midiRemote_->unmap(valueControl);
}

void Editor::sortControls() {
    // Greatest z-order first, so where controls overlap `findControlAt` meets the one with the
    // greatest first. Equal ones keep the order in which they were added.
    std::ranges::stable_sort(controls_, std::greater(), &Control::getZOrder);
    if (root_) root_->initialize();
    info_->initialize();
}

Control* Editor::cloneControl(Control* prototype) {
    Control* parent = prototype ? prototype->getParent() : nullptr;
    if (!parent) return nullptr;
    Control& copy = parent->addChild(prototype->clone());
    parent->sortChildren();
    // The copy brings its own children along, and each must be in the flat list for `findControl`
    // and `findControlAt` to consider it.
    addWithDescendants(copy);
    return &copy;
}

void Editor::addWithDescendants(Control& control) {
    addControl(&control);
    for (const auto& child : control.getChildren()) addWithDescendants(*child);
}

Control* Editor::findControl(std::string_view id, int n) const {
    // `n` counts down only when the id matches. With ids A, B, A and `n` = 1, the first A lowers
    // it to 0, B leaves it alone and the second A is returned. A negative `n` finds nothing.
    for (Control* control : controls_)
        if (control->getId() == id && n-- == 0) return control;
    return nullptr;
}

Control* Editor::findControlAt(Point point) const {
    for (Control* control : controls_) {
        const Point local = point - control->getAbsoluteOrigin();
        // The first control that contains the point decides, even if its `findTargetAt` returns
        // null.
        if (control->contains(local)) return control->findTargetAt(local);
    }
    return nullptr;
}

void Editor::setIndicatorColorFor(const Parameter* parameter, const Color& color) {
    // Without the null check, a null parameter would match the controls that have no parameter.
    for (Control* control : controls_)
        if (parameter && control->getParameter() == parameter) control->setIndicatorColor(color);
}

// Messages

bool Editor::receive(const Message& message) {
    if (!isOpen()) return false;
    if (const auto* window = message.as<WindowMessage>()) return root_ && onWindowMessage(*window);
    if (const auto* parameter = message.as<ParameterMessage>()) return onParameter(*parameter);

    if (const auto* movement = message.as<MidiMessage>(MidiCode::Controller); movement && midiRemote_)
        midiRemote_->noteMovement(*movement);
    if (message.is(ResourceCode::SkinChanged)) invalidateAll();
    if (message.is(ControlCode::Collapse)) setHoverControl(nullptr);
    if (message.is(ControlCode::HelpHidden) && help_) help_->scheduleHide();
    // A controller movement is noted above but not claimed: only these three codes count as
    // handled.
    return message.is(ResourceCode::SkinChanged, ControlCode::Collapse, ControlCode::HelpHidden);
}

bool Editor::onWindowMessage(const WindowMessage& message) {
    switch (message.getCode()) {
    case WindowCode::Redraw: {
        const auto* rect = message.data.asPointer<const Rect>();
        addDirtyRect(rect ? *rect : getRect());
        return true;
    }
    case WindowCode::Idle: idle(); return true;
    case WindowCode::KeyDown: return keyDown(message.key);
    case WindowCode::KeyUp: return keyUp(message.key);
    case WindowCode::DrawToContext:
        // Only remembers the context for later paints; returning false leaves the message
        // unhandled.
        hostDC_ = message.data.asPointer<HDC__>();
        canvas_->attachDC(hostDC_);
        return false;
    default: {
        const bool handled = input_.route(message);
        runPostedTasks();
        return handled;
    }
    }
}

bool Editor::onParameter(const ParameterMessage& message) {
    if (message.source != Source::Editor && message.source != Source::Loaded) return false;
    // Only a change made in the editor switches modules. The same parameter from a loaded preset
    // goes on to the lookup below.
    if (message.source == Source::Editor && message.is(ParameterCode::ValueChanged) &&
        message.name == Key::CurrentModule) {
        selectModule(message.data.asInt());
        return true;
    }
    const Parameter* parameter =
        getSettings() ? getSettings()->findParameter(message.name, message.cloneIndex) : nullptr;
    if (!parameter || parameter->getScope() != Scope::Module) return false;
    // Module parameters go to the program of the module shown, not to that of the message's
    // sender.
    Program* program = getSelectedProgram();
    return program && program->receive(message);
}

bool Editor::keyDown(const KeyEvent& key) {
    const bool handled = input_.keyDown(key);
    runPostedTasks();
    return handled;
}

void Editor::beginEdit(Control* control, Point point) {
    broadcast(ControlMessage(this, ControlCode::BeginEdit, point, control));
}

void Editor::endEdit(Control* control, Point point) {
    broadcast(ControlMessage(this, ControlCode::EndEdit, point, control));
}

void Editor::announceEdit() {
    // The input router belongs to the editor's thread, so a call from another thread does nothing.
    if (isEditorThread()) input_.announceEdit();
}

Parameter* Editor::getCapturedParameter() const {
    return getCapturedControl() ? getCapturedControl()->getParameter() : nullptr;
}

void Editor::postInfo(const Radio* sender, std::string text, int priority) {
    info_->postMessage(sender, std::move(text), priority);
}

void Editor::removeInfo(const Radio* sender) {
    info_->removeMessages(sender);
}

void Editor::setShowTooltips(bool show) {
    preferences_.storeShowTooltips(show);
    if (help_) show ? help_->enable() : help_->disable();
}

// The plug-in

void Editor::selectModule(int index) {
    Module* module = plugin_ ? plugin_->getModule(index) : nullptr;
    // Without a module or its program, the root control and `selectedModule_` stay as they were,
    // and `getSelectedProgram` still refers to the earlier module. The owner changes regardless
    // and may become null, which `idle` allows for.
    if (module && module->getProgram()) {
        if (root_) root_->setOwner(module);
        selectedModule_ = index;
    }
    setOwner(module);
}

Program* Editor::getSelectedProgram() const {
    return plugin_ ? plugin_->getProgram(selectedModule_) : nullptr;
}

}  // namespace velk
