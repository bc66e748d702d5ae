// The services of core/System.h that face the user.
#include "core/Error.h"
#include "core/Log.h"
#include "core/Mission.h"
#include "core/System.h"
#include "gui/Window.h"
#include "plugin/PluginInfo.h"

#include <windows.h>

#include <shellapi.h>

namespace velk::System {
namespace {

std::string getProductName() {
    return Mission::hasPluginInfo() ? Mission::getPluginInfo().getProductName() : std::string();
}

int showBox(std::string_view text, const Window* owner, UINT style) {
    return MessageBoxW(owner ? owner->getHandle() : nullptr, toWide(text).c_str(), toWide(getProductName()).c_str(),
                       style | MB_TASKMODAL);
}

LPCWSTR getShape(Cursor cursor) {
    switch (cursor) {
    case Cursor::Move: return IDC_SIZEALL;
    case Cursor::ResizeHorizontal:
    case Cursor::ResizeLeft:
    case Cursor::ResizeRight: return IDC_SIZEWE;
    case Cursor::ResizeVertical:
    case Cursor::ResizeTop:
    case Cursor::ResizeBottom: return IDC_SIZENS;
    case Cursor::Hand: return IDC_HAND;
    case Cursor::Wait: return IDC_WAIT;
    default: return IDC_ARROW;
    }
}

}  // namespace

bool isKeyDown(VirtualKey key) {
    return GetKeyState(static_cast<int>(key)) < 0;
}

void setCursor(Cursor cursor) {
    SetCursor(LoadCursorW(nullptr, getShape(cursor)));
}

void openDocument(std::string_view target) {
    ShellExecuteW(nullptr, L"open", toWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool showInformation(std::string_view text, const Window* owner) {
    showBox(text, owner, MB_OK | MB_ICONINFORMATION);
    return true;
}

bool showError(std::string_view text, const Window* owner) {
    showBox(text, owner, MB_OK | MB_ICONERROR);
    return true;
}

bool userDeclinesOkCancel(std::string_view text, const Window* owner) {
    return showBox(text, owner, MB_OKCANCEL | MB_ICONQUESTION) != IDOK;
}

Answer askYesNoCancel(std::string_view text, const Window* owner) {
    switch (showBox(text, owner, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    default: return Answer::Cancel;
    }
}

void fatalError(std::string_view message, const Error& error) {
    const std::string text(message);
    if (error.failed()) logError(LogLevel::Error, error);
    logLine(LogLevel::Error, "%s", text.c_str());
    showError(text + "\n\n" + getProductName() + " will exit.");
}

}  // namespace velk::System
