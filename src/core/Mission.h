#pragma once

#include "core/Preferences.h"
#include "core/threads/CriticalSection.h"

#include <atomic>
#include <memory>
#include <vector>

namespace velk {

class Folder;
class Logger;
class MiniDumper;
class Plugin;
class PluginInfo;
class Resources;

/// Starts the framework inside the host's process and keeps what all instances share: the product's information, the
/// logger, the preferences, the resources, the crash-dump writer and the list of live plug-ins.
/// The static accessors read fields that do not change while the mission is started. [any thread]
class Mission {
public:
    [[nodiscard]] static Mission& getInstance();

    /// Names the product. Must precede start(); the mission keeps the information until it ends.
    static void setPluginInfo(std::unique_ptr<PluginInfo> info);
    [[nodiscard]] static bool hasPluginInfo();
    [[nodiscard]] static PluginInfo& getPluginInfo();  ///< Only after setPluginInfo().

    [[nodiscard]] static Logger* getLogger();          ///< Null before the first start().
    [[nodiscard]] static Resources* getResources();    ///< Null until a start() has found the installation.
    [[nodiscard]] static MiniDumper* getMiniDumper();  ///< Null before the first start(), and after a failed one.
    /// What the installer wrote; read-only. Empty before the first start().
    [[nodiscard]] static Preferences& getMachinePreferences();
    /// The user's choices. Before the first start() it is empty and saves nothing.
    [[nodiscard]] static Preferences& getUserPreferences();

    /// Does nothing once it has succeeded. A failure is shown to the user, and the next call tries again.
    /// Throws nothing, and leaves the thread's floating-point settings as they were. [any thread]
    void start();
    /// Releases all that start() made. No plug-in may be alive.
    void stop();
    [[nodiscard]] bool isStarted() const { return started_; }

    /// The oldest live plug-in is the active one: it owns the shared resources. [any thread]
    void signIn(Plugin& plugin);
    void signOut(Plugin& plugin);
    [[nodiscard]] Plugin* getActivePlugin() const;

private:
    Mission();
    ~Mission();

    [[nodiscard]] bool tryToStart();
    void startLog();
    void openPreferences();
    void seedRandomGenerators();
    [[nodiscard]] Error loadResources(const Folder& folder);

    mutable CriticalSection lock_;  ///< Some hosts create and close instances on several threads.
    std::atomic<bool> started_ = false;
    bool starting_ = false;  ///< A message box runs the host's message loop, which may call start() again.
    bool seeded_ = false;
    std::unique_ptr<PluginInfo> info_;
    std::unique_ptr<Logger> logger_;
    std::unique_ptr<MiniDumper> miniDumper_;
    Preferences machinePreferences_;
    Preferences userPreferences_;
    std::unique_ptr<Resources> resources_;
    std::vector<Plugin*> plugins_;  ///< Oldest first.
};

}  // namespace velk
