#pragma once

#include <boost/smart_ptr/shared_ptr.hpp>
#include <boost/smart_ptr/weak_ptr.hpp>
#include <utility>

namespace velk {

template <class T> using SharedPtr = boost::shared_ptr<T>;
template <class T> using WeakPtr = boost::weak_ptr<T>;

/// Unlike `make_shared` this goes through the class's own `new` and `delete`, which align and tune out.
template <class T, class... Arguments> SharedPtr<T> makeShared(Arguments&&... arguments) {
    return SharedPtr<T>(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace velk
