/*
 * Sets the keyboard up from its skin entry and paints it. Note changes are written to pressed_,
 * and invalidateChangedKeys() later carries them over to shownPressed_ and marks those keys dirty.
 * Painting reads only shownPressed_, so a key is drawn in the state for which it was last
 * invalidated.
 */
#include "controls/sampler/ControlKeyboard.h"

#include "controls/base/SkinReader.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "params/MidiNames.h"
#include "plugin/Engine.h"
#include "plugin/Module.h"
#include "storage/Resources.h"

namespace velk {
namespace {

// The rows of a key's bitmap. The first adds to either of the others.
constexpr int kPressedRow = 1;
// Selection and drag target exclude each other, so the rows run from 0 to 5: a pressed selected
// key takes 1 + 2 = 3, a pressed drag target 1 + 4 = 5.
constexpr int kSelectedRow = 2;
constexpr int kDragTargetRow = 4;
/// After the columns of the seven white keys: a C that ends the keyboard.
constexpr int kClosingColumn = KeyboardLayout::kWhiteKeysPerOctave;

constexpr float kSelectionTint = 0.5f;

}  // namespace

std::unique_ptr<Control> ControlKeyboard::clone() const {
    return std::make_unique<ControlKeyboard>(*this);
}

bool ControlKeyboard::read(const Dictionary& entry) {
    Control::read(entry);
    readNotes(entry);
    readBitmaps(entry);
    SkinReader(entry).readColor("colorSelect", selectColor_);
    // Must follow readNotes(), since the layout is built from notes_.
    initialize();
    return true;
}

void ControlKeyboard::readNotes(const Dictionary& entry) {
    const SkinReader skin(entry);
    Range<int> notes;
    // Both ends must be there and be MIDI keys, or the range stays as it was, 48 to 71 by default.
    if (skin.readIf("lokey", notes.low, isMidiKey) && skin.readIf("hikey", notes.high, isMidiKey)) notes_ = notes;
}

void ControlKeyboard::readBitmaps(const Dictionary& entry) {
    const auto list = entry.getArray("bitmaps");
    if (!list) return;
    for (const auto& item : list->getChildren("string"))
        bitmaps_.push_back(getResources()->getBitmap(item->getAttribute(Dictionary::kValue)));
}

void ControlKeyboard::initialize() {
    Control::initialize();
    // The layout is a snapshot: a new size or note range takes effect only when this runs again.
    layout_ = KeyboardLayout(notes_, getBounds().getWidth(), getBounds().getHeight());
    for (auto& pressed : pressed_) pressed = false;
    shownPressed_.reset();
    lastHeardNote_ = kNoNote;
    mouseNote_.reset();
    if (const Module* owner = getOwner()) tuneIn(owner->getEngine());
}

void ControlKeyboard::setKeyPressed(int note, bool pressed) {
    if (!notes_.contains(note)) return;
    // Only the atomic flag changes here, because any thread may call; shownPressed_ is left to
    // update().
    pressed_[note] = pressed;
    requestUpdate();
}

void ControlKeyboard::setSelectedRange(Range<int> notes) {
    // An empty selected_ differs from every range, so the first selection redraws too.
    if (std::exchange(selected_, notes) != notes) redraw();
}

void ControlKeyboard::invalidateChangedKeys() {
    for (int note = notes_.low; note <= notes_.high; ++note) {
        if (shownPressed_[note] == pressed_[note]) continue;
        // Flipping keeps the value just compared. If pressed_ changes in between, the next pass
        // finds the difference.
        shownPressed_.flip(note);
        getEditor()->addDirtyRect(getDrawnRect(note) + getAbsoluteOrigin());
    }
}

void ControlKeyboard::draw(Canvas& canvas, const Rect& dirty) {
    canvas.setPenColor(Color::black);
    // The keys come back to front, so the black keys that touch the dirty area are painted again
    // over the white ones.
    for (const auto& [note, rect] : layout_.getKeys()) {
        const Rect drawn = getDrawnRect(note);
        if (!drawn.intersects(dirty)) continue;
        if (const Bitmap* bitmap = getKeyBitmap(note)) {
            canvas.drawBitmap(*bitmap, getCell(note, *bitmap), drawn);
        } else {
            canvas.setBrushColor(getKeyColor(note));
            canvas.fillRect(rect);
            canvas.frameRect(rect);
        }
    }
}

const Bitmap* ControlKeyboard::getKeyBitmap(int note) const {
    // Counts from note 0, not from the lowest key: with 12 bitmaps every C takes the first, as 60
    // % 12 = 0.
    return bitmaps_.empty() ? nullptr : bitmaps_[note % bitmaps_.size()].get();
}

/// A key's picture is never stretched.
Rect ControlKeyboard::getDrawnRect(int note) const {
    // The layout gives the position, the bitmap the size. Invalidating and painting both use this,
    // so they cover the same area.
    Rect rect = getKeyRect(note);
    if (const Bitmap* bitmap = getKeyBitmap(note)) rect.setSize(bitmap->getSourceRect());
    return rect;
}

Rect ControlKeyboard::getCell(int note, const Bitmap& bitmap) const {
    int row = shownPressed_[note] ? kPressedRow : 0;
    // The drag target hides the selection.
    if (const auto target = getDragRange(); target && target->contains(note))
        row += kDragTargetRow;
    else if (isSelected(note))
        row += kSelectedRow;

    // Black keys stay in the first column.
    int column = 0;
    if (isWhiteKey(note)) {
        column = KeyboardLayout::getWhiteKeyIndex(note);
        // With the notes 48 to 72, the C at 72 moves from column 0 to column 7.
        if (column == 0 && note == notes_.high) column = kClosingColumn;
    }
    const Rect& first = bitmap.getSourceRect();
    // A pressed, selected E lies two widths right of the first cell and three heights below it.
    return first + Point(column * first.getWidth(), row * first.getHeight());
}

Color ControlKeyboard::getKeyColor(int note) const {
    if (shownPressed_[note]) return Color::red;
    Color color = isWhiteKey(note) ? Color::white : Color::black;
    if (isSelected(note)) color.blend(selectColor_, kSelectionTint);
    return color;
}

}  // namespace velk
