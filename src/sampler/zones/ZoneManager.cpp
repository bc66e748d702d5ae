/*
 * Keeps the zones sorted by key and tracks which one is current. Additions go through enlist(),
 * which finds the place and makes the new zone current; setCurrent() does the handover, leaving
 * the old zone before it loads the new one. current_ is a plain pointer into the list, so it must
 * be moved or cleared whenever its zone is taken out. Dropped files reach addZoneFromFile()
 * through receive(), and read() rebuilds the whole list from a saved state.
 */
#include "sampler/zones/ZoneManager.h"

#include "core/Mission.h"
#include "plugin/Module.h"
#include "plugin/PluginInfo.h"
#include "sampler/zones/SampleDrop.h"
#include "storage/Resources.h"

#include <algorithm>
#include <utility>

namespace velk {
namespace {

constexpr std::string_view kZones = "zones";
constexpr std::string_view kZone = "zone";

}  // namespace

ZoneManager::ZoneManager(Module* owner) : Radio(owner) {
    if (owner) shareLockWith(*owner);
    Radio::tuneIn(getResources());
}

ZoneManager::~ZoneManager() {
    // Stops listening first, so that no message arrives while the list is being emptied.
    tuneOutOfAll();
    takeZones();
}

void ZoneManager::release() {
    takeZones();
    tuneOut(getResources());
}

/// Empties the list. Others may keep a zone, which must not call back.
ZoneManager::Zones ZoneManager::takeZones() {
    const ScopedLock lock(getLock());
    for (const auto& zone : zones_) zone->setManager(nullptr);
    current_ = nullptr;
    // The caller decides how long the zones last: release() drops them at once, read() holds them
    // until the new ones are loaded.
    return std::exchange(zones_, {});
}

bool ZoneManager::receive(const Message& message) {
    if (!active_) return false;
    const auto drop = SampleDrop::from(message);
    // A drop whose file is no sample answers false and is not passed on to Radio.
    return drop ? addZoneFromFile(drop->file) : Radio::receive(message);
}

void ZoneManager::activate() {
    const ScopedLock lock(getLock());
    // Set directly, so neither select() nor onZoneSelected() is called here; only the values are
    // loaded.
    if (!current_) current_ = getZone(0).get();
    if (const auto zone = getCurrentZone()) zone->activate();
    changed();
    active_ = true;
}

void ZoneManager::deactivate() {
    const ScopedLock lock(getLock());
    // The zone stays current, so the next activate() loads its values again.
    if (current_) current_->deactivate();
    active_ = false;
}

void ZoneManager::read(const Dictionary& dictionary) {
    const ScopedLock lock(getLock());
    beginChange();
    const Zones previous = takeZones();  // They keep the samples registered that the new zones may name.
    for (const auto& entry : dictionary.getArrayItems(kZones)) {
        auto zone = createZone(getOwner(), {}, {});
        // A zone that asks to become current while it is read is not listed yet: indexOf() gives
        // the count, getZone() null, and none becomes current until selectZone(0) below.
        zone->read(*entry);
        zones_.push_back(std::move(zone));
    }
    changed();
    selectZone(0);
}

void ZoneManager::write(Dictionary& dictionary) const {
    const ScopedLock lock(getLock());
    const auto list = dictionary.addArray(kZones);
    for (const auto& zone : zones_) zone->write(*list->addDictionary(kZone));
}

// Looking up

int ZoneManager::getZoneCount() const {
    const ScopedLock lock(getLock());
    return static_cast<int>(zones_.size());
}

SharedObjectPtr<Zone> ZoneManager::getZone(int index) const {
    const ScopedLock lock(getLock());
    // Both kNoZone and the count that indexOf() gives for an unlisted zone end up as null here, so
    // callers can pass either on unchecked.
    return index >= 0 && index < getZoneCount() ? zones_[index] : SharedObjectPtr<Zone>();
}

int ZoneManager::indexOf(const Zone* zone) const {
    const ScopedLock lock(getLock());
    return static_cast<int>(std::ranges::find(zones_, zone, &SharedObjectPtr<Zone>::get) - zones_.begin());
}

Range<int> ZoneManager::getKeyRangeAt(int index) const {
    const auto zone = getZone(index);
    return zone ? zone->getKeyRange() : Range<int>();
}

void ZoneManager::setKeyRangeAt(int index, Range<int> keys) {
    if (const auto zone = getZone(index)) zone->setKeyRange(keys);
}

std::string ZoneManager::getSampleIdAt(int index) const {
    const auto zone = getZone(index);
    return zone ? zone->getSampleId() : std::string();
}

int ZoneManager::findZoneIndex(int key) const {
    const ScopedLock lock(getLock());
    // Key 20 is looked up as 36 too, and key 100 as 96, so the outer zones also answer for keys
    // beyond the range.
    const int nearestKey = std::clamp(key, keys_.low, keys_.high);
    for (int index = 0; index < getZoneCount(); ++index) {
        const Range<int> keys = getKeyRangeAt(index);
        if (keys.contains(key) || keys.contains(nearestKey)) return index;
        // With zones at 36 to 47 and 60 to 71, key 50 passes the first and at index 1 lies between
        // 47 and 60, which gives 0. This relies on the list being in key order.
        if (gapLookup_ && index > 0 && getKeyRangeAt(index - 1).high < key && key < keys.low) return index - 1;
    }
    return kNoZone;
}

SharedObjectPtr<Zone> ZoneManager::getZoneAtKey(int key) const {
    const ScopedLock lock(getLock());
    return getZone(findZoneIndex(key));
}

// The current zone

SharedObjectPtr<Zone> ZoneManager::getCurrentZone() const {
    const ScopedLock lock(getLock());
    return SharedObjectPtr<Zone>::share(current_);
}

int ZoneManager::getCurrentIndex() const {
    const ScopedLock lock(getLock());
    return indexOf(current_);
}

bool ZoneManager::isCurrent(const Zone* zone) const {
    const ScopedLock lock(getLock());
    return current_ && current_ == zone;
}

Range<int> ZoneManager::getCurrentKeyRange() const {
    const ScopedLock lock(getLock());
    return getKeyRangeAt(getCurrentIndex());
}

std::string ZoneManager::getCurrentSampleId() const {
    const ScopedLock lock(getLock());
    return getSampleIdAt(getCurrentIndex());
}

SharedObjectPtr<Zone> ZoneManager::selectZone(int index) {
    const ScopedLock lock(getLock());
    auto zone = getZone(index);
    // Choosing the current zone again does nothing here, whereas makeCurrent() goes through the
    // whole handover.
    if (zone.get() != current_) setCurrent(zone);
    return zone;
}

void ZoneManager::makeCurrent(const Zone* zone) {
    const ScopedLock lock(getLock());
    setCurrent(getZone(indexOf(zone)));
}

void ZoneManager::clearCurrent() {
    const ScopedLock lock(getLock());
    current_ = nullptr;
    // current_ is null by now, so the base selectZone() has nothing to change; the call matters to
    // an override.
    selectZone(kNoZone);
}

// When the zone is current already, it is left and entered again, which reloads its values.
void ZoneManager::setCurrent(const SharedObjectPtr<Zone>& zone) {
    if (const auto left = getCurrentZone()) {
        if (const auto sample = left->getSample()) onZoneLeft(sample.get());
        left->deactivate();
    }
    // Must come before activate(): that sets parameters, and their changes look for the current
    // zone.
    current_ = zone.get();
    if (!zone) return;
    zone->select();
    if (const auto sample = zone->getSample()) onZoneSelected(sample.get());
    zone->activate();
}

// Changing the list

SharedObjectPtr<Zone> ZoneManager::createZone(Module* owner, Range<int> keys, const std::string& sampleId) {
    return SharedObjectPtr<Zone>(new Zone(this, owner, keys, sampleId));
}

int ZoneManager::addZone(SharedObjectPtr<Zone> zone) {
    const ScopedLock lock(getLock());
    beginChange();
    // Unlike insertZone(), this makes no room, so zones with overlapping keys stay as they are.
    return enlist(std::move(zone));
}

int ZoneManager::insertZone(Range<int> keys, const std::string& sampleId) {
    const ScopedLock lock(getLock());
    beginChange();
    // The zone comes first, since one that has to go may be all that keeps the sample registered.
    auto zone = createZone(getOwner(), keys, sampleId);
    // Each zone removed here calls beginChange() and changed() itself, so a subclass sees these
    // calls nested within those of the insertion.
    makeRoomFor(keys);
    return enlist(std::move(zone));
}

/// A zone that goes on at both ends of the keys stays as it is.
void ZoneManager::makeRoomFor(Range<int> keys) {
    // Goes through a copy of the list, because removeZone() erases from the original. For new keys
    // 48 to 59, a zone at 50 to 55 goes, 55 to 70 becomes 60 to 70, and 40 to 50 becomes 40 to 47.
    for (const auto& zone : Zones(zones_)) {
        const Range<int> old = zone->getKeyRange();
        if (keys.contains(old))
            removeZone(zone.get());
        else if (keys.contains(old.low))
            zone->setKeyRange({keys.high + 1, old.high});
        else if (keys.contains(old.high))
            zone->setKeyRange({old.low, keys.low - 1});
    }
}

int ZoneManager::enlist(SharedObjectPtr<Zone> zone) {
    const Range<int> keys = zone->getKeyRange();
    // With zones at 36 to 47 and 60 to 71, a new one at 48 to 59 passes the first and stops at the
    // second, so its index is 1.
    const auto next = std::ranges::find_if(zones_, [keys](const auto& other) {
        return other->getKeyRange().low >= keys.low || other->getKeyRange().high >= keys.high;
    });
    const auto index = static_cast<int>(next - zones_.begin());
    // A copied zone comes without a manager, so it gets one on being listed.
    zone->setManager(this);
    zones_.insert(next, std::move(zone));
    setCurrent(getZone(index));
    changed();
    return index;
}

void ZoneManager::removeZone(const Zone* zone) {
    const ScopedLock lock(getLock());
    removeZoneAt(indexOf(zone));
}

void ZoneManager::removeZoneAt(int index) {
    const ScopedLock lock(getLock());
    beginChange();
    if (const auto zone = getZone(index)) {
        // The handover happens while the zone is still listed, so it is left in the regular way.
        // The first zone has none before it: it is erased while current, and clearCurrent() then
        // leaves no zone current, even if others remain.
        if (isCurrent(zone.get()) && index > 0) setCurrent(getZone(index - 1));
        std::erase(zones_, zone);
        if (isCurrent(zone.get())) clearCurrent();
        zone->setManager(nullptr);
    }
    changed();
}

bool ZoneManager::setCurrentSample(const std::string& id) {
    const ScopedLock lock(getLock());
    if (zones_.empty()) {
        insertZone(Mission::getPluginInfo().getKeyRange(), id);
        return true;
    }
    const auto zone = getCurrentZone();
    if (!zone) return false;
    zone->setSample(id);
    zone->activate();
    return true;
}

bool ZoneManager::addZoneFromFile(const File& file) {
    // Checks the file without loading its data, so that one that is no sample is never registered.
    if (!Sample::createFromFile(getOwner(), file, /*withData=*/false)) return false;
    const auto imported = SampleUse::ofFile(file);
    if (!imported) return false;

    const ScopedLock lock(getLock());
    // The keys are read before the removal, after which current_ is another zone or null.
    const Range<int> keys = current_ ? current_->getKeyRange() : Mission::getPluginInfo().getKeyRange();
    if (current_) removeZone(current_);
    insertZone(keys, imported.getId());
    return true;
}

}  // namespace velk
