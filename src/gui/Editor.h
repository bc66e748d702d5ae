#pragma once

#include "core/Lifeline.h"
#include "core/Rect.h"
#include "core/Win32Types.h"
#include "core/threads/CriticalSection.h"
#include "gui/dragdrop/DragDropTarget.h"
#include "gui/editor/DirtyRegion.h"
#include "gui/editor/EditorPreferences.h"
#include "gui/editor/InputRouter.h"
#include "gui/editor/MessageRing.h"
#include "gui/editor/Scheduler.h"

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Canvas;
class Color;
class Control;
class ControlDebugInfo;
class ControlHelp;
class ControlInfo;
class ControlManager;
class Dictionary;
class MidiRemote;
class Parameter;
class ParameterMessage;
class Program;
class Window;

/// A plug-in's editor: the tree of controls and, while it is open, the window that shows them.
///
/// Everything here belongs to the editor's thread, the host's user-interface thread, unless it is marked otherwise.
/// Other threads have one way in: they note what happened and post an `EditorTask`. Controls keep time with an
/// `EditorTimer`, which ticks on the editor's thread and only while it is open; what else they must start and stop
/// with the window, they do in `Control::editorOpened` and `Control::editorClosed`.
class Editor : public DragDropTarget {
public:
    /// Builds the controls that the installation's controls file describes. A file that cannot be read is reported
    /// to the user and leaves the editor empty; an unknown control type throws ErrorNoSuchControlType.
    Editor(Plugin* plugin, Module* module);
    ~Editor() override;

    // The window

    /// An empty rectangle keeps the editor's own. When the system gives no window, the editor stays closed.
    virtual void open(HWND parent, const Rect& rect = {});
    /// [any thread] On another thread than the window's it only asks that one to close the editor, and does not wait.
    virtual void close();
    [[nodiscard]] bool isOpen() const { return open_.load(std::memory_order_acquire); }  ///< [any thread]
    /// [any thread] Whether the editor is open and the caller is on its thread.
    [[nodiscard]] bool isEditorThread() const;
    /// Null while closed. The object lasts as long as the editor, which the host may close during any menu or box.
    [[nodiscard]] Window* getWindow() const { return isOpen() ? window_.get() : nullptr; }
    [[nodiscard]] virtual Canvas* getCanvas() const { return canvas_.get(); }
    /// The editor's size, at the origin.
    [[nodiscard]] Rect getRect() const { return rect_.getExtent(); }
    void setRect(const Rect& rect);
    /// Lets the window take input, or not.
    void setEnabled(bool enabled);
    [[nodiscard]] bool hasFocus() const;
    /// That of the instance which owns the editor, or null. The open window holds it, and so does each of its events.
    [[nodiscard]] Lifeline* getLifeline() const { return lifeline_; }
    void setLifeline(Lifeline* lifeline) { lifeline_ = lifeline; }

    // The tick and painting

    /// Lets the engine report, delivers the queued messages, ticks the timers, runs the tasks and paints what is dirty.
    virtual void idle();
    void runPostedTasks() { scheduler_.runPostedTasks(); }
    [[nodiscard]] Scheduler& getScheduler() { return scheduler_; }

    /// [any thread] Ignored while the editor is closed. Takes a lock and may allocate.
    virtual void addDirtyRect(const Rect& rect);
    virtual void invalidate(const Rect& rect) { addDirtyRect(rect); }
    virtual void invalidateAll() { invalidate(getRect()); }
    /// [any thread] Without looking for rectangles that lie inside one another.
    void appendDirtyRect(const Rect& rect) { dirty_.append(rect); }
    void appendDirtyRects(std::span<const Rect> rects);

    /// Paints `rect` or, when that is empty, all that is dirty; then delivers the queued messages.
    void redraw(HDC dc = nullptr, const Rect& rect = {});
    /// Paints the whole editor into a device context; without one, marks it dirty.
    void paintInto(HDC dc);
    virtual void paint(Canvas* canvas, const Rect& rect);
    virtual void paint(Canvas* canvas, std::span<const Rect> rects);

    /// [any thread] Has `settings` receive a copy of the message on the editor's thread. Ignored while closed.
    void queueMessage(const Message& message, Settings* settings);
    void deliverQueuedMessages() { ring_.deliver(*this); }

    // The controls

    /// Creates the controls listed under "controls", with their own children, as children of `parent`.
    void buildControls(const Dictionary& description, Control* parent = nullptr);
    /// Lists a control of the tree.
    virtual void addControl(Control* control) { controls_.push_back(control); }
    virtual void removeControl(Control* control);
    /// Orders the list from back to front and initializes the tree.
    void sortControls();
    /// Adds a copy beside the prototype, which must have a parent.
    Control* cloneControl(Control* prototype);
    /// Control number `n` among those with that id, or null.
    [[nodiscard]] Control* findControl(std::string_view id, int n = 0) const;
    [[nodiscard]] Control* findControlAt(Point point) const;
    [[nodiscard]] const std::vector<Control*>& getControls() const { return controls_; }
    [[nodiscard]] Control* getRootControl() const { return root_; }
    [[nodiscard]] Control* getBackgroundControl() const { return background_; }
    [[nodiscard]] ControlHelp* getHelpControl() const { return help_; }
    [[nodiscard]] ControlInfo& getInfoControl() const { return *info_; }
    void setIndicatorColorFor(const Parameter* parameter, const Color& color);

    // Input

    /// Input comes on the editor's thread; redraw requests and MIDI, parameter and resource messages on any.
    bool receive(const Message& message) override;
    virtual bool keyDown(const KeyEvent& key);
    virtual bool keyUp(const KeyEvent& /*key*/) { return false; }

    /// Tell the listeners, and so the host, that a gesture on a control starts and ends.
    virtual void beginEdit(Control* control, Point point);
    virtual void endEdit(Control* control, Point point);
    /// [any thread] For whoever is about to report an edit to the host. Some controls change their value inside the
    /// very event that starts the gesture; this has the gesture begin first.
    void announceEdit();

    /// Expands the thumbnail that `control` lies in, and collapses the one before.
    virtual void setHoverControl(Control* control) { input_.setHoverControl(control); }
    [[nodiscard]] Control* getHoverControl() const { return input_.getHoverControl(); }
    [[nodiscard]] Control* getPointerControl() const { return input_.getPointerControl(); }
    [[nodiscard]] Control* getCapturedControl() const { return input_.getCapturedControl(); }
    [[nodiscard]] Parameter* getCapturedParameter() const;
    [[nodiscard]] bool isDragging() const { return input_.isDragging(); }
    [[nodiscard]] Point getMouseDownPosition() const { return input_.getMouseDownPosition(); }
    [[nodiscard]] Flags<MouseButton> getMouseButtons() const { return input_.getMouseButtons(); }
    void setMouseButtons(Flags<MouseButton> mask, bool held) { input_.setMouseButtons(mask, held); }

    // The information line [any thread]

    /// Priorities run from 0 to 3, the most urgent.
    void postInfo(const Radio* sender, std::string text, int priority);
    void removeInfo(const Radio* sender);

    // The user's preferences

    [[nodiscard]] KnobMode getKnobMode() const { return preferences_.knobMode; }
    virtual void setKnobMode(KnobMode mode) { preferences_.storeKnobMode(mode); }
    [[nodiscard]] bool getShowTooltips() const { return preferences_.showTooltips; }
    void setShowTooltips(bool show);
    /// Milliseconds between two refreshes of a meter or a spectrum.
    [[nodiscard]] int getRedrawPeriod() const { return preferences_.getRedrawPeriod(); }

    // The plug-in

    [[nodiscard]] Plugin* getPlugin() const override { return plugin_; }
    [[nodiscard]] Editor* getEditor() const override { return const_cast<Editor*>(this); }
    /// Shows the parameters of another module.
    virtual void selectModule(int index);
    /// [any thread] The shown module's part of the current preset. Use it under the plug-in's lock.
    [[nodiscard]] Program* getSelectedProgram() const;
    /// [any thread] The plug-in calls it after a program change and after restoring a bank.
    virtual void updateProgram(int /*index*/) {}

    // Free for a product's own use; the framework calls neither.
    virtual void hookA(void* /*argument*/) {}
    virtual void hookB(void* /*argument*/) {}

private:
    friend class EditorBuilder;
    class MeterAttachment;

    void loadControls(std::string_view location);
    void attachMeters(ControlDebugInfo& panel);
    void addWithDescendants(Control& control);
    void closeWindow();
    void paintDirtyRects();
    bool onWindowMessage(const WindowMessage& message);
    bool onParameter(const ParameterMessage& message);

    Plugin* plugin_;
    EditorPreferences preferences_;
    Scheduler scheduler_;
    DirtyRegion dirty_;
    MessageRing ring_;
    InputRouter input_{*this};
    Rect rect_;
    std::atomic<int> selectedModule_ = 0;

    Lifeline* lifeline_ = nullptr;
    std::optional<Lifeline::Hold> heldWhileOpen_;
    CriticalSection paintLock_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Canvas> canvas_;
    HDC hostDC_ = nullptr;
    std::atomic<bool> open_ = false;
    std::atomic<unsigned long> threadId_ = 0;

    // Last, because controls use all of the above from their construction to their destruction.
    std::vector<Control*> controls_;
    Control* root_ = nullptr;
    Control* background_ = nullptr;
    ControlHelp* help_ = nullptr;
    std::vector<std::unique_ptr<Control>> topLevelControls_;
    std::unique_ptr<ControlInfo> info_;
    std::unique_ptr<ControlManager> controlManager_;
    std::unique_ptr<MidiRemote> midiRemote_;
    std::unique_ptr<MeterAttachment> meters_;
};

}  // namespace velk
