/*
 * Queues cloned messages under a mutex and hands them to their receivers later. `push` fills the
 * slot after the newest entry, while `deliver` and `clear` first empty the ring through `takeAll`.
 * A message pushed during delivery therefore waits for the next call. Receivers are borrowed
 * pointers and must outlive their waiting messages.
 */
#include "gui/editor/MessageRing.h"

#include "core/bus/Radio.h"

#include <utility>

namespace velk {

MessageRing::MessageRing() = default;
MessageRing::~MessageRing() = default;

void MessageRing::push(const Message& message, Radio& receiver) {
    Entry entry{message.clone(), &receiver};
    const std::scoped_lock lock(mutex_);
    // A full ring wraps to its oldest slot: with `oldest_` at 5 and 20 entries, (5 + 20) % 20 is
    // 5. The displaced message leaves in `entry`, which is destroyed after the lock is released.
    std::swap(entries_[(oldest_ + count_) % kCapacity], entry);
    if (count_ < kCapacity)
        ++count_;
    else
        oldest_ = (oldest_ + 1) % kCapacity;
}

void MessageRing::deliver(Radio& sender) {
    for (Entry& entry : takeAll()) {
        if (!entry.message) break;
        entry.message->sender = &sender;
        entry.receiver->receive(*entry.message);
    }
}

void MessageRing::clear() {
    takeAll();
}

/// Oldest first, and empty entries after the last.
MessageRing::Entries MessageRing::takeAll() {
    Entries taken;
    const std::scoped_lock lock(mutex_);
    for (std::size_t i = 0; i < count_; ++i) taken[i] = std::move(entries_[(oldest_ + i) % kCapacity]);
    count_ = 0;
    return taken;
}

}  // namespace velk
