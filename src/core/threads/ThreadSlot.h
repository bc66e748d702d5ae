#pragma once

namespace velk {

/// A slot of every thread's storage, one pointer wide, which starts empty on each thread. It holds something only while
/// it is open: from the making of the DLL's static objects to their end (see ThreadSlotOwner), and not when the system
/// has no slot left. Made constant, so that code that runs before the static objects are made, or after they are gone,
/// finds it closed. [any thread]
class ThreadSlot {
public:
    constexpr ThreadSlot() = default;
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    void open();
    void close();
    [[nodiscard]] bool isOpen() const { return index_ != kClosed; }

    /// The calling thread's value, or null while closed. It keeps the thread's last error, which reading a slot clears.
    [[nodiscard]] void* get() const;
    /// Does nothing while closed.
    void set(void* value) const;

private:
    static constexpr unsigned long kClosed = 0xFFFFFFFF;  // The system's TLS_OUT_OF_INDEXES.

    unsigned long index_ = kClosed;
};

/// Keeps a slot open for as long as it lives: a static object beside the slot.
class ThreadSlotOwner {
public:
    explicit ThreadSlotOwner(ThreadSlot& slot) : slot_(slot) { slot_.open(); }
    ~ThreadSlotOwner() { slot_.close(); }
    ThreadSlotOwner(const ThreadSlotOwner&) = delete;
    ThreadSlotOwner& operator=(const ThreadSlotOwner&) = delete;

private:
    ThreadSlot& slot_;
};

}  // namespace velk
