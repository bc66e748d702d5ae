#pragma once

#include "core/Flags.h"
#include "core/SharedObject.h"
#include "core/SharedObjectPtr.h"
#include "core/bus/Radio.h"
#include "sampler/Region.h"
#include "sampler/SampleInfo.h"
#include "sampler/SampleLoop.h"
#include "storage/Dictionary.h"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class File;

namespace Exception {
/// Stored values that do not decode.
struct SampleDataCorrupt : std::exception {};
}  // namespace Exception

enum class SampleFlag {
    Export = 1,    ///< Saved states include the sample.
    Resident = 2,  ///< Its values live in the resource description, and it stays registered.
};

enum class Interpolation { Floor = 0, Nearest = 1, Linear = 2 };

/// Audio in memory, with what a sampler needs to play it: a play range, a loop, a pitch and markers.
///
/// Positions come from files and presets and may lie anywhere; no operation follows one out of the values.
/// A sample has no lock, so change the values of a copy, not those of one that a voice may be playing.
class Sample : public Radio, public SharedObject {
public:
    /// In frames, of the play range and the loop.
    static constexpr int kMinimumLength = 512;

    explicit Sample(Module* owner) : Radio(owner) {}
    /// This class reads no format, so the sample stays empty; see createFromFile().
    Sample(Module* owner, const File& file);
    /// Copies the values.
    Sample(Module* owner, const SampleInfo& info);
    /// The copy has a reference count of its own.
    Sample(const Sample& other);
    /// A copy of the same length that sounds as if it had been sampled at that rate.
    Sample(const Sample& other, int sampleRate);
    Sample& operator=(const Sample&) = delete;

    /// Takes everything but the owner and the reference count.
    void assign(const Sample& other) { content_ = other.content_; }
    [[nodiscard]] virtual SharedObjectPtr<Sample> clone() const;

    // Files

    /// As in "*.wav;". Of these only WAV files load.
    [[nodiscard]] static std::string getFileTypes();
    /// Goes by the extension alone.
    [[nodiscard]] static bool canLoad(const File& file);
    /// Null when the file is missing or does not load. Without data only the format is read.
    [[nodiscard]] static SharedObjectPtr<Sample> createFromFile(Module* owner, const File& file, bool withData);
    /// Both fail in this class.
    [[nodiscard]] virtual Error load(const File& file, bool withData);
    [[nodiscard]] virtual Error save(const File& file);
    /// Takes markers and loop from the ".mrk" file beside the sample's; without it, one marker covers the sample.
    void loadMarkers(const File& sampleFile);

    // Dictionaries

    [[nodiscard]] static bool hasStoredValues(const Dictionary& entry);
    /// A missing key leaves its setting as it is. Throws Exception::SampleDataCorrupt, and then changes nothing.
    virtual void read(const Dictionary& entry);
    /// The play range, the loop without its mode, and the pitch.
    virtual void write(Dictionary& entry) const;
    /// The format and the values.
    virtual void writeData(Dictionary& entry) const;

    // Format and pitch

    [[nodiscard]] SampleInfo getInfo() const;
    [[nodiscard]] int getChannelCount() const { return content_.format.channels; }
    [[nodiscard]] int getFrameCount() const { return content_.format.frames; }
    [[nodiscard]] int getSampleRate() const { return content_.format.sampleRate; }
    [[nodiscard]] int getRootKey() const { return content_.format.rootKey; }
    void setRootKey(int key) { content_.format.rootKey = key; }
    [[nodiscard]] int getDetune() const { return content_.format.detune; }
    void setDetune(int cents) { content_.format.detune = cents; }
    /// Hz, in the module's tuning. Worked out on the first call only.
    [[nodiscard]] float getRootFrequency(const Module& module);
    virtual bool setTempo(int /*beatsPerMinute*/) { return true; }

    void setFlags(Flags<SampleFlag> mask) { content_.flags.set(mask); }
    void clearFlags(Flags<SampleFlag> mask) { content_.flags.clear(mask); }
    [[nodiscard]] bool testFlags(Flags<SampleFlag> mask) const { return content_.flags.has(mask); }

    // Play range, loop and markers

    /// The first and the last frame to play, limited to the frames there are.
    [[nodiscard]] int getStart() const { return limitFrame(content_.start); }
    [[nodiscard]] int getEnd() const { return limitFrame(content_.end); }
    /// Both ignore a frame that would leave less than the minimum length.
    void setStart(int frame);
    void setEnd(int frame);

    [[nodiscard]] SampleLoop getLoop() const { return content_.loop; }
    [[nodiscard]] bool hasLoop() const { return content_.loop.start != content_.loop.end; }
    /// Stretches the loop to the minimum length: forwards, or backwards when it ends beyond the last frame.
    void setLoop(const SampleLoop& loop);

    [[nodiscard]] const std::vector<Region>& getMarkers() const { return content_.markers; }
    void setMarkers(std::vector<Region> markers) { content_.markers = std::move(markers); }
    [[nodiscard]] int getMarkerCount() const { return static_cast<int>(content_.markers.size()); }
    [[nodiscard]] bool hasMultipleMarkers() const { return getMarkerCount() > 1; }
    /// Empty when there is no such marker.
    [[nodiscard]] Region getMarker(std::size_t index) const;
    [[nodiscard]] const Region* findMarker(std::string_view name) const;
    void setMarker(std::size_t index, const Region& region) { replaceRegion(content_.markers, index, region); }

    // Values. The getters suit the audio thread.

    /// Null without values.
    [[nodiscard]] const float* getData() const { return content_.values.empty() ? nullptr : content_.values.data(); }
    /// Outside the sample, reading gives 0 and writing does nothing.
    [[nodiscard]] float getValueAt(int channel, int frame) const;
    void setValueAt(int channel, int frame, float value);
    /// Of the frame's channels.
    [[nodiscard]] float getMeanAt(int frame) const;
    void setInterpolation(Interpolation interpolation) { content_.interpolation = interpolation; }
    /// The position is limited to the sample. The last frame leads on to the first.
    [[nodiscard]] float getInterpolatedValue(int channel, float position) const;
    /// The nearest frame before, or else after, whose sign differs; 0 when there is none.
    [[nodiscard]] int findZeroCrossing(int frame) const;
    /// Keeps the settings.
    virtual void releaseData();

    // Processing, in place

    /// Brings the peak to 1. Silence stays as it is.
    void normalize();
    void unnormalize();
    /// The play range and the loop follow; the markers do not.
    void reverse();
    void invertPhase();
    void mixToMono();
    void deinterleave();
    /// Declares the values interleaved, without moving them.
    void setInterleaved() { content_.format.layout = SampleLayout::Interleaved; }
    /// Disguises the values, or reveals them again.
    void scrambleData();

    /// Normalizes, reverses and inverts, or undoes that, until the values are as the settings' switches ask.
    virtual void applyProcessing(const Dictionary& settings);
    virtual void applySettings() { applyProcessing(content_.processing); }
    [[nodiscard]] virtual bool hasProcessing() const;

protected:
    /// Takes new, unprocessed values in that format, whose frames and data do not count, and plays all of them.
    void setValues(const SampleInfo& format, std::vector<float> values);
    /// Without the rule of setLoop().
    void storeLoop(const SampleLoop& loop) { content_.loop = loop; }
    [[nodiscard]] std::vector<float> arrangeValues(SampleLayout layout) const;
    [[nodiscard]] static bool isAmongTypes(const File& file, std::string_view types);

private:
    /// All that a copy takes.
    struct Content {
        SampleInfo format;  ///< Its counts always match `values`, and its `data` is not used.
        std::vector<float> values;
        Flags<SampleFlag> flags = SampleFlag::Export;
        Dictionary processing;  ///< The switches, as the values carry them.
        float normalizeGain = 1.0f;
        float rootFrequency = 0.0f;
        Interpolation interpolation = Interpolation::Linear;
        int start = 0;
        int end = 0;
        SampleLoop loop;
        std::vector<Region> markers;
    };

    [[nodiscard]] int limitFrame(int frame) const;
    [[nodiscard]] bool contains(int channel, int frame) const;
    [[nodiscard]] std::size_t indexOf(int channel, int frame) const;
    void adoptValues(std::vector<float> values, int channels);
    void readValues(const Dictionary& entry);
    void readSettings(const Dictionary& entry);

    Content content_;
};

}  // namespace velk
