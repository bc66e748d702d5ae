/*
 * Carries a WAV file into the sample and back, with the parsed chunks as the state between the
 * two. Loading first reads the chunks and, if asked, the values, and only then touches the sample;
 * the format is taken first, because loop and markers depend on the new length. Saving runs the
 * other way: the fields that the sample knows are written over those in the chunks, the rest stays
 * as it was loaded, and the whole image is built in memory before the file is written.
 */
#include "sampler/SampleWav.h"

#include "core/Saturate.h"
#include "sampler/wav/Reader.h"
#include "sampler/wav/Writer.h"
#include "storage/File.h"

#include <algorithm>
#include <istream>
#include <utility>

namespace velk {
namespace {

constexpr std::int64_t kCentsPerSemitone = 100;
constexpr std::int64_t kFractionsPerSemitone = std::int64_t{1} << 32;
constexpr int kMostIntegerBits = 24;
constexpr int kFloatBits = 32;

std::uint32_t toOffset(int frame) {
    // A negative frame becomes 0; cast directly, -1 would turn into 4294967295.
    return static_cast<std::uint32_t>(std::max(frame, 0));
}

/// Ends the last marker, where every other cue point starts one.
wav::CuePoint makeClosingPoint(std::uint32_t offset) {
    wav::CuePoint point{};
    point.sampleOffset = offset;
    return point;
}

/// Only in the files that save() writes. Other programs give a point an id and name the chunk that it lies in.
bool hasClosingPoint(const wav::Chunks& chunks) {
    const std::vector<wav::CuePoint>& points = chunks.cuePoints;
    // The closing point has nothing but its offset set, so comparing with a fresh one at the same
    // offset tests all other fields for zero. A lone point cannot close anything and stays a
    // marker.
    return chunks.isInWrittenOrder && points.size() > 1 &&
           points.back() == makeClosingPoint(points.back().sampleOffset);
}

}  // namespace

std::string SampleWav::getFileTypes() {
    return Sample::getFileTypes() + "*.wav;";
}

bool SampleWav::canLoad(const File& file) {
    return isAmongTypes(file, getFileTypes());
}

// Reading

Error SampleWav::load(const File& file, bool withData) {
    File source = file;
    // A preset may name a pipe or a device, which has no size and could keep a reader waiting.
    if (source.getSize() == 0 || !source.openRead()) return ErrorImportFailed(here(), file);
    return load(*source.getStream(), withData);
}

Error SampleWav::load(std::istream& stream, bool withData) {
    wav::Reader reader(stream);
    auto chunks = reader.readChunks();
    if (!chunks) return ErrorImportFailed(here());
    std::vector<float> mono = withData ? reader.readMono(chunks->format) : std::vector<float>();
    // Asking for data and getting none is a failure. Up to here only locals have changed, so the
    // sample keeps its old content.
    if (withData && mono.empty()) return ErrorImportFailed(here());

    chunks_ = std::move(*chunks);
    takeFormat(std::move(mono));
    takePitch();
    takeLoop();
    takeMarkers();
    return NoError();
}

void SampleWav::takeFormat(std::vector<float> mono) {
    // Starting from the present info keeps the root key and the detune for files that state
    // neither.
    SampleInfo format = getInfo();
    format.layout = SampleLayout::Interleaved;
    // The values arrive already mixed to one channel. Without them, the count is that of the file.
    format.channels = mono.empty() ? chunks_.format.channels : 1;
    format.bitDepth = chunks_.format.bitsPerSample;
    format.sampleRate = static_cast<int>(chunks_.format.sampleRate);
    setValues(format, std::move(mono));
}

void SampleWav::takePitch() {
    // A unity note of 0 counts as not given, and the acid chunk is asked next. If that has none
    // either, the pitch stays as it is.
    if (chunks_.sampler.midiUnityNote != 0) {
        setRootKey(saturateToInt(chunks_.sampler.midiUnityNote));
        // The fraction divides a semitone into 2^32 parts: 2147483648 is half of it, or 50 cents.
        // The product needs the 64 bits of the constants.
        setDetune(static_cast<int>(chunks_.sampler.midiPitchFraction * kCentsPerSemitone / kFractionsPerSemitone));
    } else if (chunks_.acid.rootNote != 0) {
        setRootKey(chunks_.acid.rootNote);
    }
}

void SampleWav::takeLoop() {
    // The second half of the sample is set as a loop that is switched off, ready for use.
    if (chunks_.loops.empty()) return storeLoop({LoopMode::Off, getFrameCount() / 2, getEnd()});
    const wav::SamplerLoop& first = chunks_.loops.front();
    // Goes through storeLoop(), since setLoop() would stretch a short loop to the minimum length.
    storeLoop({LoopMode::InRelease, saturateToInt(first.start), saturateToInt(first.end)});
}

void SampleWav::takeMarkers() {
    std::vector<Region> markers;
    markers.reserve(chunks_.cuePoints.size());
    for (const wav::CuePoint& point : chunks_.cuePoints) {
        const int start = saturateToInt(point.sampleOffset);
        if (!markers.empty()) markers.back().end = start - 1;
        markers.emplace_back(start, getEnd());
    }
    // Offsets 0, 500 and 998 first make three markers. When the last is a closing point it is
    // removed, and its offset becomes the end of the marker at 500.
    if (hasClosingPoint(chunks_)) {
        const int end = markers.back().start;
        markers.pop_back();
        markers.back().end = end;
    }
    if (!markers.empty()) setMarkers(std::move(markers));
}

// Writing

Error SampleWav::save(const File& file) {
    // Comes first because it alone can refuse, before an image is built.
    if (!describeFormat()) return ErrorExportFailed(here());
    describePitch();
    describeLoop();
    describeMarkers();
    const std::string image = wav::makeImage(chunks_, arrangeValues(SampleLayout::Interleaved));
    if (!file.writeAll(image)) return ErrorExportFailed(here());
    return NoError();
}

/// False for a number of channels that no file can have.
bool SampleWav::describeFormat() {
    const int depth = getInfo().bitDepth;
    // A depth of 0 or less, or above 24, is written as 32-bit floats.
    const bool isInteger = depth > 0 && depth <= kMostIntegerBits;
    wav::FmtChunk& format = chunks_.format;
    format.formatTag = isInteger ? wav::FormatTag::Integer : wav::FormatTag::Float;
    format.bitsPerSample = static_cast<std::uint16_t>(isInteger ? depth : kFloatBits);

    const std::int64_t frameSize = std::int64_t{getChannelCount()} * format.getBytesPerValue();
    format.channels = static_cast<std::uint16_t>(getChannelCount());
    format.blockAlign = static_cast<std::uint16_t>(frameSize);
    format.sampleRate = static_cast<std::uint32_t>(getSampleRate());
    format.byteRate = format.sampleRate * format.blockAlign;
    // The size is checked in 64 bits, since the fields above have already cut it to 16: 20000
    // channels of 4 bytes make 80000, which does not fit.
    return frameSize > 0 && std::in_range<std::uint16_t>(frameSize);
}

void SampleWav::describePitch() {
    // Key and detune are added up before they are split, so the fraction is never negative: key 60
    // with -30 cents is 5970, written as note 59 and 70 cents. It reads back in that form, at the
    // same pitch.
    const std::int64_t cents = std::max<std::int64_t>(getRootKey() * kCentsPerSemitone + getDetune(), 0);
    chunks_.sampler.midiUnityNote = static_cast<std::uint32_t>(cents / kCentsPerSemitone);
    // Rounded up, because reading rounds down.
    chunks_.sampler.midiPitchFraction = static_cast<std::uint32_t>(
        (cents % kCentsPerSemitone * kFractionsPerSemitone + kCentsPerSemitone - 1) / kCentsPerSemitone);
}

void SampleWav::describeLoop() {
    const SampleLoop loop = getLoop();
    chunks_.sampler.loopCount = loop.mode == LoopMode::Off ? 0 : 1;
    chunks_.sampler.samplerDataSize = 0;
    // The list has to match the count in the sampler chunk. A loaded first loop keeps its other
    // fields; further loops are dropped.
    chunks_.loops.resize(chunks_.sampler.loopCount);
    if (chunks_.loops.empty()) return;
    chunks_.loops.front().start = toOffset(loop.start);
    chunks_.loops.front().end = toOffset(loop.end);
}

/// A cue point at the start of each marker, and one at the end of the last.
void SampleWav::describeMarkers() {
    const std::vector<Region>& markers = getMarkers();
    if (markers.empty()) return chunks_.cuePoints.clear();
    chunks_.cuePoints.resize(markers.size() + 1);
    // Only the offset is replaced, so a loaded point keeps its other fields. The ends of all
    // markers but the last are not stored; reading derives them from the next start.
    for (std::size_t i = 0; i < markers.size(); ++i) chunks_.cuePoints[i].sampleOffset = toOffset(markers[i].start);
    chunks_.cuePoints.back() = makeClosingPoint(toOffset(markers.back().end));
}

}  // namespace velk
