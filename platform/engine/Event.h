#pragma once
// A static event: handlers called synchronously, in subscription order, with exactly the
// handlers that were subscribed when the raise began. Subscribing or unsubscribing inside a
// handler changes later raises only (a handler removed during a raise still runs in it).
// An event with no subscribers can always be raised.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Subscribe(Handler handler) {
    const Token token = ++sequence_;
    entries_.push_back({token, std::move(handler), token, kAlive});
    return token;
  }

  void Unsubscribe(Token token) {
    for (Entry& e : entries_) {
      if (e.token == token && e.removedAt == kAlive) {
        e.removedAt = ++sequence_;
        break;
      }
    }
    if (depth_ == 0) Compact();
  }

  void Raise(Args... args) {
    const std::uint64_t moment = sequence_;
    ++depth_;
    // Index-based: handlers may subscribe (growing the vector) while we walk it.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].addedAt <= moment && entries_[i].removedAt > moment) {
        // Copy so that a reallocation by a nested Subscribe cannot pull the callee away.
        Handler& handler = entries_[i].handler;
        if (handler) {
          Handler call = handler;
          call(args...);
        }
      }
    }
    if (--depth_ == 0) Compact();
  }

  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.removedAt == kAlive ? 1 : 0;
    return n;
  }

  void Clear() {
    for (Entry& e : entries_) e.removedAt = ++sequence_;
    if (depth_ == 0) Compact();
  }

 private:
  static constexpr std::uint64_t kAlive = ~std::uint64_t{0};
  struct Entry {
    Token token;
    Handler handler;
    std::uint64_t addedAt;
    std::uint64_t removedAt;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removedAt != kAlive; });
  }

  std::vector<Entry> entries_;
  std::uint64_t sequence_ = 0;
  int depth_ = 0;
};

// Unsubscribes on destruction: a subscription that must end with its owner.
template <class... Args>
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Event<Args...>& event, typename Event<Args...>::Handler handler)
      : event_(&event), token_(event.Subscribe(std::move(handler))) {}
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ScopedConnection(ScopedConnection&& o) noexcept : event_(std::exchange(o.event_, nullptr)), token_(o.token_) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      event_ = std::exchange(o.event_, nullptr);
      token_ = o.token_;
    }
    return *this;
  }
  ~ScopedConnection() { Disconnect(); }

  void Disconnect() {
    if (event_) event_->Unsubscribe(token_);
    event_ = nullptr;
  }
  bool Connected() const { return event_ != nullptr; }

 private:
  Event<Args...>* event_ = nullptr;
  typename Event<Args...>::Token token_ = 0;
};

}  // namespace engine
