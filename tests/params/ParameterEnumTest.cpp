/*
 * Checks a parameter that picks one entry of a list, here 3, 6 or 12, by index, by position or by
 * message. The fixture builds a fresh tree for each test and binds `choice` to the parameter
 * inside it, so `tree` has to stay declared first. The last test does without a definition and
 * fills its list by hand.
 */
#include "params/ParameterEnum.h"

#include "params/ParameterTree.h"

#include <gtest/gtest.h>

#include <limits>

namespace velk::test {
namespace {

struct Enumeration : testing::Test {
    ParameterTree tree{R"(
        <P class='ParameterEnum' type='integer' value='1' defval='2' unit='dB' broadcast='never'>
            <values>
                <entry value='3' display='Low'/> <!-- no entry --> <entry value='6' display='Mid'/>
                <entry value='12' display='High'/>
            </values>
        </P>)"};
    ParameterEnum<long>& choice = tree.get<ParameterEnum<long>>();
};

TEST_F(Enumeration, TakesItsEntriesFromTheDefinition) {
    EXPECT_EQ(choice.getStepCount(), 3);
    // `value` and `defval` count entries from 0: 1 picks the value 6 and 2 picks 12. The position
    // is index / (count - 1), so 1 / 2 = 0.5.
    EXPECT_EQ(choice.getValue(), 6);
    EXPECT_EQ(choice.getText(), "Mid");
    EXPECT_EQ(choice.getNormalized(), 0.5f);
    EXPECT_EQ(choice.getDefault(), 12);
    EXPECT_EQ(choice.getUnit(), "dB");
    EXPECT_EQ(choice.getLabelAt(3), "");
}

TEST_F(Enumeration, GivesEveryEntryAnEqualShareOfThePositions) {
    using Limits = std::numeric_limits<float>;
    const std::pair<float, unsigned> cases[] = {{0.33f, 0},
                                                {0.34f, 1},
                                                {1.0f, 2},
                                                {-5.0f, 0},
                                                {Limits::max(), 2},
                                                {Limits::quiet_NaN(), 1},
                                                {Limits::infinity(), 1}};
    for (const auto& [normalized, index] : cases) {
        // Starting from index 1 shows which writes are ignored: NaN and infinity leave it there,
        // while the largest finite float is limited to 2. Three entries share the range, so 0.33 *
        // 3 = 0.99 gives 0 and 0.34 * 3 = 1.02 gives 1.
        choice.setIndex(1, Source::Host);
        choice.setNormalized(normalized, Source::Host);
        EXPECT_EQ(choice.getIndex(), index) << normalized;
    }
}

TEST_F(Enumeration, AnnouncesItsIndexOnlyWhenThatChanges) {
    const ChangeLog log(choice);
    choice.setIndex(1, Source::Host);
    choice.setIndex(3, Source::Host);
    // An index outside the list is dropped, not limited to the nearest entry, whether it is 3 or
    // -2.
    choice.setFloat(-2.0f, Source::Host);
    choice.reset(Source::Host);
    // Text renames the current entry and selects nothing, so the index stays at 1.
    choice.setText("Renamed", Source::Host);
    choice.receive(ParameterMessage(nullptr, ParameterCode::ValueChanged, "P", 0, 0, 0.0f, Source::Host));
    EXPECT_TRUE(log.changes.empty());
    EXPECT_EQ(choice.getLabelAt(1), "Renamed");

    choice.receive(ParameterMessage(nullptr, ParameterCode::ValueChanged, "P", 0, 2, 0.0f, Source::Midi));
    choice.setFloat(0.9f, Source::Host);
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[0].data.asInt(), 2);
    EXPECT_EQ(log.changes[0].source, Source::Midi);
    EXPECT_EQ(log.changes[1].data.asInt(), 0);
}

TEST(ParameterEnum, WithFewerThanTwoEntriesStaysAtZero) {
    ParameterEnum<std::string> choice(nullptr);
    for (const std::string expected : {"", "only"}) {
        choice.setNormalized(1.0f, Source::Host);
        EXPECT_EQ(choice.getNormalized(), 0.0f);
        EXPECT_EQ(choice.getStep(), 0.0f);
        EXPECT_EQ(choice.getValue(), expected);
        // Added at the end of the pass, so the first pass sees an empty list and the second a
        // single entry.
        choice.addValue("only", "Only");
    }
}

}  // namespace
}  // namespace velk::test
