#pragma once

#include <atomic>

namespace velk {

/// A count of holders that all copies of an object share.
///
/// It serves in one of two ways. Copies of a value share a resource, and the destructor that finds `isShared()` false
/// frees it. Or one heap object is handed around with `retain()` and `releaseReference()`, best by a SharedObjectPtr.
/// Different holders may live on different threads; one holder belongs to one thread at a time.
class SharedObject {
public:
    SharedObject();
    SharedObject(const SharedObject& other);
    SharedObject& operator=(const SharedObject& other);
    virtual ~SharedObject();

    /// Adds a holder and answers the new count.
    virtual int retain();
    /// Removes a holder and answers the new count; the last one deletes the object.
    virtual int releaseReference();

    [[nodiscard]] bool isShared() const { return getReferenceCount() > 1; }
    [[nodiscard]] int getReferenceCount() const { return count_->load(); }

private:
    void leaveCount();

    std::atomic<int>* count_;  ///< Owned by all holders together.
};

}  // namespace velk
