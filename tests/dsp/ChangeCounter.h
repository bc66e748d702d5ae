#pragma once

#include "dsp/Effect.h"

#include <utility>

namespace velk::test {

/// Counts the changes that an effect announces.
class ChangeCounter : public Radio {
public:
    explicit ChangeCounter(Effect& effect) { tuneIn(&effect); }

    bool receive(const Message& message) override {
        count_ += message.is(PluginCode::EffectChanged) ? 1 : 0;
        return Radio::receive(message);
    }

    /// Those since the last call.
    int take() { return std::exchange(count_, 0); }

private:
    int count_ = 0;
};

}  // namespace velk::test
