/*
 * Answers the framework's questions about the equalizer with constants and declares the factories
 * for its objects. The one state that can change is the font table, where reading and writing
 * share one index mapping, so a number means the same font to both.
 */
#pragma once

#include "core/FourCC.h"
#include "gui/Font.h"
#include "plugin/PluginInfo.h"

#include <array>

namespace ZVK {

/// Describes the equalizer to the framework and makes its objects.
class PluginInfo : public velk::PluginInfo {
public:
    PluginInfo();

    bool hasResources() const override { return true; }
    Category getCategory() const override { return Category::Equalizer; }
    bool isSynth() const override { return false; }
    // Any feature but MIDI input gets false, including one added to the enumeration later.
    bool hasFeature(Feature feature) const override { return feature == Feature::MidiInput; }
    int getModuleCount() const override { return 1; }
    int getVoiceCount() const override { return 32; }
    int getSchedulerGranularity() const override { return 32; }
    KeyRange getKeyRange() const override { return {36, 96}; }
    velk::FourCC getComponentCode() const { return velk::fourCC("zvk "); }

    /// Fonts are numbered from 1 to 7; any other number means the default font.
    const velk::Font& getFont(int number) const override { return fonts_[toFontIndex(number)]; }
    // A number outside 1 to 7 replaces the default font, and so changes what later lookups with
    // such a number return.
    void setFont(int number, const velk::Font& font) override { fonts_[toFontIndex(number)] = font; }

    int getDefaultInputChannels() const { return 2; }
    int getDefaultOutputChannels() const { return 2; }
    std::vector<velk::IOConfig> getIOConfigs() const override;
    velk::IOConfig matchIOConfig(const velk::IOConfig& requested) const override;

    std::unique_ptr<velk::Plugin> createPlugin(velk::HostInterface* host, void* moduleHandle) const override;
    std::unique_ptr<velk::Engine> createEngine(velk::Module* module) const override;
    std::unique_ptr<velk::Editor> createEditor(velk::Plugin* plugin, velk::Module* module) const override;
    std::unique_ptr<velk::ControlManager> createControlManager(velk::Editor* editor) const override;

private:
    static constexpr int kFontCount = 8;
    // Keeps the index within the array: 7 stays 7, while 8, 0 and negative numbers become 0.
    static std::size_t toFontIndex(int number) { return number > 0 && number < kFontCount ? number : 0; }

    std::array<velk::Font, kFontCount> fonts_;  ///< The default font first.
};

}  // namespace ZVK
