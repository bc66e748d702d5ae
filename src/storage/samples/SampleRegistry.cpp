/*
 * Shares samples by id through a map of sample, file name and use count, in which several ids may
 * lead to one sample. Acquiring looks for the id, then for the file name, and only then loads; the
 * new entry is made by enter(). Releasing lowers an id's count, and a sample leaves with all its
 * ids when their uses add up to 0. While a bracket is open nothing leaves, and the end of the last
 * one clears up. The lock must be recursive, because methods that hold it call others that take
 * it.
 */
#include "storage/samples/SampleRegistry.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/Text.h"
#include "core/bus/ResourceMessage.h"
#include "plugin/Module.h"
#include "plugin/Plugin.h"
#include "sampler/Sample.h"
#include "storage/samples/StoredSampleReader.h"

#include <algorithm>

namespace velk {
namespace {

/// Of a sample that came from no file.
constexpr std::string_view kNoFileName = "?";

std::string orNewId(std::string_view id) {
    return id.empty() ? generateId() : std::string(id);
}

}  // namespace

std::string generateId() {
    constexpr int kLetterCount = 32;
    constexpr int kGroupSize = 4;

    std::string id;
    for (int i = 0; i < kLetterCount; ++i) {
        // A dash precedes the letters at 4, 8 and so on up to 28, so an id has 32 letters and 7
        // dashes.
        if (i > 0 && i % kGroupSize == 0) id += '-';
        id += static_cast<char>(randomInt('A', 'Z'));
    }
    return id;
}

SampleRegistry::SampleRegistry(Module* owner, const Dictionary& description, Folder samplesFolder)
    : Radio(owner), description_(description), locator_(std::move(samplesFolder)) {}

SampleRegistry::~SampleRegistry() = default;

void SampleRegistry::setOwner(Module* owner) {
    const ScopedLock lock(samplesLock_);
    Radio::setOwner(owner);
    for (const auto& [id, entry] : samples_) entry.sample->setOwner(owner);
}

Module* SampleRegistry::getOwner() const {
    const ScopedLock lock(samplesLock_);
    return Radio::getOwner();
}

// Looking up

SampleRegistry::SamplePtr SampleRegistry::getSample(std::string_view id) const {
    const ScopedLock lock(samplesLock_);
    const auto entry = samples_.find(id);
    return entry != samples_.end() ? entry->second.sample : SamplePtr();
}

std::string SampleRegistry::getFileName(std::string_view id, std::string_view fallback) const {
    const ScopedLock lock(samplesLock_);
    const auto entry = samples_.find(id);
    return std::string(entry != samples_.end() ? entry->second.fileName : fallback);
}

File SampleRegistry::getSampleFile(std::string_view id) const {
    return File(getFileName(id, ""));
}

SampleInfo SampleRegistry::getSampleInfo(std::string_view id, const File& file) {
    {
        const ScopedLock lock(samplesLock_);
        if (const SamplePtr known = getSample(id)) return known->getInfo();
    }
    // A copy, because createSample() changes its argument to where the file was found. The probe
    // is not registered and goes away on return.
    File located = file;
    const SamplePtr probe = createSample(id, located, false);
    return probe ? probe->getInfo() : SampleInfo();
}

std::string SampleRegistry::listSamples() const {
    const ScopedLock lock(samplesLock_);
    std::string text;
    for (const auto& [id, entry] : samples_) {
        // The count is the sample's, not the id's: if two ids of one sample have 1 and 2 uses,
        // both lines show 3.
        text += formatString("%c [%d] %s\n", entry.sample->testFlags(SampleFlag::Resident) ? '*' : ':',
                             countUses(entry.sample.get()), entry.fileName.c_str());
    }
    return text;
}

SampleRegistry::SamplePtr SampleRegistry::findByFileName(std::string_view fileName) const {
    // Samples without a file may all carry the same placeholder, so a match on it could yield an
    // unrelated sample.
    if (fileName.empty() || fileName == kNoFileName) return {};
    const ScopedLock lock(samplesLock_);
    for (const auto& [id, entry] : samples_)
        if (entry.fileName == fileName) return entry.sample;
    return {};
}

// Takes no lock itself: the caller must hold samplesLock_ during the walk.
int SampleRegistry::countUses(const Sample* sample) const {
    int uses = 0;
    for (const auto& [id, entry] : samples_)
        if (entry.sample.get() == sample) uses += entry.uses;
    return uses;
}

// Registering

void SampleRegistry::enter(std::string_view id, SamplePtr sample, std::string_view fileName, int uses) {
    // A failed load arrives here as a null sample and leaves an existing entry as it was.
    if (id.empty() || !sample) return;
    SampleEntry fresh{std::string(fileName), std::move(sample), uses};
    const ScopedLock lock(samplesLock_);
    // Done before the sample enters the map, where other threads can get at it.
    fresh.sample->setOwner(getOwner());
    SampleEntry& entry = samples_[std::string(id)];
    // A new id starts with 0 uses. An id with 2 uses has 3 after addSample(), which passes 1, and
    // still 2 after reloadSample(), which passes 0.
    fresh.uses += entry.uses;
    entry = std::move(fresh);
}

void SampleRegistry::notifySample(std::string_view id) {
    broadcast(ResourceMessage(this, ResourceCode::SampleRegistered, id));
}

SampleRegistry::SamplePtr SampleRegistry::acquireSample(std::string_view id, const File& file) {
    if (id.empty()) return {};
    {
        const ScopedLock lock(samplesLock_);
        if (const auto entry = samples_.find(id); entry != samples_.end()) {
            // A registered id wins, whatever file the caller names.
            ++entry->second.uses;
            return entry->second.sample;
        }
    }
    // The lock is released by now, as loading can take long or ask the user. If another thread
    // registers the id meanwhile, enter() adds up the uses and the later sample takes the entry.
    SamplePtr loaded = findByFileName(file.getPath());
    if (!loaded) return loadSample(id, file);
    // The id becomes one more name for the loaded sample, with a use of its own, so the data is
    // not read twice.
    addSample(id, loaded, file.getPath());
    return loaded;
}

std::string SampleRegistry::importSample(std::string_view id, const File& file) {
    std::string usedId = orNewId(id);
    acquireSample(usedId, file);
    notifySample(id);
    return usedId;
}

SampleRegistry::SamplePtr SampleRegistry::loadSample(std::string_view id, const File& file, bool withData) {
    File located = file;
    SamplePtr sample = createSample(id, located, withData);
    // Registers the path where the file was found, which may differ from the one asked for.
    enter(id, sample, located.getPath(), 1);
    return sample;
}

std::string SampleRegistry::addSample(std::string_view id, SamplePtr sample, std::string_view fileName) {
    std::string usedId = orNewId(id);
    enter(usedId, std::move(sample), fileName, 1);
    notifySample(id);
    return usedId;
}

SampleRegistry::SamplePtr SampleRegistry::setSample(std::string_view id, const SamplePtr& sample) {
    if (id.empty()) return {};
    addSample(id, sample, getFileName(id, kNoFileName));
    return sample;
}

SampleRegistry::SamplePtr SampleRegistry::cloneSample(std::string& id, int sampleRate) {
    SamplePtr copy;
    {
        const ScopedLock lock(samplesLock_);
        const SamplePtr source = getSample(id);
        if (!source) return {};
        copy.reset(new Sample(*source, sampleRate));
    }
    // Outside the lock, because addSample() sends a message. The arguments are evaluated before
    // `id` changes, so the file name is still the source's.
    id = addSample("", copy, getFileName(id, ""));
    return copy;
}

SampleRegistry::SamplePtr SampleRegistry::reloadSample(std::string_view id, const File& file) {
    if (id.empty()) return {};
    // importSample() takes the one use here; getSample() only fetches the pointer.
    if (!getSample(id)) return getSample(importSample(id, file));
    File located = file;
    SamplePtr sample = createSample(id, located, true);
    // If the file does not load, the caller gets null while the old sample stays registered for
    // its users.
    enter(id, sample, located.getPath(), 0);
    return sample;
}

// Releasing

void SampleRegistry::releaseSample(std::string_view id) {
    const ScopedLock lock(samplesLock_);
    const auto entry = samples_.find(id);
    if (entry == samples_.end()) return;
    // Entries can have 0 uses, for example those read from a saved state, and the count must not
    // go below that.
    if (entry->second.uses > 0) --entry->second.uses;

    // A pointer of its own, because the entries compared with it are being erased.
    const SamplePtr sample = entry->second.sample;
    // With one use each on ids A and B of a sample, releasing A keeps both entries, and releasing
    // B then removes both.
    if (openBrackets_ == 0 && countUses(sample.get()) == 0)
        std::erase_if(samples_, [&](const auto& each) { return each.second.sample == sample; });
}

void SampleRegistry::releaseSample(const Sample* sample) {
    const ScopedLock lock(samplesLock_);
    // Any id of the sample that still has a use will do, since the sum over its ids decides when
    // it leaves.
    const auto entry = std::ranges::find_if(
        samples_, [sample](const auto& each) { return each.second.sample.get() == sample && each.second.uses > 0; });
    if (entry != samples_.end()) releaseSample(entry->first);
}

void SampleRegistry::retainSamples() {
    const ScopedLock lock(samplesLock_);
    ++openBrackets_;
}

void SampleRegistry::releaseSamples() {
    const ScopedLock lock(samplesLock_);
    // A call without an open bracket leaves the count at 0, but still clears up.
    openBrackets_ = std::max(openBrackets_ - 1, 0);
    if (openBrackets_ > 0) return;

    // The used samples are collected first, because an id with 0 uses must stay while another id
    // of its sample has some.
    std::set<const Sample*> used;
    for (const auto& [id, entry] : samples_)
        if (entry.uses > 0) used.insert(entry.sample.get());
    std::erase_if(samples_, [&](const auto& each) { return !used.contains(each.second.sample.get()); });
}

// Files

bool SampleRegistry::locateSampleFile(File& file) {
    if (const auto found = locator_.find(file)) {
        file = *found;
        return true;
    }
    logLine(LogLevel::Error, "Unable to locate sample file %s", file.getPath().c_str());
    // Without an owner there is no plug-in to ask the user, so the file counts as missing.
    const Module* owner = getOwner();
    return owner != nullptr && owner->getPlugin()->locateMissingSample(file);
}

/// Leaves `file` where the sample was found.
SampleRegistry::SamplePtr SampleRegistry::createSample(std::string_view id, File& file, bool withData) {
    if (file.getName().empty() && !id.empty()) {
        // As a name, so that the search keeps the folders that the description gives.
        if (const auto item = description_.getArrayChild(StoredSample::kList, id))
            file.setName(item->getString(StoredSample::kFileName));
    }
    // The name is still empty if the description does not know the id. Returning here keeps the
    // user from being asked for a nameless file.
    if (file.getName().empty() || !locateSampleFile(file)) return {};
    return Sample::createFromFile(getOwner(), file, withData);
}

}  // namespace velk
