/*
 * Keeps a table with one entry for each controller number, and fills it by direct calls, by
 * learning or from the user's preferences. Learning stores a target, and the next controller
 * message takes it out and maps it, unless the timer ends the wait first. Lookups read atomics
 * without a lock, while mapping and loading hold a mutex so that a target stays with one
 * controller. The unsaved flags tie this to the preferences: loading keeps flagged entries, and
 * saving merges, clears the flags and rewrites the store.
 */
#include "params/MidiMapper.h"

#include "core/Mission.h"
#include "core/threads/Timer.h"
#include "gui/Editor.h"
#include "params/Settings.h"

#include <algorithm>

namespace velk {
namespace {

constexpr FourCC kLearnTimeoutTag = fourCC("MMto");
constexpr double kLearnTimeoutMs = 10000.0;
constexpr int kLearnInfoPriority = 1;

constexpr std::string_view kAssignmentsKey = "MIDI Controllers";
constexpr std::size_t kNameBudget = 256;

// An assignment is stored as one integer.
constexpr int kControllerBits = 0xff;
// These bits lie above the controller's byte: controller 7, inverted and positive, is stored as 7
// + 256 + 512 = 775.
constexpr int kInvertedBit = 0x100;
constexpr int kPositiveBit = 0x200;
constexpr int kNegativeBit = 0x400;

int encodeRangeMode(RangeMode mode) {
    switch (mode) {
    case RangeMode::Positive: return kPositiveBit;
    case RangeMode::Negative: return kNegativeBit;
    default: return 0;
    }
}

// Neither bit, or both at once, reads as the full range.
RangeMode decodeRangeMode(int stored) {
    switch (stored & (kPositiveBit | kNegativeBit)) {
    case kPositiveBit: return RangeMode::Positive;
    case kNegativeBit: return RangeMode::Negative;
    default: return RangeMode::Full;
    }
}

}  // namespace

template <class T>
MidiMapper<T>::MidiMapper(Module* owner)
    : Radio(owner), learnTimer_(std::make_unique<Timer>(owner, TimerMessage(this, kLearnTimeoutTag), kLearnTimeoutMs,
                                                        Timer::Mode::OneShot)) {
    learnTimer_->addListener(this);
}

template <class T> MidiMapper<T>::~MidiMapper() {
    tuneOutOfAll();
}

// Assignments

template <class T> void MidiMapper<T>::map(int controller, T target) {
    if (!isController(controller)) return;

    // Makes the search and both writes one step for other callers of map and for loading. Lookups
    // do not wait and may briefly find the target on no controller.
    const std::scoped_lock lock(mapMutex_);
    if (const int previous = getController(target); previous != kNoController) {
        assignments_[previous].target = nullptr;
        // The freed controller is flagged too, or the next load would give it its stored target
        // again.
        assignments_[previous].unsaved = true;
    }
    assignments_[controller].target = target;
    assignments_[controller].unsaved = true;
}

template <class T> int MidiMapper<T>::getController(T target) const {
    // Unassigned entries hold null, so a search for null would return the first free controller.
    if (!target) return kNoController;
    for (int controller = 0; controller < kControllerCount; ++controller)
        if (assignments_[controller].target == target) return controller;
    return kNoController;
}

template <class T> T MidiMapper<T>::getTarget(int controller) const {
    return isController(controller) ? assignments_[controller].target.load() : nullptr;
}

template <class T> bool MidiMapper<T>::getInvert(int controller) const {
    return isController(controller) && assignments_[controller].inverted;
}

template <class T> void MidiMapper<T>::setInvert(int controller, bool inverted) {
    if (!isController(controller)) return;
    assignments_[controller].inverted = inverted;
    // Set after the value: a save that clears the flag in between either stores the new value or
    // leaves the flag set for the next save.
    assignments_[controller].unsaved = true;
}

template <class T> RangeMode MidiMapper<T>::getRangeMode(int controller) const {
    return isController(controller) ? assignments_[controller].rangeMode.load() : RangeMode::Full;
}

template <class T> void MidiMapper<T>::setRangeMode(int controller, RangeMode mode) {
    if (!isController(controller)) return;
    assignments_[controller].rangeMode = mode;
    assignments_[controller].unsaved = true;
}

// Learning

template <class T> void MidiMapper<T>::learn(T target, std::string_view label) {
    if (Editor* editor = getEditor()) editor->postInfo(this, "MIDI learn : " + std::string(label), kLearnInfoPriority);
    learnTimer_->restart();
    learnTarget_ = target;  // Last, so that a controller that is already moving finds the line there to remove.
}

template <class T> bool MidiMapper<T>::receive(const Message& message) {
    if (const auto* movement = message.as<MidiMessage>(MidiCode::Controller)) {
        // The exchange hands the target to one message only, even if two controllers move at the
        // same moment on different threads.
        if (T target = learnTarget_.exchange(nullptr)) {
            map(movement->controller, target);
            endLearning();
        }
    } else if (isTick(message, kLearnTimeoutTag)) {
        endLearning();
    }
    // The movement goes on to other listeners, even when it was just learned.
    return false;
}

template <class T> void MidiMapper<T>::endLearning() {
    learnTimer_->stop();
    // After a timeout this is what cancels the learning; after a movement the target has already
    // been taken.
    learnTarget_ = nullptr;
    if (Editor* editor = getEditor()) editor->removeInfo(this);
}

// Preferences

template <class T> bool MidiMapper<T>::hasUnsavedChanges() const {
    return std::ranges::any_of(assignments_, [](const Assignment& assignment) { return assignment.unsaved.load(); });
}

template <> void MidiMapper<Parameter*>::saveAssignments() {
    // Must come before the store is cleared, or assignments saved by other instances would be
    // lost. It takes and releases the mutex itself, so do not hold that here: it is not recursive.
    loadAssignments();
    const auto store = Mission::getUserPreferences().openChild(kAssignmentsKey, Preferences::Mode::Create);
    // The flags are still set at this point, so the changes remain pending.
    if (!store) return;

    store->clear();
    for (int controller = 0; controller < kControllerCount; ++controller) {
        // Cleared before the entry is read, so that a change made during the loop sets it again
        // and is not taken for saved.
        assignments_[controller].unsaved = false;
        const Parameter* parameter = getTarget(controller);
        // A controller without a target is not written, and so its options are not stored either.
        if (!parameter) continue;
        const int options = (getInvert(controller) ? kInvertedBit : 0) | encodeRangeMode(getRangeMode(controller));
        store->setInt(parameter->getDisplayName(kNameBudget), controller | options);
    }
}

template <> void MidiMapper<Parameter*>::loadAssignments() {
    const Preferences& user = Mission::getUserPreferences();
    const auto store =
        user.exists(kAssignmentsKey) ? user.openChild(kAssignmentsKey, Preferences::Mode::Read) : nullptr;
    const Settings* settings = getSettings();
    // Returns before anything is cleared: without a store or settings, the present assignments
    // stay.
    if (!store || !settings) return;

    const std::scoped_lock lock(mapMutex_);
    // Removes what another instance may have unassigned since; the loop below brings back what is
    // still stored.
    for (Assignment& assignment : assignments_)
        if (!assignment.unsaved) assignment.target = nullptr;

    for (const std::string& name : store->getValueNames()) {
        Parameter* parameter = settings->findParameterByDisplayName(name, kNameBudget);
        const auto stored = store->getInt(name);
        if (!parameter || !stored) continue;

        // The mask yields 0..255, which always fits the table.
        Assignment& assignment = assignments_[*stored & kControllerBits];
        // Local changes win on both sides: a changed controller keeps its state, and a parameter
        // that already has a controller does not get a second one.
        if (assignment.unsaved || getController(parameter) != kNoController) continue;
        assignment.target = parameter;
        assignment.inverted = (*stored & kInvertedBit) != 0;
        assignment.rangeMode = decodeRangeMode(*stored);
    }
}

// The templates are defined here and not in the header, so each target type needs its line.
// Loading and saving are defined for parameters only; calling them on the mapper of controls would
// not link.
template class MidiMapper<Parameter*>;
template class MidiMapper<ControlValue*>;

}  // namespace velk
