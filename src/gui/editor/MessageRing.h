#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>

namespace velk {

class Message;
class Radio;

/// Carries messages from any thread to the editor's. When it is full, the oldest makes room.
class MessageRing {
public:
    static constexpr std::size_t kCapacity = 20;

    MessageRing();
    MessageRing(const MessageRing&) = delete;
    MessageRing& operator=(const MessageRing&) = delete;
    ~MessageRing();

    /// [any thread] Keeps a clone.
    void push(const Message& message, Radio& receiver);
    /// Delivers, oldest first and on behalf of `sender`, the messages that are waiting now. The receivers run
    /// outside the ring's lock.
    void deliver(Radio& sender);
    void clear();

private:
    struct Entry {
        std::unique_ptr<Message> message;
        Radio* receiver = nullptr;
    };

    using Entries = std::array<Entry, kCapacity>;

    Entries takeAll();

    std::mutex mutex_;
    Entries entries_;
    std::size_t oldest_ = 0;
    std::size_t count_ = 0;
};

}  // namespace velk
