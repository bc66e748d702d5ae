#pragma once

#include "plugin/io/IOPin.h"

namespace velk {

/// A pin of one channel, which plays every role.
class IOPinMono final : public IOPin {
public:
    explicit IOPinMono(const IOChannel<float>* channel = nullptr);

    [[nodiscard]] std::unique_ptr<IOPin> clone() const override;
    [[nodiscard]] std::string_view getName() const override { return "mono"; }
    [[nodiscard]] int getChannelIndex(ChannelRole role) const override;

    void copyFrom(const IOPin& source) override;
    void addFrom(const IOPin& source) override;
    bool appendFrom(const IOPin& source) override;
};

}  // namespace velk
