// What a zone stores: the values of its parameters, and its entry in a saved state.

#include "sampler/zones/Zone.h"

#include "core/Text.h"
#include "core/bus/ParameterMessage.h"
#include "params/Settings.h"

#include <algorithm>
#include <limits>

namespace velk {
namespace {

// These names are part of saved states; changing one would leave existing entries unread.
constexpr std::string_view kId = "id";
constexpr std::string_view kLowKey = "min";
constexpr std::string_view kHighKey = "max";
constexpr std::string_view kParameters = "parameters";
// Only read, when an entry has no "parameters"; writing uses the other name.
constexpr std::string_view kOlderParameters = "settings";
constexpr std::string_view kLoops = "loops";
constexpr std::string_view kLoop = "loop";
constexpr std::string_view kMode = "mode";
constexpr std::string_view kSlices = "slices";
constexpr std::string_view kSlice = "slice";

std::string_view nameOf(LoopMode mode) {
    switch (mode) {
    case LoopMode::Off: return "off";
    case LoopMode::UntilRelease: return "until-release";
    case LoopMode::InRelease: return "in-release";
    // For a mode without a name the stored text is empty, which readLoop() takes as Off.
    default: return {};
    }
}

Region readRegion(const Dictionary& entry) {
    Region region;
    region.read(entry);
    return region;
}

SampleLoop readLoop(const Dictionary& entry) {
    const Region region = readRegion(entry);
    SampleLoop loop{LoopMode::Off, region.start, region.end};
    // A missing or unknown name matches neither mode, so the loop stays Off but keeps its
    // positions.
    for (const LoopMode mode : {LoopMode::UntilRelease, LoopMode::InRelease}) {
        if (entry.getString(kMode) == nameOf(mode)) loop.mode = mode;
    }
    return loop;
}

void writeLoop(const SampleLoop& loop, Dictionary& entry) {
    Region(loop.start, loop.end).write(entry);
    entry.setString(kMode, nameOf(loop.mode));
}

/// Keys are stored in 16 bits.
short limitKey(int key) {
    using Limits = std::numeric_limits<short>;
    // Clamping keeps a key of 40000 at 32767, where a plain cast would turn it into -25536.
    return static_cast<short>(std::clamp<int>(key, Limits::min(), Limits::max()));
}

/// The element that Settings::readValues() reads for a section, made if need be. Null for the top section.
Dictionary::View openSection(Dictionary& values, const Settings& section) {
    if (!section.getParent()) return nullptr;
    // Works from the top down. For a section B within A, the call for A finds no element above it
    // and uses values itself; B is then looked up or added within A's element.
    const auto above = openSection(values, *section.getParent());
    Dictionary& parent = above ? *above : values;

    const std::string tag = filterCharacters(section.getName());
    if (auto element = parent.getDictionary(tag, section.getCloneIndex())) return element;
    auto element = parent.addDictionary(tag);
    // Marks the new element with its clone index, so that the next lookup for that clone finds it
    // instead of adding another. Clone 0 goes without the attribute.
    if (section.getCloneIndex() != 0)
        element->setAttribute(Dictionary::kClone, static_cast<unsigned>(section.getCloneIndex()));
    return element;
}

/// Left to themselves, texts and lists would add a second entry, behind the one that is read.
void writeOver(const Parameter& parameter, Dictionary& values) {
    const auto entry = values.getDictionary(parameter.getName(), parameter.getCloneIndex());
    if (!entry) return parameter.write(values);
    // The parameter writes itself into an empty dictionary, and only the resulting text is moved
    // into the existing entry. So each parameter keeps one entry however often it changes.
    Dictionary fresh;
    parameter.write(fresh);
    const auto text = fresh.find<std::string>(parameter.getName(), parameter.getCloneIndex());
    entry->setAttribute({}, Dictionary::kValue, text.value_or(""));
}

}  // namespace

void Zone::activate() {
    const ScopedLock lock(getLock());
    if (Settings* settings = getSettings()) settings->readValues(values_, Scope::Zone, Selection::All);
}

bool Zone::storeParameter(const ParameterMessage& change) {
    const Settings* settings = getSettings();
    const Parameter* parameter = settings ? settings->findParameter(change.name, change.cloneIndex) : nullptr;
    // The parameter found may be another clone than the one asked for. It is refused, so that its
    // value does not go into the wrong entry, and receive() passes the message to Radio.
    if (!parameter || parameter->getCloneIndex() != change.cloneIndex) return false;

    const ScopedLock lock(getLock());
    const auto section = openSection(values_, *parameter->getSettings());
    // The value comes from the parameter itself; the message only tells which one. Parameters of
    // the top section go straight into values_.
    writeOver(*parameter, section ? *section : values_);
    return true;
}

void Zone::setLong(std::string_view key, long value) {
    const ScopedLock lock(getLock());
    // Stored at the top level of values_, outside any section. A processed copy made earlier does
    // not follow until updateSample() runs.
    values_.setLong(key, value);
}

void Zone::setBool(std::string_view key, bool value) {
    const ScopedLock lock(getLock());
    values_.setBool(key, value);
}

void Zone::clearValues() {
    values_.clear();
    values_.setName(kParameters);
}

void Zone::read(const Dictionary& entry) {
    const auto low = entry.find<int>(kLowKey);
    const auto high = entry.find<int>(kHighKey);
    const auto id = entry.find<std::string>(kId);

    const ScopedLock lock(getLock());
    clearValues();
    // All three are needed: with keys but no id, for instance, the keys are not taken over either.
    if (!low || !high || !id) return releaseSample();
    keys_ = {limitKey(*low), limitKey(*high)};
    setSample(*id);
    if (!source_) return;

    readContent(entry);
    // With the sample's own rate noted, setSampleRate() makes no copy for it: a sample at 44100 is
    // converted for 48000 but not for 44100.
    sampleRate_ = source_.getSample()->getSampleRate();
    // Comes last, since it applies the values, loops and slices that readContent() has just filled
    // in.
    updateSample();
}

void Zone::readContent(const Dictionary& entry) {
    auto values = entry.getDictionary(kParameters);
    if (!values) values = entry.getDictionary(kOlderParameters);
    if (values) values_ = *values;
    // Values taken from the older element bring its name along; this one is restored so that
    // write() stores them as "parameters".
    values_.setName(kParameters);

    // The list starts with one default loop, which must not stay in front of those read. An entry
    // without loops leaves it empty: getFirstLoop() then answers a default, and setLoopMode() does
    // nothing.
    loops_.clear();
    for (const auto& item : entry.getArrayItems(kLoops)) loops_.push_back(readLoop(*item));
    slices_.clear();
    for (const auto& item : entry.getArrayItems(kSlices)) slices_.push_back(readRegion(*item));
}

void Zone::write(Dictionary& entry) const {
    const ScopedLock lock(getLock());
    // This is the converted copy's id when there is one, and the source's otherwise. A processed
    // copy has no id; its settings are stored with the values.
    entry.setString(kId, getSampleId());
    entry.setShort(kLowKey, limitKey(keys_.low));
    entry.setShort(kHighKey, limitKey(keys_.high));
    values_.copyTo(entry);

    const auto loops = entry.addArray(kLoops);
    for (const Loop& loop : loops_) writeLoop(loop, *loops->addDictionary(kLoop));
    const auto slices = entry.addArray(kSlices);
    for (const Region& slice : slices_) slice.write(*slices->addDictionary(kSlice));
}

}  // namespace velk
