#pragma once

#include "host/WavFile.h"
#include "sampler/voices/EngineSynth.h"
#include "sampler/zones/ZoneManager.h"
#include "support/Drag.h"
#include "support/EditorTest.h"

#include <gmock/gmock.h>

#include <ostream>

namespace velk {

inline std::ostream& operator<<(std::ostream& stream, const Range<int>& range) {
    return stream << range.low << ".." << range.high;
}

}  // namespace velk

namespace velk::test {

/// The least that makes a sampler of the framework's defaults: it has zones, and hands them the drops that no control
/// has taken.
class SamplerPlugin : public TestPlugin {
public:
    using TestPlugin::TestPlugin;

    ZoneManager* getZoneManager(int /*moduleIndex*/) const override { return zones_.get(); }
    bool receive(const Message& message) override {
        return message.is(WindowCode::FileDropped, WindowCode::TextDropped) ? zones_->receive(message)
                                                                            : TestPlugin::receive(message);
    }

private:
    void setupSettings(Settings& definition) override { definition.cloneSection("Pads", 24); }
    void setupModules() override { zones_ = Mission::getPluginInfo().createZoneManager(getFirstModule()); }

    std::unique_ptr<ZoneManager> zones_;
};

class SamplerInfo : public TestPluginInfo {
public:
    KeyRange getKeyRange() const override { return {24, 108}; }
    std::unique_ptr<Plugin> createPlugin(HostInterface* host, void* moduleHandle) const override {
        return std::make_unique<SamplerPlugin>(host, moduleHandle);
    }
};

/// A running sampler. Each test ends by closing it, after which no sample may be left.
class SamplerTest : public EditorTestOf<SamplerInfo> {
protected:
    using Keys = Range<int>;

    static constexpr int kFrames = 2000;
    static constexpr float kPeak = 0.5f;

    SamplerTest() {
        startPlugin(R"(
            <section name="Pads"><Pad class="ParameterValue" type="float" name="Pad" minval="0" defval="0" maxval="1"
                                      scope="module"/></section>
            <SustainVoices class="ParameterValue" type="bool" name="SustainVoices" value="false" scope="module"/>
            <SampleLoopOn class="ParameterValue" type="bool" name="SampleLoopOn" value="false" scope="zone"/>
            <SampleStart class="ParameterValue" type="integer" name="SampleStart" minval="0" defval="0" maxval="9999"
                         scope="zone" export="true"/>
            <WaveRootNote class="ParameterValue" type="integer" name="WaveRootNote" minval="0" defval="60" maxval="127"
                          scope="zone" export="true"/>
            <section name="Filter"><Cutoff class="ParameterValue" type="float" name="Cutoff" minval="0" defval="1"
                                           maxval="1" scope="zone" export="true"/></section>)");
    }

    ~SamplerTest() override {
        user.reset();
        host.reset();
        EXPECT_EQ(resources().listSamples(), "");
    }

    static Resources& resources() { return *Mission::getResources(); }
    ZoneManager& zones() const { return *module()->getZoneManager(); }
    EngineSynth& engine() const { return dynamic_cast<EngineSynth&>(*module()->getEngine()); }

    /// The value of the ramp that writeSample() writes.
    static float rampAt(int frame) { return kPeak * static_cast<float>(frame + 1) / kFrames; }

    /// Answers the path.
    static std::string writeSample(std::string_view name = "ramp.wav") {
        host::Audio audio;
        audio.channels.emplace_back();
        for (int frame = 0; frame < kFrames; ++frame) audio.channels[0].push_back(rampAt(frame));
        const std::string path = Sandbox::getCurrent().getPath(name);
        host::writeWav(path, audio);
        return path;
    }

    /// A new zone that is the only user of its id.
    SharedObjectPtr<Zone> addZone(Keys keys) {
        return zones().getZone(zones().insertZone(keys, SampleUse::ofFile(File(writeSample())).getId()));
    }

    std::vector<Keys> listZones() const {
        std::vector<Keys> list;
        for (int index = 0; index < zones().getZoneCount(); ++index) list.push_back(zones().getKeyRangeAt(index));
        return list;
    }

    /// As the host does. A velocity of 0 ends the note.
    void sendMidi(int key, int velocity) {
        plugin().processMidiEvent({.status = static_cast<std::uint8_t>(MidiStatus::NoteOn),
                                   .data1 = static_cast<std::uint8_t>(key),
                                   .data2 = static_cast<std::uint8_t>(velocity)});
    }

    /// The keys of the active voices, in the order of the voices.
    std::vector<int> listSoundingKeys() const {
        std::vector<int> keys;
        for (const auto& voice : engine().getChoir()) {
            if (!voice->isIdle()) keys.push_back(voice->getNote().getKey());
        }
        return keys;
    }

    void dropFile(const std::string& path, Point point) {
        Drag drag = Drag::ofFiles(editor(), {path});
        drag.dropAt(point);
    }
};

/// Keeps the notes that an engine plays, as in "on 60 velocity 95". For one thread.
class NoteLog : public Radio {
public:
    explicit NoteLog(Engine& engine) { Radio::tuneIn(&engine); }

    bool receive(const Message& message) override {
        if (!message.is(MidiCode::NoteOn, MidiCode::NoteOff)) return false;
        const Note& note = *message.data.asPointer<const Note>();
        notes_.push_back(formatString("%s %d velocity %d", message.is(MidiCode::NoteOn) ? "on" : "off", note.getKey(),
                                      note.getVelocity()));
        return true;
    }

    std::vector<std::string> take() { return std::exchange(notes_, {}); }

private:
    std::vector<std::string> notes_;
};

}  // namespace velk::test
