// The host program as its user meets it: what it prints, and where it stops.

#include "host/Program.h"
#include "core/Text.h"
#include "core/UniqueHandle.h"
#include "host/Stop.h"
#include "host/WavFile.h"
#include "support/AllocationCounter.h"
#include "support/Files.h"
#include "support/Installation.h"
#include "support/Sandbox.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <gmock/gmock.h>

#include <windows.h>

namespace host {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// 16-bit stereo at 44.1 kHz. A hole makes the file long without taking the disk, and it reads as silence.
void writeSilence(const std::string& path, std::uint32_t frames) {
    const std::uint32_t size = frames * 4;
    const std::uint16_t format[] = {1, 2, 44100, 0, 176400 % 65536, 176400 / 65536, 4, 16};
    std::string header("RIFF\0\0\0\0WAVEfmt \x10\0\0\0", 20);
    header.append(reinterpret_cast<const char*>(format), sizeof format).append("data");
    header.append(reinterpret_cast<const char*>(&size), sizeof size);
    velk::test::writeFile(path, header);
    const velk::UniqueHandle file(
        CreateFileW(velk::toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER end{};
    end.QuadPart = size;
    ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_END) && SetEndOfFile(file.get()));
}

struct Outcome {
    int exitCode;
    std::string out, errors;
};

/// Runs the program on the gain product, installed in a sandbox of its own.
class HostProgram : public testing::Test {
protected:
    HostProgram() { installation.copyResources(velk::test::getSourceFolder() + R"(\tests\products\gain\Resources)"); }

    [[nodiscard]] Outcome run(std::vector<std::string> arguments,
                              const std::string& plugin = velk::test::getProductFolder("gain") + "\\gain.dll") const {
        arguments.insert(arguments.begin(), plugin);
        const auto outPath = installation.getPath("out.txt");
        const auto errorsPath = installation.getPath("errors.txt");
        int exitCode = 0;
        {
            const auto open = [](const std::string& path) {
                return std::unique_ptr<FILE, decltype(&std::fclose)>(_wfopen(velk::toWide(path).c_str(), L"wb"),
                                                                     std::fclose);
            };
            const auto out = open(outPath);
            const auto errors = open(errorsPath);
            exitCode = runProgram(arguments, out.get(), errors.get());
        }
        return {exitCode, velk::test::readFile(outPath), velk::test::readFile(errorsPath)};
    }

    /// 100 frames, of which the file holds the first `heldFrames`.
    [[nodiscard]] std::string writeInput(const std::string& name, std::size_t heldFrames = 100) const {
        const auto path = installation.getPath(name);
        writeWav(path, makePinkNoise(100));
        const auto bytes = velk::test::readFile(path);
        constexpr std::size_t kFrameSize = 2 * sizeof(float);
        velk::test::writeFile(path, bytes.substr(0, bytes.size() - (100 - heldFrames) * kFrameSize));
        return path;
    }

    const velk::test::Installation installation;
};

TEST_F(HostProgram, SaysThatTheInputIsCutShortAndRendersWhatItHolds) {
    const auto input = writeInput("short.wav", 60);
    const auto [exitCode, out, errors] = run({input});
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, "host: " + input +
                          " is cut short: its header promises 100 frames, but it holds 60 frames; rendering those\n");
    EXPECT_THAT(out, HasSubstr("Rendering " + input + " (60 frames at 44100 Hz)"));
}

TEST_F(HostProgram, SaysWhenTheSoundReachesFullScale) {
    const auto path = installation.getPath("hot.wav");
    const struct {
        std::vector<std::pair<std::size_t, float>> samples;  ///< Frames of the left channel; the rest is silent.
        std::string error;
    } cases[] = {
        {{{10, 0.999f}, {11, -0.999f}}, ""},
        {{{10, 1.0f}}, "host: the sound peaks at +0.0 dBFS, with 1 sample at or above full scale\n"},
        {{{10, 1.25f}, {11, -2.0f}, {12, 1.0f}, {13, 0.5f}},
         "host: the sound peaks at +6.0 dBFS, with 3 samples at or above full scale\n"},
    };
    for (const auto& [samples, error] : cases) {
        auto input = makeSilence(100);
        for (const auto& [frame, sample] : samples) input.channels[0][frame] = sample;
        writeWav(path, input);
        const auto outcome = run({path, "--preset", "Unity"});
        EXPECT_EQ(outcome.exitCode, 0) << error;
        EXPECT_EQ(outcome.errors, error);
    }
}

// Before the work, rather than after hours of it.
TEST_F(HostProgram, RefusesBeforeRenderingASoundThatNoWavFileHolds) {
    const auto input = installation.getPath("long.wav");
    writeSilence(input, 536'870'906);  // One frame more than a file of two channels of floats holds.
    const auto output = installation.getPath("out.wav");
    const auto [exitCode, out, errors] = run({input, output});
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(errors,
              "host: cannot write " + output +
                  ": a WAV file holds at most 4 GiB, which at 44100 Hz in 2 channels of 32-bit floats is 3 h 22 "
                  "min 53 s (536870905 frames), and " +
                  input + " holds 536870906 frames (3 h 22 min 53 s); render it in parts of that length at most\n");
    EXPECT_THAT(out, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(velk::toWide(output)));
    EXPECT_FALSE(std::filesystem::exists(velk::toWide(output + ".partial")));
}

// It reads, renders, measures and writes block by block.
TEST_F(HostProgram, TakesNoMoreMemoryForALongerSound) {
    const auto input = installation.getPath("in.wav");
    const auto output = installation.getPath("out.wav");
    std::vector<std::ptrdiff_t> peaks;
    for (const std::size_t seconds : {4, 32}) {
        writeWav(input, makePinkNoise(seconds * 44100));
        {
            const velk::test::AllocationCounter counter;
            EXPECT_EQ(run({input, output}).exitCode, 0);
            peaks.push_back(counter.getPeakBytes());
        }
        EXPECT_EQ(readWav(output).getFrameCount(), seconds * 44100);
    }
    EXPECT_LT(peaks[1], peaks[0] + 65536) << "a sound of 32 s holds 11 MB";
}

// As --list names them, or as the editor's menu shows them, under their category.
TEST_F(HostProgram, TakesAPresetByItsNameOrUnderItsCategory) {
    const auto input = writeInput("in.wav");
    for (const std::string preset : {"Half", "levels/half", "Levels/Half"}) {
        const auto outcome = run({input, "--preset", preset});
        EXPECT_EQ(outcome.exitCode, 0) << preset;
        EXPECT_THAT(outcome.out, HasSubstr("preset \"Half\"")) << preset;
    }
    EXPECT_EQ(run({input, "--preset", "Levels/Quarter"}).errors,
              "host: unknown preset \"Levels/Quarter\"; --list names the presets\n");
}

// The request comes before the work, so that the render meets it at its first block.
TEST_F(HostProgram, SaysThatItWasStoppedAndLeavesTheOutputAsItWas) {
    const auto input = writeInput("in.wav");
    const auto output = installation.getPath("out.wav");
    const struct {
        std::optional<std::string> earlier;  ///< What the output file held before, if it was there.
        bool hasOutput;
    } cases[] = {{std::nullopt, true}, {"an earlier sound", true}, {std::nullopt, false}};
    for (const auto& [earlier, hasOutput] : cases) {
        DeleteFileW(velk::toWide(output).c_str());
        if (earlier) velk::test::writeFile(output, *earlier);
        requestStop(130, "stopped by Ctrl-C");
        const auto outcome = hasOutput ? run({input, output}) : run({input});
        clearStopRequest();
        EXPECT_EQ(outcome.exitCode, 130);
        EXPECT_EQ(outcome.errors,
                  "host: stopped by Ctrl-C" + (hasOutput ? "; " + output + " was not written" : "") + '\n');
        EXPECT_THAT(outcome.out, HasSubstr("Rendering " + input));
        EXPECT_THAT(outcome.out, Not(HasSubstr("Saved")));
        EXPECT_EQ(std::filesystem::exists(velk::toWide(output)), earlier.has_value());
        EXPECT_EQ(velk::test::readFile(output), earlier.value_or(""));
        EXPECT_FALSE(std::filesystem::exists(velk::toWide(output + ".partial")));
    }

    const auto outcome = run({input, output});
    EXPECT_EQ(outcome.exitCode, 0) << "a later run is not stopped";
    EXPECT_EQ(readWav(output).getFrameCount(), 100);
    EXPECT_FALSE(std::filesystem::exists(velk::toWide(output + ".partial")));
}

// Run by stop-render, which signals this process once the program says that it renders, as Ctrl-C in a terminal
// would. The equalizer takes seconds over the sound, so that the signal comes while it renders. The program prints
// the rest to stdout, where stop-render looks for the gains, which a prompt stop leaves out.
TEST(HostProgramStopped, DISABLED_WhileItRenders) {
    const velk::test::Installation installation;
    installation.copyResources(velk::test::getStageFolder() + "\\Resources");
    const auto plugin = velk::test::getStageFolder() + "\\Corvane Equalizer.dll";
    const auto input = installation.getPath("long.wav");
    writeWav(input, makePinkNoise(std::size_t{300} * 44100));
    const auto output = installation.getPath("out.wav");
    const auto errorsPath = installation.getPath("errors.txt");

    stopOnConsoleEvents();
    int exitCode = 0;
    {
        const std::unique_ptr<FILE, decltype(&std::fclose)> errors(_wfopen(velk::toWide(errorsPath).c_str(), L"wb"),
                                                                   std::fclose);
        exitCode = runProgram(std::vector<std::string>{plugin, input, output}, stdout, errors.get());
    }
    EXPECT_EQ(exitCode, 130);
    EXPECT_EQ(velk::test::readFile(errorsPath), "host: stopped by Ctrl-C; " + output + " was not written\n");
    EXPECT_FALSE(std::filesystem::exists(velk::toWide(output)));
    EXPECT_FALSE(std::filesystem::exists(velk::toWide(output + ".partial")));
}

/// The equalizer, in an installation of its own.
struct Equalizer {
    Equalizer() { installation.copyResources(velk::test::getStageFolder() + "\\Resources"); }

    const velk::test::Installation installation;
    const std::string plugin = velk::test::getStageFolder() + "\\Corvane Equalizer.dll";
};

/// A file that shows what is written to it at once.
std::unique_ptr<FILE, decltype(&std::fclose)> openUnbuffered(const std::string& path) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(_wfopen(velk::toWide(path).c_str(), L"wb"), std::fclose);
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return file;
}

// After the sound is saved, the program plays it until the editor has shown enough to take its picture. A stop asked
// for then ends the wait.
TEST(HostProgramStopped, WhileItWaitsForThePicture) {
    const Equalizer equalizer;
    const auto& installation = equalizer.installation;
    const auto input = installation.getPath("in.wav");
    writeWav(input, makePinkNoise(44100));
    const auto output = installation.getPath("out.wav");
    const auto picture = installation.getPath("editor.png");
    const auto outPath = installation.getPath("out.txt");
    const auto errorsPath = installation.getPath("errors.txt");

    int exitCode = 0;
    {
        const auto out = openUnbuffered(outPath);
        const auto errors = openUnbuffered(errorsPath);
        const std::jthread user([&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                if (velk::test::readFile(outPath).find("Saved the sound") != std::string::npos)
                    return requestStop(130, "stopped by Ctrl-C");
                Sleep(5);
            }
        });
        exitCode = runProgram(std::vector<std::string>{equalizer.plugin, input, output, "--picture", picture},
                              out.get(), errors.get());
    }
    clearStopRequest();
    EXPECT_EQ(exitCode, 130);
    EXPECT_EQ(velk::test::readFile(errorsPath), "host: stopped by Ctrl-C\n");
    EXPECT_THAT(velk::test::readFile(outPath), Not(HasSubstr("picture")));
    EXPECT_FALSE(std::filesystem::exists(velk::toWide(picture)));
    EXPECT_EQ(readWav(output).getFrameCount(), 44100U) << "the sound was whole, and saved before";
}

BOOL WINAPI ignoreConsoleEvent(DWORD /*event*/) {
    return TRUE;
}

/// Starts host.exe, as the demo runs it, with its output and errors going to files.
velk::UniqueHandle startHost(const std::vector<std::string>& arguments, const std::string& outPath,
                             const std::string& errorsPath) {
    std::wstring command = L"\"" + velk::toWide(velk::test::getBuildFolder() + "\\bin\\host.exe") + L"\"";
    for (const auto& argument : arguments) command += L" \"" + velk::toWide(argument) + L"\"";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const auto create = [&](const std::string& path) {
        return velk::adoptFileHandle(CreateFileW(velk::toWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                                 CREATE_ALWAYS, 0, nullptr));
    };
    const auto out = create(outPath);
    const auto errors = create(errorsPath);
    STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};
    startup.hStdOutput = out.get();
    startup.hStdError = errors.get();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return {};
    CloseHandle(process.hThread);
    return velk::UniqueHandle(process.hProcess);
}

// Run by stop-host, which ends host.exe while it writes the sound, with the signal that CORVANE_STOP_SIGNAL names: INT
// to every process of the run, as Ctrl-C in a terminal does, or TERM or HUP to host.exe alone, which the script finds
// by CORVANE_STOP_MARKER in the name of its input. This test says "stop now" once host.exe has begun the file. Only
// main() tells the program of Ctrl-C, and only the system can take the file away after TERM or HUP.
TEST(HostProgramStopped, DISABLED_HostExe) {
    const std::string signal = std::getenv("CORVANE_STOP_SIGNAL") ? std::getenv("CORVANE_STOP_SIGNAL") : "INT";
    const std::string marker = std::getenv("CORVANE_STOP_MARKER") ? std::getenv("CORVANE_STOP_MARKER") : "";
    const velk::test::Sandbox sandbox;
    const auto plugin = velk::test::getBuildFolder() + "\\bin\\delay_plugin.dll";
    const auto input = sandbox.getPath("long-" + marker + ".wav");
    writeSilence(input, std::uint32_t{600} * 44100);  // Rendered in some seconds, which the signal does not wait for.
    const auto output = sandbox.getPath("out.wav");
    velk::test::writeFile(output, "an earlier sound");
    const auto outPath = sandbox.getPath("out.txt");
    const auto errorsPath = sandbox.getPath("errors.txt");
    SetConsoleCtrlHandler(ignoreConsoleEvent, TRUE);  // Ctrl-C reaches this process too, which goes on.

    velk::UniqueHandle host;
    for (int start = 0; start < 2; ++start) {
        host = startHost({plugin, input, output}, outPath, errorsPath);
        ASSERT_TRUE(host);
        // About once in a thousand starts under load, Wine ends a new program before it reaches main().
        while (WaitForSingleObject(host.get(), 5) == WAIT_TIMEOUT) {
            if (velk::test::readFile(outPath).find("Rendering") != std::string::npos &&
                std::filesystem::exists(velk::toWide(output + ".partial")))
                break;
        }
        if (WaitForSingleObject(host.get(), 0) == WAIT_TIMEOUT || !velk::test::readFile(outPath).empty()) break;
    }
    std::fputs("stop now\n", stdout);
    std::fflush(stdout);
    ASSERT_EQ(WaitForSingleObject(host.get(), 120'000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(host.get(), &exitCode);

    if (signal == "INT") {
        EXPECT_EQ(exitCode, 130U);
        EXPECT_EQ(velk::replaceAll(velk::test::readFile(errorsPath), "\r\n", "\n"),
                  "host: stopped by Ctrl-C; " + output + " was not written\n");
    }
    EXPECT_EQ(velk::test::readFile(output), "an earlier sound");
    EXPECT_FALSE(std::filesystem::exists(velk::toWide(output + ".partial")));
}

TEST_F(HostProgram, SaysWhyADllOfTheOtherWidthOrNoneDoesNotLoad) {
    // The gain plug-in of this width, posing as one of the other.
    const bool is64 = sizeof(void*) == 8;
    auto dll = velk::test::readFile(velk::test::getProductFolder("gain") + "\\gain.dll");
    LONG headers = 0;
    std::memcpy(&headers, dll.data() + offsetof(IMAGE_DOS_HEADER, e_lfanew), sizeof headers);
    const std::uint16_t otherMachine = is64 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
    std::memcpy(dll.data() + headers + offsetof(IMAGE_NT_HEADERS, FileHeader.Machine), &otherMachine,
                sizeof otherMachine);
    const auto other = installation.getPath("other.dll");
    velk::test::writeFile(other, dll);
    const auto text = installation.getPath("text.dll");
    velk::test::writeFile(text, "not a program");

    const struct {
        std::string plugin, error;
    } cases[] = {
        {other, is64 ? "it is a 32-bit DLL, and this host is 64-bit; use the 32-bit host, build/win32/bin/host.exe"
                     : "it is a 64-bit DLL, and this host is 32-bit; use the 64-bit host, build/win64/bin/host.exe"},
        {text, "it is not a Windows DLL"},
    };
    for (const auto& [plugin, error] : cases) {
        const auto outcome = run({}, plugin);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.errors, "host: cannot load the plug-in " + plugin + ": " + error + '\n');
    }
}

TEST_F(HostProgram, RefusesWhatItCannotDoBeforeRendering) {
    const auto input = writeInput("in.wav");
    const auto original = velk::test::readFile(input);
    const auto folder = installation.getFolder();
    const auto link = folder + "\\link.wav";
    ASSERT_TRUE(CreateHardLinkW(velk::toWide(link).c_str(), velk::toWide(input).c_str(), nullptr));
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{input, folder + "\\missing\\out.wav"},
         "cannot write " + folder + "\\missing\\out.wav: the folder " + folder + "\\missing is missing"},
        {{input, folder}, "cannot write " + folder + ": it is a folder"},
        {{input, "--preset", "No Such Preset"}, "unknown preset \"No Such Preset\"; --list names the presets"},
        {{input, input}, "cannot write " + input + ": it is the input, " + input},
        {{input, folder + "\\.\\in.wav"}, "cannot write " + folder + "\\.\\in.wav: it is the input, " + input},
        {{input, link}, "cannot write " + link + ": it is the input, " + input},
        {{input, "--picture", link}, "cannot write " + link + ": it is the input, " + input},
    };
    for (const auto& [arguments, error] : cases) {
        const auto outcome = run(arguments);
        EXPECT_EQ(outcome.exitCode, 1) << error;
        EXPECT_EQ(outcome.errors, "host: " + error + '\n');
        EXPECT_THAT(outcome.out, IsEmpty()) << "nothing is rendered first: " << error;
        EXPECT_EQ(velk::test::readFile(input), original) << error;
    }
}

}  // namespace
}  // namespace host
