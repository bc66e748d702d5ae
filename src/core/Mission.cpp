/*
 * Builds the services that all instances share and tears them down again, under one re-entrant
 * lock. start() runs tryToStart() behind an exception guard; that clears what an earlier attempt
 * left, then opens the log, the preferences and the resources, each of which needs the one before.
 * The product information must be set first and outlives stop(), so the mission can start again.
 * Plug-ins sign in and out of a list whose front is the active one.
 */
#include "core/Mission.h"

#include "core/DialogText.h"
#include "core/Guarded.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "core/System.h"
#include "core/diagnostics/MiniDumper.h"
#include "plugin/Plugin.h"
#include "plugin/PluginInfo.h"
#include "storage/Resources.h"

#include <ctime>
#include <utility>

namespace velk {
namespace {

/// Outside the mission, so that logging is safe before it is constructed and after it is destroyed.
constinit std::atomic<Logger*> currentLogger = nullptr;

}  // namespace

Mission::Mission() = default;

Mission::~Mission() {
    stop();
}

Mission& Mission::getInstance() {
    static Mission mission;
    return mission;
}

void Mission::setPluginInfo(std::unique_ptr<PluginInfo> info) {
    getInstance().info_ = std::move(info);
}

bool Mission::hasPluginInfo() {
    return getInstance().info_ != nullptr;
}

PluginInfo& Mission::getPluginInfo() {
    return *getInstance().info_;
}

Logger* Mission::getLogger() {
    return currentLogger;
}

Resources* Mission::getResources() {
    return getInstance().resources_.get();
}

MiniDumper* Mission::getMiniDumper() {
    return getInstance().miniDumper_.get();
}

Preferences& Mission::getMachinePreferences() {
    return getInstance().machinePreferences_;
}

Preferences& Mission::getUserPreferences() {
    return getInstance().userPreferences_;
}

void Mission::start() {
    const ScopedLock lock(lock_);
    // The lock lets its own thread in again, so starting_ is what turns away a nested call.
    if (started_ || starting_ || !info_) return;

    starting_ = true;
    // If tryToStart() throws, the assignment never happens and started_ stays false, so an
    // exception and a plain failure take the same path below.
    runGuarded("starting", [this] { started_ = tryToStart(); });
    starting_ = false;
    // No plug-in comes of a failed start: the host's faults and crashes are its own again.
    if (started_) return;
    System::shutdown();
    miniDumper_.reset();
}

void Mission::stop() {
    const ScopedLock lock(lock_);
    started_ = false;
    // The list holds bare pointers: clearing it neither deactivates nor destroys a plug-in.
    plugins_.clear();
    resources_.reset();
    machinePreferences_ = {};
    userPreferences_ = {};
    miniDumper_.reset();
    System::shutdown();
    // Cleared before the logger is destroyed, so that logLine() finds null and not a dangling
    // pointer. Both go last, so that the steps above can still log.
    currentLogger = nullptr;
    logger_.reset();
}

bool Mission::tryToStart() {
    stop();
    startLog();
    System::initialize();
    openPreferences();
    info_->initialize();
    seedRandomGenerators();
    miniDumper_ = std::make_unique<MiniDumper>();

    const Folder folder = System::getFolderLocation(System::ResourcesFolder);
    // The look-up has told the user. Going on would show more boxes, and load whatever the current directory holds.
    if (!machinePreferences_.exists("InstallPath")) return false;

    const Error error = loadResources(folder);
    if (error.failed()) System::fatalError(getErrorTexts().loadingResources, error);
    return error.succeeded();
}

void Mission::startLog() {
    logger_ = std::make_unique<Logger>(LogLevel::Info);
    // Must precede the logLine() below, which would otherwise find no logger and drop the line.
    currentLogger = logger_.get();
    logLine(LogLevel::System, "%s %s (built @ %s)", info_->getProductName().c_str(), info_->getVersionString().c_str(),
            __TIME__ " " __DATE__);
    logger_->printString(LogLevel::System, info_->getSystemInfo());
}

void Mission::openPreferences() {
    using Root = Preferences::Root;
    const std::string path = info_->getRegistryPath();
    machinePreferences_ = {info_->getRegistryRoot(Root::Machine), path, Preferences::Mode::Read};
    userPreferences_ = {info_->getRegistryRoot(Root::User), path, Preferences::Mode::ReadCreate};
    // Takes effect only from here on; earlier lines were filtered at Info. A stored 3, for
    // example, lets only Error and System lines through.
    if (const auto level = userPreferences_.getInt("LogLevel")) logger_->setLevel(static_cast<LogLevel>(*level));
}

void Mission::seedRandomGenerators() {
    // stop() leaves seeded_ set, so a restart does not begin the random sequences anew.
    if (std::exchange(seeded_, true)) return;
    const auto seconds = static_cast<std::uint32_t>(std::time(nullptr));
    randomUniformSeed(seconds);
    randomSeed(static_cast<std::int32_t>(seconds));
}

Error Mission::loadResources(const Folder& folder) {
    const File file = folder.join(File(machinePreferences_.getStringOr("ResourcesXmlFile", "Resources.xml")));
    // Stored before loading, so getResources() is no longer null during the load, nor after a
    // failed one until the next stop().
    resources_ = std::make_unique<Resources>();
    logLine(LogLevel::Info, "loading the resources from %s", file.getFolder().getPath().c_str());
    return resources_->load(file);
}

void Mission::signIn(Plugin& plugin) {
    const ScopedLock lock(lock_);
    if (plugins_.empty()) plugin.activate();
    plugins_.push_back(&plugin);
    logLine(LogLevel::Info, "plugin 0x%zx signed in", reinterpret_cast<std::size_t>(&plugin));
}

void Mission::signOut(Plugin& plugin) {
    const ScopedLock lock(lock_);
    // Must come before the erase, while a leaving active plug-in is still at the front.
    if (&plugin == getActivePlugin()) plugin.deactivate();
    std::erase(plugins_, &plugin);
    logLine(LogLevel::Info, "plugin 0x%zx signed out", reinterpret_cast<std::size_t>(&plugin));
    // With A, B and C signed in, A's leaving activates B. If C leaves instead, A gets activate()
    // once more.
    if (Plugin* const oldest = getActivePlugin()) oldest->activate();
}

Plugin* Mission::getActivePlugin() const {
    const ScopedLock lock(lock_);
    return plugins_.empty() ? nullptr : plugins_.front();
}

}  // namespace velk
