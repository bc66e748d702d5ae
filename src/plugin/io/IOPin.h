#pragma once

#include "plugin/io/IOChannel.h"

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace velk {

enum class PinKind { Mono = 1, Stereo = 2, Surround51 = 3 };

/// Names a channel by what it is for, so that it can be asked of a pin of any kind.
enum class ChannelRole {
    LowFrequency = 0,
    Left = 1,
    Center = 2,
    Right = 3,
    LeftSurround = 4,
    RightSurround = 5,
    Mid = 6,
    Side = 7,
};

/// One connection of a fixed kind and its channels. Subclasses supply the rules for mixing other kinds into it:
/// plain copies upwards and plain sums downwards.
class IOPin {
public:
    virtual ~IOPin() = default;

    /// A pin of the same kind whose channels share this one's buffers.
    [[nodiscard]] virtual std::unique_ptr<IOPin> clone() const = 0;
    [[nodiscard]] virtual std::string_view getName() const = 0;
    [[nodiscard]] virtual int getChannelIndex(ChannelRole role) const = 0;

    virtual void copyFrom(const IOPin& source) = 0;
    virtual void addFrom(const IOPin& source) = 0;
    /// True while every channel that was appended to has room for more.
    virtual bool appendFrom(const IOPin& source) = 0;

    [[nodiscard]] PinKind getKind() const { return kind_; }
    [[nodiscard]] int getChannelCount() const { return static_cast<int>(channels_.size()); }

    /// Null when the pin has no such channel.
    [[nodiscard]] IOChannel<float>* getChannel(int index) {
        return index >= 0 && index < getChannelCount() ? &channels_[index] : nullptr;
    }
    [[nodiscard]] const IOChannel<float>* getChannel(int index) const {
        return index >= 0 && index < getChannelCount() ? &channels_[index] : nullptr;
    }
    [[nodiscard]] IOChannel<float>* getChannelByRole(ChannelRole role);
    [[nodiscard]] const IOChannel<float>* getChannelByRole(ChannelRole role) const;
    [[nodiscard]] float* getChannelDataByRole(ChannelRole role);
    [[nodiscard]] const float* getChannelDataByRole(ChannelRole role) const;

    /// False when the pin has no such channel.
    bool setChannel(int index, const IOChannel<float>& channel);
    bool setChannelByRole(ChannelRole role, const IOChannel<float>& channel);
    /// [audio thread] Points a channel at samples elsewhere; see IOChannel::wrap.
    bool setChannelBuffer(ChannelRole role, float* data, int frames);

    [[nodiscard]] int getBlockSize() const { return channels_.front().getSize(); }
    /// Allocates only for channels whose capacity is too small.
    bool setSize(int frames);
    bool setBlockSize(int frames) { return setSize(frames); }
    [[nodiscard]] int getFrameCount() const { return channels_.front().getValidCount(); }
    void setFrameCount(int frames);

    void clear();
    void scale(float gain);
    void flushDenormals();
    /// Channel by channel, for the channels that both pins have.
    void copyAll(const IOPin& source);
    void addAll(const IOPin& source);

protected:
    /// Holds views of the given channels; a null one becomes an empty channel.
    IOPin(PinKind kind, std::initializer_list<const IOChannel<float>*> channels);
    IOPin(const IOPin& other);
    IOPin& operator=(const IOPin&) = default;

    bool appendAll(const IOPin& source);
    void addToEach(const IOChannel<float>& source);
    bool appendToEach(const IOChannel<float>& source);

private:
    void equalizeFrameCounts();
    [[nodiscard]] int countCommonChannels(const IOPin& other) const;

    PinKind kind_;
    std::vector<IOChannel<float>> channels_;
};

}  // namespace velk
