#pragma once

#include "core/Win32Types.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace velk::test {

/// Plays the user for the real message boxes and dialogs of this process, on whichever thread and from whichever DLL.
/// It records each, and gives it the next queued answer; without one it cancels (or presses a lone OK).
/// Every test program runs inside one, so nothing waits for a click; a test that cares makes its own.
class Dialogs {
public:
    enum class Button { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    struct Shown {
        std::string caption;
        std::string text;  ///< Of a message box.
    };

    Dialogs();
    ~Dialogs();
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // Each of these queues the answer to one dialog.
    void press(Button button);
    /// Types the path into a dialog that opens or saves a file, and accepts. What is to happen `meanwhile` happens
    /// first, on another thread, as a host's thread may act while the dialog is open.
    void chooseFile(const std::string& path, std::function<void()> meanwhile = {});
    /// Runs on another thread than the dialog's, and must see to it that the dialog closes.
    void answer(std::function<void(HWND)> action);

    // Steps of an answer to a dialog that opens or saves a file, as the user takes them. Those that go to another
    // folder return once the dialog has shown it.
    /// Types the folder's path and presses Enter.
    static void showFolder(HWND dialog, const std::string& folder);
    /// Presses Backspace in the list of files, which shows the folder above.
    static void goUp(HWND dialog);
    /// Clicks a button of the list of places, counted from 0 at the top.
    static void goToPlace(HWND dialog, int place);
    /// Types the path and accepts.
    static void accept(HWND dialog, const std::string& path);
    static void cancel(HWND dialog);

    [[nodiscard]] std::vector<Shown> getShown() const;
    /// The texts alone.
    [[nodiscard]] std::vector<std::string> getTexts() const;

private:
    class Watcher;

    void handle(HWND dialog);

    mutable std::mutex mutex_;
    std::deque<std::function<void(HWND)>> answers_;
    std::vector<Shown> shown_;
    Dialogs* outer_;
};

}  // namespace velk::test
