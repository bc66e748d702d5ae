/*
 * Opens a plug-in's editor inside a frame made to its size and runs the thread's messages for it.
 * The constructor asks for the size before there is a window, since the frame is built from the
 * answer. The destructor's body runs before frame_ is destroyed, so the editor closes while its
 * parent still exists.
 */
#include "host/EditorWindow.h"

#include "host/MessagePump.h"
#include "host/Stop.h"

#include <stdexcept>

#include <windows.h>

namespace host {
namespace {

using vst::EffectOpcode;

velk::Point getEditorSize(const Instance& instance) {
    vst::ERect* size = nullptr;
    instance.dispatch(EffectOpcode::EditGetRect, 0, 0, static_cast<void*>(&size));
    if (!size) throw std::runtime_error("the plug-in has no editor");
    return {size->right - size->left, size->bottom - size->top};
}

}  // namespace

EditorWindow::EditorWindow(Instance& instance)
    : instance_(instance), frame_(getEditorSize(instance), instance.getText(EffectOpcode::GetProductString)) {
    instance_.dispatch(EffectOpcode::EditOpen, 0, 0, getFrame());
    setWindow(GetWindow(getFrame(), GW_CHILD));
    if (!getEditor()) throw std::runtime_error("the plug-in's editor did not open");
    pumpMessages();
}

EditorWindow::~EditorWindow() {
    instance_.dispatch(EffectOpcode::EditClose);
}

void EditorWindow::runUntilClosed() {
    SetForegroundWindow(getFrame());
    MSG message{};
    // Closing hides the frame, which ends the loop at the next test. WM_QUIT (0) and a failing
    // GetMessageW (-1) end it too.
    while (IsWindowVisible(getFrame()) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        throwIfStopRequested();
    }
}

void EditorWindow::waitForTicks(int count) {
    for (int tick = 0; tick < count; ++tick)
        if (!pumpUntilTick(getEditor())) throw std::runtime_error("the editor's timer does not tick");
}

bool EditorWindow::sendKey(const vst::VstKeyCode& key) {
    const auto send = [&](EffectOpcode opcode) {
        return instance_.dispatch(opcode, key.character, key.virtualKey, nullptr, key.modifiers) != 0;
    };
    // Only the press decides the result; the release is sent either way.
    const bool used = send(EffectOpcode::EditKeyDown);
    send(EffectOpcode::EditKeyUp);
    return used;
}

}  // namespace host
