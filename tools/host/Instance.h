#pragma once

#include "host/PluginLibrary.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Something that a plug-in told its host: an automated value, the begin or end of an edit, or new channel counts.
struct Notification {
    vst::HostOpcode opcode;
    int index = 0;
    float value = 0.0f;

    bool operator==(const Notification&) const = default;
};

struct MidiEvent {
    std::array<std::uint8_t, 3> bytes;
    int frame = 0;  ///< In the coming block.
};

enum class Chunk { Bank = 0, Program = 1 };

/// How the host presents itself and starts an instance.
struct Setup {
    float sampleRate = 44100.0f;
    int blockSize = 512;
    std::string hostName = "Corvane Host";
    int vstVersion = vst::kVstVersion;
    bool resume = true;  ///< False leaves the instance open but suspended.
    /// Sees every call to the host first, on the caller's thread; its answer, if it gives one, goes to the plug-in.
    std::function<std::optional<std::intptr_t>(const Notification&)> intercept;
};

/// One open plug-in. Calls go straight through to it, so they may come from whichever threads a host would use.
class Instance {
public:
    /// Sets the rate and the block size, opens and resumes. Throws when the entry gives no plug-in.
    explicit Instance(vst::EntryFunction entry, Setup setup = {});
    explicit Instance(const PluginLibrary& library, Setup setup = {})
        : Instance(library.getEntry(), std::move(setup)) {}
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance() { close(); }

    /// Suspends and closes the plug-in ahead of time. Later requests are answered with 0; make no other calls.
    void close();

    [[nodiscard]] vst::AEffect& getEffect() const { return *effect_; }
    std::intptr_t dispatch(vst::EffectOpcode opcode, int index = 0, std::intptr_t value = 0, void* pointer = nullptr,
                           float option = 0.0f) const;
    /// The text that a request writes; empty when it writes none.
    [[nodiscard]] std::string getText(vst::EffectOpcode opcode, int index = 0) const;
    [[nodiscard]] vst::CanDo canDo(std::string feature) const;

    void suspend();
    void resume();
    /// Suspends, tells the plug-in and resumes.
    void configure(float sampleRate, int blockSize);
    [[nodiscard]] float getSampleRate() const { return setup_.sampleRate; }
    [[nodiscard]] int getBlockSize() const { return setup_.blockSize; }
    [[nodiscard]] int getLatency() const { return effect_->initialDelay; }

    [[nodiscard]] int getParameterCount() const { return effect_->numParams; }
    /// Throws when no parameter has that name.
    [[nodiscard]] int findParameter(std::string_view name) const;
    [[nodiscard]] float getParameter(int index) const { return effect_->getParameter(effect_, index); }
    [[nodiscard]] float getParameter(std::string_view name) const { return getParameter(findParameter(name)); }
    void setParameter(int index, float value) { effect_->setParameter(effect_, index, value); }
    void setParameter(std::string_view name, float value) { setParameter(findParameter(name), value); }
    /// Every normalised value, by index.
    [[nodiscard]] std::vector<float> getParameters() const;
    [[nodiscard]] std::string getParameterName(int index) const;
    [[nodiscard]] std::string getParameterDisplay(int index) const;
    [[nodiscard]] std::string getParameterLabel(int index) const;

    [[nodiscard]] int getProgram() const;
    void setProgram(int index);
    /// Ignores letter case. Throws when no program has that name.
    [[nodiscard]] int findProgram(std::string_view name) const;
    [[nodiscard]] std::string getProgramName() const;
    void setProgramName(std::string name);
    [[nodiscard]] std::vector<std::string> getProgramNames() const;

    [[nodiscard]] std::string getChunk(Chunk kind) const;
    /// Hands over a copy without a terminator and frees it at once. False when the plug-in refuses it.
    bool setChunk(Chunk kind, std::string_view bytes);

    /// For the coming block. The events stay valid until the next call.
    void sendMidi(std::span<const MidiEvent> events);
    void sendController(int controller, int value, int frame = 0, int channel = 0);
    void process(float** inputs, float** outputs, int frames) {
        effect_->processReplacing(effect_, inputs, outputs, frames);
    }

    /// What the plug-in has told the host since the last call, oldest first. [any thread]
    [[nodiscard]] std::vector<Notification> takeNotifications();

private:
    static std::intptr_t callback(vst::AEffect* effect, vst::HostOpcode opcode, std::int32_t index, std::intptr_t value,
                                  void* pointer, float option);
    std::intptr_t answer(const Notification& call, void* pointer);
    void sendFormat();

    Setup setup_;
    vst::AEffect* effect_ = nullptr;
    vst::VstTimeInfo time_{};
    std::vector<vst::VstMidiEvent> midiEvents_;
    std::vector<std::intptr_t> midiList_;  ///< A VstEvents of whatever length it takes.
    std::mutex notificationsMutex_;
    std::vector<Notification> notifications_;
};

}  // namespace host
