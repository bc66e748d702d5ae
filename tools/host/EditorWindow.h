#pragma once

#include "core/Flags.h"
#include "core/Point.h"
#include "core/Win32Types.h"
#include "host/Instance.h"
#include "host/Picture.h"

#include <memory>
#include <string_view>

namespace host {

enum class Modifier { Shift = 1, Control = 2, Alt = 4 };
using Modifiers = velk::Flags<Modifier>;

enum class Button { Left, Right };

/// A frame window with a plug-in's editor open in it, and a scripted user in front of it.
///
/// Positions are in the editor's own pixels. Input is delivered as the system's messages before a call returns, with
/// the modifiers held in the thread's keyboard state. Everything belongs to the thread that made the window.
class EditorWindow {
public:
    /// Throws when the plug-in opens no editor.
    explicit EditorWindow(Instance& instance);
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    ~EditorWindow();

    [[nodiscard]] HWND getFrame() const { return frame_.get(); }
    /// The plug-in's own window.
    [[nodiscard]] HWND getEditor() const { return editor_; }

    /// Hands the window to the real user until they close it.
    void runUntilClosed();
    /// Runs the message loop until the editor's timer, on which it redraws, has ticked that often.
    void waitForTicks(int count = 2);
    [[nodiscard]] Picture capture() const { return Picture::capture(editor_); }

    void moveTo(velk::Point position, Modifiers modifiers = {});
    void press(velk::Point position, Modifiers modifiers = {}, Button button = Button::Left);
    void release(velk::Point position, Modifiers modifiers = {}, Button button = Button::Left);
    /// A click that opens a menu or a dialog returns only when that has been answered.
    void click(velk::Point position, Modifiers modifiers = {}, Button button = Button::Left);
    void doubleClick(velk::Point position, Modifiers modifiers = {}, Button button = Button::Left);
    void drag(velk::Point from, velk::Point to, Modifiers modifiers = {}, Button button = Button::Left);
    /// Positive notches turn away from the user.
    void turnWheel(velk::Point position, int notches, Modifiers modifiers = {});
    void leave();

    /// Presses and releases a key the way hosts pass keys on, through the dispatcher. True when the editor used it.
    bool sendKey(const vst::VstKeyCode& key);
    /// Types into whichever window has the focus, such as an edit box. Enter is '\r' and Escape '\x1b'.
    static void type(std::string_view text);

private:
    struct Destroyer {
        void operator()(HWND window) const;
    };

    void sendMouse(unsigned message, velk::Point position, Modifiers modifiers, int wheelDelta = 0) const;

    Instance& instance_;
    std::unique_ptr<HWND__, Destroyer> frame_;
    HWND editor_ = nullptr;
    unsigned heldButtons_ = 0;  ///< As in a mouse message's key state.
};

}  // namespace host
