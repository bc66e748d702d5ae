#pragma once

#include <cstdint>

namespace velk {

/// Marks the calling thread as running the plug-in's code for as long as it lives, or with `Side::Host` the host's
/// code again, which the plug-in has called. runGuarded() makes one around each way in, and the adapter one around
/// each call of the host. The native-exception translator reads the marks: a fault of the host's own is none of ours.
///
/// The mark is stored with the thread itself, so a thread that later gets the number of one that ended starts
/// unmarked. It costs a few accesses to the thread's own storage and leaves its last error alone. [any thread]
class [[nodiscard]] PluginCall {
public:
    enum class Side { Plugin, Host };

    explicit PluginCall(Side side = Side::Plugin);
    ~PluginCall();
    PluginCall(const PluginCall&) = delete;
    PluginCall& operator=(const PluginCall&) = delete;

    /// Singles out the calling thread for as long as it lives: the one whose faults the translator logs.
    static void watchCallingThread();
    /// Whether the calling thread is the one singled out, and runs the plug-in's code now.
    [[nodiscard]] static bool isWatchedInside();

private:
    std::uintptr_t saved_;
};

}  // namespace velk
