/*
 * Runs parameters inside a whole plugin instance, where they meet user preferences, the host list,
 * the scheduler and several modules. Tests start a plugin from a definition, change parameters and
 * destroy `host`, after which persistent values must be in the preferences for the next instance.
 * The others check that writes do not allocate and that modules share one lock.
 */
#include "params/ParameterScheduler.h"
#include "params/ParameterText.h"
#include "support/AllocationCounter.h"
#include "support/PluginTest.h"

namespace velk::test {
namespace {

struct TwoModules : TestPluginInfo {
    int getModuleCount() const override { return 2; }
};

using ParametersInPlugin = PluginTest;
using ParametersInTwoModules = PluginTestOf<TwoModules>;

/// One parameter of each kind that has a normalised value, all with the same further keys.
std::string defineEachKind(const std::string& keys) {
    // The name has 21 characters, more than the 15 that strings in libstdc++ and MSVC hold without
    // the heap, so copying it would show up in the allocation test. The range of -8 to -4 excludes
    // 0, so a stored value mistaken for a position, or the reverse, cannot pass.
    return "<AnAmountWithALongName class='ParameterValue' type='float' " + keys + "/>" +
           "<Count class='ParameterValue' type='integer' minval='-8' defval='-8' maxval='-4' " + keys + "/>" +
           "<Switch class='ParameterValue' type='bool' " + keys + "/>" +
           "<Choice class='ParameterEnum' type='string' " + keys +
           "><values><a value='a'/><b value='b'/></values></Choice>";
}

TEST_F(ParametersInPlugin, PersistentOnesComeBackInTheNextInstance) {
    startPlugin(defineEachKind("persistent='true' scope='module'") +
                "<Note class='ParameterText' persistent='true'/><Fleeting class='ParameterValue' type='bool'/>");
    for (Parameter* each : settings().getHostParameters()) each->setNormalized(1.0f, Source::Editor);
    parameter("Note").setText("kept", Source::Editor);
    // Destroying the instance has to bring the values into the preferences, which are read
    // directly before a new instance can touch them.
    host.reset();
    EXPECT_EQ(Mission::getUserPreferences().openChild("Preferences", Preferences::Mode::Read)->getString("Note"),
              "kept");

    restartPlugin();
    for (const char* name : {"AnAmountWithALongName", "Count", "Switch", "Choice"})
        EXPECT_EQ(parameter(name).getNormalized(), 1.0f) << name;
    EXPECT_EQ(parameter("Fleeting").getNormalized(), 0.0f);
}

TEST_F(ParametersInPlugin, AnInstanceThatLeftThemAloneDoesNotUndoPersistentOnes) {
    startPlugin(defineEachKind("persistent='true'") + "<Note class='ParameterText' persistent='true' export='false'/>");
    // Created before the changes, so this instance still holds the old values. It also goes last,
    // and writing out everything it has would overwrite what the first one stored.
    auto idle = std::make_unique<TestHost>();
    for (Parameter* each : settings().getHostParameters()) each->setNormalized(1.0f, Source::Editor);
    parameter("Note").setText("kept", Source::Editor);
    host.reset();
    idle.reset();
    EXPECT_EQ(Mission::getUserPreferences().openChild("Preferences", Preferences::Mode::Read)->getString("Note"),
              "kept");

    restartPlugin();
    // Note is kept out of the host list by export='false', so this loop meets only the four kinds
    // with a position.
    for (const Parameter* each : settings().getHostParameters()) EXPECT_EQ(each->getNormalized(), 1.0f) << *each;
}

TEST_F(ParametersInPlugin, WritingAndSchedulingAllocateNothing) {
    startPlugin(defineEachKind("automatable='true' scope='module'"));
    // Created after the start, so setting up the plugin does not count.
    const AllocationCounter counter;
    for (Parameter* each : settings().getHostParameters()) {
        each->setNormalized(1.0f, Source::Host);
        each->setNormalized(0.0f, Source::Midi);
        // The last offset of the largest block is the furthest a value can be scheduled.
        settings().schedule(each->getName(), ParameterScheduler::kLargestBlock - 1, 1.0f);
    }
    EXPECT_EQ(counter.getCount(), 0);
    // Shows that the writes were really taken, since ignored ones would not allocate either.
    EXPECT_TRUE(plugin().isModified());
}

TEST_F(ParametersInTwoModules, AlsoThoseInSectionsBelongToTheirModuleAndShareThePluginsLock) {
    startPlugin(R"(<Shared class='ParameterValue' type='bool'/>
                   <section name='S'><Own class='ParameterValue' type='bool' name='Own' scope='module'/></section>)");
    const Parameter& second = *plugin().getModuleSettings(1)->findParameter("Own");
    // The space decides the form: 8 gives the bare module letter, 16 the one in brackets.
    EXPECT_EQ(parameter("Own").getDisplayName(8), "A Own");
    EXPECT_EQ(second.getDisplayName(16), "[B] Own");
    EXPECT_EQ(&second.getLock(), &plugin().getLock());
    EXPECT_EQ(&parameter("Shared").getLock(), &plugin().getLock());

    // Now the module that the shared parameter points to is destroyed first.
    plugin().swapModules(0, 1);
    // No expectation follows: the test passes if tearing down in this order works.
    host.reset();
}

}  // namespace
}  // namespace velk::test
