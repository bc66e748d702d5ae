/*
 * Drives the on-screen keyboard with a simulated mouse, drags and MIDI, and checks pixels, played
 * notes, settings and zones. A test calls show() first, which opens an editor with a keyboard of
 * the given attributes, and then aims at keys with on(). Mouse input travels through the control
 * to the engine, where the log picks up the notes; MIDI takes the other way, from the plugin to
 * the lit keys. Drops end in the zone manager, whose zones are listed afterwards.
 */
#include "controls/sampler/ControlKeyboard.h"

#include "core/Keys.h"
#include "core/bus/ControlMessage.h"
#include "gui/PopupMenu.h"
#include "params/MidiNames.h"
#include "sampler/SamplerTest.h"
#include "sampler/Tuning.h"

#include <thread>

namespace velk::test {
namespace {

using host::Modifier;
using testing::ElementsAre;
using testing::IsEmpty;

// The colour of a pressed white key; kWhite is that of one at rest.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

class ControlKeyboardTest : public SamplerTest {
protected:
    // Must match the x and y that show() writes, since on() adds it to positions within the
    // control.
    static constexpr Point kCorner{50, 100};

    /// With the default keys, the white ones are 20 wide.
    ControlKeyboard& show(const std::string& keys = R"(width="280")", const std::string& elements = {}) {
        openEditor(R"(<keys class="Keyboard" id="keys" x="50" y="100" height="100" )" + keys + ">" + elements +
                   "</keys>");
        return control<ControlKeyboard>("keys");
    }

    /// In the window, that far down the middle of a key.
    Point on(int note, int y = 80) const {
        // The height is not limited to the control, so a test can also point below the keys.
        return kCorner + Point(control<ControlKeyboard>("keys").getKeyRect(note).getCenter().x, y);
    }

    // Can listen at once, because the base constructor has already started the plugin, and is gone
    // again before the base destructor closes the host.
    NoteLog played{engine()};
};

TEST_F(ControlKeyboardTest, WhiteKeysShareTheWidthAndBlackKeysLieOnTop) {
    const auto& keyboard = show();
    // Keys 48 to 71 hold 14 white ones, and 280 / 14 = 20. The black key 49 covers x 12 to 24 down
    // to y 62, so x 15 is key 49 at height 60 but key 48 at height 70.
    EXPECT_EQ(keyboard.getKeyRect(50), Rect(20, 0, 20, 100));
    EXPECT_EQ(keyboard.getKeyRect(49), Rect(12, 0, 13, 63));
    EXPECT_EQ(keyboard.getKeyRect(72), Rect());
    EXPECT_EQ(keyboard.getKeysRect(), Rect(0, 0, 280, 100));
    EXPECT_EQ(keyboard.noteAt({15, 60}), 49);
    EXPECT_EQ(keyboard.noteAt({15, 70}), 48);

    // Of the keys 57 to 60 three are white, each 20 wide, and 60 is the third.
    EXPECT_EQ(show(R"(width="60" lokey="57" hikey="60")").getKeyRect(60).left, 40);
}

TEST_F(ControlKeyboardTest, ASkinsSenselessKeysDrawNothingOrAreIgnored) {
    // The first range is reversed; the second holds a single black key, so there is no white key
    // to share the width.
    for (const std::string keys : {R"(lokey="70" hikey="60")", R"(lokey="61" hikey="61")"}) {
        EXPECT_EQ(show(R"(width="280" )" + keys).getKeysRect(), Rect());
        user->click(kCorner + Point(5, 5));
        EXPECT_EQ(user->getPixel(kCorner + Point(5, 80)), 0u);
    }
    // Limits outside the MIDI keys are ignored, which leaves the default range up to 71.
    EXPECT_EQ(show(R"(width="280" lokey="-5" hikey="2000000000")").getHighKey(), 71);
    EXPECT_THAT(played.take(), IsEmpty());
}

TEST_F(ControlKeyboardTest, PlaysLouderTowardsTheFrontAndGlidesFromKeyToKey) {
    show();
    // Key 48 is centred at x 10; five to the left stays clear of the black key that starts at 12.
    user->press(on(48, 10) - Point(5, 0));
    EXPECT_EQ(user->getPixel(on(48)), kRed);
    user->moveTo(on(50, 100));
    // Moving within the key that sounds must not strike it again: the log holds a single start of
    // 50.
    user->moveTo(on(50, 90));
    EXPECT_EQ(user->getPixel(on(48)), kWhite);
    // Far below the keyboard the note still belongs to the press, and the velocity stays at its
    // limit of 127.
    user->moveTo(on(50, 190));
    user->release(on(50, 190));
    // A tenth of the way down gives 13. The end of 48 carries the velocity of the point that the
    // glide has reached, not the 13 it began with.
    EXPECT_THAT(played.take(),
                ElementsAre("on 48 velocity 13", "off 48 velocity 127", "on 50 velocity 127", "off 50 velocity 127"));
    EXPECT_EQ(user->getPixel(on(50)), kWhite);
}

TEST_F(ControlKeyboardTest, APressOffTheKeysOrOnALitKeyAndAReleaseWithoutANotePlayNothing) {
    auto& keyboard = show(R"(width="280" lokey="49" hikey="71")");
    user->click(kCorner + Point(2, 90));
    // No press came before this release, so there is no note to end.
    keyboard.receive(WindowMessage(nullptr, WindowCode::LeftUp, Point(50, 50)));
    // Lights the key without playing it, as a note from elsewhere would; the click must then
    // neither restart nor end that note.
    keyboard.setKeyPressed(60, true);
    user->click(on(60));
    EXPECT_THAT(played.take(), IsEmpty());
}

TEST_F(ControlKeyboardTest, TheLowestMidiKeyPlaysLikeAnyOther) {
    show(R"(width="280" lokey="0" hikey="23")");
    user->drag(on(2, 100), on(0, 100));
    // Key 0 is a real key, so it must not be mistaken for the absence of one when its note ends.
    EXPECT_THAT(played.take(), testing::Contains("off 0 velocity 127"));
}

TEST_F(ControlKeyboardTest, NotesFromAnotherThreadLightTheKeysAndWithAltSetTheRootNote) {
    show().setSelectedRange({57, 59});
    EXPECT_EQ(user->getPixel(on(57)), 0xFF8080u);
    std::thread([this] {
        // Keys 20 and 100 lie outside the keyboard and must be passed over. The join ensures that
        // the notes have arrived before the pixels are read.
        for (const int key : {20, 57, 100}) sendMidi(key, 100);
    }).join();
    EXPECT_EQ(user->getPixel(on(57)), kRed);
    EXPECT_EQ(settings().getLong(Key::WaveRootNote), 60);

    user->moveTo(on(60), Modifier::Alt);
    // The end of the note uncovers the colour of the selected range. While Alt is held, the next
    // key to start, 55, becomes the root note.
    sendMidi(57, 0);
    sendMidi(55, 100);
    EXPECT_EQ(user->getPixel(on(57)), 0xFF8080u);
    EXPECT_EQ(settings().getLong(Key::WaveRootNote), 55);
}

TEST_F(ControlKeyboardTest, ABitmapHasARowForEachStateAndAColumnForEachWhiteKey) {
    // The first hexadecimal digit of a cell's red is its column, and that of its green is its row.
    const auto paint = [](Point p) { return Pixel{0xFF080888u | p.x / 20 << 20 | p.y / 100 << 12}; };
    addBitmap("cells", {160, 600}, paint, R"(frames="8x6")");
    std::string names;
    // One name for each note of the octave. The black keys name a bitmap that does not exist, so
    // they draw nothing, as the pixel of key 49 shows at the end.
    for (int note = 0; note < 12; ++note)
        names += isWhiteKey(note) ? R"(<string value="cells"/>)" : R"(<string value="missing"/>)";
    show(R"(width="160" lokey="48" hikey="60")", "<bitmaps>" + names + "</bitmaps>").setSelectedRange({52, 57});

    // Rows come in pairs, the second for a pressed key: 0 and 1 plain, 2 and 3 in the selected
    // range, 4 and 5 under the drag. The drag outranks the range: 55 and 57 are in both and show
    // rows 4 and 5.
    for (const int key : {50, 53, 57}) sendMidi(key, 100);
    Drag drag = Drag::ofFiles(editor(), {"any.wav"});
    drag.moveTo(on(55));
    user->hold(Modifier::Shift);
    drag.moveTo(on(57));

    const host::Picture picture = user->capture();
    for (const auto& [note, column, row] :
         {std::tuple{48, 0, 0}, {50, 1, 1}, {52, 2, 2}, {53, 3, 3}, {55, 4, 4}, {57, 5, 5}, {59, 6, 0}, {60, 7, 0}})
        EXPECT_EQ(picture.at(on(note).x, on(note).y) & 0xF0F0F0, column << 20 | row << 12 | 0x80u) << note;
    EXPECT_EQ(user->getPixel(on(49, 30)), 0u);
}

TEST_F(ControlKeyboardTest, ADropMakesAZoneOfOneKeyOrWithShiftOfSeveral) {
    show();
    const std::string path = writeSample();
    dropFile(path, on(50));
    {
        Drag drag = Drag::ofText(editor(), R"(<vst-xml><region><filename value=")" + path +
                                               R"("/><start value="100"/><end value="900"/></region></vst-xml>)");
        // The range starts at 60, where the drag was when Shift went down, and ends where it is
        // dropped. Passing 67 leaves no trace.
        drag.moveTo(on(60));
        user->hold(Modifier::Shift);
        drag.moveTo(on(67));
        drag.dropAt(on(64));
    }
    // The middle of 60 to 64.
    EXPECT_EQ(settings().getLong(Key::WaveRootNote), 62);
    EXPECT_EQ(settings().getLong(Key::SampleStart), 100);

    // Shift is still down, but a new drag does not start where the last one did.
    dropFile(path, on(71));
    dropFile(Sandbox::getCurrent().write("notes.txt", "no audio"), on(50));
    EXPECT_THAT(listZones(), ElementsAre(Keys{50, 50}, Keys{60, 64}, Keys{71, 71}));
    // The text file was dropped on this zone's key and must not have cost it its sample.
    EXPECT_TRUE(zones().getZone(0)->getSample());
}

TEST_F(ControlKeyboardTest, ItsMenuChoosesTheTuning) {
    Tuning other;
    other.setDescription("Pelog");
    plugin().addTuning(other);
    auto& keyboard = show();

    PopupMenu menu;
    keyboard.buildContextMenu(menu, {});
    EXPECT_THAT(listMenu(menu.getHandle()), ElementsAre("Keyboard Tuning", "Keyboard Tuning > Equal Temperament",
                                                        "Keyboard Tuning > Pelog [x]", "-"));
    // Command 1 picks the equal temperament, although the added tuning was current before.
    keyboard.receive(ControlMessage(nullptr, ControlCode::MenuCommand, Point(), 1));
    EXPECT_EQ(keyboard.getTooltip(), "Keyboard Tuning: Equal Temperament");
}

}  // namespace
}  // namespace velk::test
