#pragma once

#include <utility>

namespace velk {

/// Holds one reference of a SharedObject.
template <class T> class SharedObjectPtr {
public:
    SharedObjectPtr() = default;
    /// Adopts a reference that the giver has already taken, such as the one a new object starts with.
    explicit SharedObjectPtr(T* object) : object_(object) {}
    SharedObjectPtr(const SharedObjectPtr& other) : SharedObjectPtr(share(other.object_)) {}
    SharedObjectPtr(SharedObjectPtr&& other) noexcept : object_(other.detach()) {}
    SharedObjectPtr& operator=(SharedObjectPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~SharedObjectPtr() { reset(); }

    /// Takes a further reference of `object`, which may be null.
    static SharedObjectPtr share(T* object) {
        if (object) object->retain();
        return SharedObjectPtr(object);
    }

    /// Releases the present reference and adopts the given one.
    void reset(T* object = nullptr) {
        if (T* previous = std::exchange(object_, object)) previous->releaseReference();
    }

    /// Hands the reference to the caller.
    [[nodiscard]] T* detach() { return std::exchange(object_, nullptr); }

    [[nodiscard]] T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const SharedObjectPtr&) const = default;

private:
    T* object_ = nullptr;
};

}  // namespace velk
