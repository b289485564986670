#pragma once
// A member that a copied component does not take over: the copy starts with a fresh (default) value.
// Components are copied whole (every registered field and the working state of the moment, as a live
// object copied mid-run expects); what belongs to the original alone (an engine layer's handle, a trail's
// points, listeners bound to the original) is wrapped in NotCopied so that the copy constructor can stay
// the default one.
#include <type_traits>
#include <utility>

namespace qe {

template <class T, bool = std::is_class_v<T>>
class NotCopied;

// Class types: the wrapper is the value (every member function works as on T).
template <class T>
class NotCopied<T, true> : public T {
 public:
  NotCopied() = default;
  NotCopied(const T& v) : T(v) {}
  NotCopied(const NotCopied&) : T() {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  NotCopied& operator=(const T& v) {
    T::operator=(v);
    return *this;
  }
};

// Scalars and pointers: reads and writes go through as if it were a T.
template <class T>
class NotCopied<T, false> {
 public:
  NotCopied() = default;
  NotCopied(T v) : v_(v) {}
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
  NotCopied& operator=(T v) {
    v_ = v;
    return *this;
  }
  operator T&() { return v_; }
  operator const T&() const { return v_; }
  T operator->() const requires std::is_pointer_v<T> { return v_; }

 private:
  T v_{};
};

}  // namespace qe
