// The product's skin and editor inside this program, where the controls can be looked at and time stands still.

#include "controls/displays/ControlEQCurve.h"
#include "eq/Keys.h"
#include "eq/QuickInfo.h"
#include "eq/editor/ControlEQScreen.h"
#include "eq/editor/ControlIds.h"
#include "eq/editor/LEDOver.h"
#include "eq/editor/SkinMap.h"
#include "gui/Bitmap.h"
#include "params/ParameterChoice.h"
#include "support/AllocationCounter.h"
#include "support/EditorTest.h"

#include <gmock/gmock.h>
#include <set>
#include <thread>

namespace ZVK::test {
namespace {

using namespace velk;
using namespace velk::test;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Runs the plugin on a copy of the resources and opens its editor before each test. The tests hold
// what the skin file says against the controls and parameters that came of it.
class ProductSkin : public EditorTestOf<QuickInfo> {
protected:
    ProductSkin() {
        installation.copyResources(getStageFolder() + "\\Resources");
        // The copy must be in place before this load. A constructor cannot use the ASSERT macros,
        // so a failed load is recorded and the set-up goes on.
        EXPECT_TRUE(
            Mission::getResources()->load(File(installation.getResourcesFolder() + "\\Resources.xml")).succeeded());
        restartPlugin();
        openEditor();
    }

    template <class Class = Control> std::vector<Class*> findAll() const {
        std::vector<Class*> found;
        editor().getRootControl()->collectDescendants(found);
        return found;
    }

    // Read from the stage folder, not from the installed copy, and built before the constructor's
    // body runs.
    const SkinMap skin;
};

TEST_F(ProductSkin, NamesOnlyParametersAndBitmapsThatExist) {
    // Without this an empty skin would pass, since the loop would have nothing to check.
    ASSERT_GT(skin.getEntries().size(), 100);
    for (const SkinMap::Entry& entry : skin.getEntries()) {
        SCOPED_TRACE(entry.get("class") + " " + entry.get("id") + " " + entry.get("parameter"));
        if (const std::string name = entry.get("parameter"); !name.empty()) {
            EXPECT_TRUE(settings().findParameter(name, entry.getClone()));
        }
        if (const auto rule = entry.keys->getDictionary("visibility")) {
            EXPECT_TRUE(settings().findParameter(rule->getString("parameter")));
        }
        for (const char* key : {"background", "handle", "overlay", "alphabet", "up", "down", "over"}) {
            const std::string name = entry.get(key);
            // An empty name or one that starts with #, such as the colour #000000, is accepted
            // without a bitmap.
            EXPECT_TRUE(name.empty() || name.starts_with('#') || Mission::getResources()->getBitmap(name)) << name;
        }
    }
}

TEST_F(ProductSkin, HasAFrameForEachChoiceAndEnoughForEachKnob) {
    for (const SkinMap::Entry& entry : skin.getEntries()) {
        const auto handle = Mission::getResources()->getBitmap(entry.get("handle"));
        if (entry.get("class") == "Knob") {
            EXPECT_GE(handle->getFrameCount(), 64);
        } else if (entry.get("class") == "PopupMenu") {
            // One frame per step: a menu with three choices needs exactly three, while a knob may
            // have more than its 64.
            EXPECT_EQ(handle->getFrameCount(), parameter(entry.get("parameter")).getStepCount());
        }
    }
}

TEST_F(ProductSkin, ReachesEveryParameterThatShapesTheSound) {
    // Holds addresses, so a clone of a parameter counts as reached only through a control of its
    // own, not through another clone's.
    std::set<const Parameter*> reached;
    for (const Control* control : findAll()) reached.insert(control->getParameter());

    for (const Parameter* each : settings().getHostParameters()) {
        const Settings& section = *each->getSettings();
        // Indices 0 and 6 both leave no remainder. Such a band needs controls only for its
        // frequency and its switch; its other parameters are skipped below.
        const bool ofEdgeFilter = section.getName() == Key::EQBand && section.getCloneIndex() % 6 == 0;
        const bool shapesEdgeFilter = each->getName() == Key::Frequency || each->getName() == Key::BandActive;
        if (each->getName() == Key::CurrentProgram || (ofEdgeFilter && !shapesEdgeFilter)) continue;
        EXPECT_TRUE(reached.contains(each)) << each->getDisplayName(32);
    }
}

TEST_F(ProductSkin, ExplainsWhateverTakesTheMouseAndClipsNothing) {
    for (const Control* control : findAll()) {
        SCOPED_TRACE(control->getId() + " " + control->getParameterName());
        EXPECT_EQ(control->getAbsoluteRect().getExtent(), control->getLocalRect());
        // A control takes the mouse only if no link of its chain is ClickThrough; one that does
        // not take it may go without help text.
        const bool takesMouse = control->hasFlags({ControlFlag::Focusable, ControlFlag::Visible}) &&
                                !control->hasFlags(ControlFlag::ClickThrough, FlagScope::AnyInChain) &&
                                control->isEditable();
        EXPECT_TRUE(!takesMouse || !control->getHelpText().empty());
    }
}

TEST_F(ProductSkin, ShowsOneOfEverythingAndNoChannelChoicesInMono) {
    // Assignment alone would build the new host while the old one was still alive, so the old user
    // and host are ended first.
    user.reset();
    host.reset();
    host = std::make_unique<TestHost>(makeLayout(PinKind::Mono, PinKind::Mono));
    openEditor();

    EXPECT_TRUE(control(ControlId::MonoPanel).isVisible());
    EXPECT_FALSE(control(ControlId::StereoPanel).isVisible());
    for (const auto id : {ControlId::InputMeter, ControlId::OutputMeter, ControlId::ChannelPanel, ControlId::Curves})
        EXPECT_EQ(editor().findControl(id, 1), nullptr) << id;
    user->click({3, 3}, {}, host::Button::Right);
    EXPECT_THAT(popups.getMenu(), Contains("Boost character > Musical [x]"));
    EXPECT_THAT(popups.getMenu(), Not(Contains(HasSubstr("Channel Mode"))));
}

TEST_F(ProductSkin, HoldsAnOverloadOfEitherChannelForTheChosenTime) {
    const LEDOver& lamp = *findAll<LEDOver>().front();
    const auto report = [&](int channel, float level) {
        parameter(Key::InputLevel, channel).setFloat(level, Source::Internal);
    };
    popups.choose("Overload indicator > 2 secs");
    user->click({3, 3}, {}, host::Button::Right);

    report(0, 0.999f);
    EXPECT_FALSE(lamp.isOn());
    report(1, 1.0f);
    // The second overload comes 1.5 s after the first and starts the 2 s afresh: at 3.4 s the lamp
    // is lit, 1.9 s after the last one, and at 3.6 s it is dark.
    user->advance(1500);
    report(0, 1.5f);
    user->advance(1900);
    EXPECT_TRUE(lamp.isOn());
    user->advance(200);
    EXPECT_FALSE(lamp.isOn());
}

TEST_F(ProductSkin, TheAutomaticRangeFollowsOnlyTheCurvesThatAreShown) {
    const auto getRange = [&] {
        // The range is worked out as the editor's time passes, so a reading straight after a
        // change could still give the old one.
        user->advance(100);
        return parameter(Key::DisplayRangedB).getText();
    };
    const auto setGain = [&](int channel, const char* decibels) {
        settings().findSection(Key::Outputs, channel)->findParameter(Key::Gain, 3)->setText(decibels, Source::Host);
    };
    EXPECT_EQ(getRange(), "3dB");
    setGain(0, "-7");
    // The second channel is hidden at first, so its 48 dB do not count and -7 dB alone leads to
    // 12dB.
    setGain(1, "48");
    EXPECT_EQ(getRange(), "12dB");
    settings().setLong(Key::ChannelMode, 1, Source::Host);
    settings().setBool(Key::DisplayAllChannels, true, Source::Host);
    EXPECT_EQ(getRange(), "48dB");
    // DisplayAllChannels stays on here; going back to mode 0 is enough to drop the second channel
    // from the range.
    settings().setLong(Key::ChannelMode, 0, Source::Host);
    EXPECT_EQ(getRange(), "12dB");
}

TEST_F(ProductSkin, TheRangeMenuReadsTheAutomaticRangeInTheTickThatChoosesIt) {
    const Rect menu = skin.find("ZVKPopupMenudB", Key::DisplayRangedB);
    const auto showMenu = [&] {
        const host::Picture picture = user->capture();
        std::vector<std::uint32_t> pixels;
        for (int y = menu.top; y < menu.bottom; ++y)
            for (int x = menu.left; x < menu.right; ++x) pixels.push_back(picture.at(x, y));
        return pixels;
    };
    const auto before = showMenu();
    // The join ends the other thread's change before the capture, so the test is about a change
    // from outside the editor's thread, not about a race.
    std::jthread([&] { parameter(Key::Gain, 3).setText("20", Source::Host); }).join();
    const auto shown = showMenu();
    EXPECT_EQ(parameter(Key::DisplayRangedB).getText(), "24dB");
    EXPECT_TRUE(shown != before) << "the menu still shows the former range";
    user->advance(500);
    EXPECT_TRUE(showMenu() == shown) << "the menu showed the new range late";
}

TEST_F(ProductSkin, AScreenWithoutAnEditorStillTakesTheMouse) {
    const host::Picture shown = user->capture();
    (void)user->takeEdits();
    // Without sections it has no plot area, which a press must hit; a drag it takes in any case.
    ControlEQScreen lone(nullptr, {0, 0, 100, 100});
    lone.initialize();
    EXPECT_FALSE(lone.receive(WindowMessage(nullptr, WindowCode::LeftDown, Point(50, 50))));
    // The drag and release must be handled without an editor to ask: they return true, yet no edit
    // reaches the host and the real editor's picture stays.
    EXPECT_TRUE(lone.receive(WindowMessage(nullptr, WindowCode::PointerDragged, Point(50, 90))));
    EXPECT_TRUE(lone.receive(WindowMessage(nullptr, WindowCode::LeftUp, Point(50, 90))));
    EXPECT_THAT(user->takeEdits(), testing::IsEmpty());
    EXPECT_TRUE(user->capture() == shown) << "the editor's own screen moved";
}

TEST_F(ProductSkin, AutomationLeavesTheCurveToTheEditorsTick) {
    const auto& curve = dynamic_cast<velk::ControlEQCurve&>(*control(ControlId::Curves).findChild(ControlId::Curve, 3));
    Parameter& gain = parameter(Key::Gain, 3);
    gain.setNormalized(0.51f, Source::Host);  // The first change of a preset does more than the later ones.
    user->tick();

    std::jthread([&] {
        const AllocationCounter allocations;
        gain.setNormalized(0.625f, Source::Host);
        EXPECT_EQ(allocations.getCount(), 0);
    }).join();
    // The new gain is set but not yet drawn: the peak is still that of 0.51. After the tick it is
    // about 4, the factor for 12 dB.
    EXPECT_LT(std::ranges::max(curve.getResponse()), 1.2f);
    user->tick();
    EXPECT_NEAR(std::ranges::max(curve.getResponse()), 4.0f, 0.01f);
    EXPECT_EQ(curve.getTooltip(), "(3)   Frequency = 632 Hz   Q = 1.00   Gain = 12.00 dB");
    EXPECT_TRUE(curve.getCurveBounds().contains(curve.getHandlePosition(0.24f)));
}

/// The product's resources, of which a test spoils one file.
class DamagedSkin : public EditorTestOf<QuickInfo> {
protected:
    // Leaves out the restart and the opening of the editor, so that a test can write its file
    // first.
    DamagedSkin() { installation.copyResources(getStageFolder() + "\\Resources"); }
};

TEST_F(DamagedSkin, AChannelsControlOutsideAnyContainerIsLoggedAndNotCloned) {
    // A clone is placed beside its original, in the same container.
    installation.writeResource("Controls.xml", R"(<dict file-format="0.7"><controls>
        <panel class="Container" id="special::background" width="100" height="100" background="#000000"/>
        <meter class="VUMeter" id="OutputMeter" parameter="OutputLevel" width="10" height="50"/>
        </controls></dict>)");
    restartPlugin();
    openEditor();
    // The original stays usable; only the second channel's copy is left out, and the log names the
    // control.
    EXPECT_NE(editor().findControl(ControlId::OutputMeter), nullptr);
    EXPECT_EQ(editor().findControl(ControlId::OutputMeter, 1), nullptr);
    EXPECT_THAT(installation.readLog(), HasSubstr("cannot clone OutputMeter"));
}

}  // namespace
}  // namespace ZVK::test
