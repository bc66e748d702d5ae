// A skin with every type of control, opened by a host through the binary interface.

#include "controls/choices/ControlPresetsPopup.h"
#include "core/DialogText.h"
#include "core/Logger.h"
#include "core/System.h"
#include "gui/graphics/GdiObject.h"
#include "host/EditorWindow.h"
#include "plugin/vst/AdapterTest.h"
#include "support/AllocationCounter.h"
#include "support/EditorTest.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <thread>

namespace velk::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

// The starting values matter to the tests. Credits is on so that its panel shows from the start,
// Left and Right begin as a valid pair of radio buttons, and 0.7 for Level is what a later test
// compares with to see that an edit arrived.
constexpr std::string_view kParameters = R"(
    <Level class="ParameterValue" type="float" name="Level" defval="0.7" scope="module" automatable="true"/>
    <Pan class="ParameterValue" type="float" name="Pan" minval="-1" defval="-0.2" maxval="1" scope="module"
         automatable="true"/>
    <Count class="ParameterValue" type="integer" name="Count" defval="2" maxval="3" scope="module" automatable="true"/>
    <Power class="ParameterValue" type="bool" name="Power" value="true" scope="module" automatable="true"/>
    <Mute class="ParameterValue" type="bool" name="Mute" value="false" scope="module" automatable="true"/>
    <Left class="ParameterValue" type="bool" name="Left" value="true" scope="module"/>
    <Right class="ParameterValue" type="bool" name="Right" value="false" scope="module"/>
    <Credits class="ParameterValue" type="bool" name="Credits" value="true" scope="module" automatable="true"/>
    <Band class="ParameterEnum" type="integer" name="Band" scope="module" automatable="true"><values>
        <entry value="0" display="Low"/><entry value="1" display="Mid"/><entry value="2" display="High"/>
    </values></Band>)";

// One control of the gallery. The keys are pasted as they are into its XML element and the
// elements between its tags, so both must be well-formed. The position in the array decides the
// cell in the grid.
struct Exhibit {
    const char* type;
    const char* keys;
    const char* elements = "";
    bool shows = true;  ///< Some wait for a signal.
};

// Order and number count here. One test takes the entry at index 3 for the slider with a track,
// and the leak test presses the first eight. The grid has room for 36, and the last entry is 250
// wide, so an exhibit added after it would be placed on top of it.
constexpr Exhibit kExhibits[] = {
    {"Knob", R"(parameter="Level" handle="dial" tooltip="Louder")"},
    {"Knob", R"(parameter="Pan" width="40" height="40" background="#c0c0c0")"},
    {"Slider", R"(parameter="Level")"},
    {"Slider", R"(parameter="Level" background="track" handle="thumb")"},
    {"Slider", R"(parameter="Level" type="fill" handle="bar")"},
    {"Slider", R"(parameter="Level" background="upright" handle="thumb")",
     R"(<controls><c class="Range" parameter="Pan" handle="strip" direction="centered"/></controls>)"},
    {"Range", R"(parameter="Pan" width="100" height="16")"},
    {"Button", R"(parameter="Power" handle="lamp" blink="true")"},
    {"Button", R"(parameter="Mute" width="60" height="20")"},
    {"Button", R"(parameter="Band" width="60" height="20")"},
    {"ButtonChoice", R"(parameter="Band" handle="dial" width="40" height="40")"},
    {"PopupMenu", R"(parameter="Band" width="60" height="20" background="#404858")"},
    {"RadioButtons", "", R"(<controls><c class="Button" parameter="Left" handle="lamp"/>
                                      <c class="Button" parameter="Right" handle="lamp" x="24"/></controls>)"},
    {"FavoriteButton", R"(parameter="Count" on="2" handle="lamp")"},
    {"PresetsMenu", R"(width="120" height="20" background="#404858")"},
    {"URL", R"(handle="lamp" clickthrough="true")"},
    {"Quorl", R"(label="Quorl" width="60" height="20" clickthrough="true")"},
    {"LED", R"(parameter="Power" valueon="1" handle="lamp")"},
    {"Display", R"(parameter="Count" digits="3" width="60" height="20")"},
    {"TextValue", R"(parameter="Level" width="100" height="20" postfix=" units" textcolor="#ffffff")"},
    {"Text", R"(text="A text too long to stand still" autoscroll="true" width="120" height="20")"},
    {"VersionInfo", R"(width="130" height="20")"},
    {"VUMeter", R"(parameter="Level" width="12" height="60")"},
    {"VUMeter", R"(parameter="Level" handle="bar")"},
    {"VUMeterLED", R"(parameter="Level" handle="lamp")"},
    {"Bitmap", R"(handle="track" transparency="0.5")"},
    {"Container", R"(parameter="Power" width="120" height="60" background="#404858")",
     R"(<thumbnail width="60" height="30"/><controls><c class="Knob" parameter="Pan" handle="dial"/></controls>)"},
    {"EQSection", R"(width="120" height="60")",
     R"(<controls><c class="EQCurve" width="120" height="60" handle="thumb"/></controls>)", false},
    {"FFT", R"(width="120" height="60")", "", false},
    {"SpectrumAnalyzer", R"(width="120" height="60")", "", false},
    {"Keyboard", R"(lokey="60" hikey="71" width="119" height="60")"},
    {"Trigger", R"(parameter="Mute" handle="lamp")"},
    {"About", R"(parameter="Credits" width="250" height="60" background="#404858")",
     R"(<text x="4" y="4" width="242" height="52"/>)"},
};

constexpr int kColumns = 6;
constexpr Point kCell{140, 90};
// Six rows of cells, with 20 pixels below them for the text display: 840 by 560.
constexpr Point kSize{kColumns * kCell.x, 6 * kCell.y + 20};
// Right of the last column and above the text display, where a right click meets the background
// and not an exhibit.
constexpr Point kBareSpot{kSize.x - 5, kSize.y - 30};
constexpr Pixel kDim = 0xFF505A6E;
constexpr Pixel kLit = 0xFF50C8FF;

Point getCorner(const Exhibit& exhibit) {
    // The index comes from the address, so the argument must be an element of kExhibits itself; a
    // copy would give a meaningless one. Index 7, for instance, is column 1 of row 1 and gives
    // {148, 114}. The 24 pixels on top leave room for the label.
    const auto index = static_cast<int>(&exhibit - kExhibits);
    return {index % kColumns * kCell.x + 8, index / kColumns * kCell.y + 24};
}

std::string describeGallery() {
    std::string controls;
    for (const Exhibit& exhibit : kExhibits) {
        const Point corner = getCorner(exhibit);
        // Each exhibit gets a label with its type 18 pixels above it. The skin text is passed as
        // an argument and not joined to the format, so a percent sign in it would do no harm.
        controls += formatString(R"(<c class="Text" text="%s" x="%d" y="%d" width="120" height="16"/>)"
                                 R"(<c class="%s" x="%d" y="%d" %s>%s</c>)",
                                 exhibit.type, corner.x, corner.y - 18, exhibit.type, corner.x, corner.y, exhibit.keys,
                                 exhibit.elements);
    }
    return formatString(R"(<dict file-format="0.7"><controls>
        <c class="Background" id="special::background" width="%d" height="%d" background="#9098a8"><controls>%s
            <c class="Text" id="special::textdisplay" x="8" y="%d" width="400" height="20"/>
            <c class="Help" id="special::help"/>
        </controls></c></controls></dict>)",
                        kSize.x, kSize.y, controls.c_str(), kSize.y - 20);
}

/// Frames 40 pixels square, in which a disc fills up.
Pixel paintDial(Point p) {
    // The row within the frame; p.y / 40 is the frame itself. Frame 1 is lit where 40 - y < 20,
    // that is below row 20, and frame 3 is lit almost to the top. Pixels outside the disc stay
    // transparent.
    const Point inFrame(p.x, p.y % 40);
    if (inFrame.distance({20, 20}) > 18) return 0;
    return 40 - inFrame.y < (p.y / 40 + 1) * 10 ? kLit : kDim;
}

// Runs the plugin as a host would, with an instance and an editor window made through the adapter.
// The constructor writes the images, settings and skin to disk. Nothing is loaded until start() or
// open(), so a test can replace or damage files first.
class Gallery : public EditorTest {
protected:
    static constexpr const char* kImages[] = {"dial", "lamp", "bar", "track", "upright", "strip", "thumb"};

    Gallery() {
        addBitmap("dial", {40, 160}, paintDial, R"(frames="4")");
        addBitmap(
            "lamp", {20, 40}, [](Point p) { return p.y < 20 ? kDim : kLit; }, R"(frames="2")");
        addBitmap(
            "bar", {12, 120}, [](Point p) { return p.y < 60 ? kDim : kLit; }, R"(frames="2")");
        addBitmap("track", {120, 12}, [](Point) { return kDim; });
        addBitmap("upright", {12, 60}, [](Point) { return kDim; });
        addBitmap("strip", {12, 60}, [](Point) { return kLit; });
        addBitmap("thumb", {12, 12}, [](Point) { return Pixel{0xFFFFFFFF}; });
        installation.writeResource("Settings.xml", makeSettings(kParameters));
        installation.writeResource("Controls.xml", describeGallery());
    }

    void start() {
        // The window was built on the old instance and must be gone before that is replaced.
        window.reset();
        instance.emplace(createAdapter).setProgramName("First light");
    }

    void open() {
        start();
        window.emplace(*instance);
    }

    // Reaches past the binary interface to the editor object, for idle passes and for state that a
    // host cannot see.
    Editor& getEditor() const { return *getAdapter(*instance).getPlugin()->getEditor(); }

    host::Picture capture() {
        // Pending redraws are worked off in the idle pass, so the picture shows the latest state.
        getEditor().idle();
        return window->capture();
    }

    /// Menus, edit boxes and dialogs are dismissed.
    void tryEverything() {
        for (const Exhibit& exhibit : kExhibits) {
            // Five pixels inside the corner, which hits even the smallest image. The drag goes up
            // and to the right, so it moves vertical and horizontal controls alike.
            const Point point = getCorner(exhibit) + Point(5, 5);
            window->drag(point, point + Point(30, -30));
            window->turnWheel(point, -1);
            window->doubleClick(point);
            window->click(point, {}, host::Button::Right);
            getEditor().idle();
        }
    }

    void chooseSkin(const std::string& name) {
        // The choice must be waiting before the right click opens the background's menu.
        popups.choose("Skins > " + name);
        window->click(kBareSpot, {}, host::Button::Right);
    }

    std::optional<host::Instance> instance;
    // Declared after the instance and therefore destroyed before it.
    std::optional<host::EditorWindow> window;
};

TEST_F(Gallery, EveryControlShowsAndEveryEditIsInsideAGesture) {
    open();
    // Gives the panel with the credits time to fade in completely before the picture is taken.
    for (int paint = 0; paint < 55; ++paint) getEditor().idle();
    const host::Picture picture = capture();
    picture.savePng(getBuildFolder() + "\\gallery.png");
    for (const Exhibit& exhibit : kExhibits) {
        const Point corner = getCorner(exhibit);
        // Counts the pixels in the exhibit's area that differ from the background colour. More
        // than ten must do so, unless the exhibit is marked as waiting for a signal.
        int ink = 0;
        for (int y = corner.y; y < corner.y + 60; ++y)
            for (int x = corner.x; x < corner.x + 120; ++x) ink += picture.at(x, y) != 0x9098A8;
        EXPECT_TRUE(ink > 10 || !exhibit.shows) << exhibit.type << ' ' << exhibit.keys;
    }

    tryEverything();
    std::map<int, int> gestures;
    for (const host::Notification& call : instance->takeNotifications()) {
        // The depth is kept for each parameter. Begin raises it before the check and End lowers it
        // after, so begin, change and end all see 1. A change outside a gesture would see 0 and a
        // nested begin 2.
        int& depth = gestures[call.index];
        if (call.opcode == vst::HostOpcode::BeginEdit) ++depth;
        EXPECT_EQ(depth, 1) << instance->getParameterName(call.index);
        if (call.opcode == vst::HostOpcode::EndEdit) --depth;
    }
    // Makes sure that enough parameters were edited for the checks above to mean something.
    EXPECT_GE(gestures.size(), 6u);
    EXPECT_THAT(gestures, testing::Each(testing::Pair(testing::_, 0)));
}

TEST_F(Gallery, ASkinChangesThePictureAtOnceAndMayHoldAnyImages) {
    // This skin has a single image; Tiny and Damaged replace every one.
    installation.writeResource("Skins/Red/track.png", makePng({120, 12}, [](Point) { return Pixel{0xFFFF0000}; }));
    for (const std::string image : kImages) {
        installation.writeResource("Skins/Tiny/" + image + ".png", makePng({1, 1}, [](Point) { return kLit; }));
        // The file starts with a valid PNG signature, so its failure shows up in decoding and not
        // at the first bytes.
        installation.writeResource("Skins/Damaged/" + image + ".png", "\x89PNG\r\n\x1A\n and no more");
    }
    open();
    // Close to the left end of the track, which the thumb leaves free at 0.7: it starts about 75
    // pixels further right.
    const Point onTrack = getCorner(kExhibits[3]) + Point(2, 2);
    const auto getTrackColor = [&] { return capture().at(onTrack.x, onTrack.y); };
    const auto original = getTrackColor();

    chooseSkin("Red");
    // Loading darkens a colour by one step, so 0xFF comes back as 0xFE.
    EXPECT_EQ(getTrackColor(), 0xFE0000u);
    for (const char* skin : {"Tiny", "Damaged"}) {
        chooseSkin(skin);
        tryEverything();
    }
    chooseSkin("default");
    // The edits above may have left the thumb on the probed pixel. At 1.0 it sits at the far end.
    instance->setParameter("Level", 1.0f);
    EXPECT_EQ(getTrackColor(), original);
}

TEST_F(Gallery, WithoutItsImagesItStillOpensAndWorks) {
    // Covers two kinds of failure: files that are no images at all and, for the dial, a file that
    // does not exist. The assertion stops the test if there was nothing to remove.
    for (const std::string image : kImages) installation.writeResource("Images/" + image + ".png", "damaged");
    ASSERT_TRUE(std::filesystem::remove(toWide(installation.getResourcesFolder() + "\\Images\\dial.png")));
    // Set before opening, because the images are loaded then and their failures would not be
    // logged at a lower level.
    Mission::getLogger()->setLevel(LogLevel::Verbose);
    open();
    tryEverything();
    const std::string log = installation.readLog();
    for (const std::string image : kImages) EXPECT_THAT(log, HasSubstr("failed to load bitmap " + image));
    // The drags still reach the parameter, even though the dial has no picture.
    EXPECT_NE(instance->getParameter("Level"), 0.7f);
}

TEST_F(Gallery, ANameThatTheHostGivesShowsAtOnce) {
    open();
    // Works off the redraws left from opening, so that one pending below must come from the new
    // name.
    std::ignore = capture();
    instance->setProgramName("Second thoughts");
    std::vector<ControlPresetsPopup*> menus;
    getEditor().getRootControl()->collectDescendants(menus);
    // No idle pass may run before this check, as it would paint the menu and clear the flag.
    EXPECT_TRUE(menus.at(0)->isRedrawPending());
}

TEST_F(Gallery, ADamagedControlsFileIsReportedAndTheHostGoesOn) {
    const std::string whole = describeGallery();
    // Half of the text ends in the middle of the document, with elements still open, so it cannot
    // be parsed.
    installation.writeResource("Controls.xml", whole.substr(0, whole.size() / 2));
    open();
    window->click({1, 1});
    EXPECT_THAT(dialogs.getTexts(), Contains(getErrorTexts().loadingControls));
    // Parameters have to keep working for the host although the skin could not be loaded.
    instance->setParameter("Level", 0.25f);
    EXPECT_EQ(instance->getParameter("Level"), 0.25f);
}

using GallerySlow = Gallery;

TEST_F(GallerySlow, OpeningAndClosingUnderAutomationLeaksNothing) {
    // The thread below uses the instance from its first step, so it has to exist by now.
    start();
    // The destructor asks the thread to stop and waits for it at the end of the test, while the
    // fixture's instance is still alive.
    const std::jthread automation([this](const std::stop_token& stop) {
        for (int step = 0; !stop.stop_requested(); ++step, System::sleep(1)) {
            for (int index = 0; index < instance->getParameterCount(); ++index)
                instance->setParameter(index, static_cast<float>((step + index) % 3) / 2);
        }
    });
    const auto cycle = [this](int count) {
        for (int i = 0; i < count; ++i) {
            // The button is pressed and not released, so the window closes in the middle of an
            // edit. The remainder keeps to the first eight exhibits.
            window.emplace(*instance).press(getCorner(kExhibits[i % 8]) + Point(10, 10));
            getEditor().idle();
            window.reset();
            // Collected notifications would pile up on the heap and look like a leak.
            std::ignore = instance->takeNotifications();
        }
    };

    // Two rounds over the eight exhibits let anything that is created once and kept come into
    // being before the counts are taken.
    cycle(16);
    const int gdiObjects = countGdiObjects();
    const AllocationCounter heap;
    cycle(200);
    EXPECT_EQ(countGdiObjects(), gdiObjects);
    // One block lost per cycle would add 200. The small allowance is for the automation thread,
    // which may be allocating at the moment of counting.
    EXPECT_LT(heap.getAllocations() - heap.getReleases(), 10) << "a leak would count in hundreds";
}

}  // namespace
}  // namespace velk::test
