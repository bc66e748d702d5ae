#pragma once

#include "plugin/io/IOPin.h"

namespace velk {

/// A pin of six channels.
class IOPinSurround51 final : public IOPin {
public:
    explicit IOPinSurround51(const IOChannel<float>* left = nullptr, const IOChannel<float>* right = nullptr,
                             const IOChannel<float>* center = nullptr, const IOChannel<float>* lowFrequency = nullptr,
                             const IOChannel<float>* leftSurround = nullptr,
                             const IOChannel<float>* rightSurround = nullptr);

    [[nodiscard]] std::unique_ptr<IOPin> clone() const override;
    [[nodiscard]] std::string_view getName() const override { return "5.1"; }
    [[nodiscard]] int getChannelIndex(ChannelRole role) const override;

    void copyFrom(const IOPin& source) override;
    void addFrom(const IOPin& source) override;
    bool appendFrom(const IOPin& source) override;
};

}  // namespace velk
