/*
 * Keeps a zone's sample in up to three layers: the source, a copy at another rate and a processed
 * copy, of which getSample() hands out the last that exists. Drops and parameter changes arrive
 * through receive() and alter the stored state. updateSample() then applies that state and asks
 * the manager to make the zone current. A new source discards both copies. Methods call one
 * another with the shared lock held, so it has to be one that a thread can take again.
 */
#include "sampler/zones/Zone.h"

#include "core/Keys.h"
#include "core/bus/ParameterMessage.h"
#include "params/Settings.h"
#include "plugin/Module.h"
#include "sampler/zones/SampleDrop.h"
#include "sampler/zones/ZoneManager.h"

namespace velk {

Zone::Zone(ZoneManager* manager, Module* owner) : Radio(owner), manager_(manager) {
    if (owner) shareLockWith(*owner);
    clearValues();
    if (const Settings* settings = getSettings()) settings->writeValues(values_, Scope::Zone, Selection::All);
}

Zone::Zone(ZoneManager* manager, Module* owner, Range<int> keys, const std::string& sampleId) : Zone(manager, owner) {
    keys_ = keys;
    // No positive rate equals 0, so the first one given to setSampleRate() converts, even if it is
    // the sample's own.
    sampleRate_ = 0;
    source_ = SampleUse(sampleId);
}

// NOLINTNEXTLINE(bugprone-copy-constructor-init): a copied SharedObject would share the count.
Zone::Zone(const Zone& other) : Radio(other), SharedObject() {
    // From here on both zones have the same lock, so taking this zone's lock also guards the
    // reading of the other.
    shareLockWith(other);
    const ScopedLock lock(getLock());
    keys_ = other.keys_;
    values_ = other.values_;
    loops_ = other.loops_;
    slices_ = other.slices_;
    source_ = other.source_;
    converted_ = other.converted_;
    processed_ = other.processed_;
    sampleRate_ = other.sampleRate_;
}

bool Zone::receive(const Message& message) {
    if (const auto drop = SampleDrop::from(message)) {
        takeDrop(*drop);
        return true;
    }
    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    return (change && storeParameter(*change)) || Radio::receive(message);
}

void Zone::takeDrop(const SampleDrop& drop) {
    // Imported before the lock is taken, so that loading does not hold up others. The local use
    // keeps the id registered until setSample() has its own.
    const auto imported = SampleUse::ofFile(drop.file);
    const ScopedLock lock(getLock());
    setSample(imported.getId());
    // A region from 0 to 0 means that the drop gave no positions, so none are stored.
    if (drop.region == Region()) return;
    setLong(Key::SampleStart, drop.region.start);
    setLong(Key::SampleEnd, drop.region.end);
}

void Zone::setManager(ZoneManager* manager) {
    const ScopedLock lock(getLock());
    manager_ = manager;
}

bool Zone::isCurrent() const {
    const ScopedLock lock(getLock());
    return manager_ && manager_->isCurrent(this);
}

Range<int> Zone::getKeyRange() const {
    const ScopedLock lock(getLock());
    return keys_;
}

void Zone::setKeyRange(Range<int> keys) {
    const ScopedLock lock(getLock());
    keys_ = keys;
}

// The sample

SharedObjectPtr<Sample> Zone::getSample() const {
    const ScopedLock lock(getLock());
    return processed_ ? processed_ : getRegistered().getSample();
}

std::string Zone::getSampleId() const {
    const ScopedLock lock(getLock());
    return getRegistered().getId();
}

void Zone::setSample(const std::string& id) {
    // The new use comes first: the old one may be all that keeps this very id registered.
    adopt(SampleUse(id));
}

void Zone::releaseSample() {
    const ScopedLock lock(getLock());
    // A zone that already has no sample keeps its id.
    if (source_) adopt(SampleUse::ofNothing());
}

void Zone::adopt(SampleUse source) {
    const ScopedLock lock(getLock());
    processed_.reset();
    converted_ = {};
    source_ = std::move(source);
}

void Zone::setSampleRate(int rate) {
    const ScopedLock lock(getLock());
    const bool converts = source_ && rate > 0 && rate != sampleRate_;
    sampleRate_ = rate;
    if (!converts) return;
    // Conversion starts from the source, not from an earlier copy, so repeated changes of rate do
    // not add up their losses. If it yields no sample, getRegistered() falls back to the source.
    converted_ = source_.convertTo(rate);
    // The processed copy was made from the previous rate's sample and has to be built again.
    if (processed_) applySampleSettings();
}

void Zone::updateSample() {
    const ScopedLock lock(getLock());
    if (!source_) return;
    applySampleSettings();
    if (manager_) manager_->makeCurrent(this);
}

void Zone::applySampleSettings() {
    Sample& registered = *getRegistered().getSample();
    const auto giveLoopAndSlices = [this](Sample& sample) {
        sample.setLoop(getFirstLoop());
        sample.setMarkers(slices_);
    };

    // Work happens on a fresh clone, since a voice may still be playing the present processed_.
    auto copy = registered.clone();
    copy->read(values_);
    giveLoopAndSlices(*copy);
    // Before the processing: positions that were stored reversed would be reversed again at every reading.
    copy->write(values_);
    copy->applyProcessing(values_);
    copy->setRootKey(registered.getRootKey());

    // Without processing the clone has only served to bring values_ into order. It is dropped,
    // processed_ becomes null, and getSample() answers the registered sample, which therefore
    // needs the loop and slices itself.
    if (!copy->hasProcessing()) {
        copy.reset();
        giveLoopAndSlices(registered);
    }
    processed_ = std::move(copy);
}

float Zone::getRootFrequency() const {
    const ScopedLock lock(getLock());
    const auto sample = getSample();
    return sample && getOwner() ? sample->getRootFrequency(*getOwner()) : 0.0f;
}

// Loops and slices

Zone::Loop Zone::getFirstLoop() const {
    const ScopedLock lock(getLock());
    return loops_.empty() ? Loop() : loops_.front();
}

void Zone::setLoop(const Loop& loop) {
    const ScopedLock lock(getLock());
    if (loops_.empty()) loops_.emplace_back();
    loops_.front() = loop;
    // The qualified call bypasses a subclass's setLoopMode(); it also passes the mode on to the
    // parameters.
    Zone::setLoopMode(loop.mode);
}

void Zone::setLoopMode(LoopMode mode) {
    const ScopedLock lock(getLock());
    if (loops_.empty()) return;
    loops_.front().mode = mode;
    if (Settings* settings = getSettings()) {
        settings->setString(Key::CurrentSample, getSampleId(), Source::Internal);
        settings->setBool(Key::SampleLoopOn, mode != LoopMode::Off, Source::Internal);
    }
}

int Zone::getSliceCount() const {
    const ScopedLock lock(getLock());
    return static_cast<int>(slices_.size());
}

void Zone::setSlice(std::size_t index, const Region& slice) {
    const ScopedLock lock(getLock());
    // With three slices, index 1 replaces the second, while 3 and 7 both append a fourth.
    if (index < slices_.size())
        replaceRegion(slices_, index, slice);
    else
        slices_.push_back(slice);
}

}  // namespace velk
