/*
 * Drives an editor in a real window with time under the test's control. The constructor swaps the
 * scheduler's clock for one that follows elapsedMs_, then opens the editor; advance moves that
 * count and tick delivers the timer message. Meanwhile EditLog collects what the editor announces
 * until takeEdits empties it.
 */
#include "support/OpenEditor.h"

#include "controls/Control.h"
#include "core/System.h"
#include "gui/Window.h"
#include "params/Parameter.h"
#include "plugin/Plugin.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace velk::test {

/// Listens where the host's adapter does.
class OpenEditor::EditLog : public Radio {
public:
    explicit EditLog(Editor& editor) : editor_(editor) {
        Radio::tuneIn(&editor);
        const Plugin& plugin = *editor.getPlugin();
        for (int index = 0; index < plugin.getHostParameterCount(); ++index)
            Radio::tuneIn(plugin.getHostParameter(index));
    }

    bool receive(const Message& message) override {
        if (message.is(ControlCode::BeginEdit, ControlCode::EndEdit)) {
            // A control without a parameter leaves no line.
            if (const Parameter* parameter = message.data.asPointer<Control>()->getParameter())
                lines.push_back((message.is(ControlCode::BeginEdit) ? "begin " : "end ") + parameter->getName());
        } else if (const auto* change = message.as<ParameterMessage>(); change && change->source == Source::Editor) {
            editor_.announceEdit();
            const std::string line = "set " + std::string(change->name);
            // Only neighbours merge: two changes of Gain in a row give one "set Gain", but after
            // an "end Gain" the next change is listed again.
            if (lines.empty() || lines.back() != line) lines.push_back(line);
        }
        return true;
    }

    std::vector<std::string> lines;

private:
    Editor& editor_;
};

OpenEditor::OpenEditor(Editor& editor)
    : editor_(editor), frame_(editor.getRect().getBottomRight(), "Test"), edits_(std::make_unique<EditLog>(editor)) {
    // The clock gains a trifle, so that rounding never keeps a timer from being due on the dot.
    editor.getScheduler().setClock([this, start = System::getTime()] { return start + elapsedMs_ * 0.001000001; });
    reopen();
}

OpenEditor::~OpenEditor() {
    editor_.close();
    // The test clock captures this object, so the scheduler must let go of it before the object is
    // gone.
    editor_.getScheduler().setClock(System::getTime);
}

void OpenEditor::reopen() {
    editor_.open(frame_.getHandle());
    // The scripted user has to be pointed at the window that this opening made.
    setWindow(editor_.getWindow()->getHandle());
    tick();
}

void OpenEditor::tick() {
    // Sent rather than posted, so the tick has been handled by the time this returns.
    SendMessageW(getWindow(), WM_TIMER, 0, 0);
}

void OpenEditor::advance(int milliseconds) {
    constexpr int kTickMs = 50;
    // For 120 ms the ticks come at 50, 100 and 120; for zero there is none.
    for (int left = milliseconds; left > 0; left -= kTickMs) {
        elapsedMs_ += std::min(left, kTickMs);
        tick();
    }
}

host::Picture OpenEditor::capture() {
    tick();
    return host::Picture::capture(getWindow());
}

bool OpenEditor::pressKey(int virtualKey, host::Modifiers modifiers) {
    hold(modifiers);
    return editor_.keyDown({0, virtualKey, 0});
}

std::vector<std::string> OpenEditor::takeEdits() {
    return std::exchange(edits_->lines, {});
}

}  // namespace velk::test
