/*
 * Tests the tree of sections and parameters: lookup by name and clone index, the order shown to
 * the host, copying, storing and restoring, and locking. Plugin parameters are shared between
 * copies of a tree, while those with scope='module' exist once per copy. Most tests use
 * `ChannelTree`, whose nested clones give many parameters the same name, so a value that lands in
 * the wrong clone is noticed.
 */
#include "params/Settings.h"

#include "core/Logger.h"
#include "params/ParameterTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <thread>

namespace velk::test {
namespace {

/// Two channels of three bands.
struct ChannelTree : ParameterTree {
    ChannelTree()
        : ParameterTree(R"(
        <Newer class='ParameterValue' type='bool' version='1.1'/>
        <Bypass class='ParameterValue' type='bool'/>
        <Hidden class='ParameterValue' type='float' scope='module' export='false'/>
        <Mode class='ParameterEnum' type='integer' scope='module'>
            <values><entry value='10'/><entry value='20'/></values>
        </Mode>
        <section name='Out Channel'>
            <Auto_Gain class='ParameterValue' type='bool' scope='module'/>
            <section name='Band'><Gain class='ParameterValue' type='float' scope='module'/></section>
        </section>)") {
        // Bands are cloned first so that the cloned channel comes with all three. The number is
        // the highest clone index, so 2 makes three bands and 1 makes two channels.
        cloneSection("Band", 2);
        cloneSection("Out Channel", 1);
    }

    Settings& channel(int index) { return *findSection("Out Channel", index); }
    Parameter& gain(int channelIndex, int band) { return *channel(channelIndex).findParameter("Gain", band); }
};

TEST(Settings, FindsParametersByNameAndTheCloneIndexOfTheirSection) {
    ChannelTree tree;
    // Four at the top, plus two channels with one Auto_Gain and three Gains each: 4 + 2 * 4 = 12.
    EXPECT_EQ(tree.countParameters(), 12);
    EXPECT_EQ(tree.findParameter("Gain"), &tree.gain(0, 0));
    // The index counts clones of the section directly around the parameter, and the search ends in
    // the first channel. The second channel's bands are reached only through that channel.
    EXPECT_EQ(tree.findParameter("Gain", 2), &tree.gain(0, 2));
    EXPECT_NE(&tree.gain(0, 2), &tree.gain(1, 2));
    // The path counts from 1: channel 1 and band 2 become "2.3".
    EXPECT_EQ(tree.gain(1, 2).getSettings()->getDisplayPath(), "2.3");
    EXPECT_EQ(tree.findParameter("Gain", 3), nullptr);
    EXPECT_EQ(tree.findParameter("gain"), nullptr);
    EXPECT_EQ(tree.findParameter("Bypass", 1), nullptr);
}

TEST(Settings, CloningAgainKeepsTheFirstClonesAndAMissingSectionThrows) {
    ChannelTree tree;
    const Parameter* gain = &tree.gain(1, 1);
    // The number is a total and not an addition: channel 1 exists already and keeps its address,
    // and only channel 2 is new.
    tree.cloneSection("Out Channel", 2);
    EXPECT_EQ(&tree.gain(1, 1), gain);
    EXPECT_EQ(tree.gain(2, 1).getCloneIndex(), 1);
    // The exception is a plain `std::string`, which a handler for `std::exception` would not
    // catch.
    EXPECT_THROW(tree.cloneSection("Missing", 1), std::string);
}

TEST(Settings, TheHostListIsInTreeOrderWithNewerParametersLast) {
    ChannelTree tree;
    std::string names;
    for (const Parameter* parameter : tree.getHostParameters()) names += parameter->getName() + " ";
    // Newer is defined first but carries a version, so it moves to the end and the other indices
    // stay as they were. Hidden is not exported and does not appear.
    EXPECT_EQ(names, "Bypass Mode Auto_Gain Gain Gain Gain Auto_Gain Gain Gain Gain Newer ");
    EXPECT_EQ(tree.gain(1, 1).getHostIndex(), 8);
    // For a parameter outside the list the index equals the count, one past the last valid index,
    // so it must be checked before use.
    EXPECT_EQ(tree.get("Hidden").getHostIndex(), tree.getHostParameterCount());
    EXPECT_EQ(tree.getHostParameter(-1), nullptr);
    EXPECT_EQ(tree.getHostParameter(11), nullptr);
}

TEST(Settings, ACopySharesPluginParametersAndTheLockAndOutlivesItsSource) {
    auto original = std::make_unique<ChannelTree>();
    auto first = std::make_unique<Settings>(*original);
    Settings second;
    second = *original;
    // Bypass has the default scope and is one object in both copies; Mode belongs to the module,
    // so each copy has its own.
    EXPECT_EQ(first->findParameter("Bypass"), second.findParameter("Bypass"));
    EXPECT_NE(first->findParameter("Mode"), second.findParameter("Mode"));
    for (const Parameter* parameter : second.getHostParameters())
        EXPECT_EQ(&parameter->getLock(), &original->getLock()) << parameter->getName();

    // The shared parameter and the lock it refers to must live on until the last copy goes, though
    // the tree that created them goes first.
    original.reset();
    first.reset();
    second.setBool({"Bypass"}, true, Source::Host);
    EXPECT_TRUE(second.getBool({"Bypass"}));
    EXPECT_EQ(second.findParameter("Bypass")->getHostIndex(), 0);
}

using SettingsInMission = MissionTest;

TEST_F(SettingsInMission, TheLastSectionThatHoldsAParameterLogsItsDeletionAtTheLowestLevel) {
    const auto deleting = [](const Settings& section, const Parameter& parameter) {
        std::ostringstream line;
        line << std::hex << "| Settings::0x" << reinterpret_cast<std::uintptr_t>(&section) << " : deleting Parameter 0x"
             << reinterpret_cast<std::uintptr_t>(&parameter) << " (" << parameter.getName() << ")\n";
        return line.str();
    };
    Mission::getLogger()->setLevel(LogLevel::Trace);
    auto original = std::make_unique<ParameterTree>(R"(
        <Bypass class='ParameterValue' type='bool'/><Mode class='ParameterValue' type='float' scope='module'/>)");
    auto copy = std::make_unique<Settings>(*original);
    // The expected lines are composed now, because the addresses and names cannot be read once the
    // objects are gone.
    const std::string ownMode = deleting(*original, original->get("Mode"));
    const std::string sharedBypass = deleting(*original, original->get("Bypass"));
    const std::string lastBypass = deleting(*copy, *copy->findParameter("Bypass"));

    original.reset();
    EXPECT_THAT(installation.readLog(), testing::HasSubstr(ownMode));
    // The copy still holds Bypass, so the original must not report it as deleted. The line that
    // comes later names the copy instead.
    EXPECT_THAT(installation.readLog(), testing::Not(testing::HasSubstr(sharedBypass)));
    copy.reset();
    EXPECT_THAT(installation.readLog(), testing::HasSubstr(lastBypass));
}

TEST(Settings, StoresOneScopeAsElementsNamedAfterParametersAndSections) {
    ChannelTree tree;
    tree.gain(1, 2).setFloat(0.25f, Source::Host);
    Dictionary values;
    tree.writeValues(values, Scope::Module);
    // Bypass has plugin scope and is left out. The enum stores its index 0, not the entry value
    // 10, and the section name loses its space to become an element name.
    EXPECT_THAT(values.print(),
                testing::StartsWith(R"(<dict><Mode value="0" /><OutChannel><Auto_Gain value="false" />)"));
    EXPECT_THAT(values.print(),
                testing::EndsWith(
                    R"(<Band clone="2"><Gain clone="2" value="0.2500000000000000" /></Band></OutChannel></dict>)"));

    ChannelTree restored;
    const ChangeLog log(restored.gain(1, 2));
    restored.readValues(values, Scope::Module);
    // Band 2 exists in both channels, so this shows that the stored value reached the second one
    // only.
    EXPECT_EQ(restored.gain(0, 2).getFloat(), 0.5f);
    EXPECT_EQ(restored.gain(1, 2).getFloat(), 0.25f);
    EXPECT_EQ(log.changes.at(0).source, Source::Loaded);
    EXPECT_EQ(log.changes.at(0).cloneIndex, 2);
}

TEST(Settings, AMissingEntryResetsANumberButAMissingSectionIsLeftAlone) {
    ChannelTree tree;
    for (Parameter* parameter : {&tree.gain(0, 0), &tree.gain(0, 1), &tree.get("Mode"), &tree.get("Hidden")})
        parameter->setNormalized(1.0f, Source::Host);
    // Band 0 is present without its Gain, which resets that one to 0.5. Band 1 is missing
    // altogether and keeps its 1.0. Mode is an enum and keeps its entry without an entry in the
    // state, and Hidden, which is not exported, is not touched.
    tree.readValues(makeValues("<OutChannel><Band/></OutChannel>"), Scope::Module);
    EXPECT_EQ(tree.gain(0, 0).getFloat(), 0.5f);
    EXPECT_EQ(tree.gain(0, 1).getFloat(), 1.0f);
    EXPECT_EQ(tree.getLong({"Mode"}), 20);
    EXPECT_EQ(tree.getFloat({"Hidden"}), 1.0f);

    tree.resetParameters();
    EXPECT_EQ(tree.getFloat({"Hidden"}), 0.5f);
    // The reset covers the parameters of this section only and does not descend into the channels.
    EXPECT_EQ(tree.gain(0, 1).getFloat(), 1.0f);
}

TEST(Settings, StoredStateSetsValuesButRedefinesNothing) {
    ChannelTree tree;
    tree.readValues(makeValues(R"(
        <Mode value='1' scope='nonsense'><values><entry value='7'/></values></Mode>
        <OutChannel><Band><Gain value='0.3' steps='2' broadcast='never' export='false' unit='x'/></Band></OutChannel>)"),
                    Scope::Module);
    // The stored 1 selects from the defined entries 10 and 20; the 7 from the state is not taken
    // over.
    EXPECT_EQ(tree.getLong({"Mode"}), 20);
    Parameter& gain = tree.gain(0, 0);
    // Had the stored attributes counted, two steps would have moved 0.3 to an end of the range and
    // 'never' would have refused it.
    EXPECT_EQ(gain.getFloat(), 0.3f);
    EXPECT_EQ(gain.getBroadcastMode(), BroadcastMode::Change);
    EXPECT_TRUE(gain.testFlags(ParameterFlag::Export));
    EXPECT_EQ(gain.getUnit(), "");
}

TEST(Settings, CopiesAllValuesBetweenClonesInEitherDirection) {
    // Channel 0 is the one the other was cloned from, so both directions are tried.
    for (const int from : {0, 1}) {
        ChannelTree tree;
        tree.channel(from).setBool({"Auto_Gain"}, true, Source::Editor);
        tree.gain(from, 1).setFloat(0.125f, Source::Editor);
        tree.channel(1 - from).copyValues(tree.channel(from));
        EXPECT_TRUE(tree.channel(1 - from).getBool({"Auto_Gain"})) << from;
        EXPECT_EQ(tree.gain(1 - from, 1).getFloat(), 0.125f) << from;
    }
}

TEST(Settings, TypedAccessLeavesOtherTypesAloneAndAMessageReachesItsParameter) {
    ChannelTree tree;
    tree.setLong({"Mode"}, 1, Source::Editor);
    // -1 is no valid index and is ignored. `setLong` takes an index for an enum, while `getLong`
    // returns the value of the entry, so 1 reads back as 20.
    tree.setLong({"Mode"}, -1, Source::Editor);
    tree.setLong({"Gain"}, 1, Source::Editor);
    tree.setString({"Gain"}, "1", Source::Editor);
    tree.setBool({"Missing"}, true, Source::Editor);
    EXPECT_EQ(tree.getLong({"Mode"}), 20);
    EXPECT_EQ(tree.getNormalizedValue("Gain"), 0.5f);
    // Reading with the wrong type gives 0, not a converted 0.5.
    EXPECT_EQ(tree.getLong({"Gain"}), 0);

    // The message carries name and clone index, which lead it to band 1 of the first channel.
    tree.receive(ParameterMessage(nullptr, ParameterCode::ValueChanged, "Gain", 1, {}, 0.75f, Source::Host));
    EXPECT_EQ(tree.getFloat({"Gain", 1}), 0.75f);
}

TEST(Settings, ConcurrentWritersAreHeardOneAtATimeAndInTheOrderStored) {
    struct Mirror : Radio {
        bool receive(const Message& message) override {
            const float value = message.data.asFloat();
            // Called while the writer still holds the lock, so the parameter must still have the
            // value that the message reports. A second writer slipping in between would make them
            // differ.
            if (value != static_cast<Parameter*>(message.sender)->getFloat()) ++stale;
            ++heard;
            return true;
        }
        int heard = 0;  // Not atomic: the lock is what is being tested.
        int stale = 0;
    } mirror;
    // 'always' makes the count exact: with announcements on change only, repeated values would be
    // silent and the total would depend on timing.
    ParameterTree tree(
        "<section name='S'><P class='ParameterValue' type='float' scope='module' broadcast='always'/></section>");
    tree.cloneSection("S", 1);
    mirror.tuneIn(&tree.get("P", 0));
    // One listener on two parameters: its plain counters stay correct only if both use the same
    // lock.
    mirror.tuneIn(&tree.get("P", 1));

    constexpr int kWriters = 4;
    constexpr int kWrites = 20000;
    std::vector<std::jthread> writers;
    for (int writer = 0; writer < kWriters; ++writer)
        writers.emplace_back([&tree, writer] {
            for (int i = 0; i < kWrites; ++i)
                tree.get("P", i % 2).setFloat(0.25f * static_cast<float>(writer), Source::Host);
        });
    // Destroying a `std::jthread` joins it, so all writes are done before the counters are read.
    writers.clear();
    // The 2 are the greetings from tuning in, followed by 4 * 20000 writes.
    EXPECT_EQ(mirror.heard, 2 + kWriters * kWrites);
    EXPECT_EQ(mirror.stale, 0);
}

}  // namespace
}  // namespace velk::test
