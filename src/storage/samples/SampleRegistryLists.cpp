// The lists of samples in the resource description and in saved states.

#include "storage/samples/SampleRegistry.h"

#include "sampler/Sample.h"
#include "storage/samples/SamplePack.h"
#include "storage/samples/StoredSampleReader.h"

namespace velk {
namespace {

// Moves samples between the registry and dictionaries: the resource description and its packs
// register them, saved states restore them, and writeSamples() turns entries back into items. For
// a state, a StoredSampleReader first decodes values and follows references, and restore() then
// updates the entry of that id or makes a new one. Where this code touches the map of samples
// itself, it holds samplesLock_.
constexpr std::string_view kPackSuffix = ":pack";

// The callback holds the registry by reference, so a reader must not outlive it.
StoredSampleReader makeReader(const SampleRegistry& registry) {
    return StoredSampleReader([&registry](std::string_view id) { return static_cast<bool>(registry.getSample(id)); });
}

void writeItem(Dictionary& list, std::string_view id, std::string_view fileName, const Sample& sample, bool withData) {
    const auto item = list.addDictionary("sample");
    item->setString(StoredSample::kId, id);
    item->setString(StoredSample::kFileName, fileName);
    sample.write(*item);
    if (withData) sample.writeData(*item);
}

}  // namespace

// The description

bool SampleRegistry::registerDescribedSamples() try {
    for (const auto& item : description_.getArrayItems(StoredSample::kList)) {
        const std::string name = item->getAttribute("name");
        if (name.ends_with(kPackSuffix)) {
            // An item "drums:pack" whose file holds a sample "kick" registers the id "drums/kick".
            registerPack(name.substr(0, name.size() - kPackSuffix.size()),
                         File(item->getString(StoredSample::kFileName)));
        } else if (!registerDescribed(name, *item)) {
            break;
        }
    }
    return true;
} catch (const Exception::SampleDataCorrupt&) {
    // Items entered before the corrupt one stay registered.
    return false;
}

void SampleRegistry::registerPack(std::string_view name, File file) {
    if (!locateSampleFile(file)) return;
    for (const auto& item : loadSamplePack(file, getOwner()))
        enter(std::string(name) + '/' + item.name, item.sample, "", 1);
}

/// False when the item has neither a file nor values.
bool SampleRegistry::registerDescribed(const std::string& id, const Dictionary& item) {
    // A sample that the registry already supplies under this id is changed in place. A new one is
    // entered only after read() has succeeded, so corrupt values leave no entry behind.
    SamplePtr sample = acquireSample(id);
    if (sample) {
        sample->read(item);
    } else {
        sample.reset(new Sample(nullptr));
        sample->read(item);
        if (sample->getFrameCount() == 0) return false;
        enter(id, sample, "", 1);
    }
    if (sample->testFlags(SampleFlag::Resident)) acquireSample(id);
    return true;
}

// Reading

bool SampleRegistry::readResources(const Dictionary& document) {
    try {
        // A document without resources has nothing to restore and counts as success.
        if (const auto resources = document.getDictionary(StoredSample::kResources)) readSamples(*resources);
        return true;
    } catch (const Exception::SampleDataCorrupt&) {
        return false;
    }
}

void SampleRegistry::readSamples(const Dictionary& resources) {
    StoredSampleReader reader = makeReader(*this);
    // Any number of references may lead to one item, whose values would be decoded again for each.
    std::set<const Dictionary*> restored;
    // The whole list is decoded before the first restore(), so values that do not decode throw
    // while nothing of this state is registered yet. The reader must live through the loop, as
    // stored.item depends on it.
    for (const StoredSample& stored : reader.readList(resources))
        if (restored.insert(stored.item).second) restore(stored);
}

std::string SampleRegistry::readSample(const Dictionary& item) {
    StoredSampleReader reader = makeReader(*this);
    // This reader has no list, so an item without values cannot borrow those of another item with
    // its file name.
    return restore(reader.readItem(item));
}

bool SampleRegistry::readStoredSample(const File& stateFile, std::string_view id) {
    StoredSampleReader reader = makeReader(*this);
    const auto stored = reader.readFromFile(stateFile.getPath(), id);
    if (stored) restore(*stored);
    return stored.has_value();
}

std::string SampleRegistry::restore(const StoredSample& stored) {
    // Only a sample with values gets a generated id. An item with neither id nor values enters
    // nothing.
    std::string id = stored.id.empty() && stored.sample ? generateId() : stored.id;
    if (!rereadIfRegistered(stored)) {
        if (stored.sample) {
            enter(id, stored.sample, stored.fileName, 0);
        } else if (!id.empty() && StoredSample::namesSampleFile(stored.fileName)) {
            restoreFromFile(id, File(stored.fileName));
        }
    }
    // The lock taken by rereadIfRegistered() is released by now, so listeners are not told while
    // this code holds it.
    notifySample(id);
    return id;
}

bool SampleRegistry::rereadIfRegistered(const StoredSample& stored) {
    const ScopedLock lock(samplesLock_);
    const auto entry = samples_.find(stored.id);
    if (entry == samples_.end()) return false;
    // The registered object takes over the stored values instead of being replaced, so all who
    // hold it see the change.
    entry->second.sample->read(*stored.item);
    if (!stored.fileName.empty()) entry->second.fileName = stored.fileName;
    return true;
}

void SampleRegistry::restoreFromFile(std::string_view id, File file) {
    if (!locateSampleFile(file)) return;
    // A file that is already loaded is not read again: both ids then share one Sample, which
    // writeSamples() recognises by its pointer.
    const SamplePtr loaded = findByFileName(file.getPath());
    enter(id, loaded ? loaded : Sample::createFromFile(nullptr, file, true), file.getPath(), 0);
}

// Writing

void SampleRegistry::writeSamples(Dictionary& resources, bool withData) const {
    const auto list = resources.addArray(StoredSample::kList);
    std::map<std::string_view, const Sample*> firstOfFile;
    // Held for the whole loop, because the keys of firstOfFile are views of the entries' own file
    // names.
    const ScopedLock lock(samplesLock_);
    for (const auto& [id, entry] : samples_) {
        if (!entry.sample->testFlags(SampleFlag::Export)) continue;
        // A copy at another rate has the name of its source's file, and samples without a file all have one name.
        const auto [first, isFirst] = firstOfFile.emplace(entry.fileName, entry.sample.get());
        // If "a" and "b" share the Sample of kick.wav, "a" is written with values and "b" without.
        // On reading, "b" finds the values of "a" by the file name.
        const bool isRepeat =
            !isFirst && first->second == entry.sample.get() && StoredSample::namesSampleFile(entry.fileName);
        writeItem(*list, id, entry.fileName, *entry.sample, withData && !isRepeat);
    }
}

void SampleRegistry::writeSamples(Dictionary& resources, const std::set<std::string>& ids, bool withData) const {
    const auto list = resources.addArray(StoredSample::kList);
    for (const std::string& id : ids) {
        // Taken anew for each id, so the map may change between two items. Ids that are no longer
        // registered are left out, and the Export flag is not asked for here.
        const ScopedLock lock(samplesLock_);
        const auto entry = samples_.find(id);
        if (entry != samples_.end()) writeItem(*list, id, entry->second.fileName, *entry->second.sample, withData);
    }
}

}  // namespace velk
