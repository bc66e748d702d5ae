#pragma once

#include "core/Range.h"
#include "core/SharedObjectPtr.h"
#include "core/bus/Radio.h"
#include "sampler/zones/Zone.h"

#include <atomic>
#include <string>
#include <vector>

namespace velk {

/// A sampler module's zones in the order of their keys. One may be current: the module's parameters have its values.
/// Lookups answer null, empty or zero for an index that has no zone.
///
/// [any thread but the audio thread] Its lock, which every operation takes, is the plug-in's: making a zone current
/// sets parameters, and a parameter's change looks for the current zone.
class ZoneManager : public Radio {
public:
    static constexpr int kNoZone = -1;

    explicit ZoneManager(Module* owner);
    ZoneManager(const ZoneManager&) = delete;
    ZoneManager& operator=(const ZoneManager&) = delete;
    ~ZoneManager() override;

    /// Gives up every zone.
    void release() override;
    /// While it is active, takes a dropped sample as addZoneFromFile() does.
    bool receive(const Message& message) override;
    /// Loads the values of the current zone, or else of the first.
    virtual void activate();
    virtual void deactivate();

    /// The list "zones". Reading replaces the zones and makes the first one current.
    virtual void read(const Dictionary& dictionary);
    virtual void write(Dictionary& dictionary) const;

    // Looking up

    [[nodiscard]] int getZoneCount() const;
    [[nodiscard]] SharedObjectPtr<Zone> getZone(int index) const;
    /// The count when the zone is not listed.
    [[nodiscard]] int indexOf(const Zone* zone) const;
    [[nodiscard]] Range<int> getKeyRangeAt(int index) const;
    void setKeyRangeAt(int index, Range<int> keys);
    [[nodiscard]] std::string getSampleIdAt(int index) const;

    /// A key beyond this range also finds the zone of the range's nearer end.
    [[nodiscard]] Range<int> getKeyRange() const { return keys_; }
    /// kNoZone when none has the key.
    [[nodiscard]] int findZoneIndex(int key) const;
    [[nodiscard]] SharedObjectPtr<Zone> getZoneAtKey(int key) const;

    // The current zone

    [[nodiscard]] SharedObjectPtr<Zone> getCurrentZone() const;
    /// The count when there is none.
    [[nodiscard]] int getCurrentIndex() const;
    [[nodiscard]] bool isCurrent(const Zone* zone) const;
    [[nodiscard]] Range<int> getCurrentKeyRange() const;
    [[nodiscard]] std::string getCurrentSampleId() const;
    /// An index out of range leaves none current.
    virtual SharedObjectPtr<Zone> selectZone(int index);
    /// Loads the zone's values even when it is current already.
    void makeCurrent(const Zone* zone);
    /// Without telling the zone.
    virtual void clearCurrent();

    // Changing the list. A new zone becomes current, and the result is its index.

    [[nodiscard]] virtual SharedObjectPtr<Zone> createZone(Module* owner, Range<int> keys, const std::string& sampleId);
    int addZone(SharedObjectPtr<Zone> zone);
    /// Removes the zones within the keys and shortens those that reach into them.
    int insertZone(Range<int> keys, const std::string& sampleId);
    /// When the current zone goes, the one before it takes over.
    void removeZone(const Zone* zone);
    void removeZoneAt(int index);
    /// Without any zones, makes one over the product's keys. False when there are zones but none is current.
    bool setCurrentSample(const std::string& id);
    /// The new zone replaces the current one, or else covers the product's keys. False when the file is no sample.
    bool addZoneFromFile(const File& file);

    // For subclasses to give a meaning.
    [[nodiscard]] virtual int getStatus() const { return 0; }
    virtual bool attach(Radio* /*client*/) { return true; }

protected:
    /// Called before and after the list changes.
    virtual void beginChange() {}
    virtual void changed() {}
    /// Called with the sample of the zone that becomes current, or stops being so, if it has one.
    virtual bool onZoneSelected(Sample* /*sample*/) { return true; }
    virtual bool onZoneLeft(Sample* /*sample*/) { return true; }

    /// Lets a key between two zones find the lower one.
    void setGapLookup(bool enabled) { gapLookup_ = enabled; }

private:
    using Zones = std::vector<SharedObjectPtr<Zone>>;

    void setCurrent(const SharedObjectPtr<Zone>& zone);
    void makeRoomFor(Range<int> keys);
    int enlist(SharedObjectPtr<Zone> zone);
    Zones takeZones();

    const Range<int> keys_{36, 96};
    Zones zones_;
    Zone* current_ = nullptr;
    std::atomic<bool> active_ = true;
    std::atomic<bool> gapLookup_ = false;
};

}  // namespace velk
