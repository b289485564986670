#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the world on the main thread, once per
// frame after the per-frame work. A routine runs synchronously up to its first wait when it is started.
//
//   qe::Routine IncreasScore() {
//     co_await qe::wait_seconds(2);
//     while (UI_Manager::GameStarting) { ...; co_await qe::wait_seconds(1); }
//   }
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser's C++ library (emscripten's libc++ 14) has coroutines only under their draft name.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <functional>
#include <utility>

namespace qe {

struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame, Until } kind = Kind::None;
  double wake_time = 0;         // scaled game time at which a Seconds wait ends
  std::function<bool()> until;  // condition of an Until wait
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return bool(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  Handle h_;
};

// Awaitables. They record what the routine waits for in its promise; the world's scheduler decides when to
// resume.
struct WaitSecondsAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::NextFrame, 0, {}};
  }
  void await_resume() const noexcept {}
};
struct WaitUntilAwaiter {
  std::function<bool()> cond;
  bool await_ready() const { return cond(); }
  void await_suspend(Routine::Handle h) { h.promise().wait = {RoutineWait::Kind::Until, 0, std::move(cond)}; }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (time scale 0 holds it).
inline WaitSecondsAwaiter wait_seconds(float seconds) {
  return {seconds};
}
inline NextFrameAwaiter next_frame() {
  return {};
}
inline WaitUntilAwaiter wait_until(std::function<bool()> cond) {
  return {std::move(cond)};
}

}  // namespace qe
