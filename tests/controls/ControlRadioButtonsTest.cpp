/*
 * Checks groups of buttons that keep one of several switches on, with two groups laid over the
 * same switches. Clicks and host changes both go through the settings, so the groups have to
 * agree, and getLit() reads the outcome there and not from the picture. Switching the lit one off
 * brings back the one lit before it, which makes the order of the changes part of each test.
 */
#include "WidgetTest.h"

namespace velk::test {
namespace {

/// Two groups over the switches A, B and C, of which A is on.
class RadioButtons : public EditorTest {
protected:
    RadioButtons() {
        std::string switches;
        std::string buttons;
        // Adding 30 before use puts the buttons at 30, 60 and 90. Both groups reuse the same ids,
        // so a test names a button by id and group number.
        for (int x = 0; const char* name : {"A", "B", "C"}) {
            switches +=
                formatString(R"(<%s class="ParameterValue" type="bool" scope="module" automatable="true"/>)", name);
            buttons += formatString(R"(<b class="Button" id="%s" parameter="%s" x="%d" width="20" height="20"/>)", name,
                                    name, x += 30);
        }
        startPlugin(switches);
        set("A", true);
        openEditor(R"(<group class="RadioButtons" id="group"><controls>)" + buttons + R"(</controls></group>
                      <group class="RadioButtons" y="50"><controls>)" +
                   buttons + "</controls></group>");
    }

    void set(std::string_view name, bool on, Source source = Source::Host) { settings().setBool(name, on, source); }

    std::string getLit() const {
        std::string lit;
        for (const std::string_view name : {"A", "B", "C"})
            if (settings().getBool(name)) lit += name;
        return lit;
    }
};

TEST_F(RadioButtons, AClickLightsOneAndCannotPutItOut) {
    // The third click hits C while it is already lit, through the other group, and must leave it
    // on.
    for (const auto& [name, group] : {std::pair("B", 0), {"C", 1}, {"C", 0}, {"A", 1}, {"C", 0}}) {
        user->click(centerOf(name, group));
        EXPECT_EQ(getLit(), name);
    }
}

TEST_F(RadioButtons, OnlyARealSwitchOffBringsThePreviousOneBack) {
    set("A", false);
    EXPECT_EQ(getLit(), "") << "there is no previous one yet";
    set("B", true);
    set("C", true);

    // Repeating unchanged values and reopening the editor must not disturb the memory of B as the
    // one before C.
    for (const char* name : {"A", "B", "C"}) parameter(name).broadcastValue();
    editor().close();
    user->reopen();
    EXPECT_EQ(getLit(), "C");

    set("C", false);
    EXPECT_EQ(getLit(), "B");
    set("B", false, Source::Internal);
    EXPECT_EQ(getLit(), "C");
}

TEST_F(RadioButtons, ACloneGoesOnWithoutItsSource) {
    const auto clone = control("group").clone();
    // With both original groups deaf to the switches, only the clone can put out A and later bring
    // it back.
    control("group").tuneOutOfAll();
    control("A", 1).getParent()->tuneOutOfAll();
    set("B", true);
    EXPECT_EQ(getLit(), "B");
    set("B", false);
    EXPECT_EQ(getLit(), "A");
}

}  // namespace
}  // namespace velk::test
