#include "host/Program.h"

#include "core/Text.h"
#include "host/EditorWindow.h"
#include "host/MessagePump.h"
#include "host/OctaveGains.h"
#include "host/Options.h"
#include "host/Playback.h"
#include "host/Render.h"
#include "host/Sound.h"
#include "host/Stop.h"
#include "host/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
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
std::string describeLength(std::uint64_t frames, float sampleRate) {
    const double seconds = static_cast<double>(frames) / sampleRate;
    return seconds < 0.05 ? velk::formatString("%llu frames", static_cast<unsigned long long>(frames))
                          : velk::formatString("%.1f s", seconds);
}

/// In hours, minutes and whole seconds, rounded down, for lengths that a second more or less does not change.
std::string describeDuration(std::uint64_t frames, float sampleRate) {
    const auto seconds = static_cast<unsigned long long>(static_cast<double>(frames) / sampleRate);
    return velk::formatString("%llu h %02llu min %02llu s", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::unique_ptr<Sound> openInput(const Options& options, std::FILE* errors) {
    if (!options.input) return std::make_unique<AudioSound>(makePinkNoise(kNoiseFrames, kNoiseRate));
    auto input = std::make_unique<WavReader>(*options.input);
    if (input->getChannelCount() > 2) throw std::runtime_error(*options.input + " has more than two channels");
    if (input->getPromisedFrameCount() > input->getFrameCount())
        std::fprintf(
            errors, "host: %s is cut short: its header promises %s, but it holds %llu frames; rendering those\n",
            options.input->c_str(), describeLength(input->getPromisedFrameCount(), input->getSampleRate()).c_str(),
            static_cast<unsigned long long>(input->getFrameCount()));
    return input;
}

/// Before the work, rather than after hours of it: the sizes of a WAV file have 32 bits.
void checkOutputHolds(const Options& options, const Sound& input, std::size_t channels) {
    const auto most = WavWriter::getMostFrames(channels);
    if (!options.output || input.getFrameCount() <= most) return;
    const float rate = input.getSampleRate();
    throw std::runtime_error(velk::formatString(
        "cannot write %s: a WAV file holds at most 4 GiB, which at %.0f Hz in %zu channels of 32-bit floats is %s "
        "(%llu frames), and %s holds %llu frames (%s); render it in parts of that length at most",
        options.output->c_str(), rate, channels, describeDuration(most, rate).c_str(),
        static_cast<unsigned long long>(most), options.input.value_or("the sound").c_str(),
        static_cast<unsigned long long>(input.getFrameCount()), describeDuration(input.getFrameCount(), rate).c_str()));
}

/// As a file of integers would clip them; the floats that we write keep them.
class FullScale {
public:
    void add(const Audio& output, std::size_t offset, std::size_t frames) {
        for (const auto& channel : output.channels) {
            for (std::size_t i = offset; i < offset + frames; ++i) {
                peak_ = std::max(peak_, std::abs(channel[i]));
                samples_ += std::abs(channel[i]) >= 1.0f ? 1 : 0;
            }
        }
    }

    void report(std::FILE* errors) const {
        if (samples_ == 0) return;
        std::fprintf(errors, "host: the sound peaks at %+.1f dBFS, with %llu sample%s at or above full scale\n",
                     20 * std::log10(peak_), samples_, samples_ == 1 ? "" : "s");
    }

private:
    float peak_ = 0.0f;
    unsigned long long samples_ = 0;
};

/// Each channel's gains, measured as the sound is rendered.
struct Meters {
    explicit Meters(double sampleRate) : left(sampleRate), right(sampleRate) {}

    void add(const Audio& input, const Audio& output, std::size_t offset, std::size_t frames) {
        const auto stretch = [&](const std::vector<float>& samples) {
            return std::span<const float>(samples).subspan(offset, frames);
        };
        left.add(stretch(input.channels.front()), stretch(output.channels.front()));
        right.add(stretch(input.channels.back()), stretch(output.channels.back()));
    }

    OctaveMeter left, right;
};

void printGains(const Meters& meters, std::uint64_t frames, float sampleRate, int latency, std::FILE* out) {
    if (const auto needed = getFramesToMeasure(latency); frames < needed) {
        std::fprintf(
            out,
            "\nThe sound is too short to tell the gain in each octave: that needs at least %zu frames (%.1f s).\n\n",
            needed, static_cast<double>(needed) / sampleRate);
        return;
    }
    std::fprintf(out, "\n%s\n", formatGainTable(meters.left.getGains(), meters.right.getGains()).c_str());
}

/// Reads, renders, measures and writes block by block, so that a sound of any length takes little memory. The check
/// for a stop comes before each block and after the last, ahead of the table and the save; the file is written beside
/// its place and put there only when it is whole.
void renderAndReport(Instance& instance, Sound& input, const Options& options, std::FILE* out, std::FILE* errors) {
    const float rate = input.getSampleRate();
    std::fprintf(out, "Rendering %s (%s at %.0f Hz) through %s, preset \"%s\", latency %d samples\n",
                 options.input.value_or("pink noise").c_str(), describeLength(input.getFrameCount(), rate).c_str(),
                 rate, instance.getText(vst::EffectOpcode::GetProductString).c_str(), instance.getProgramName().c_str(),
                 instance.getLatency());
    process(instance, makeSilence(kSettlingFrames));

    std::optional<WavWriter> writer;
    if (options.output) writer.emplace(*options.output, instance.getEffect().numOutputs, rate);
    Meters meters(rate);
    FullScale fullScale;
    const auto take = [&](const Audio& in, const Audio& output, std::size_t offset, std::size_t frames) {
        meters.add(in, output, offset, frames);
        fullScale.add(output, offset, frames);
        if (writer) writer->write(output, offset, frames);
    };
    try {
        renderStream(instance, input, take, throwIfStopRequested);
    } catch (const Stopped& stop) {
        if (!options.output) throw;
        throw Stopped(stop.getExitCode(), stop.what() + ("; " + *options.output) + " was not written");
    }

    printGains(meters, input.getFrameCount(), rate, instance.getLatency(), out);
    fullScale.report(errors);
    if (!writer) return;
    writer->commit();
    std::fprintf(out, "Saved the sound as %s\n", options.output->c_str());
}

void showEditor(Instance& instance, std::unique_ptr<Sound> input, const Options& options, std::FILE* out) {
    EditorWindow window(instance);
    input->rewind();
    const Playback playback(instance, std::move(input));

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

/// Takes the name as --list gives it, or under its category, as the editor's menu shows it: "Drums/Kick Punch". A host
/// sees the name alone, which no two presets share. Names the option that lists the presets, which is what the user
/// needs next.
int findPreset(const Instance& instance, const std::string& name) {
    const auto names = instance.getProgramNames();
    for (const auto& candidate : {name, name.substr(name.rfind('/') + 1)}) {
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const auto& each) { return velk::equalsIgnoringCase(each, candidate); });
        if (found != names.end()) return static_cast<int>(found - names.begin());
    }
    throw std::runtime_error("unknown preset \"" + name + "\"; --list names the presets");
}

void run(const Options& options, std::FILE* out, std::FILE* errors) {
    options.checkFiles();
    auto input = openInput(options, errors);
    const PluginLibrary library(options.plugin.value_or(""));
    // A plug-in may leave the current directory elsewhere, but the user's paths start from here.
    const auto startFolder = std::filesystem::current_path();
    Instance instance(library, {.sampleRate = input->getSampleRate()});
    std::filesystem::current_path(startFolder);

    if (options.list) {
        for (const auto& name : instance.getProgramNames()) std::fprintf(out, "%s\n", name.c_str());
        return;
    }
    if (options.preset) instance.setProgram(findPreset(instance, *options.preset));
    checkOutputHolds(options, *input, instance.getEffect().numOutputs);
    renderAndReport(instance, *input, options, out, errors);
    if (options.picture || options.editor) showEditor(instance, std::move(input), options, out);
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
