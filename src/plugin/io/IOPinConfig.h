#pragma once

#include "core/SharedPtr.h"
#include "plugin/io/IOPin.h"

#include <string>
#include <vector>

namespace velk {

/// An ordered list of pins. It is a handle: copies share the pins, and a const list still gives access to them.
/// Copying allocates, so the audio thread passes lists by reference.
class IOPinConfig {
public:
    IOPinConfig() = default;
    /// `count` pins of one kind with empty channels.
    IOPinConfig(PinKind kind, int count);

    [[nodiscard]] int getPinCount() const { return static_cast<int>(pins_.size()); }
    /// Null when out of range.
    [[nodiscard]] IOPin* getPin(int index) const;
    /// Appends a clone of the pin.
    void addPin(const IOPin& pin);
    /// Replaces the pins by `count` clones of one.
    void setPins(const IOPin& pin, int count);

    // Inline, since the audio thread asks for each channel several times a block.

    [[nodiscard]] int getChannelCount() const {
        int count = 0;
        for (const auto& pin : pins_) count += pin->getChannelCount();
        return count;
    }
    /// Counts through the channels of all pins in order; null past the end.
    [[nodiscard]] IOChannel<float>* getChannel(int index) const {
        for (const auto& pin : pins_) {
            if (index < pin->getChannelCount()) return pin->getChannel(index);
            index -= pin->getChannelCount();
        }
        return nullptr;
    }
    bool setChannel(int index, const IOChannel<float>& channel);
    /// Calls `visit(index, channel)` for the channels of all pins in order, without counting through them each time.
    template <class Visit> void forEachChannel(Visit visit) const {
        int index = 0;
        for (const auto& pin : pins_) {
            for (int i = 0, count = pin->getChannelCount(); i < count; ++i) visit(index++, *pin->getChannel(i));
        }
    }

    bool setBlockSize(int frames);
    void clear();

    /// The pins' names, such as "mono/stereo".
    [[nodiscard]] std::string getText() const;

private:
    std::vector<SharedPtr<IOPin>> pins_;
};

}  // namespace velk
