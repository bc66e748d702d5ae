/*
 * Keeps one heap-allocated count for all copies of an object: copying joins it, and destruction
 * leaves it.
 */
#include "core/SharedObject.h"

namespace velk {

SharedObject::SharedObject() : count_(new std::atomic<int>(1)) {}

SharedObject::SharedObject(const SharedObject& other) : count_(other.count_) {
    ++*count_;
}

SharedObject& SharedObject::operator=(const SharedObject& other) {
    if (this == &other) return *this;
    ++*other.count_;
    leaveCount();
    count_ = other.count_;
    return *this;
}

SharedObject::~SharedObject() {
    leaveCount();
}

int SharedObject::retain() {
    return ++*count_;
}

int SharedObject::releaseReference() {
    const int remaining = --*count_;
    if (remaining == 0) delete this;
    return remaining;
}

void SharedObject::leaveCount() {
    // The count is already 0 when releaseReference() is what deletes the object.
    if (--*count_ <= 0) delete count_;
}

}  // namespace velk
