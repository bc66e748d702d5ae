#pragma once

#include "plugin/vst/AudioEffect.h"

namespace velk::vst {

/// Adds what version 2 of the interface brought: events, the plug-in's identity and pins, and questions to the host.
class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

protected:
    static constexpr std::string_view kReceiveMidi = "receiveVstMidiEvent";

    std::intptr_t dispatch(const Request& request) override;
    /// Asks the host for MIDI events, if the plug-in takes them.
    void resume() override;

    // What the host asks for

    /// The events of the coming block; an entry may be null. [usually the audio thread]
    virtual void processEvents(std::span<const VstEvent* const> events) = 0;
    [[nodiscard]] virtual bool canParameterBeAutomated(int index) const = 0;
    virtual bool string2parameter(int /*index*/, const char* /*text*/) { return false; }
    [[nodiscard]] virtual std::string getProgramNameIndexed(int index) const = 0;
    [[nodiscard]] virtual bool getInputProperties(int index, VstPinProperties& properties) const = 0;
    [[nodiscard]] virtual bool getOutputProperties(int index, VstPinProperties& properties) const = 0;
    [[nodiscard]] virtual bool getSpeakerArrangement() const { return false; }
    virtual bool setBypass(bool /*bypass*/) { return false; }

    [[nodiscard]] virtual std::string getVendorString() const = 0;
    [[nodiscard]] virtual std::string getProductString() const = 0;
    [[nodiscard]] virtual int getVendorVersion() const = 0;
    [[nodiscard]] virtual int getVstVersion() const { return kVstVersion; }
    [[nodiscard]] virtual VstPlugCategory getPlugCategory() const = 0;
    [[nodiscard]] virtual CanDo canDo(std::string_view ability) const = 0;

    // What the host is told and asked

    void isSynth(bool is) { getAeffect()->flags.set(EffectFlag::IsSynth, is); }
    void wantEvents() { callHost(HostOpcode::WantMidi, 0, 1); }
    void beginEdit(int index) { callHost(HostOpcode::BeginEdit, index); }
    void endEdit(int index) { callHost(HostOpcode::EndEdit, index); }
    /// Whether the host takes the channel counts that the record now holds.
    bool ioChanged() { return callHost(HostOpcode::IOChanged) != 0; }
    CanDo canHostDo(std::string ability);
    /// Null when the host has none.
    const VstTimeInfo* getTimeInfo(Flags<TimeFlag> wanted);
    /// The same through callHostAsIs().
    const VstTimeInfo* getTimeInfoAsIs(Flags<TimeFlag> wanted) noexcept;
    std::string askHostProductString();

private:
    bool dispatchKey(const Request& request);
};

}  // namespace velk::vst
