/*
 * Works out the rectangle of each key once, in the constructor, and answers every lookup from that
 * list. Positions are reckoned in octaves and turned into pixels last. Black keys lie over white
 * ones, so they come last in the list but are tried first when a point is looked up.
 */
#include "controls/sampler/KeyboardLayout.h"

#include "core/Rounding.h"
#include "params/MidiNames.h"

#include <algorithm>

namespace velk {
namespace {

constexpr int kKeysPerOctave = 12;

// In octaves.
constexpr float kWhiteWidth = 1.0f / KeyboardLayout::kWhiteKeysPerOctave;
constexpr float kBlackWidth = 1.0f / 11.0f;
constexpr float kSemitone = 1.0f / kKeysPerOctave;

constexpr float kBlackLength = 0.63f;  ///< Of a white key's.

int countWhiteKeys(int low, int high) {
    int count = 0;
    for (int note = low; note <= high; ++note) count += isWhiteKey(note) ? 1 : 0;
    return count;
}

/// Of the key's left edge, from 0 to 1.
float positionInOctave(int note) {
    // C sharp starts at 1/12, about 0.083, and so overlaps the C, which ends at 1/7, about 0.143.
    return isWhiteKey(note) ? kWhiteWidth * static_cast<float>(KeyboardLayout::getWhiteKeyIndex(note))
                            : kSemitone * static_cast<float>(note % kKeysPerOctave);
}

}  // namespace

KeyboardLayout::KeyboardLayout(Range<int> notes, int width, int height) {
    const int whiteKeys = countWhiteKeys(notes.low, notes.high);
    if (whiteKeys == 0) return;

    // Chosen so that the white keys fill the width: 14 of them in 280 pixels make an octave of 140
    // and keys of 20.
    const float octaveWidth = static_cast<float>(width) * kWhiteKeysPerOctave / static_cast<float>(whiteKeys);
    // The added half pixel keeps rounding from opening gaps: 20.3 becomes 21, not 20.
    const auto widen = [octaveWidth](float share) { return roundToInt(octaveWidth * share + 0.5f); };
    const Rect white(0, 0, widen(kWhiteWidth), height);
    const Rect black(0, 0, widen(kBlackWidth), roundToInt(static_cast<float>(height) * kBlackLength));

    for (int note = notes.low; note <= notes.high; ++note) {
        const int octave = note / kKeysPerOctave - notes.low / kKeysPerOctave;
        // With the lowest note 53, an F, note 60 lies at 1 + 0 - 3/7 = 4/7, right after F, G, A
        // and B.
        const float position = static_cast<float>(octave) + positionInOctave(note) - positionInOctave(notes.low);
        keys_.push_back({note, (isWhiteKey(note) ? white : black) + Point(roundToInt(position * octaveWidth), 0)});
    }
    // False sorts before true, which puts the white keys first; a stable sort keeps each colour
    // ascending.
    std::ranges::stable_sort(keys_, {}, [](const Key& key) { return isBlackKey(key.note); });
}

Rect KeyboardLayout::getKeyRect(int note) const {
    const auto key = std::ranges::find(keys_, note, &Key::note);
    return key != keys_.end() ? key->rect : Rect();
}

std::optional<int> KeyboardLayout::noteAt(Point point) const {
    for (const auto hasColor : {isBlackKey, isWhiteKey}) {
        for (const auto& [note, rect] : keys_) {
            if (hasColor(note) && rect.contains(point)) return note;
        }
    }
    return std::nullopt;
}

int KeyboardLayout::getWhiteKeyIndex(int note) {
    // Counts the white keys below the note: none for a C, where the range 0 to -1 is empty, and
    // two for an E.
    return countWhiteKeys(0, note % kKeysPerOctave - 1);
}

}  // namespace velk
