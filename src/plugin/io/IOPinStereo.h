#pragma once

#include "plugin/io/IOPin.h"

namespace velk {

/// A pin of two channels: left and right, or mid and side.
class IOPinStereo final : public IOPin {
public:
    explicit IOPinStereo(const IOChannel<float>* left = nullptr, const IOChannel<float>* right = nullptr);

    [[nodiscard]] std::unique_ptr<IOPin> clone() const override;
    [[nodiscard]] std::string_view getName() const override { return "stereo"; }
    [[nodiscard]] int getChannelIndex(ChannelRole role) const override;

    void copyFrom(const IOPin& source) override;
    void addFrom(const IOPin& source) override;
    bool appendFrom(const IOPin& source) override;
};

}  // namespace velk
