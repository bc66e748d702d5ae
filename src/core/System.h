#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velk {
class Error;
class Window;
}  // namespace velk

/// The small services that the framework takes from the operating system.
/// The special folders of this namespace are declared with the folders, in storage/.
namespace velk::System {

/// Each level includes the ones before it.
enum class InstructionSet { Plain = 0, MMX = 1, ConditionalMove = 2, SSE = 3, SSE2 = 4, SSE3 = 5 };

enum class OSVersion { WindowsNT = 0, Windows2000 = 1, WindowsXP = 2, WindowsXP64 = 3, WindowsVista = 4 };

enum class Cursor {
    Arrow = 0,
    Move = 1,
    ResizeHorizontal = 2,
    ResizeVertical = 3,
    ResizeLeft = 4,
    ResizeRight = 5,
    ResizeTop = 6,
    ResizeBottom = 7,
    Hand = 9,
    Wait = 10,
};

/// Virtual key codes; any other may be cast to this type.
enum class VirtualKey { Shift = 0x10, Control = 0x11, Alt = 0x12, Up = 0x26, Down = 0x28 };

enum class Answer { Yes = 0, No = 1, Cancel = 2 };

/// Seconds since an arbitrary origin, from the performance counter. [any thread, audio included]
[[nodiscard]] double getTime();
/// Seconds since the system started, from its tick count, which advances in steps of 10 to 16 ms. Unlike getTime() it
/// reads memory that the system keeps up to date, so it costs next to nothing. [any thread, audio included]
[[nodiscard]] double getCoarseTime();
void sleep(int milliseconds);

/// Where the stack of the calling thread, or of the fiber that runs on it, lies: from the lowest address in use so far
/// up to its base, which it grows down from.
struct StackBounds {
    const void* lowest = nullptr;
    const void* base = nullptr;

    /// Whether `size` bytes from `address` lie within, where they can be read.
    [[nodiscard]] bool holds(const void* address, std::size_t size) const;
};
[[nodiscard]] StackBounds getStackBounds();

[[nodiscard]] InstructionSet getInstructionSet();
[[nodiscard]] bool hasSSE();
[[nodiscard]] bool hasSSE2();
[[nodiscard]] bool hasSSE3();
[[nodiscard]] int getProcessorCount();
/// Name and clock of the processor. The first call takes a second, to measure the clock.
[[nodiscard]] std::string getCPUDescription();
[[nodiscard]] OSVersion getOSVersion();
[[nodiscard]] OSVersion classifyOSVersion(unsigned major, unsigned minor);

/// The start-up adjustments: from now on, a native fault of our own code on the calling thread is logged (a second call
/// keeps the first thread's), then enableLowFragmentationHeap(). Always true. The thread's floating-point mode stays
/// the host's.
bool initialize();
/// Stops logging native exceptions. Before the DLL unloads: the system would go on calling into it.
void shutdown();
bool enableLowFragmentationHeap();
/// Logs, the first time in the process, the floating-point mode in which blocks are processed: that of FloatMode,
/// which every call of the host runs in. It changes no thread's mode. [off the audio thread]
void logFloatMode();

[[nodiscard]] bool isKeyDown(VirtualKey key);  ///< [editor thread]
void setCursor(Cursor cursor);                 ///< [editor thread]
/// Has the shell open a path or a link.
void openDocument(std::string_view target);

// Message boxes: task-modal and captioned with the product's name. They block, so hold no lock around them.
bool showInformation(std::string_view text, const Window* owner = nullptr);
bool showError(std::string_view text, const Window* owner = nullptr);
/// Asks with OK and Cancel. True when the user did not choose OK.
[[nodiscard]] bool userDeclinesOkCancel(std::string_view text, const Window* owner = nullptr);
[[nodiscard]] Answer askYesNoCancel(std::string_view text, const Window* owner = nullptr);

/// Logs the error and the message, and shows the message. It returns, and the caller gives up what it was doing: the
/// calling thread is usually the host's, and a plug-in must not end its host, so nothing is posted to it.
void fatalError(std::string_view message, const Error& error);

[[nodiscard]] std::string getTimeText();  ///< Local time, as in "09:05:00".
[[nodiscard]] std::string getDateText();  ///< Local date, as in "Dec 9 2026".
/// The system's message for the calling thread's last error.
[[nodiscard]] std::string getLastErrorText();
/// The system's message for an error code.
[[nodiscard]] std::string getErrorText(unsigned long code);

}  // namespace velk::System
