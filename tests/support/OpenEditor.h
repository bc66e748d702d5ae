#pragma once

#include "gui/Editor.h"
#include "host/Frame.h"
#include "host/Picture.h"
#include "host/ScriptedUser.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace velk::test {

/// Keeps an editor open in a real window, with a scripted user in front of it. Its time stands still, and it ticks,
/// only when told to.
class OpenEditor : public host::ScriptedUser {
public:
    /// Opens the editor and paints it.
    explicit OpenEditor(Editor& editor);
    ~OpenEditor();

    /// Opens the editor again after `Editor::close`.
    void reopen();

    /// One idle tick, which paints what is dirty. No time passes.
    void tick();
    /// Lets that much time pass, with a tick every 50 ms and one at the end.
    void advance(int milliseconds);

    /// What the window shows after a tick.
    [[nodiscard]] host::Picture capture();
    /// The same for one pixel, as 0xRRGGBB.
    [[nodiscard]] std::uint32_t getPixel(Point point) { return capture().at(point.x, point.y); }

    /// A key by its virtual-key code, as a host passes it on. True when the editor used it.
    bool pressKey(int virtualKey, host::Modifiers modifiers = {});

    /// What a host would have been told since the last call: "begin Gain", "set Gain", "end Gain". A run of changes to
    /// one parameter counts once.
    [[nodiscard]] std::vector<std::string> takeEdits();

private:
    class EditLog;

    Editor& editor_;
    host::Frame frame_;
    std::unique_ptr<EditLog> edits_;
    std::atomic<int> elapsedMs_ = 0;
};

}  // namespace velk::test
