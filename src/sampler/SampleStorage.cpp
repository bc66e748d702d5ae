// A sample's files and its dictionary form.

#include "sampler/Sample.h"

#include "core/Keys.h"
#include "core/Text.h"
#include "sampler/SampleWav.h"
#include "storage/DataCodec.h"
#include "storage/File.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>

namespace velk {
namespace {

constexpr std::string_view kChannels = "channels";
constexpr std::string_view kFrames = "samples";
constexpr std::string_view kSampleRate = "samplerate";
constexpr std::string_view kBitDepth = "bitdepth";
constexpr std::string_view kData = "sampledata";
constexpr std::string_view kResident = "resident";

constexpr int kDefaultTempo = 120;

std::vector<float> decodeValues(const Dictionary& entry) {
    // Only the legacy encoding goes by the stated counts, and it fails when its text does not bear them out.
    const std::int64_t stated = std::int64_t{entry.getInt(kFrames)} * std::max(entry.getInt(kChannels), 1);
    // A missing or negative channel count is taken as 1, and a negative product as 0. The product
    // is formed in 64 bits, since two large counts would overflow an int.
    const auto legacyCount = static_cast<std::size_t>(std::clamp<std::int64_t>(stated, 0, kMaxDecodedSize));

    std::vector<std::byte> bytes;
    if (!entry.getData(kData, bytes, legacyCount * sizeof(float))) throw Exception::SampleDataCorrupt();
    // The division drops an incomplete value at the end: 10 bytes give 2 values.
    std::vector<float> values(bytes.size() / sizeof(float));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

/// The stated count when the values make whole frames of it, or else one.
int fitChannelCount(int stated, std::ptrdiff_t valueCount) {
    // Six values stated as 2 channels keep the 2; stated as 4 they would leave a broken frame, so
    // they become one channel.
    return stated > 0 && valueCount > 0 && valueCount % stated == 0 ? stated : 1;
}

/// Each "Pos=" starts a marker, which ends before the next; the last one ends at `lastEnd`.
std::vector<Region> readMarkers(std::istream& words, int lastEnd) {
    constexpr std::string_view kPrefix = "Pos=";

    std::vector<Region> markers;
    for (std::string word; words >> word;) {
        if (!word.starts_with(kPrefix)) continue;
        // A number that cannot be read, or a negative one, counts as frame 0.
        const int position = std::max(parseLeadingNumber<int>(word.substr(kPrefix.size())).value_or(0), 0);
        // "Pos=0" and then "Pos=500" make the first marker end at 499. Words are taken in the
        // order of the file, without sorting.
        if (!markers.empty()) markers.back().end = position - 1;
        markers.emplace_back(position, lastEnd);
    }
    return markers;
}

}  // namespace

// Files

std::string Sample::getFileTypes() {
    return "*.aif;*.aifc;*.aiff;*.au;*.snd;*.wav;";
}

bool Sample::isAmongTypes(const File& file, std::string_view types) {
    // The dot and the semicolon make the match cover a whole extension: ".wav;" is found, but
    // ".wa;" is not. This is why each list has to end in a semicolon.
    return types.find(toLower('.' + file.getExtension() + ';')) != std::string_view::npos;
}

bool Sample::canLoad(const File& file) {
    return isAmongTypes(file, getFileTypes()) || SampleWav::canLoad(file);
}

SharedObjectPtr<Sample> Sample::createFromFile(Module* owner, const File& file, bool withData) {
    SharedObjectPtr<Sample> sample(new SampleWav(owner));
    if (sample->load(file, withData).failed()) return {};
    if (withData) {
        sample->applySettings();
        // Comes after load(), so these markers replace the ones that load() took from the file
        // itself.
        sample->loadMarkers(file);
        sample->setTempo(kDefaultTempo);
    }
    return sample;
}

Error Sample::load(const File& file, bool /*withData*/) {
    return ErrorImportFailed(here(), file);
}

Error Sample::save(const File& /*file*/) {
    return ErrorExportFailed(here());
}

void Sample::loadMarkers(const File& sampleFile) {
    File file = sampleFile;
    file.setExtension("mrk");
    if (!file.openRead()) return setMarkers({{0, getEnd() - 1}});

    setMarkers(readMarkers(*file.getStream(), getEnd() - 1));
    // A file without a single marker empties the list but leaves the loop alone. Otherwise the
    // loop spans from the first marker to the last, and its mode stays as it was.
    if (content_.markers.empty()) return;
    content_.loop.start = content_.markers.front().start;
    content_.loop.end = content_.markers.back().end;
}

// Dictionaries

bool Sample::hasStoredValues(const Dictionary& entry) {
    return entry.hasValue(kData);
}

void Sample::read(const Dictionary& entry) {
    // The values go first: decoding is the step that can throw, and it does so before anything has
    // changed. The settings also need the new frame count for their default end.
    if (hasStoredValues(entry)) readValues(entry);
    readSettings(entry);
}

void Sample::readValues(const Dictionary& entry) {
    std::vector<float> values = decodeValues(entry);
    // Without a stored channel count the present one is tried, and it too must divide the values
    // evenly.
    const int channels = fitChannelCount(entry.find<int>(kChannels).value_or(getChannelCount()), std::ssize(values));
    adoptValues(std::move(values), channels);
    // Stored values lie frame after frame, the order in which writeData() arranges them.
    setInterleaved();
    // Has to come before the search for values that are not finite: disguised values are arbitrary
    // bit patterns, and zeroing some of them would destroy good audio.
    if (entry.getBool(kResident) && !entry.getBool("unencrypted")) scrambleData();
    // One of these would stay in every filter that it reaches.
    for (float& value : content_.values)
        if (!std::isfinite(value)) value = 0.0f;
}

void Sample::readSettings(const Dictionary& entry) {
    entry.getInt(Key::SampleStart, content_.start);
    entry.getInt(Key::SampleEnd, content_.end);
    // An end below 1 stands for the whole sample: with 1000 frames it becomes 999.
    if (content_.end < 1) content_.end = getFrameCount() - 1;

    // The dictionary holds no loop mode, so either of the two loop keys being there switches the
    // loop on.
    if (entry.getInt(Key::SampleLoopStart, content_.loop.start)) content_.loop.mode = LoopMode::InRelease;
    if (entry.getInt(Key::SampleLoopEnd, content_.loop.end)) content_.loop.mode = LoopMode::InRelease;

    SampleInfo& format = content_.format;
    entry.getInt(Key::WaveRootNote, format.rootKey);
    // Read after the other root key, so this one wins when an entry has both.
    entry.getInt(Key::SampleRootNote, format.rootKey);
    entry.getInt(Key::SampleDetuneCoarse, format.detune);
    entry.getInt(kBitDepth, format.bitDepth);
    // A missing, zero or negative rate keeps the present one.
    if (const int rate = entry.getInt(kSampleRate); rate > 0) format.sampleRate = rate;

    // A flag changes only when its key is there, so an entry without "export" leaves the sample as
    // it was.
    if (const auto isResident = entry.find<bool>(kResident)) content_.flags.set(SampleFlag::Resident, *isResident);
    if (const auto isExported = entry.find<bool>("export")) content_.flags.set(SampleFlag::Export, *isExported);
}

void Sample::write(Dictionary& entry) const {
    // Positions are written as they were set, not limited to the frames as getStart() and getEnd()
    // would give them.
    entry.setInt(Key::SampleStart, content_.start);
    entry.setInt(Key::SampleEnd, content_.end);
    entry.setInt(Key::SampleLoopStart, content_.loop.start);
    entry.setInt(Key::SampleLoopEnd, content_.loop.end);
    entry.setInt(Key::SampleRootNote, getRootKey());
    entry.setInt(Key::SampleDetuneCoarse, getDetune());
}

void Sample::writeData(Dictionary& entry) const {
    entry.setInt(kChannels, getChannelCount());
    entry.setInt(kFrames, getFrameCount());
    entry.setInt(kSampleRate, getSampleRate());
    entry.setInt(kBitDepth, content_.format.bitDepth);
    // An empty sample still gets its format keys, but no data key, so hasStoredValues() tells the
    // two cases apart when the entry is read.
    if (getData() == nullptr) return;
    const std::vector<float> values = arrangeValues(SampleLayout::Interleaved);
    entry.setData(kData, std::as_bytes(std::span(values)));
}

}  // namespace velk
