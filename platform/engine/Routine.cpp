#include "platform/engine/Routine.h"

#include <exception>

namespace engine {

// Routines must not throw: an exception escaping one ends the program, as from any hook.
void Routine::promise_type::unhandled_exception() noexcept { std::terminate(); }

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
