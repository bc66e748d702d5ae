#pragma once

#include "core/Range.h"
#include "core/SharedObject.h"
#include "core/bus/Radio.h"
#include "sampler/Region.h"
#include "sampler/SampleLoop.h"
#include "sampler/zones/SampleUse.h"
#include "storage/Dictionary.h"

#include <string>
#include <string_view>
#include <vector>

namespace velk {

class ParameterMessage;
class ZoneManager;
struct SampleDrop;

/// A range of keys and the sample that they play, with its loop, its slices and the values of the zone-scope
/// parameters. When those ask for processing, the zone plays a copy of its own; the registered sample stays as it is.
///
/// [any thread but the audio thread] Every operation takes the plug-in's lock. A voice fetches the sample when it
/// starts, and that keeps its values whatever happens to the zone.
class Zone : public Radio, public SharedObject {
public:
    using Loop = SampleLoop;

    /// Starts with the present values of the owner's parameters.
    Zone(ZoneManager* manager, Module* owner);
    Zone(ZoneManager* manager, Module* owner, Range<int> keys, const std::string& sampleId);
    /// The copy has a reference count of its own, and no manager until one lists it.
    Zone(const Zone& other);
    Zone& operator=(const Zone&) = delete;

    /// Stores a parameter's new value, or takes a dropped sample.
    bool receive(const Message& message) override;

    // What the manager does with it

    void setManager(ZoneManager* manager);
    [[nodiscard]] bool isCurrent() const;
    /// The zone has become the current one.
    virtual void select() {}
    /// Gives the zone-scope parameters the stored values, or their defaults where there is none.
    virtual void activate();
    virtual void deactivate() {}
    virtual void refresh() {}

    /// An entry without keys or id leaves the zone empty. When the sample cannot be found, only those are read.
    virtual void read(const Dictionary& entry);
    virtual void write(Dictionary& entry) const;

    [[nodiscard]] Range<int> getKeyRange() const;
    void setKeyRange(Range<int> keys);

    // These store a value without changing the parameter.
    void setLong(std::string_view key, long value);
    void setBool(std::string_view key, bool value);

    // The sample

    /// Null when the id names none.
    [[nodiscard]] SharedObjectPtr<Sample> getSample() const;
    [[nodiscard]] std::string getSampleId() const;
    virtual void setSample(const std::string& id);
    /// Afterwards the zone has a new id, which names nothing.
    virtual void releaseSample();
    /// Plays a converted copy, which is registered under an id of its own.
    void setSampleRate(int rate);
    /// Applies the stored settings, the loop and the slices to the sample, and makes the zone current.
    void updateSample();
    /// Hz; 0 without a sample.
    [[nodiscard]] float getRootFrequency() const;

    // Loops, of which only the first is played, and slices

    [[nodiscard]] Loop getFirstLoop() const;
    [[nodiscard]] LoopMode getFirstLoopMode() const { return getFirstLoop().mode; }
    /// Also sets the parameters "CurrentSample" and "SampleLoopOn".
    virtual void setLoop(const Loop& loop);
    /// Likewise; nothing when the zone has no loop.
    virtual void setLoopMode(LoopMode mode);
    [[nodiscard]] int getSliceCount() const;
    /// The neighbours are made to meet it. An index past the end appends.
    void setSlice(std::size_t index, const Region& slice);

private:
    bool storeParameter(const ParameterMessage& change);
    void takeDrop(const SampleDrop& drop);
    void adopt(SampleUse source);
    [[nodiscard]] const SampleUse& getRegistered() const { return converted_ ? converted_ : source_; }
    void applySampleSettings();
    void readContent(const Dictionary& entry);
    void clearValues();

    ZoneManager* manager_ = nullptr;
    Range<int> keys_;
    Dictionary values_;  ///< The element "parameters": parameter values and the sample's settings.
    std::vector<Loop> loops_{Loop()};
    std::vector<Region> slices_;

    SampleUse source_;
    SampleUse converted_;                ///< The source at `sampleRate_`, once another rate was asked for.
    SharedObjectPtr<Sample> processed_;  ///< Never changed once a voice may have it.
    int sampleRate_ = SampleInfo().sampleRate;
};

}  // namespace velk
