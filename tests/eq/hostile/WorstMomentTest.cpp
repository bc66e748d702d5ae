// Hosts that close the editor, its frame or the whole instance while the plug-in is in the middle of something.

#include "eq/hostile/Hostile.h"
#include "host/MessagePump.h"
#include "support/Popups.h"
#include "support/Wait.h"

#include <filesystem>
#include <windows.h>

namespace ZVK::test {
namespace {

using velk::Point;

// The moments are reached in four ways: directly (Idle, Drag), from inside a notification
// (BeginEdit, Automate, EndEdit), from a timer under a popup (ChoiceMenu, ContextMenu, EditBox),
// and from a timer once a dialog is up (ErrorBox, FileDialog).
enum class Moment { Idle, Drag, BeginEdit, Automate, EndEdit, ChoiceMenu, ContextMenu, EditBox, ErrorBox, FileDialog };

// The tests walk this table and not the enum, so a new moment needs an entry here as well as a
// case in bringAbout.
constexpr std::pair<Moment, const char*> kMoments[] = {
    {Moment::Idle, "while idle"},
    {Moment::Drag, "during a drag"},
    {Moment::BeginEdit, "as it hears a gesture begin"},
    {Moment::Automate, "as it hears an edit"},
    {Moment::EndEdit, "as it hears a gesture end"},
    {Moment::ChoiceMenu, "under a menu of choices"},
    {Moment::ContextMenu, "under the context menu"},
    {Moment::EditBox, "under an edit box"},
    {Moment::ErrorBox, "under an error box"},
    {Moment::FileDialog, "under a file dialog"},
};

/// Repeats an action from inside this thread's message loops, whoever runs them.
class Interruption {
public:
    // The timer already exists when this body runs, but its callback can only run once the thread
    // dispatches messages, and by then the action is set.
    explicit Interruption(std::function<void()> action) { repeated = std::move(action); }
    ~Interruption() { KillTimer(nullptr, timer_); }

private:
    static void CALLBACK run(HWND, UINT, UINT_PTR, DWORD) { repeated(); }

    // A timer callback without a window has no place for a pointer to the object, so the action is
    // static. Only one Interruption may therefore live at a time.
    static inline std::function<void()> repeated;
    UINT_PTR timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, run);
};

/// As a host does that waits for the thread, and delivers no message meanwhile.
void onAnotherThread(const std::function<void()>& action) {
    // If the action sent a message to a window of the waiting thread, it would wait for an answer
    // that cannot come, and the join would never return.
    std::jthread(action).join();
}

// Strikes a blow at each moment in turn. strike arms the blow, bringAbout leads the plug-in into
// the moment, and land delivers the blow from there, often with the plug-in's own code still on
// the call stack.
class WorstMoment : public HostileTest {
protected:
    // Reading them is most of what a new instance costs.
    WorstMoment() { std::filesystem::remove(installation.getResourcesFolder() + "\\Factory Presets.xml"); }

    // The window goes before its instance, and both go before the base class checks that the DLL
    // unloads. Either may already be empty.
    void TearDown() override {
        user.reset();
        equalizer.reset();
        HostileTest::TearDown();
    }

    /// After each blow the editor must open again and work, and no gesture may be left open.
    void strikeTheEditor(const std::function<void()>& blow) {
        openInstance();
        for (const auto& [moment, name] : kMoments) {
            SCOPED_TRACE(name);
            strike(moment, blow);
            EXPECT_EQ(openGestures_, 0);

            // The same instance serves all the moments, and the window opened here is the one that
            // the next blow strikes. The parameter starts at 0.5 to leave the wheel room to lower
            // it.
            user.emplace(*equalizer);
            equalizer->setParameter("Gain 1.4", 0.5f);
            user->turnWheel(findKnob(), -1);
            EXPECT_LT(equalizer->getParameter("Gain 1.4"), 0.5f);
        }
    }

    /// After each blow the DLL must unload.
    void strikeTheInstance(const std::function<void()>& blow) {
        for (const auto& [moment, name] : kMoments) {
            SCOPED_TRACE(name);
            // The previous blow freed the library, so each round after the first loads it anew.
            if (!library) load();
            openInstance();
            strike(moment, blow);
            ASSERT_TRUE(waitForUnload());
        }
    }

    void closeEditor() const { equalizer->dispatch(EffectOpcode::EditClose); }

    // The flag is set only after close has returned: the plug-in may still call the host while it
    // closes, but a later call fails the test in hear.
    void closeInstanceAndFreeLibrary() {
        equalizer->close();
        isClosed_ = true;
        library.reset();
    }

    std::optional<Equalizer> equalizer;
    std::optional<host::EditorWindow> user;

private:
    void openInstance() {
        isClosed_ = false;
        equalizer.emplace(*library, host::Setup{.intercept = [this](const auto& call) { return hear(call); }});
        user.emplace(*equalizer);
    }

    /// Returns when the plug-in has found its way out of the moment, and its window is gone.
    void strike(Moment moment, const std::function<void()>& blow) {
        // All three are set before bringAbout, which may land the blow before it returns.
        moment_ = moment;
        blow_ = blow;
        hasStruck_ = false;
        bringAbout();
        EXPECT_TRUE(hasStruck_);
        EXPECT_TRUE(host::pumpUntil([this] { return !IsWindow(user->getEditor()); }));
        user.reset();
    }

    void land() {
        // The blow is taken out before it runs, so it lands once, even if the timer ticks again or
        // the blow itself causes another notification. hasStruck_ is set only after the blow has
        // returned, since the dialog's user waits for that.
        if (const auto blow = std::exchange(blow_, nullptr)) {
            blow();
            hasStruck_ = true;
        }
    }

    void bringAbout() {
        const Point above = findKnob() - Point(0, 30);
        switch (moment_) {
        case Moment::Idle: return land();
        case Moment::Drag:
            // The button is never released, so the blow lands with the drag still in progress.
            user->press(findKnob());
            user->moveTo(above);
            return land();
        case Moment::BeginEdit:
        case Moment::Automate:
        // No call to land here: the drag makes the plug-in notify the host, and hear lands the
        // blow from inside that call.
        case Moment::EndEdit: return user->drag(findKnob(), above);
        case Moment::ChoiceMenu:
            return landUnderPopup([&] { user->click(skin.find("PopupMenu", "EQCurve", 3).getCenter()); });
        case Moment::ContextMenu: return landUnderPopup([&] { user->click({3, 3}, {}, host::Button::Right); });
        case Moment::EditBox: return landUnderPopup([&] { user->doubleClick(findKnob()); });
        case Moment::ErrorBox: return landUnderDialog([&] { equalizer->setChunk(host::Chunk::Bank, "damaged"); });
        case Moment::FileDialog: return landUnderDialog([&] { askToLoadPresets(); });
        }
    }

    /// Nobody answers the popup, so it has to end by itself.
    void landUnderPopup(const std::function<void()>& open) {
        // The timer must exist before open is called, as open may not return while the popup is
        // up. The popup's own message loop then runs the timer.
        const Interruption interruption([this] { land(); });
        open();
    }

    /// The user cancels the dialog after the blow.
    void landUnderDialog(const std::function<void()>& open) {
        // Declared first, so that it outlives the dialog's user and the timer, which both refer to
        // it.
        std::atomic<bool> isShown = false;
        Dialogs slowUser;
        slowUser.answer([&](HWND dialog) {
            isShown = true;
            EXPECT_TRUE(waitFor([this] { return hasStruck_.load(); }));
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        });
        // Ticks before the dialog is shown do nothing. Otherwise an earlier message loop could use
        // up the blow.
        const Interruption interruption([&] {
            if (isShown) land();
        });
        open();
    }

    void askToLoadPresets() {
        Popups popups;
        popups.choose("Preset library > Load presets from file...");
        user->click(skin.find("PresetsMenu").getCenter(), {}, host::Button::Right);
    }

    std::nullopt_t hear(const host::Notification& call) {
        EXPECT_FALSE(isClosed_) << "a call to a host that has closed the instance";
        // A begin adds 1 - 0, an end adds 0 - 1, and other calls add 0. This is counted before the
        // blow lands, so a blow struck inside a notification does not lose it.
        openGestures_ += (call.opcode == HostOpcode::BeginEdit) - (call.opcode == HostOpcode::EndEdit);
        const std::pair<Moment, HostOpcode> cues[] = {{Moment::BeginEdit, HostOpcode::BeginEdit},
                                                      {Moment::Automate, HostOpcode::Automate},
                                                      {Moment::EndEdit, HostOpcode::EndEdit}};
        // A notification counts only at its own moment: an Automate during Moment::Drag matches no
        // pair.
        if (std::ranges::count(cues, std::pair(moment_, call.opcode)) != 0) land();
        return std::nullopt;
    }

    Moment moment_ = Moment::Idle;
    // Empty except between strike and land. moment_ keeps its last value afterwards, so the edit
    // that checks the reopened editor can still match a cue, but land then finds nothing to do.
    std::function<void()> blow_;
    std::atomic<bool> hasStruck_ = false;
    bool isClosed_ = false;
    int openGestures_ = 0;
};

TEST_F(WorstMoment, TheEditorIsClosed) {
    strikeTheEditor([&] { closeEditor(); });
}

TEST_F(WorstMoment, TheEditorIsClosedByAnotherThread) {
    strikeTheEditor([&] { onAnotherThread([&] { closeEditor(); }); });
}

TEST_F(WorstMoment, TheFrameIsDestroyedBeforeTheEditorIsClosed) {
    strikeTheEditor([&] { DestroyWindow(user->getFrame()); });
}

TEST_F(WorstMoment, TheInstanceIsClosedAndTheLibraryFreed) {
    strikeTheInstance([&] { closeInstanceAndFreeLibrary(); });
}

TEST_F(WorstMoment, TheInstanceIsClosedAndTheLibraryFreedByAnotherThread) {
    // The last reference that the test holds is dropped on the other thread, while this one may
    // still be inside the plug-in's code.
    strikeTheInstance([&] { onAnotherThread([&] { closeInstanceAndFreeLibrary(); }); });
}

}  // namespace
}  // namespace ZVK::test
