#pragma once

namespace velk {

/// Marks the calling thread as running a call into the plug-in for as long as it lives. runGuarded() makes one around
/// each way in. One thread at a time is watched: the native-exception translator logs faults on that thread alone, and
/// only inside such a call. Once a thread is watched, the others pay no more than a look at their own number.
///
/// The mark is kept with the thread itself, so a thread that later gets the number of one that ended starts unmarked.
/// Keeping it leaves the thread's last error alone. [any thread]
class [[nodiscard]] PluginCall {
public:
    PluginCall();
    ~PluginCall();
    PluginCall(const PluginCall&) = delete;
    PluginCall& operator=(const PluginCall&) = delete;

    /// Watches the calling thread from now on, in place of any other.
    static void watchCallingThread();
    static void watchNone();
    /// Whether the calling thread is the one watched, and inside a call.
    [[nodiscard]] static bool isWatchedInside();

private:
    bool isCounted_;
};

}  // namespace velk
