/*
 * Keeps the relation between stations and listeners and delivers messages along it. Each relation
 * is stored twice, in the sorted list of the sender's Station and in the listener's own list of
 * stations, and addListener() and removeListener() change both under the station's lock.
 * broadcast() holds that same lock while it calls receive() on the listeners in turn. Since a
 * receiver may tune in and out meanwhile, the lock has to be re-entrant. Followed names are
 * resolved through the settings into ordinary tune-ins to parameters.
 */
#include "core/bus/Radio.h"

#include "core/Log.h"
#include "core/Mission.h"
#include "params/Parameter.h"
#include "params/Settings.h"
#include "plugin/Module.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <cstdint>

namespace velk {

/// The broadcasting side of a radio. Its listeners share it, so that a listener can still take the station's lock
/// when the two are destroyed at the same moment on different threads.
struct Radio::Station {
    explicit Station(Radio* owner) : radio(owner) {}

    SharedPtr<CriticalSection> lock = makeShared<CriticalSection>();  ///< Guards the rest.
    Radio* radio;                                                     ///< Null once the radio is gone.
    // The order lets broadcast() find its place again by address and hasListener() search by
    // halves.
    std::vector<Radio*> listeners;                                    ///< Sorted by address.
};

namespace {

/// Made once, because making an error allocates.
const NoError kSuccess;

// Clone numbers must run on from 0 without a gap: with clones 0, 1 and 3 the visit ends after 1,
// because number 2 yields null.
template <class Visit> void forEachClone(Settings* settings, std::string_view name, Visit visit) {
    if (!settings) return;
    for (int clone = 0; Parameter* parameter = settings->findParameter(name, clone); ++clone) visit(parameter);
}

Parameter* findModuleParameter(Settings* settings, std::string_view name) {
    Parameter* parameter = settings ? settings->findParameter(name, 0) : nullptr;
    return parameter && parameter->getScope() == Scope::Module ? parameter : nullptr;
}

void logForcedTuneOut(const Radio* radio, const char* role, const Radio* other) {
    const auto address = [](const Radio* object) -> unsigned long long {
        return reinterpret_cast<std::uintptr_t>(object);
    };
    logLine(LogLevel::Verbose, "Radio::0x%llx : forced tuning out of %s 0x%llx", address(radio), role, address(other));
}

}  // namespace

Radio::Radio(Module* owner) : owner_(owner), station_(makeShared<Station>(this)) {}

Radio::Radio(const Radio& other) : Radio(other.owner_) {
    settings_ = other.settings_;
}

Radio& Radio::operator=(const Radio& other) {
    if (this == &other) return *this;
    owner_ = other.owner_;
    settings_ = other.settings_;
    followed_ = other.followed_;
    values_.clear();

    tuneOutOfAll();
    for (const auto& station : other.getStations()) {
        const ScopedLock hold(*station->lock);
        tuneIn(station->radio);
    }

    dismissListeners();
    const ScopedLock hold(other.getLock());
    for (Radio* listener : std::vector(other.station_->listeners)) addListener(listener);
    return *this;
}

Radio::~Radio() {
    leaveStations(true);
    // Waits for a broadcast under way on another thread. Afterwards the null pointer tells a
    // listener that still holds the Station that there is nothing left to leave.
    const ScopedLock hold(getLock());
    dismissListeners();
    station_->radio = nullptr;
}

void Radio::operator delete(Radio* radio, std::destroying_delete_t) noexcept {
    // Has to be worked out while the object is alive: it is the start of the whole object, which
    // may differ from the address of this base, and the memory is freed from there.
    void* storage = dynamic_cast<void*>(radio);
    radio->tuneOutOfAll();
    radio->~Radio();
    Allocator::operator delete(storage);
}

void Radio::setOwner(Module* owner) {
    if (owner == getOwner()) return;
    // The old parameters have to go before owner_ changes, because getSettings() may ask the owner
    // and would then find the new ones.
    for (const auto& name : followed_) tuneOut(findModuleParameter(getSettings(), name));
    owner_ = owner;
    for (const auto& name : followed_) tuneIn(findModuleParameter(getSettings(), name));
}

Plugin* Radio::getPlugin() const {
    return owner_ ? owner_->getPlugin() : nullptr;
}

Editor* Radio::getEditor() const {
    const Plugin* plugin = getPlugin();
    return plugin ? plugin->getEditor() : nullptr;
}

Settings* Radio::getSettings() const {
    if (settings_) return settings_;
    return owner_ ? owner_->getSettings() : nullptr;
}

Resources* Radio::getResources() {
    return Mission::getResources();
}

bool Radio::receive(const Message& message) {
    if (message.is(PluginCode::SenderGoesAway)) {
        tuneOut(message.sender);
        return true;
    }
    return message.is(ParameterCode::ValueChanged);
}

void Radio::tuneIn(Radio* station) {
    if (station) station->addListener(this);
}

void Radio::tuneOut(Radio* station) {
    if (station) station->removeListener(this);
}

void Radio::tuneOutOfAll() {
    leaveStations(false);
}

void Radio::leaveStations(bool forced) {
    // One at a time, because a delivery that is still running may tune this radio in to yet another station.
    while (const auto station = getLastStation()) {
        // The shared pointer keeps the Station, and with it the lock, alive even if its radio is
        // destroyed while this thread waits.
        const ScopedLock hold(*station->lock);
        if (!station->radio) continue;  // It went meanwhile, and has dismissed its listeners.
        if (forced) logForcedTuneOut(this, "station", station->radio);
        station->radio->removeListener(this);
    }
}

void Radio::follow(std::string_view name) {
    if (name.empty()) return;
    followed_.emplace(name);
    forEachClone(getSettings(), name, [this](Parameter* parameter) { tuneIn(parameter); });
}

void Radio::unfollow(std::string_view name) {
    if (name.empty()) return;
    forEachClone(getSettings(), name, [this](Parameter* parameter) { tuneOut(parameter); });
    // Comes last because the name may be a view of the very string in the set, as when it is taken
    // from getFollowedNames().
    followed_.erase(std::string(name));
}

const Error& Radio::broadcast(const Message& message) {
    const auto station = station_;  // A listener may go as far as to destroy this radio.
    const ScopedLock hold(*station->lock);
    const auto& listeners = station->listeners;
    for (std::size_t next = 0; next < listeners.size();) {
        Radio* listener = listeners[next];
        listener->receive(message);
        // If the list changed under the walk, its order tells where to go on.
        const bool inPlace = next < listeners.size() && listeners[next] == listener;
        // With listeners at 10, 20 and 30, suppose 20 removes itself: index 1 now holds 30, and
        // the first address above 20 is also at index 1, so 30 is next. If 20 adds one at 15, that
        // one misses this message, while one added at 25 still gets it. Only addresses are
        // compared, so the listener itself may be gone by now.
        next = inPlace ? next + 1 : std::ranges::upper_bound(listeners, listener) - listeners.begin();
    }
    return kSuccess;
}

const Error& Radio::addListener(Radio* listener) {
    const ScopedLock hold(getLock());
    // Removing first keeps a listener from standing in the list twice and getting each message
    // twice. It also means that listenerRemoved() runs before each listenerAdded().
    removeListener(listener);
    auto& listeners = station_->listeners;
    listeners.insert(std::ranges::upper_bound(listeners, listener), listener);
    {
        // stationsLock_ is taken inside a station's lock, never the other way round;
        // leaveStations() lets go of it before it locks a station.
        const ScopedLock holdStations(listener->stationsLock_);
        listener->stations_.push_back(station_);
    }
    listenerAdded(listener);
    return kSuccess;
}

const Error& Radio::removeListener(Radio* listener) {
    const ScopedLock hold(getLock());
    listenerRemoved(listener);
    if (std::erase(station_->listeners, listener) > 0) {
        const ScopedLock holdStations(listener->stationsLock_);
        std::erase(listener->stations_, station_);
    }
    return kSuccess;
}

bool Radio::hasListener(const Radio* listener) const {
    const ScopedLock hold(getLock());
    return std::ranges::binary_search(station_->listeners, listener);
}

bool Radio::hasListeners() const {
    const ScopedLock hold(getLock());
    return !station_->listeners.empty();
}

CriticalSection& Radio::getLock() const {
    return *station_->lock;
}

void Radio::shareLockWith(const Radio& other) {
    if (station_->lock != other.station_->lock) station_->lock = other.station_->lock;
}

std::vector<SharedPtr<Radio::Station>> Radio::getStations() const {
    const ScopedLock hold(stationsLock_);
    return stations_;
}

SharedPtr<Radio::Station> Radio::getLastStation() const {
    const ScopedLock hold(stationsLock_);
    return stations_.empty() ? nullptr : stations_.back();
}

void Radio::dismissListeners() {
    const ScopedLock hold(getLock());
    const auto& listeners = station_->listeners;
    while (!listeners.empty()) {
        // Takes the front afresh in each round, because tuneOut() may drop other listeners as
        // well.
        Radio* listener = listeners.front();
        logForcedTuneOut(this, "listener", listener);
        listener->tuneOut(this);
        if (hasListener(listener)) removeListener(listener);  // An override of tuneOut() may have declined.
    }
}

}  // namespace velk
