/*
 * Turns the items of saved states into StoredSample records and registers nothing. resolve() looks
 * for values in the item itself, then in an item of the same list with the same file name, and
 * last behind a reference, where follow() opens the other state file and calls resolve() again.
 * Opened files and decoded samples are kept in the reader, so repeated references cost no second
 * parse or decode.
 */
#include "storage/samples/StoredSampleReader.h"

#include "core/Log.h"
#include "sampler/Sample.h"
#include "storage/File.h"

namespace velk {
namespace {

/// References may go round in a circle.
constexpr int kMostReferences = 8;
/// One file has any number of spellings, and each would be parsed anew.
constexpr std::size_t kMostStateFiles = 64;

template <class Index> const Dictionary* lookUp(const Index& index, std::string_view key) {
    const auto found = index.find(key);
    return found != index.end() ? found->second : nullptr;
}

}  // namespace

void StoredSample::referTo(const File& stateFile, Dictionary& document) {
    const auto resources = document.getDictionary(kResources);
    if (!resources) return;
    for (const auto& item : resources->getArrayItems(kList)) {
        // An existing reference already leads to the file with the values, and is not wrapped in
        // another one.
        if (findReferenceMark(item->getString(kFileName)) != std::string::npos) continue;
        // As an attribute, which wins whichever way the item gives its own name.
        item->setAttribute({}, kFileName, stateFile.getPath() + kReferenceMark + item->getString(kId));
    }
}

std::size_t StoredSample::findReferenceMark(std::string_view fileName) {
    constexpr std::string_view kLongForm = "\\\\?\\";
    // The long form has a question mark of its own, so the search starts behind it: in
    // "\\?\C:\a.xml?kick" it starts at 4 and finds the mark at 12.
    return fileName.find(kReferenceMark, fileName.starts_with(kLongForm) ? kLongForm.size() : 0);
}

bool StoredSample::namesSampleFile(std::string_view fileName) {
    return !fileName.empty() && findReferenceMark(fileName) == std::string_view::npos;
}

StoredSampleReader::List::List(const Dictionary& resources) : items(resources.getArrayItems(StoredSample::kList)) {
    for (const auto& item : items) {
        // emplace() keeps the first of several items with the same id.
        byId.emplace(item->getString(StoredSample::kId), item.get());
        const std::string fileName = item->getString(StoredSample::kFileName);
        // Items without a file name must stay out, or they would all pass for the same sample.
        if (StoredSample::namesSampleFile(fileName) && Sample::hasStoredValues(*item))
            withValuesByFileName.emplace(fileName, item.get());
    }
}

StoredSampleReader::StoredSampleReader(std::function<bool(std::string_view)> isKnown) : isKnown_(std::move(isKnown)) {}

// Defined here, where Sample is a complete type; the header only declares it.
StoredSampleReader::~StoredSampleReader() = default;

std::vector<StoredSample> StoredSampleReader::readList(const Dictionary& resources) {
    // The pointers in decoded_ and in earlier results lead into this list, which is why a reader
    // takes only one.
    list_ = List(resources);
    std::vector<StoredSample> samples;
    samples.reserve(list_.items.size());
    for (const auto& item : list_.items) samples.push_back(readItem(*item));
    return samples;
}

StoredSample StoredSampleReader::readItem(const Dictionary& item) {
    return resolve(item, list_, kMostReferences);
}

std::optional<StoredSample> StoredSampleReader::readFromFile(const std::string& statePath, std::string_view id) {
    return follow(statePath, id, kMostReferences);
}

StoredSample StoredSampleReader::resolve(const Dictionary& item, const List& list, int referencesLeft) {
    StoredSample stored{item.getString(StoredSample::kId), item.getString(StoredSample::kFileName), {}, &item};
    const Dictionary* holder =
        Sample::hasStoredValues(item) ? &item : lookUp(list.withValuesByFileName, stored.fileName);
    if (holder != nullptr) stored.sample = decode(*holder);

    const std::size_t mark = StoredSample::findReferenceMark(stored.fileName);
    // Values at hand win over a reference. When the references run out, as they do in a circle,
    // the item is returned without a sample and no error is raised.
    if (stored.sample || mark == std::string::npos || referencesLeft == 0 || isKnown_(stored.id)) return stored;
    // "a.xml?kick" has its mark at 5, which gives the path "a.xml" and the id "kick".
    auto target = follow(stored.fileName.substr(0, mark), stored.fileName.substr(mark + 1), referencesLeft - 1);
    if (!target) return stored;
    // The next state that is saved without values must find them here again.
    if (target->sample) target->fileName = stored.fileName;
    // The id and the item are those of the target. Without values it also keeps its own file name,
    // so that restore() can still load a sample file named there.
    return *target;
}

std::optional<StoredSample> StoredSampleReader::follow(const std::string& path, std::string_view id,
                                                       int referencesLeft) {
    const List* list = openStateFile(path);
    const Dictionary* item = list != nullptr ? lookUp(list->byId, id) : nullptr;
    return item != nullptr ? std::optional(resolve(*item, *list, referencesLeft)) : std::nullopt;
}

const StoredSampleReader::List* StoredSampleReader::openStateFile(const std::string& path) {
    if (const auto known = stateFiles_.find(path); known != stateFiles_.end()) return &known->second;
    if (stateFiles_.size() == kMostStateFiles) {
        logLine(LogLevel::Error, "too many state files, not opening %s", path.c_str());
        return nullptr;
    }
    const auto resources = Dictionary(File(path)).getDictionary(StoredSample::kResources);
    // A file without resources is remembered as an empty list and not parsed again. Elements of a
    // std::map stay where they are, so a List in use survives the opening of further files.
    return &stateFiles_.emplace(path, resources ? List(*resources) : List()).first->second;
}

SharedObjectPtr<Sample> StoredSampleReader::decode(const Dictionary& item) {
    // A null result is remembered too, so an item that gave no data is not tried twice.
    if (const auto known = decoded_.find(&item); known != decoded_.end()) return known->second;

    SharedObjectPtr<Sample> sample(new Sample(nullptr));
    try {
        sample->read(item);
    } catch (const std::bad_alloc& error) {
        logLine(LogLevel::Error, "caught exception: %s", error.what());
    }
    // The sum runs over all items of this reader: 48000 frames in 2 channels add 384000 bytes. The
    // 64-bit factor comes first, so that the product is not computed in a narrower type.
    decodedBytes_ += std::int64_t{sizeof(float)} * sample->getFrameCount() * sample->getChannelCount();
    if (decodedBytes_ > File::kMaxReadSize) throw Exception::SampleDataCorrupt();
    if (sample->getData() == nullptr) sample.reset();
    return decoded_[&item] = sample;
}

}  // namespace velk
