#pragma once

#include "core/bus/Radio.h"

#include <vector>

namespace velk::test {

/// Keeps the kind, the code and the data of what a station broadcasts from now on. For one thread.
class Recorder : public Radio {
public:
    explicit Recorder(Radio& station) {
        Radio::tuneIn(&station);
        messages_.clear();
    }

    bool receive(const Message& message) override {
        messages_.push_back(message);
        return true;
    }

    /// Of the messages with that code, oldest first.
    template <class Code> [[nodiscard]] std::vector<int> getData(Code code) const {
        std::vector<int> data;
        for (const Message& message : messages_) {
            if (message.is(code)) data.push_back(message.data.asInt());
        }
        return data;
    }

private:
    std::vector<Message> messages_;
};

}  // namespace velk::test
