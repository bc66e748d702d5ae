/*
 * Loads the equalizer DLL for the tests and drives it as a host would, turning hertz, decibels, Q
 * and slopes into the 0 to 1 positions that parameters take. An InstalledProduct must outlive the
 * Equalizers opened on it. Their setters end in setParameter, with names built by ofBand(), so
 * channels and bands count from 0 in calls but from 1 in names.
 */
#pragma once

#include "host/Instance.h"
#include "host/PluginLibrary.h"
#include "support/Dialogs.h"
#include "support/Files.h"
#include "support/Installation.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

namespace ZVK::test {

using namespace velk::test;

inline constexpr int kLatency = 4096;

/// Nothing in it is infinite, subnormal or not a number.
inline bool isSound(std::span<const float> signal) {
    // isnormal() is false for zero, so zero needs its own test; an empty signal passes.
    return std::ranges::all_of(signal, [](float sample) { return sample == 0.0f || std::isnormal(sample); });
}

/// The product's DLL, loaded from a fresh installation.
struct InstalledProduct {
    InstalledProduct() { installation.copyResources(getStageFolder() + "\\Resources"); }

    // The order matters: the library loads last and unloads first, while the installation and the
    // dialogs still exist.
    Installation installation;
    Dialogs dialogs;
    host::PluginLibrary library{getStageFolder() + "\\Corvane Equalizer.dll"};
};

/// An instance of the DLL, set in a musician's units. Channels and bands count from 0.
class Equalizer : public host::Instance {
public:
    using Instance::Instance;
    /// It poses as the host whose pauses restart nothing, so that a busy machine cannot change the sound.
    explicit Equalizer(const InstalledProduct& product, float sampleRate = 44100.0f, int blockSize = 512)
        : Instance(product.library, {.sampleRate = sampleRate, .blockSize = blockSize, .hostName = "Live"}) {}

    void setSwitch(const std::string& name, bool on = true) { setParameter(name, on ? 1.0f : 0.0f); }
    void setChoice(const std::string& name, int index, int count) {
        // Choice 1 of 3 lands on 0.5. The count must be at least 2, or this divides by zero.
        setParameter(name, static_cast<float>(index) / static_cast<float>(count - 1));
    }
    void setDecibels(const std::string& name, double decibels, double range = 12.0) {
        // 0 dB sits at 0.5, and 6 dB in a range of 12 at 0.75.
        setParameter(name, static_cast<float>(0.5 + decibels / range / 2));
    }

    static std::string ofBand(const std::string& name, int channel, int band) {
        return name + " " + std::to_string(channel + 1) + "." + std::to_string(band + 1);
    }

    void setBell(int channel, int band, double hertz, double decibels, double q = 1.0) {
        setSwitch(ofBand("On", channel, band));
        setParameter(ofBand("Freq", channel, band), toPosition(hertz, 20, 20000));
        setParameter(ofBand("Q", channel, band), toPosition(q, 0.1, 10));
        setDecibels(ofBand("Gain", channel, band), decibels, 48.0);
    }

    void setLowCut(int channel, double hertz, int slope) {
        setSwitch(ofBand("On", channel, 0));
        setParameter(ofBand("Freq", channel, 0), toPosition(hertz, 20, 2000));
        // Slopes run from 6 to 48 in steps of 6, so 12 is choice 1 of 8.
        setChoice("LC Slp " + std::to_string(channel + 1), slope / 6 - 1, 8);
    }

    void setHighCut(int channel, double hertz, int slope) {
        setSwitch(ofBand("On", channel, 6));
        setParameter(ofBand("Freq", channel, 6), toPosition(hertz, 1000, 20000));
        setChoice("HC Slp " + std::to_string(channel + 1), slope / 6 - 1, 8);
    }

    void setSevenBands() {
        setLowCut(0, 40, 12);
        // The bells land on 120, 360, 1080, 3240 and 9720 Hz.
        for (int band = 1; band <= 5; ++band) setBell(0, band, 40 * std::pow(3.0, band), band % 2 == 0 ? -4 : 5);
        setHighCut(0, 16000, 12);
    }

    void switchEverythingOn() {
        setSevenBands();
        for (const char* name : {"Dyn On 1", "AutoGn 1", "Dist On"}) setSwitch(name);
    }

private:
    static float toPosition(double value, double lowest, double highest) {
        // Equal ratios take equal distances: between 20 and 20000, 200 lies at a third. The value
        // must be above zero.
        return static_cast<float>(std::log(value / lowest) / std::log(highest / lowest));
    }
};

}  // namespace ZVK::test
