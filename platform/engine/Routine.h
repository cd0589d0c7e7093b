#pragma once
// Timed routines: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   engine::Routine MovingUp() {
//     while (flying) { Step(); co_await engine::WaitForFixedStep(); }
//     co_await engine::WaitForSeconds(2.0f);
//   }
//   StartRoutine(MovingUp());
//
// Starting a routine runs it at once up to its first wait. A routine ends when it returns,
// when it is stopped, when its owner is deactivated or destroyed, and with its owner's scene.
// A routine whose owner is gone is destroyed without being resumed again.

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace engine {

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, FixedStep, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0.0f;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    // Routine frames come from a pool of reused blocks, so starting a routine in steady play
    // (a throw, a sound, an effect) does not reach the heap once the pool has grown.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_ = nullptr;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame, after the every-frame hooks.
inline detail::WaitAwaiter WaitForNextFrame() { return {WaitKind::NextFrame, 0.0f}; }
// Resumes in the first later frame whose game time has passed the given seconds.
inline detail::WaitAwaiter WaitForSeconds(float seconds) { return {WaitKind::Seconds, seconds}; }
// Resumes right after the next physics step.
inline detail::WaitAwaiter WaitForFixedStep() { return {WaitKind::FixedStep, 0.0f}; }
// Resumes at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0.0f}; }

// Names a started routine so it can be stopped. Empty when the routine already ended.
struct RoutineId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
