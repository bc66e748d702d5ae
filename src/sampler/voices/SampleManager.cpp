/*
 * Looks samples up by name, or by the note that plays them, in one sorted map. The public range
 * methods differ only in the field they pass to getRange() and setRange(), as a pointer to member.
 */
#include "sampler/voices/SampleManager.h"

#include "sampler/Note.h"

namespace velk {

const SampleManager::Entry& SampleManager::addSample(const std::string& name, int tag, Range<int> keys,
                                                     Range<int> velocities) {
    // The reference stays valid as other names are added, but adding the same name again
    // overwrites what it refers to.
    return entries_[name] = {tag, keys, velocities};
}

Range<int> SampleManager::getKeyRange(std::string_view name) const {
    return getRange(name, &Entry::keys);
}

bool SampleManager::setKeyRange(std::string_view name, Range<int> keys) {
    return setRange(name, &Entry::keys, keys);
}

Range<int> SampleManager::getVelocityRange(std::string_view name) const {
    return getRange(name, &Entry::velocities);
}

bool SampleManager::setVelocityRange(std::string_view name, Range<int> velocities) {
    return setRange(name, &Entry::velocities, velocities);
}

std::string SampleManager::findSample(const Note& note) const {
    // The map goes through the names in order, so where ranges overlap, "kick" wins over "snare".
    for (const auto& [name, entry] : entries_) {
        if (entry.keys.contains(note.getKey()) && entry.velocities.contains(note.getVelocity())) return name;
    }
    return {};
}

Range<int> SampleManager::getRange(std::string_view name, Range<int> Entry::*field) const {
    const auto found = entries_.find(name);
    return found != entries_.end() ? found->second.*field : Range<int>();
}

bool SampleManager::setRange(std::string_view name, Range<int> Entry::*field, Range<int> range) {
    const auto found = entries_.find(name);
    if (found == entries_.end()) return false;
    found->second.*field = range;
    return true;
}

}  // namespace velk
