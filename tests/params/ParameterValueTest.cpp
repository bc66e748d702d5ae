/*
 * Exercises the numeric parameter for float, integer and bool: limiting, stepping, rounding,
 * announcing and display. Most tests define a single parameter "P" through `defineNumber`, while
 * others call the constructor with minimum, default and maximum in that order. Writes enter as
 * plain value, position, display value, text or message, and the tests check that these views
 * agree after each one.
 */
#include "params/ParameterValue.h"

#include "params/DisplayConverter.h"
#include "params/ParameterTree.h"

#include <gtest/gtest.h>

#include <limits>

namespace velk::test {
namespace {

using Float = ParameterValue<float>;
using Integer = ParameterValue<long>;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// Without further keys a float runs from 0 to 1 and starts at 0.5, which several tests rely on.
// The tree is built directly in the caller's variable, so references taken from it there stay
// good.
ParameterTree defineNumber(const std::string& type, const std::string& keys, const std::string& children = {}) {
    return ParameterTree("<P class='ParameterValue' type='" + type + "' " + keys + ">" + children + "</P>");
}

TEST(ParameterValue, GreetsANewListenerAndAnnouncesEachChangeOnce) {
    auto tree = defineNumber("float", "minval='-24' defval='12' maxval='24'");
    auto& gain = tree.get<Float>();
    ChangeLog first(gain);
    const ChangeLog second(gain);
    ASSERT_EQ(second.greetings.size(), 1u);
    EXPECT_EQ(second.greetings[0].source, Source::Greeting);
    // The default 12 lies at (12 + 24) / 48 = 0.75.
    EXPECT_EQ(second.greetings[0].value, 0.75f);

    gain.setNormalized(0.25f, Source::Midi);
    // Position 0.25 already gave -24 + 0.25 * 48 = -12, so this write changes nothing and sends no
    // second message. The greeting of `second` did not reach `first` either, or its count below
    // would be 2.
    gain.setValue(-12.0f, Source::Editor);
    ASSERT_EQ(first.changes.size(), 1u);
    EXPECT_EQ(first.changes[0].name, "P");
    EXPECT_EQ(first.changes[0].data.asFloat(), -12.0f);
    EXPECT_EQ(first.changes[0].value, 0.25f);
    EXPECT_EQ(first.changes[0].source, Source::Midi);
}

TEST(ParameterValue, TheBroadcastModeDecidesWhichWritesAreTaken) {
    const struct {
        std::string mode;
        std::size_t messages;
        float value;
    } cases[] = {{"never", 0, 0.5f}, {"editor", 1, 1.0f}, {"change", 1, 1.0f}, {"always", 2, 1.0f}, {"odd", 1, 1.0f}};
    for (const auto& expected : cases) {
        auto tree = defineNumber("float", "broadcast='" + expected.mode + "'");
        const ChangeLog log(tree.get());
        for (int i = 0; i < 2; ++i) tree.get().setFloat(1.0f, Source::Host);
        EXPECT_EQ(log.changes.size(), expected.messages) << expected.mode;
        EXPECT_EQ(tree.get().getFloat(), expected.value) << expected.mode;
    }
}

TEST(ParameterValue, ClampsAlsoToAReversedRangeAndSurvivesAnEmptyOne) {
    // The minimum is 10 and the maximum 0, so position 0 means 10 and position 1 means 0.
    Float reversed(nullptr, "P", "", 10.0f, 5.0f, 0.0f);
    reversed.setValue(11.0f, Source::Host);
    EXPECT_EQ(reversed.getValue(), 10.0f);
    // The position has to be limited to 1 before it is mapped: 3e38 times the span of -10 would
    // overflow a float.
    reversed.setNormalized(3e38f, Source::Host);
    EXPECT_EQ(reversed.getValue(), 0.0f);
    // Minimum equals maximum, so the usual division would be 0 / 0 and give NaN; 0 is expected
    // instead.
    EXPECT_EQ(Float(nullptr, "P", "", 1.0f, 1.0f, 1.0f).getNormalized(), 0.0f);
}

TEST(ParameterValue, EveryTypeIgnoresNumbersThatAreNotFinite) {
    for (const std::string type : {"bool", "integer", "float"}) {
        auto tree = defineNumber(type, "minval='-2' defval='0' maxval='2'");
        // Two start values catch a switch that falls to either state. For numbers, an infinity
        // that was merely limited would show up as 2 or -2.
        for (const float start : {0.0f, 1.0f}) {
            tree.get().setFloat(start, Source::Host);
            for (const float number : {kNotANumber, kInfinity, -kInfinity}) {
                tree.get().setNormalized(number, Source::Host);
                tree.get().setFloat(number, Source::Host);
                EXPECT_EQ(tree.get().getFloat(), start) << type << " " << number;
            }
        }
    }
}

TEST(ParameterValue, KeepsToItsStepsInASteppedSectionOrWhenToldAlways) {
    auto tree = defineNumber("float", "steps='5'");
    tree.get().setFloat(0.3f, Source::Host);
    // Five steps lie 0.25 apart, and 0.3 is nearest to the second.
    EXPECT_EQ(tree.get().getFloat(), 0.25f);
    EXPECT_EQ(tree.get().getStepCount(), 5);

    tree.setStepped(false);
    tree.get().setFloat(0.3f, Source::Host);
    EXPECT_EQ(tree.get().getFloat(), 0.3f);
    // Without steps the step size is not 0 but 2^-52, the epsilon of a double.
    EXPECT_EQ(tree.get().getStep(), 0x1p-52f);

    // The mode can stand on the steps element itself or in a separate integer element named
    // 'steps'. Either way it outweighs `setStepped(false)`.
    for (const std::string mode :
         {"<steps value='5' mode='always'/>", "<steps value='5'/><integer name='steps' mode='always'/>"}) {
        auto always = defineNumber("float", "", mode);
        always.setStepped(false);
        always.get().setFloat(0.3f, Source::Host);
        EXPECT_EQ(always.get().getFloat(), 0.25f) << mode;
    }
}

TEST(ParameterValue, IntegersAreExactOnEveryRoad) {
    // Most fractions such as 1/127 have no exact float, so turning a position back into a value
    // must round and not cut off. A single wrong value would make a parameter drift whenever a
    // host returns the position it was given.
    for (const long maximum : {100L, 127L, 9999L}) {
        Integer number(nullptr, "P", "", 0, 0, maximum);
        for (long value = 0; value <= maximum; ++value) {
            number.setValue(value, Source::Host);
            ASSERT_EQ(number.getValue(), value);
            ASSERT_EQ(number.getDisplayValue(), value);
            ASSERT_EQ(number.getMappedValue(), value);
            ASSERT_EQ(number.toPlain(number.getNormalized()), value);
            // Writing back its own position must leave the number where it is.
            number.setNormalized(number.getNormalized(), Source::Host);
            ASSERT_EQ(number.getValue(), value);
        }
    }
}

TEST(ParameterValue, TheFullIntegerRangeDoesNotOverflow) {
    auto tree = defineNumber("integer", "");
    auto& number = tree.get<Integer>();
    // With no limits given, the range is that of `long`. Maximum minus minimum does not fit a
    // `long`, so the span cannot be computed in that type.
    EXPECT_EQ(number.getNormalized(), 0.5f);
    // A float holds 24 significant bits and would turn this into 123456792, so text must not pass
    // through one.
    number.setText("123456789", Source::Editor);
    EXPECT_EQ(number.getText(), "123456789");
    // Beyond what a `long` holds; converting such a float without limiting it first is undefined
    // behaviour.
    number.setFloat(1e20f, Source::Host);
    EXPECT_EQ(number.getValue(), std::numeric_limits<long>::max());
    number.setNormalized(0.0f, Source::Host);
    EXPECT_EQ(number.getValue(), std::numeric_limits<long>::min());
}

TEST(ParameterValue, IntegersAndSwitchesRoundByTheirOwnRules) {
    Integer number(nullptr, "P", "", 0, 0, 3);
    // A position is rounded to the nearest value, 0.5 * 3 = 1.5 giving 2, while a plain float is
    // cut off, so 1.9 below gives 1.
    number.setNormalized(0.5f, Source::Host);
    EXPECT_EQ(number.getValue(), 2);
    number.setFloat(1.9f, Source::Host);
    EXPECT_EQ(number.getValue(), 1);
    // Both ends count: 0 to 3 are four values with three gaps between them.
    EXPECT_EQ(number.getStepCount(), 4);
    EXPECT_FLOAT_EQ(number.getStep(), 1.0f / 3.0f);

    ParameterValue<bool> toggle(nullptr, "P", "", false, true, true);
    toggle.setNormalized(0.49f, Source::Host);
    EXPECT_EQ(toggle.getNormalized(), 0.0f);
    toggle.setNormalized(0.5f, Source::Host);
    EXPECT_EQ(toggle.getNormalized(), 1.0f);
    toggle.setText("false", Source::Host);
    EXPECT_FALSE(toggle.getValue());
}

TEST(ParameterValue, ShowsItsValueAsTheDefinitionSays) {
    const struct {
        std::string type, keys, display, text;
    } cases[] = {
        {"float", "defval='0.5'", "", "0.50"},
        {"float", "maxval='200' defval='1.5'", "", "1.5"},
        {"float", "maxval='200' defval='123.4'", "", "123"},
        {"float", "defval='0'", "", "0"},
        {"float", "minval='-1' defval='-0.001'", "", "0.00"},
        {"float", "", "scaling='logarithmic' min='20' max='20000' nrdigits='4' precision='0'", "632"},
        {"float", "", "scaling='exponential' max='100'", "81"},
        {"float", "maxval='2' defval='2'", "scaling='dB'", "12"},
        {"float", "maxval='2' defval='0'", "scaling='dB'", "-oo"},
        {"float", "minval='-1' defval='-0.35'", "type='pan'", "L 35%"},
        {"float", "minval='-1' defval='0.004'", "type='pan'", "center"},
        {"float", "defval='0.25'", "type='ratio' min='-100' max='100'", "75/25"},
        {"float", "defval='1'", "type='ratio' min='0' max='100'", "0/100"},
        {"integer", "minval='0' defval='5' maxval='100'", "", "5.0"},
        {"integer", "minval='0' defval='5' maxval='100'", "precision='0'", "5"},
        {"bool", "value='true'", "", "1.0"},
    };
    for (const auto& [type, keys, display, text] : cases)
        EXPECT_EQ(defineNumber(type, keys, "<display " + display + "/>").get().getText(), text) << keys << display;
}

TEST(ParameterValue, ATypedValueComesBackThroughEveryScaling) {
    for (const std::string scaling : {"linear", "logarithmic", "exponential", "dB"}) {
        // The range leaves room for 7.5 under every scaling; with dB, a plain maximum of 2 stands
        // for about 12.
        auto tree = defineNumber("float", "maxval='2'", "<display min='1' max='20' scaling='" + scaling + "'/>");
        EXPECT_TRUE(tree.get().setText(" 7.5 dB", Source::Editor));
        // Text without a number is accepted as well but must leave the 7.5 in place. The line
        // before shows that a leading space and a trailing unit do no harm.
        EXPECT_TRUE(tree.get().setText("loud", Source::Editor));
        EXPECT_NEAR(tree.get<Float>().getDisplayValue(), 7.5f, 1e-5f) << scaling;
    }
}

TEST(ParameterValue, TheFeedbackScalingAsksTheConverter) {
    struct Tenfold : DisplayConverter {
        float toNormalized(const Parameter&, double display) const override { return static_cast<float>(display / 10); }
        double toDisplay(const Parameter&, float normalized) const override { return 10 * normalized; }
    } converter;
    // Declared after the converter, so the tree that gets its address is destroyed first.
    auto tree = defineNumber("float", "", "<display scaling='feedback'/>");
    auto& number = tree.get<Float>();
    // With no converter set, this scaling shows 0 whatever the value is.
    EXPECT_EQ(number.getDisplayValue(), 0.0f);

    number.setConverter(&converter);
    number.setDisplayValue(2.5f, Source::Editor);
    EXPECT_EQ(number.getValue(), 0.25f);
    // `toPlain` answers in display terms: the converter makes 10 * 0.5 = 5 of it, although the
    // parameter itself ends at 1.
    EXPECT_EQ(number.toPlain(0.5f), 5.0f);
}

TEST(ParameterValue, ObeysRequestsSentAsMessages) {
    Float number(nullptr, "P", "", 0.0f, 1.0f, 4.0f);
    const ChangeLog log(number);
    // A number takes the position from the message and ignores the empty data: 0.5 of 0 to 4 is 2.
    number.receive(ParameterMessage(nullptr, ParameterCode::ValueChanged, "P", 0, {}, 0.5f, Source::Midi));
    number.receive(ParameterMessage(nullptr, ParameterCode::Reset, "P", 0, {}, 0.0f, Source::Editor));
    number.receive(ParameterMessage(nullptr, ParameterCode::SetExtra, "P", 0, 3.5f, 0.0f, Source::Editor));

    // Only the new value and the reset to 1 are announced; setting the extra value is silent.
    ASSERT_EQ(log.changes.size(), 2u);
    EXPECT_EQ(log.changes[0].data.asFloat(), 2.0f);
    EXPECT_EQ(log.changes[1].data.asFloat(), 1.0f);
    EXPECT_EQ(log.changes[1].source, Source::Editor);
    EXPECT_EQ(number.getExtraValue(), 3.5f);
}

}  // namespace
}  // namespace velk::test
