#pragma once

#include "core/Win32Types.h"
#include "host/Frame.h"
#include "host/Instance.h"
#include "host/Picture.h"
#include "host/ScriptedUser.h"

namespace host {

/// A frame window with a plug-in's editor open in it, and a scripted user in front of it.
/// Everything belongs to the thread that made the window.
class EditorWindow : public ScriptedUser {
public:
    /// Throws when the plug-in opens no editor.
    explicit EditorWindow(Instance& instance);
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;
    ~EditorWindow();

    [[nodiscard]] HWND getFrame() const { return frame_.getHandle(); }
    /// The plug-in's own window.
    [[nodiscard]] HWND getEditor() const { return getWindow(); }

    /// Hands the window to the real user until they close it. Throws Stopped when a stop is requested meanwhile.
    void runUntilClosed();
    /// Runs the message loop until the editor's timer, on which it redraws, has ticked that often.
    void waitForTicks(int count = 2);
    [[nodiscard]] Picture capture() const { return Picture::capture(getEditor()); }

    /// Presses and releases a key the way hosts pass keys on, through the dispatcher. True when the editor used it.
    bool sendKey(const vst::VstKeyCode& key);

private:
    Instance& instance_;
    Frame frame_;
};

}  // namespace host
