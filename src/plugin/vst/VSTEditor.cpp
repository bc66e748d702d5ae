/*
 * Passes the host's requests for size, window and keys to an Editor that the constructor creates
 * and initializes. Opening adds a timer on the new window, and closing removes the timer before
 * the window. Key events are translated to the system's codes first, and redraw requests go
 * straight to the Editor.
 */
#include "plugin/vst/VSTEditor.h"

#include "core/Mission.h"
#include "core/System.h"
#include "core/bus/WindowMessage.h"
#include "core/threads/WindowTimer.h"
#include "gui/Editor.h"
#include "plugin/Plugin.h"
#include "plugin/PluginInfo.h"

namespace velk {
namespace {

/// Hosts number the keys in their own way, whereas the controls know them by the system's codes.
int toSystemKey(int hostKey) {
    if (hostKey == vst::VstKeyCode::kUp) return static_cast<int>(System::VirtualKey::Up);
    if (hostKey == vst::VstKeyCode::kDown) return static_cast<int>(System::VirtualKey::Down);
    return hostKey;
}

KeyEvent toKeyEvent(const vst::VstKeyCode& key) {
    return {key.character, toSystemKey(key.virtualKey), key.modifiers};
}

}  // namespace

VSTEditor::VSTEditor(Plugin& plugin)
    : editor_(Mission::getPluginInfo().createEditor(&plugin, plugin.getFirstModule())) {
    editor_->initialize();
}

// Defined here because the unique_ptr members need the complete Editor and WindowTimer, which the
// header merely declares.
VSTEditor::~VSTEditor() = default;

bool VSTEditor::getRect(vst::ERect*& rect) {
    const Rect extent = editor_->getRect();
    rect_ = {0, 0, static_cast<std::int16_t>(extent.bottom), static_cast<std::int16_t>(extent.right)};
    // The host receives the address of a member, so the next call overwrites what it points to.
    rect = &rect_;
    return true;
}

bool VSTEditor::open(void* parentWindow) {
    // Some hosts move the editor to another frame without closing it first.
    close();
    if (isOpen()) return false;  // Another thread has yet to close it.
    editor_->open(static_cast<HWND>(parentWindow), editor_->getRect());
    // The timer below dereferences the window, so an editor that failed to open must stop here.
    if (!isOpen()) return false;
    timer_ = std::make_unique<WindowTimer>(*editor_->getWindow(), kTickMilliseconds);
    return true;
}

void VSTEditor::close() {
    timer_.reset();
    if (isOpen()) editor_->close();
}

bool VSTEditor::isOpen() const {
    return editor_->isOpen();
}

bool VSTEditor::onKeyDown(const vst::VstKeyCode& key) {
    // On any other thread the key counts as not handled and the editor never sees it.
    return editor_->isEditorThread() && editor_->keyDown(toKeyEvent(key));
}

bool VSTEditor::onKeyUp(const vst::VstKeyCode& key) {
    return editor_->isEditorThread() && editor_->keyUp(toKeyEvent(key));
}

void VSTEditor::invalidateAll() {
    editor_->invalidateAll();
}

void VSTEditor::invalidateRect(const vst::ERect& rect) {
    editor_->addDirtyRect(Rect::fromEdges(rect.left, rect.top, rect.right, rect.bottom));
}

}  // namespace velk
