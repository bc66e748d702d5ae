#pragma once

namespace velk {

/// What the maker's logo offers a user in trouble. The background obeys the same commands under codes of its own,
/// though it offers none of them. [editor thread]
enum class Troubleshooting { ToggleCPUMeters, ToggleDiagnostics, SubmitCrashReport };

/// The user preference that the editor reads when its window opens.
[[nodiscard]] bool areCPUMetersEnabled();

/// Carries out a menu command whose codes run, in the order above, from `first` on. False for any other code, and for
/// a crash report without a crash-dump writer: the control hands those on.
bool troubleshoot(int command, int first);

}  // namespace velk
