#pragma once

#include "core/bus/Radio.h"

#include <atomic>
#include <functional>
#include <utility>

namespace velk::test {

/// Counts the messages it hears and lets a test react to them.
class Listener : public Radio {
public:
    using Reaction = std::function<void(const Message&)>;

    explicit Listener(Reaction onMessage = {}) : reaction(std::move(onMessage)) {}
    ~Listener() override { tuneOutOfAll(); }

    bool receive(const Message& message) override {
        if (reaction) reaction(message);
        ++heard;
        Radio::receive(message);
        return answer;
    }

    Reaction reaction;
    std::atomic<int> heard = 0;
    bool answer = true;
};

}  // namespace velk::test
