#pragma once

#include <optional>
#include <span>
#include <string>

namespace host {

/// The host program's command line.
struct Options {
    static constexpr const char* kUsage =
        "usage: host PLUGIN.dll [IN.wav [OUT.wav]] [options]\n"
        "Renders IN.wav, or pink noise, through the plug-in and prints the gain in each octave.\n"
        "  --preset NAME   chooses the preset, by its name or under its category, as in Drums/Kick Punch\n"
        "  --output FILE   saves the rendered sound, as OUT.wav does\n"
        "  --picture FILE  saves a PNG of the editor while the sound runs through it\n"
        "  --editor        opens the editor, with the sound running through it, until it is closed\n"
        "  --list          only lists the presets\n";

    /// Throws for arguments that make no sense.
    [[nodiscard]] static Options parse(std::span<const std::string> arguments);
    /// Throws where a file to be written is a folder, lies in one that is missing or is the input, which is better
    /// known before the work.
    void checkFiles() const;

    std::optional<std::string> plugin;
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::optional<std::string> preset;
    std::optional<std::string> picture;
    bool editor = false;
    bool list = false;
    bool help = false;
};

}  // namespace host
