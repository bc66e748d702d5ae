/*
 * Hosts one plug-in: requests go out through dispatch, and the plug-in's own calls come back
 * through the static callback, which finds the instance and hands them to answer. The constructor
 * runs the entry, marks the record with the instance, sends the format, opens and, if asked,
 * resumes; close suspends first and then closes. setup_ and time_ both hold the sample rate and
 * change together. Reported edits gather in notifications_ under a mutex until takeNotifications
 * empties it.
 */
#include "host/Instance.h"

#include "core/Text.h"

#include <algorithm>
#include <stdexcept>

namespace host {
namespace {

using vst::EffectOpcode;
using vst::HostOpcode;

/// Reserved in advance, so that the host's own allocations stay out of what tests count.
constexpr std::size_t kUsualNotifications = 4096;
constexpr double kTempo = 120.0;
constexpr int kControlChange = 0xB0;

/// A plug-in calls its host before the host has seen, let alone marked, its record.
thread_local Instance* instanceBeingCreated = nullptr;

}  // namespace

Instance::Instance(vst::EntryFunction entry, Setup setup) : setup_(std::move(setup)) {
    notifications_.reserve(kUsualNotifications);
    time_.sampleRate = setup_.sampleRate;
    time_.tempo = kTempo;
    time_.flags = {vst::TimeFlag::TempoValid, vst::TimeFlag::PpqPosValid, vst::TimeFlag::BarsValid};

    // Calls that arrive while the entry runs find the instance here. The pointer is per thread, so
    // instances made on several threads at once do not mix.
    instanceBeingCreated = this;
    effect_ = entry(callback);
    instanceBeingCreated = nullptr;
    if (!effect_ || effect_->magic != vst::kEffectMagic) throw std::runtime_error("the plug-in did not start");
    // Must precede the requests below: from here on, callback finds the instance through the
    // record, whichever thread calls.
    effect_->user = this;

    sendFormat();
    dispatch(EffectOpcode::Open);
    if (setup_.resume) resume();
}

void Instance::close() {
    suspend();
    dispatch(EffectOpcode::Close);
    // The destructor calls close again after an explicit one; with the record gone, dispatch then
    // answers 0 and sends nothing.
    effect_ = nullptr;
}

std::intptr_t Instance::dispatch(EffectOpcode opcode, int index, std::intptr_t value, void* pointer,
                                 float option) const {
    return effect_ ? effect_->dispatcher(effect_, opcode, index, value, pointer, option) : 0;
}

// The buffer starts zeroed, so a request that writes nothing gives an empty string.
std::string Instance::getText(EffectOpcode opcode, int index) const {
    // Far more room than is promised, so that a text that is too long comes back too long.
    std::array<char, 256> text{};
    dispatch(opcode, index, 0, text.data());
    return text.data();
}

vst::CanDo Instance::canDo(std::string feature) const {
    return static_cast<vst::CanDo>(dispatch(EffectOpcode::CanDo, 0, 0, feature.data()));
}

void Instance::suspend() {
    dispatch(EffectOpcode::MainsChanged, 0, 0);
}

void Instance::resume() {
    dispatch(EffectOpcode::MainsChanged, 0, 1);
}

// Ends resumed even if the instance was suspended before, as after a Setup with resume set to
// false.
void Instance::configure(float sampleRate, int blockSize) {
    suspend();
    time_.sampleRate = setup_.sampleRate = sampleRate;
    setup_.blockSize = blockSize;
    sendFormat();
    resume();
}

void Instance::sendFormat() {
    dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, setup_.sampleRate);
    dispatch(EffectOpcode::SetBlockSize, 0, setup_.blockSize);
}

// Compares exactly, unlike findProgram, and asks the plug-in for one name after another. The first
// of several equal names wins.
int Instance::findParameter(std::string_view name) const {
    for (int index = 0; index < getParameterCount(); ++index)
        if (getParameterName(index) == name) return index;
    throw std::runtime_error("unknown parameter \"" + std::string(name) + '"');
}

std::vector<float> Instance::getParameters() const {
    std::vector<float> values(getParameterCount());
    for (int index = 0; index < std::ssize(values); ++index) values[index] = getParameter(index);
    return values;
}

std::string Instance::getParameterName(int index) const {
    return getText(EffectOpcode::GetParameterName, index);
}

std::string Instance::getParameterDisplay(int index) const {
    return getText(EffectOpcode::GetParameterDisplay, index);
}

std::string Instance::getParameterLabel(int index) const {
    return getText(EffectOpcode::GetParameterLabel, index);
}

int Instance::getProgram() const {
    return static_cast<int>(dispatch(EffectOpcode::GetProgram));
}

void Instance::setProgram(int index) {
    dispatch(EffectOpcode::SetProgram, 0, index);
}

int Instance::findProgram(std::string_view name) const {
    const auto names = getProgramNames();
    const auto found = std::find_if(names.begin(), names.end(),
                                    [name](const auto& each) { return velk::equalsIgnoringCase(each, name); });
    if (found == names.end()) throw std::runtime_error("unknown preset \"" + std::string(name) + '"');
    return static_cast<int>(found - names.begin());
}

std::string Instance::getProgramName() const {
    return getText(EffectOpcode::GetProgramName);
}

void Instance::setProgramName(std::string name) {
    dispatch(EffectOpcode::SetProgramName, 0, 0, name.data());
}

std::vector<std::string> Instance::getProgramNames() const {
    std::vector<std::string> names(effect_->numPrograms);
    for (int index = 0; index < std::ssize(names); ++index)
        names[index] = getText(EffectOpcode::GetProgramNameIndexed, index);
    return names;
}

// The plug-in sets the pointer to its own memory, and the bytes are copied out at once. The
// explicit size keeps zero bytes inside the chunk; a null pointer or a size of 0 or less gives an
// empty string.
std::string Instance::getChunk(Chunk kind) const {
    char* bytes = nullptr;
    const auto size = dispatch(EffectOpcode::GetChunk, static_cast<int>(kind), 0, static_cast<void*>(&bytes));
    return bytes && size > 0 ? std::string(bytes, size) : std::string();
}

bool Instance::setChunk(Chunk kind, std::string_view bytes) {
    std::vector<char> copy(bytes.begin(), bytes.end());
    return dispatch(EffectOpcode::SetChunk, static_cast<int>(kind), std::ssize(copy), copy.data()) != 0;
}

void Instance::sendMidi(std::span<const MidiEvent> events) {
    // Sized in full before the loop, because midiList_ stores the addresses of these elements and
    // growing the vector would move them. Both lists are members so that they outlive the call.
    midiEvents_.assign(events.size(), {});
    // The count and the reserved field take a pointer's width each; the list has room for two entries at least.
    midiList_.assign(sizeof(vst::VstEvents) / sizeof(std::intptr_t) + events.size(), 0);
    midiList_[0] = std::ssize(events);
    // The pointers start after the two leading slots: three events fill slots 2, 3 and 4, and the
    // spare slots stay 0.
    auto entry = midiList_.begin() + offsetof(vst::VstEvents, events) / sizeof(std::intptr_t);

    for (std::size_t i = 0; i < events.size(); ++i) {
        auto& event = midiEvents_[i];
        event.type = vst::EventType::Midi;
        event.byteSize = sizeof event;
        event.deltaFrames = events[i].frame;
        std::copy(events[i].bytes.begin(), events[i].bytes.end(), event.midiData);
        *entry++ = reinterpret_cast<std::intptr_t>(&event);
    }
    dispatch(EffectOpcode::ProcessEvents, 0, 0, midiList_.data());
}

void Instance::sendController(int controller, int value, int frame, int channel) {
    // The channel goes into the low four bits of the status byte, so it must be 0 to 15: channel 2
    // gives 0xB2.
    const MidiEvent event{{static_cast<std::uint8_t>(kControlChange | channel), static_cast<std::uint8_t>(controller),
                           static_cast<std::uint8_t>(value)},
                          frame};
    sendMidi({&event, 1});
}

std::vector<Notification> Instance::takeNotifications() {
    const std::scoped_lock lock(notificationsMutex_);
    // Copied rather than moved, since clear keeps the capacity reserved in the constructor and
    // later notifications then need no allocation until it is used up.
    auto taken = notifications_;
    notifications_.clear();
    return taken;
}

std::intptr_t Instance::callback(vst::AEffect* effect, HostOpcode opcode, std::int32_t index, std::intptr_t /*value*/,
                                 void* pointer, float option) {
    // A call without a marked record belongs to the instance being created on this thread; if
    // there is none, the answer is 0.
    auto* instance = effect && effect->user ? static_cast<Instance*>(effect->user) : instanceBeingCreated;
    return instance ? instance->answer({opcode, index, option}, pointer) : 0;
}

std::intptr_t Instance::answer(const Notification& call, void* pointer) {
    // Runs without the lock, so an interceptor may itself call takeNotifications. A call that it
    // answers goes no further and is not recorded.
    if (const auto intercepted = setup_.intercept ? setup_.intercept(call) : std::nullopt) return *intercepted;

    switch (call.opcode) {
    case HostOpcode::Version: return setup_.vstVersion;
    // The plug-in gets a pointer into this instance, so it also sees a rate that configure sets
    // later.
    case HostOpcode::GetTime: return reinterpret_cast<std::intptr_t>(&time_);
    case HostOpcode::GetProductString:
        // The plug-in's buffer is taken to hold kIdentityLength characters and a terminator.
        velk::formatText({static_cast<char*>(pointer), vst::kIdentityLength + 1}, "%s", setup_.hostName.c_str());
        return 1;
    case HostOpcode::Automate:
    case HostOpcode::BeginEdit:
    case HostOpcode::EndEdit:
    case HostOpcode::IOChanged: {
        const std::scoped_lock lock(notificationsMutex_);
        notifications_.push_back(call);
        return 1;
    }
    default: return 0;
    }
}

}  // namespace host
