#include "host/Program.h"

#include "core/Text.h"
#include "host/EditorWindow.h"
#include "host/MessagePump.h"
#include "host/OctaveGains.h"
#include "host/Options.h"
#include "host/Playback.h"
#include "host/Render.h"
#include "host/Stop.h"
#include "host/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace host {
namespace {

constexpr float kNoiseRate = 44100.0f;
constexpr std::size_t kNoiseFrames = std::size_t{4} * 44100;
/// Lets the ramps and crossfades that a change of preset starts run out before the sound begins.
constexpr std::size_t kSettlingFrames = 8192;
/// Fills the meters and the spectrum.
constexpr double kSecondsBeforePicture = 2.0;

/// In seconds, or in frames where that would show 0.0 s.
std::string describeLength(std::size_t frames, float sampleRate) {
    const double seconds = static_cast<double>(frames) / sampleRate;
    return seconds < 0.05 ? velk::formatString("%zu frames", frames) : velk::formatString("%.1f s", seconds);
}

Audio getInput(const Options& options, std::FILE* errors) {
    if (!options.input) return makePinkNoise(kNoiseFrames, kNoiseRate);
    std::size_t promisedFrames = 0;
    auto input = readWav(*options.input, &promisedFrames);
    if (input.channels.size() > 2) throw std::runtime_error(*options.input + " has more than two channels");
    input.channels.resize(2, input.channels.front());
    if (promisedFrames > input.getFrameCount())
        std::fprintf(
            errors, "host: %s is cut short: its header promises %s, but it holds %zu frames; rendering those\n",
            options.input->c_str(), describeLength(promisedFrames, input.sampleRate).c_str(), input.getFrameCount());
    return input;
}

void printGains(const Audio& input, const Audio& output, int latency, std::FILE* out) {
    if (const auto needed = getFramesToMeasure(latency); input.getFrameCount() < needed) {
        std::fprintf(
            out,
            "\nThe sound is too short to tell the gain in each octave: that needs at least %zu frames (%.1f s).\n\n",
            needed, static_cast<double>(needed) / input.sampleRate);
        return;
    }
    const auto left =
        measureOctaveGains(input.channels.front(), output.channels.front(), input.sampleRate, throwIfStopRequested);
    const auto right =
        measureOctaveGains(input.channels.back(), output.channels.back(), input.sampleRate, throwIfStopRequested);
    std::fprintf(out, "\n%s\n", formatGainTable(left, right).c_str());
}

/// As a file of integers would clip them; the floats that we write keep them.
void reportFullScale(const Audio& output, std::FILE* errors) {
    float peak = 0.0f;
    std::size_t samples = 0;
    for (const auto& channel : output.channels) {
        for (const float sample : channel) {
            peak = std::max(peak, std::abs(sample));
            samples += std::abs(sample) >= 1.0f ? 1 : 0;
        }
    }
    if (samples == 0) return;
    std::fprintf(errors, "host: the sound peaks at %+.1f dBFS, with %zu sample%s at or above full scale\n",
                 20 * std::log10(peak), samples, samples == 1 ? "" : "s");
}

Audio renderAndMeasure(Instance& instance, const Audio& input, std::FILE* out, std::FILE* errors) {
    process(instance, makeSilence(kSettlingFrames));
    auto output = render(instance, input, {}, throwIfStopRequested);
    printGains(input, output, instance.getLatency(), out);
    reportFullScale(output, errors);
    // A stop that came during the last step keeps the file as it was all the same.
    throwIfStopRequested();
    return output;
}

void renderAndReport(Instance& instance, const Audio& input, const Options& options, std::FILE* out,
                     std::FILE* errors) {
    std::fprintf(out, "Rendering %s (%s at %.0f Hz) through %s, preset \"%s\", latency %d samples\n",
                 options.input.value_or("pink noise").c_str(),
                 describeLength(input.getFrameCount(), input.sampleRate).c_str(), input.sampleRate,
                 instance.getText(vst::EffectOpcode::GetProductString).c_str(), instance.getProgramName().c_str(),
                 instance.getLatency());
    Audio output;
    try {
        output = renderAndMeasure(instance, input, out, errors);
    } catch (const Stopped& stop) {
        if (!options.output) throw;
        throw Stopped(stop.getExitCode(), stop.what() + ("; " + *options.output) + " was not written");
    }

    if (!options.output) return;
    writeWav(*options.output, output);
    std::fprintf(out, "Saved the sound as %s\n", options.output->c_str());
}

void showEditor(Instance& instance, const Audio& input, const Options& options, std::FILE* out) {
    EditorWindow window(instance);
    const Playback playback(instance, input);

    if (options.picture) {
        const auto hasPlayedEnough = [&] {
            throwIfStopRequested();
            return playback.getSecondsPlayed() >= kSecondsBeforePicture;
        };
        if (!pumpUntil(hasPlayedEnough)) throw std::runtime_error("the plug-in has stopped processing");
        window.waitForTicks();
        window.capture().savePng(*options.picture);
        std::fprintf(out, "Saved the editor's picture as %s\n", options.picture->c_str());
    }
    if (options.editor) {
        std::fprintf(out, "Close the editor's window to end.\n");
        window.runUntilClosed();
    }
}

/// Names the option that lists the presets, which is what the user needs next.
int findPreset(const Instance& instance, const std::string& name) {
    try {
        return instance.findProgram(name);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(error.what() + std::string("; --list names the presets"));
    }
}

void run(const Options& options, std::FILE* out, std::FILE* errors) {
    options.checkFiles();
    const auto input = getInput(options, errors);
    const PluginLibrary library(options.plugin.value_or(""));
    // A plug-in may leave the current directory elsewhere, but the user's paths start from here.
    const auto startFolder = std::filesystem::current_path();
    Instance instance(library, {.sampleRate = input.sampleRate});
    std::filesystem::current_path(startFolder);

    if (options.list) {
        for (const auto& name : instance.getProgramNames()) std::fprintf(out, "%s\n", name.c_str());
        return;
    }
    if (options.preset) instance.setProgram(findPreset(instance, *options.preset));
    renderAndReport(instance, input, options, out, errors);
    if (options.picture || options.editor) showEditor(instance, input, options, out);
}

}  // namespace

int runProgram(std::span<const std::string> arguments, std::FILE* out, std::FILE* errors) {
    try {
        const auto options = Options::parse(arguments);
        if (options.help)
            std::fputs(Options::kUsage, out);
        else
            run(options, out, errors);
        return EXIT_SUCCESS;
    } catch (const Stopped& stop) {
        std::fprintf(errors, "host: %s\n", stop.what());
        return stop.getExitCode();
    } catch (const std::exception& error) {
        std::fprintf(errors, "host: %s\n", error.what());
        return EXIT_FAILURE;
    }
}

}  // namespace host
