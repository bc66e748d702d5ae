/*
 * Starts the one Mission of the process inside a temporary installation and checks what a host
 * would notice: floating-point mode, crash filter, message queue, message boxes and escaping
 * exceptions. The fixture sets the product information first, since start() depends on it, and
 * records the boxes instead of leaving them to a user. Because the Mission is a singleton, state
 * would leak from test to test unless the fixture stopped it each time. The last test follows
 * plugins as they sign in and out.
 */
#include "support/MissionTest.h"

#include "core/Log.h"
#include "plugin/Plugin.h"
#include "support/Files.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <windows.h>
#include <xmmintrin.h>

namespace velk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Root = Preferences::Root;

class StartUp : public testing::Test {
protected:
    StartUp() { Mission::setPluginInfo(std::make_unique<test::TestPluginInfo>()); }
    // The body runs before the members are destroyed, so the mission stops while its installation
    // and the dialog recorder still exist. Pumping afterwards keeps leftover messages from
    // reaching the next test.
    ~StartUp() override {
        mission.stop();
        test::pumpMessages();
    }

    test::Installation installation;
    test::Dialogs dialogs;
    Mission& mission = Mission::getInstance();
};

TEST_F(StartUp, HappensOnceAndLeavesTheHostsFloatingPointModeAlone) {
    // The exception flags in MXCSR are sticky and get set by ordinary arithmetic, so only the
    // remaining control bits can be compared.
    constexpr unsigned kStatusFlags = _MM_EXCEPT_MASK;
    const unsigned mode = _mm_getcsr() & ~kStatusFlags;
    mission.start();
    EXPECT_EQ(_mm_getcsr() & ~kStatusFlags, mode);
    ASSERT_TRUE(mission.isStarted());

    const std::string log = installation.readLog();
    for (const char* line :
         {"Corvane Equalizer 1.0.2 (built @ ", "Test system", "Low-fragmentation heap: ", "Minidumper: enabled"})
        EXPECT_THAT(log, HasSubstr(line));
    EXPECT_THAT(log, Not(HasSubstr("SSE2"))) << "the mode that is in force here is the host's";

    logLine(LogLevel::Info, "still the same log");
    // A second start must neither reopen the log, which would empty it, nor add a line, which
    // would then stand last.
    mission.start();
    EXPECT_THAT(installation.readLog(), testing::EndsWith("still the same log\n"));
}

TEST_F(StartUp, FollowsThePreferences) {
    const std::string description = test::readFile(installation.getResourcesFolder() + "\\Resources.xml");
    installation.writeResource("Other.xml", description);
    // With the default file damaged, the start can succeed only if the name is taken from the
    // preference.
    installation.writeResource("Resources.xml", "damaged");
    installation.openPreferences(Root::Machine).setString("ResourcesXmlFile", "Other.xml");
    // Level 1 lets Verbose through but still holds back Trace, as the two lines logged below show.
    installation.openPreferences(Root::User).setInt("LogLevel", 1);

    mission.start();
    logLine(LogLevel::Verbose, "verbose line");
    logLine(LogLevel::Trace, "trace line");

    EXPECT_TRUE(mission.isStarted());
    EXPECT_THAT(installation.readLog(), testing::AllOf(HasSubstr("verbose line"), Not(HasSubstr("trace line"))));
    // The machine's preferences refuse writing after the start, while the user's accept it.
    EXPECT_TRUE(Mission::getMachinePreferences().setInt("x", 1).failed());
    EXPECT_TRUE(Mission::getUserPreferences().setInt("x", 1).succeeded());
}

// Does nothing of its own; its address is what matters, as the mark by which the test recognises
// the host's filter.
LONG WINAPI filterAsTheHostWould(EXCEPTION_POINTERS* /*exception*/) {
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST_F(StartUp, DamagedResourcesAreReportedAndTheNextStartTriesAgain) {
    const std::string description = test::readFile(installation.getResourcesFolder() + "\\Resources.xml");
    installation.writeResource("Resources.xml", "damaged");
    const auto original = SetUnhandledExceptionFilter(filterAsTheHostWould);
    mission.start();

    EXPECT_FALSE(mission.isStarted());
    EXPECT_FALSE(test::pumpMessages()) << "a request to quit would end the host";
    // The call returns the filter that was in force, so one step both checks that the failed start
    // left the host's in place and restores the original.
    EXPECT_EQ(SetUnhandledExceptionFilter(original), filterAsTheHostWould) << "the host's crashes are its own";

    installation.writeResource("Resources.xml", description);
    mission.start();

    EXPECT_TRUE(mission.isStarted());
    // The list holds the box of the first start alone, so the successful second start showed none.
    EXPECT_THAT(dialogs.getTexts(),
                ElementsAre("Error loading resources, unable to continue.\nPlease reinstall Corvane "
                            "Equalizer. \n\nCorvane Equalizer will exit."));
}

TEST_F(StartUp, AMissingInstallationShowsOneBox) {
    installation.openPreferences(Root::Machine).clear();
    mission.start();

    EXPECT_FALSE(mission.isStarted());
    EXPECT_THAT(dialogs.getTexts(), ElementsAre(testing::StartsWith("Registry key missing")));
    EXPECT_FALSE(test::pumpMessages()) << "a request to quit would end the host";
}

TEST_F(StartUp, AnExceptionDoesNotReachTheHost) {
    struct BrokenInfo : test::TestPluginInfo {
        void initialize() override { throw std::runtime_error("broken product"); }
    };
    // Replaces the information set by the fixture and must come before start(), which runs
    // initialize() and meets the exception there.
    Mission::setPluginInfo(std::make_unique<BrokenInfo>());
    mission.start();

    EXPECT_FALSE(mission.isStarted());
    EXPECT_THAT(installation.readLog(), HasSubstr("broken product"));
}

TEST_F(StartUp, TheOldestLivePluginIsTheActiveOne) {
    // Records its calls as text: '+' or '-' followed by the name. It refers to the string, which
    // therefore has to be declared before the instances.
    struct Instance : Plugin {
        Instance(char name, std::string& calls) : Plugin(nullptr, nullptr), name(name), calls(calls) {}
        void activate() override { calls += {'+', name}; }
        void deactivate() override { calls += {'-', name}; }
        FourCC getUniqueID() const override { return 0; }

        char name;
        std::string& calls;
    };
    mission.start();
    std::string calls;
    Instance a('a', calls), b('b', calls), c('c', calls);

    // While a lives, b and c wait. Since b leaves before its turn, it is neither activated nor
    // deactivated, and c takes over when a goes.
    for (Plugin* plugin : {&a, &b, &c}) mission.signIn(*plugin);
    for (Plugin* plugin : {&b, &a}) mission.signOut(*plugin);
    EXPECT_EQ(mission.getActivePlugin(), &c);
    mission.signOut(c);

    EXPECT_EQ(mission.getActivePlugin(), nullptr);
    // The second "+a" comes without a "-a" in between, so activate() must tolerate being called on
    // a plugin that is already active.
    EXPECT_EQ(calls, "+a+a-a+c-c");
}

}  // namespace
}  // namespace velk
