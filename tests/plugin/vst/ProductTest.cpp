// The gain product as a DLL, known only through the binary interface.

#include "core/Text.h"
#include "host/EditorWindow.h"
#include "plugin/GainTest.h"
#include "plugin/vst/Blocks.h"
#include "support/Imports.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <limits>
#include <malloc.h>
#include <regex>
#include <set>
#include <thread>

#include <windows.h>

namespace velk::test {
namespace {

using host::Chunk;
using host::Instance;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using vst::EffectOpcode;

std::string getProductPath() {
    return getProductFolder("gain") + "\\gain.dll";
}

// Gives each test its own installation, a record of dialog boxes and the loaded DLL. The members
// are built before the constructor's body runs, so the DLL is loaded before the product is
// installed; it is enough that the installation is there for the first instance.
class ProductTest : public testing::Test {
protected:
    ProductTest() { installGainProduct(installation); }

    /// Whether the DLL refuses to make an instance.
    bool refuses(host::Setup setup = {}) {
        // The constructor of Instance throws a std::runtime_error on a refusal. An instance that
        // does come about is closed again on return, and an exception of another type passes
        // through and fails the test.
        try {
            const Instance instance(library, std::move(setup));
            return false;
        } catch (const std::runtime_error&) {
            EXPECT_FALSE(pumpMessages()) << "a request to quit would end the host";
            return true;
        }
    }

    // Binds a controller to a parameter in two steps: the status byte makes
    // GainPlugin::processMidiEvent tell the MIDI mapper which parameter is to learn, and the
    // controller sent next is the one it learns. The order matters, as the mapper needs the
    // parameter first.
    static void learn(Instance& instance, GainParameter parameter, int controller) {
        const host::MidiEvent request{{GainPlugin::kLearnStatus, static_cast<std::uint8_t>(parameter), 0}};
        instance.sendMidi({&request, 1});
        instance.sendController(controller, 0);
    }

    Installation installation;
    Dialogs dialogs;
    // Declared last and so destroyed first: the DLL unloads while the installation and the record
    // of dialogs still exist.
    host::PluginLibrary library{getProductPath()};
};

TEST_F(ProductTest, HasTwoExportsAndImportsOnlySystemLibraries) {
    EXPECT_EQ(library.getEntry("main"), library.getEntry("VstPluginMain"));

    const auto* base = reinterpret_cast<const char*>(library.getModule());
    // The handle of a loaded module is its base address, and e_lfanew is the offset from there to
    // the PE headers.
    const auto* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    // The directory holds addresses relative to the base, which can be added directly because the
    // image is already mapped.
    const auto directory = [&](int entry) {
        return base + headers->OptionalHeader.DataDirectory[entry].VirtualAddress;
    };
    // With both names found above, a count of two leaves no room for a third export by name.
    EXPECT_EQ(reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(directory(IMAGE_DIRECTORY_ENTRY_EXPORT))->NumberOfNames,
              2U);

    // None that registers window classes as it loads: under the loader's lock, that can deadlock with a host's thread.
    const std::set<std::string> system = {"advapi32.dll", "gdi32.dll",   "kernel32.dll", "msimg32.dll", "msvcrt.dll",
                                          "ole32.dll",    "shell32.dll", "shlwapi.dll",  "user32.dll",  "ws2_32.dll"};
    for (const std::string& name : getImportedLibraries(library.getModule()))
        EXPECT_THAT(system, testing::Contains(name));
}

TEST_F(ProductTest, DescribesItself) {
    const Instance instance(library);
    const vst::AEffect& effect = instance.getEffect();
    EXPECT_EQ(
        std::tuple(effect.numInputs, effect.numOutputs, effect.numPrograms, effect.numParams, effect.initialDelay),
        std::tuple(2, 2, 3, kGainParameterCount, GainEngine::kLatency));
    EXPECT_EQ(effect.uniqueID, fourCC("Test"));
    using enum vst::EffectFlag;
    // The whole set is compared, so a flag too many fails as well as one too few.
    EXPECT_EQ(effect.flags, (Flags{HasEditor, CanReplacing, ProgramChunks}));

    EXPECT_EQ(instance.getText(EffectOpcode::GetVendorString), "Quorl");
    EXPECT_EQ(instance.getText(EffectOpcode::GetProductString), "Corvane Equalizer");
    EXPECT_EQ(instance.dispatch(EffectOpcode::GetVendorVersion), 1020);
    EXPECT_EQ(instance.dispatch(EffectOpcode::GetVstVersion), 2400);
    EXPECT_EQ(instance.dispatch(EffectOpcode::GetPlugCategory), static_cast<int>(vst::VstPlugCategory::Mastering));
    EXPECT_EQ(instance.canDo("receiveVstMidiEvent"), vst::CanDo::Yes);
    EXPECT_EQ(instance.canDo("plugAsSend"), vst::CanDo::Yes);
    EXPECT_EQ(instance.canDo("plugAs"), vst::CanDo::No);

    // Gives "none" where the plug-in answers 0, else the label and the flags as a number: the
    // label "Corvane Equalizer 0" with the bits 3 becomes "Corvane Equalizer 0 3".
    const auto describePin = [&](EffectOpcode opcode, int index) {
        vst::VstPinProperties pin{};
        return instance.dispatch(opcode, index, 0, &pin) ? pin.label + (" " + toText(pin.flags.bits())) : "none";
    };
    EXPECT_EQ(describePin(EffectOpcode::GetInputProperties, 0), "Corvane Equalizer 0 3");
    EXPECT_EQ(describePin(EffectOpcode::GetInputProperties, 1), "none");
    EXPECT_EQ(describePin(EffectOpcode::GetOutputProperties, 1), "Corvane Equalizer ST1 3");
    EXPECT_EQ(describePin(EffectOpcode::GetOutputProperties, 2), "none");
    EXPECT_THAT(dialogs.getTexts(), IsEmpty());

    // The module's and the plug-in's addresses, in hexadecimal without leading zeros, as every line gives addresses.
    const std::regex constructed("plugin 0x[1-9a-f][0-9a-f]*:0x[1-9a-f][0-9a-f]* constructed\n");
    EXPECT_TRUE(std::regex_search(installation.readLog(), constructed)) << installation.readLog();
}

TEST_F(ProductTest, SurvivesAnyRequestWithNothingInIt) {
    const Instance instance(library);
    // Opcodes from -1 to 99, except the two skipped, are sent three times each, with one number as
    // index, value and float and with a null pointer.
    for (int opcode = -1; opcode < 100; ++opcode) {
        const auto request = static_cast<EffectOpcode>(opcode);
        // Close would end the plug-in while the instance still uses it.
        if (request == EffectOpcode::Close || request == EffectOpcode::SetChunk) continue;
        for (const int number : {-1, 0, std::numeric_limits<int>::max()}) {
            instance.dispatch(request, number, number, nullptr, static_cast<float>(number));
        }
    }
    // Getting here without a crash is not enough: a request that failed inside the plug-in would
    // have left this line in the log.
    EXPECT_THAT(installation.readLog(), testing::Not(HasSubstr("a host request failed")));
}

// Even with a block size of 0 announced, a block of 3000 frames has to come out right. The
// parameter 0.25 stands for a gain of 0.5, which is all that the left channel gets; the right one
// also has its second level of 0.5, so 0.5 * 0.5 = 0.25.
TEST_F(ProductTest, ProcessesByItsParametersEvenIfTheHostAnnouncedNothing) {
    Instance instance(library, {.sampleRate = 0.0f, .blockSize = 0});
    instance.setParameter(kGain, 0.25f);
    instance.setParameter(kRightLevel2, 0.5f);
    EXPECT_EQ(processBlock(instance, makeRamps(3000)), delayAndScale(makeRamps(3000), 0.5f, 0.25f));
}

TEST_F(ProductTest, ParameterTextsFitNineBytes) {
    Instance instance(library);
    instance.setParameter(kShape, 1.0f);
    instance.setParameter(kVoices, 0.05f);
    const struct {
        EffectOpcode opcode;
        int index;
        const char* text;
    } cases[] = {
        {EffectOpcode::GetParameterName, kGain, "Amplific"},
        {EffectOpcode::GetParameterName, kRightLevel1, "Leve 2.1"},
        {EffectOpcode::GetParameterLabel, kGain, "times lo"},
        {EffectOpcode::GetParameterDisplay, kVoices, "5.0"},
        {EffectOpcode::GetParameterDisplay, kShape, "Ausgewä"},
        {EffectOpcode::GetParameterName, kGainParameterCount, ""},
        {EffectOpcode::GetParameterDisplay, -1, ""},
    };
    // The last two cases have indices just outside the range. They are still answered with 1, but
    // with an empty text.
    for (const auto& [opcode, index, text] : cases) {
        // Eight bytes of text and the terminator may be written, 9 of the 32; the 23 '#' behind
        // them must stay as they are.
        std::string buffer(32, '#');
        EXPECT_EQ(instance.dispatch(opcode, index, 0, buffer.data()), 1);
        EXPECT_STREQ(buffer.c_str(), text);
        EXPECT_EQ(buffer.substr(9), std::string(23, '#'));
    }
    EXPECT_EQ(instance.dispatch(EffectOpcode::CanBeAutomated, kGain), 1);
    EXPECT_EQ(instance.dispatch(EffectOpcode::CanBeAutomated, kCurrentProgram), 0);
}

TEST_F(ProductTest, IgnoresValuesAndIndicesThatMakeNoSense) {
    Instance instance(library);
    const std::vector<float> before = instance.getParameters();
    for (int index = 0; index < kGainParameterCount; ++index) {
        instance.setParameter(index, std::numeric_limits<float>::quiet_NaN());
        instance.setParameter(index, std::numeric_limits<float>::infinity());
    }
    // The indices next to the valid ones on either side. Likewise, 3 is the first number after the
    // last program.
    instance.setParameter(-1, 1.0f);
    instance.setParameter(kGainParameterCount, 1.0f);
    instance.setProgram(-1);
    instance.setProgram(3);
    EXPECT_EQ(instance.getParameters(), before);
    EXPECT_THAT(instance.takeNotifications(), IsEmpty());
}

// Each program has its own values: the gain set to 0.75 in program 1 gives way to the 1.0 of
// program 2 and comes back with program 1.
TEST_F(ProductTest, ProgramsKeepTheirEditsAndNames) {
    Instance instance(library);
    instance.setProgram(1);
    EXPECT_EQ(instance.getParameter(kGain), 0.25f);
    instance.setParameter(kGain, 0.75f);
    instance.setProgramName("100%s of twenty-three: ähm");
    instance.setProgram(2);
    EXPECT_EQ(instance.getParameter(kGain), 1.0f);
    instance.setProgram(1);
    EXPECT_EQ(instance.getProgram(), 1);
    EXPECT_EQ(instance.getParameter(kGain), 0.75f);
    // The name is cut to 23 bytes, which ends it just before the "ä", and its "%s" is kept as
    // plain text.
    EXPECT_THAT(instance.getProgramNames(), ElementsAre("Unity", "100%s of twenty-three: ", "Double"));
}

TEST_F(ProductTest, ABankRestoresEverythingAndIsWrittenAgainByteForByte) {
    Instance saved(library);
    // The visit ends on program 1, neither the first nor the last, so that a current program taken
    // from either end would show.
    for (const int program : {0, 2, 1}) {
        saved.setProgram(program);
        // Quotes, angle brackets and the ampersand are special in XML, and "é" lies outside ASCII.
        saved.setProgramName("<\"Tom\" & " + toText(program) + "> é");
        for (int index = kGain; index < kGainParameterCount; ++index) {
            // kZoom is left out because a bank does not restore it. The divisor runs from 1, for
            // kGain in program 0, to 11, for kRightLevel2 in program 2, so each value lies in (0,
            // 1], with thirds and sevenths among them that no float holds exactly.
            if (index != kZoom) saved.setParameter(index, 1.0f / static_cast<float>(index + program - 1));
        }
    }
    saved.setParameter(kBypass, 1.0f);
    const std::string bank = saved.getChunk(Chunk::Bank);

    Instance restored(library);
    ASSERT_TRUE(restored.setChunk(Chunk::Bank, bank));
    EXPECT_EQ(restored.getProgram(), 1);
    EXPECT_EQ(restored.getParameters(), saved.getParameters());
    EXPECT_EQ(restored.getProgramNames(), saved.getProgramNames());
    EXPECT_EQ(restored.getChunk(Chunk::Bank), bank);

    // Some hosts store the terminator too.
    EXPECT_TRUE(restored.setChunk(Chunk::Bank, bank + '\0'));
}

TEST_F(ProductTest, AProgramChunkReplacesTheCurrentProgramAndNoOther) {
    Instance instance(library);
    instance.setProgram(2);
    instance.setParameter(kGain, 0.125f);
    const std::string program = instance.getChunk(Chunk::Program);
    // The chunk holds 0.125. This later change makes the stored value and the live value of
    // program 2 differ, so the end of the test can tell which one is there.
    instance.setParameter(kGain, 0.875f);

    instance.setProgram(0);
    ASSERT_TRUE(instance.setChunk(Chunk::Program, program));
    EXPECT_EQ(instance.getProgram(), 0);
    EXPECT_EQ(instance.getParameter(kCurrentProgram), 0.0f);
    EXPECT_EQ(instance.getParameter(kGain), 0.125f);
    // The name travels in the chunk, so program 0 is now called "Double" as well.
    EXPECT_THAT(instance.getProgramNames(), ElementsAre("Double", "Half", "Double"));
    instance.setProgram(2);
    EXPECT_EQ(instance.getParameter(kGain), 0.875f);
}

TEST_F(ProductTest, ALearnedControllerDrivesThatVeryParameterAndIsRemembered) {
    // Lives through the learning and closes after the instance that learned: an instance that took
    // no part must not wipe out the mapping when it closes.
    auto idle = std::make_unique<Instance>(library);
    {
        Instance instance(library);
        learn(instance, kRightLevel2, 74);
        instance.sendController(74, 0);
        EXPECT_EQ(instance.getParameter(kRightLevel2), 0.0f);
        // GainEngine finds both parameters under the same names, "Band" and "Level", and only the
        // output's section tells them apart. A mapping by name alone would move this one too.
        EXPECT_EQ(instance.getParameter(kLeftLevel2), 1.0f);
    }
    idle.reset();

    Instance later(library);
    later.sendController(74, 0);
    EXPECT_EQ(later.getParameter(kRightLevel2), 0.0f);
    EXPECT_EQ(later.getParameter(kLeftLevel2), 1.0f);
}

TEST_F(ProductTest, APersistentParameterBelongsToTheUserAndNotToTheProject) {
    std::string bank;
    {
        Instance instance(library);
        // Saved before the zoom changes, so the bank cannot be the source of the 0.75 that the
        // later instance shows.
        bank = instance.getChunk(Chunk::Bank);
        instance.setParameter(kZoom, 0.75f);
    }
    Instance later(library);
    ASSERT_TRUE(later.setChunk(Chunk::Bank, bank));
    EXPECT_EQ(later.getParameter(kZoom), 0.75f);
}

TEST_F(ProductTest, InstancesAreIndependentAndCloseInAnyOrder) {
    std::array order = {0, 1, 2};
    const auto gainOf = [](int index) { return 0.5f * static_cast<float>(index + 1); };
    // The order starts sorted, so next_permutation goes through all six orders before it finds no
    // more.
    do {
        std::array<std::unique_ptr<Instance>, 3> instances;
        for (int index = 0; index < 3; ++index) {
            instances[index] = std::make_unique<Instance>(library);
            // The gain is twice the parameter: 0.5, 1.0 and 1.5 are set as 0.25, 0.5 and 0.75.
            instances[index]->setParameter(kGain, gainOf(index) / 2.0f);
        }
        learn(*instances[0], kPan, 10);
        // Each instance plays just before it closes, so the later ones must still work with their
        // neighbours gone.
        for (const int index : order) {
            EXPECT_EQ(processBlock(*instances[index], makeRamps(64)),
                      delayAndScale(makeRamps(64), gainOf(index), gainOf(index)));
            instances[index].reset();
        }
    } while (std::ranges::next_permutation(order).found);
}

TEST_F(ProductTest, TheEditorOpensAgainAndItsEditsReachTheHostAsOneGesture) {
    Instance instance(library);
    vst::ERect* rect = nullptr;
    // The plug-in answers with a pointer to a rectangle, so the host passes the address of a
    // pointer.
    ASSERT_EQ(instance.dispatch(EffectOpcode::EditGetRect, 0, 0, static_cast<void*>(&rect)), 1);
    EXPECT_EQ(std::tuple(rect->left, rect->top, rect->right, rect->bottom), std::tuple(0, 0, 200, 100));
    { const host::EditorWindow first(instance); }

    host::EditorWindow window(instance);
    window.waitForTicks();
    // False tells the host that the key was not used, which leaves it free for the host's own
    // shortcuts.
    EXPECT_FALSE(window.sendKey({'q', 0, 0}));
    window.drag({50, 50}, {70, 25});

    using enum vst::HostOpcode;
    const auto heard = instance.takeNotifications();
    ASSERT_GE(heard.size(), 3U);
    EXPECT_EQ(heard.front(), (host::Notification{BeginEdit, kGain}));
    // A drag may report several values on its way. The last one must equal the parameter's final
    // value and come before the end of the gesture.
    EXPECT_EQ(heard.end()[-2], (host::Notification{Automate, kGain, instance.getParameter(kGain)}));
    EXPECT_EQ(heard.back(), (host::Notification{EndEdit, kGain}));

    window.moveTo({50, 50});
    for (const auto& [key, step] : {std::pair(vst::VstKeyCode::kDown, -0.01f), {vst::VstKeyCode::kUp, 0.01f}}) {
        const float before = instance.getParameter(kGain);
        EXPECT_TRUE(window.sendKey({0, key, 0}));
        EXPECT_NEAR(instance.getParameter(kGain), before + step, 1e-5f);
    }
}

TEST_F(ProductTest, AnEditorThatGetsNoWindowSaysSoAndLeavesNoTimer) {
    Instance instance(library);
    // As a host may hand over a frame that it has just destroyed.
    const auto gone = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x7FF0FF0));
    // Makes sure of the premise: a number that happened to name a living window would void the
    // test.
    ASSERT_FALSE(IsWindow(gone));
    EXPECT_EQ(instance.dispatch(EffectOpcode::EditOpen, 0, 0, gone), 0);

    // A timer without a window would tick into this thread's own queue, every 50 ms.
    Sleep(250);
    MSG message{};
    // The wait covers five periods of such a timer. With a null window PeekMessageW also sees what
    // is addressed to the thread itself, and the filter lets only WM_TIMER through.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    { const host::EditorWindow window(instance); }
}

TEST_F(ProductTest, DoesNothingForAHostOfAnotherKind) {
    // A host that reports version 0 is turned away before a line is logged or a box is shown.
    EXPECT_TRUE(refuses({.vstVersion = 0}));
    EXPECT_EQ(installation.readLog(), "");
    EXPECT_THAT(dialogs.getTexts(), IsEmpty());
}

TEST_F(ProductTest, AMissingInstallationGivesOneBoxAndNoPlugin) {
    Preferences machine = installation.openPreferences(Preferences::Root::Machine);
    const std::string path = machine.getStringOr("InstallPath", "");
    machine.deleteValue("InstallPath");
    EXPECT_TRUE(refuses());
    // Windows may call a loaded DLL's entry point as a thread starts and ends. After a refusal
    // that must not bring up another box.
    std::thread([] {}).join();
    EXPECT_THAT(dialogs.getTexts(), ElementsAre("Registry key missing, unable to continue.\nPlease reinstall Corvane "
                                                "Equalizer. \n\nCorvane Equalizer will exit."));
    // The report comes once, in the log as in the boxes.
    const std::string log = installation.readLog();
    // Searching from both ends gives different positions if the text occurs twice.
    EXPECT_EQ(log.find("unable to continue"), log.rfind("unable to continue"));

    // The DLL is still the one that refused: once the value is back, it must make an instance
    // without being loaded again.
    machine.setString("InstallPath", path);
    EXPECT_FALSE(refuses());
}

TEST_F(ProductTest, BrokenSettingsGiveOneBoxAndNoPlugin) {
    const std::vector<std::string> broken = {
        "<dict><parameters>",
        makeSettings(R"(<Gain class="ParameterValue" type="complex"/>)"),
        makeSettings(R"(<Gain class="ParameterValue" type="float" scope="Everywhere"/>)"),
        makeSettings("<!-- without the sections that the product clones -->"),
    };
    // Each of the four refusals must add exactly one box, although the DLL stays loaded
    // throughout.
    for (const std::string& settings : broken) {
        installation.writeResource("Settings.xml", settings);
        EXPECT_TRUE(refuses());
    }
    EXPECT_EQ(dialogs.getTexts(),
              std::vector<std::string>(broken.size(), "Error loading settings, unable to continue.\nPlease reinstall "
                                                      "Corvane Equalizer. \n\nCorvane Equalizer will exit."));
}

TEST(Product, UnloadsAndLoadsAgainAsInAScan) {
    const Installation installation;
    installGainProduct(installation);
    for (int round = 0; round < 5; ++round) {
        {
            const host::PluginLibrary library(getProductPath());
            // The first round only loads and unloads the DLL. The jump leaves the inner scope,
            // which destroys the library, and skips the checks below.
            if (round == 0) continue;
            Instance instance(library);
            EXPECT_EQ(processBlock(instance, makeRamps(64)), delayAndScale(makeRamps(64), 1.0f, 1.0f));
        }
        // A null handle shows that the DLL has really gone and that no forgotten reference keeps
        // it loaded.
        EXPECT_EQ(GetModuleHandleW(L"gain.dll"), nullptr);
        EXPECT_THAT(installation.readLog(), HasSubstr("logger stopped"));
    }
}

// Adds up the blocks in use on the C runtime's heap. A zeroed entry starts the walk, which ends at
// the first answer other than _HEAPOK, be it the end or an error; an error at the first step gives
// 0.
std::ptrdiff_t getHeapBytesInUse() {
    std::ptrdiff_t bytes = 0;
    for (_HEAPINFO entry{}; _heapwalk(&entry) == _HEAPOK;)
        if (entry._useflag == _USEDENTRY) bytes += static_cast<std::ptrdiff_t>(entry._size);
    return bytes;
}

TEST(Product, LeavesNeitherItsExceptionFilterNorTheRuntimesPoolBehind) {
    const Installation installation;
    installGainProduct(installation);
    const auto scan = [] {
        const host::PluginLibrary library(getProductPath());
        const Instance instance(library);
    };
    // Setting a filter returns the one before it, so the host's filter is replaced for a moment to
    // learn its address and then put back.
    const auto hostFilter = SetUnhandledExceptionFilter(nullptr);
    SetUnhandledExceptionFilter(hostFilter);
    // This first scan is not measured, so that what is allocated once per process does not count
    // as left behind.
    scan();

    constexpr int kScans = 10;
    const std::ptrdiff_t before = getHeapBytesInUse();
    for (int i = 0; i < kScans; ++i) scan();

    // Rules out a walk that failed at once, which would make the difference below meaningless.
    ASSERT_GT(before, 0);
    // The average is in whole bytes: a growth of 79,999 over ten scans gives 7,999 and passes,
    // 80,000 gives 8,000 and fails.
    EXPECT_LT((getHeapBytesInUse() - before) / kScans, 8000);
    EXPECT_EQ(SetUnhandledExceptionFilter(hostFilter), hostFilter);
}

}  // namespace
}  // namespace velk::test
