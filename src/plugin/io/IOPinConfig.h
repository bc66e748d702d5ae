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

    [[nodiscard]] int getChannelCount() const { return static_cast<int>(channels_.size()); }
    /// Counts through the channels of all pins in order; null past the end.
    [[nodiscard]] IOChannel<float>* getChannel(int index) const {
        return index >= 0 && index < getChannelCount() ? channels_[static_cast<std::size_t>(index)] : nullptr;
    }
    bool setChannel(int index, const IOChannel<float>& channel);
    /// Calls `visit(index, channel)` for the channels of all pins in order.
    template <class Visit> void forEachChannel(Visit visit) const {
        for (int i = 0; i < getChannelCount(); ++i) visit(i, *channels_[static_cast<std::size_t>(i)]);
    }

    bool setBlockSize(int frames);
    void clear();

    /// The pins' names, such as "mono/stereo".
    [[nodiscard]] std::string getText() const;

private:
    std::vector<SharedPtr<IOPin>> pins_;
    /// Those of the pins, in order. A pin keeps its channels for life, so these stay valid as long as it does.
    std::vector<IOChannel<float>*> channels_;
};

}  // namespace velk
