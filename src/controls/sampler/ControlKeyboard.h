#pragma once

#include "controls/Control.h"
#include "controls/sampler/ControlDropRange.h"
#include "controls/sampler/KeyboardLayout.h"
#include "core/threads/CopyableAtomic.h"
#include "sampler/Note.h"

#include <array>
#include <bitset>
#include <optional>
#include <vector>

namespace velk {

struct SampleDrop;

/// A piano keyboard that plays the plug-in, louder towards the front of a key, and shows the notes that its engine
/// plays. A sample that is dropped on its keys becomes their zone. Its menu chooses the tuning.
class ControlKeyboard : public Control, public ControlDropRange<int> {
public:
    explicit ControlKeyboard(Editor* editor) : Control(editor) {}

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    /// Lays the keys out, lets go of them, and listens to the owner's engine.
    void initialize() override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;
    void buildContextMenu(PopupMenu& menu, Point point) override;
    [[nodiscard]] std::string getTooltip() const override;
    [[nodiscard]] Parameter* getParameter() const override { return nullptr; }

    [[nodiscard]] int getLowKey() const { return notes_.low; }
    [[nodiscard]] int getHighKey() const { return notes_.high; }
    [[nodiscard]] Rect getKeyRect(int note) const { return layout_.getKeyRect(note); }
    [[nodiscard]] Rect getKeysRect() const { return getKeyRect(notes_.low).getUnion(getKeyRect(notes_.high)); }
    [[nodiscard]] std::optional<int> noteAt(Point point) const { return layout_.noteAt(point); }

    /// [any thread] A note that has no key is never pressed.
    void setKeyPressed(int note, bool pressed);
    [[nodiscard]] bool isKeyPressed(int note) const { return notes_.contains(note) && pressed_[note]; }
    /// Highlights those keys.
    void setSelectedRange(Range<int> notes);

protected:
    void update() override;
    [[nodiscard]] std::optional<Range<int>> rangeAt(Point point) const override;
    void rangeChanged() override { redraw(); }

private:
    static constexpr int kNoNote = -1;

    void readNotes(const Dictionary& entry);
    void readBitmaps(const Dictionary& entry);
    [[nodiscard]] const Bitmap* getKeyBitmap(int note) const;
    [[nodiscard]] Rect getDrawnRect(int note) const;
    [[nodiscard]] Rect getCell(int note, const Bitmap& bitmap) const;
    [[nodiscard]] Color getKeyColor(int note) const;
    [[nodiscard]] bool isSelected(int note) const { return selected_ && selected_->contains(note); }
    void invalidateChangedKeys();

    void onNote(const Note& note, bool isOn);
    bool onMouse(const WindowMessage& event);
    bool pressKeyAt(Point point);
    void glideTo(Point point);
    void playMouseNote(std::optional<int> note, int velocity);
    void send(MidiStatus status, int key, int velocity);
    [[nodiscard]] int getVelocity(int note, Point point) const;
    bool onDrop(const SampleDrop& drop);

    Range<int> notes_{48, 71};
    KeyboardLayout layout_;
    std::vector<SharedPtr<Bitmap>> bitmaps_;  ///< The notes take them in turn. Any may be null.
    Color selectColor_ = Color::red;
    std::optional<Range<int>> selected_;

    std::array<CopyableAtomic<bool>, kMidiKeyCount> pressed_{};
    std::bitset<kMidiKeyCount> shownPressed_;
    CopyableAtomic<int> lastHeardNote_ = kNoNote;  ///< Until update() has seen it.
    std::optional<int> mouseNote_;
};

}  // namespace velk
