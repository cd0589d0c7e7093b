#pragma once
// Named tween events on a UI object, for pop-ups that grow in, fade out or slide away. The game
// registers the events an object has ("FreeCoinPanelOpen", ...) and plays them by name. An
// event animates one property of its own object from `from` to `to` over `duration` seconds of
// frame time (after `delay`), shaped by an easing curve:
//   Scale  the Transform's local scale (x, y; z stays 1);
//   Fade   the alpha of the object's CanvasGroup (one is added if there is none; from.x, to.x);
//   Move   the RectTransform's anchoredPosition (the local position without one).
// With hideAtEnd the object is deactivated when the event ends. Playing an event restarts it,
// and stops another event of the same kind running on the object; events of different kinds run
// together. The value `from` is applied at once unless there is a delay. The frame in which an
// event is played does not advance it, so an event of duration d lasts ceil(d / frame time)
// frames after that one. Deactivating the object stops its events where they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/gui/Easing.h"

namespace engine {

struct TweenEvent {
  enum class Kind : std::uint8_t { Scale, Fade, Move };

  std::string name;
  Kind kind = Kind::Scale;
  Vec2 from{};
  Vec2 to{1.0f, 1.0f};
  float duration = 0.3f;  // seconds
  Ease ease = Ease::OutQuad;
  float delay = 0.0f;  // seconds
  bool hideAtEnd = false;
  bool unscaledTime = false;  // run on real frame time, ignoring the time scale
};

class TweenEvents : public Component {
 public:
  // Adds an event. Throws std::invalid_argument when the object already has one of that name,
  // or the duration or delay is negative.
  TweenEvents& Add(TweenEvent event);
  // Starts the event of that name; throws std::invalid_argument naming it (and the object and
  // the events it does have) when there is none.
  void Play(std::string_view name);
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) >= 0; }
  const std::vector<TweenEvent>& events() const { return events_; }

  TweenEvents() = default;
  TweenEvents(const TweenEvents& other);

  void OnUpdate() override;
  void OnDisable() override;

 private:
  struct Running {
    int event;
    float elapsed;
    std::int64_t startFrame;
  };
  int Find(std::string_view name) const;
  void Apply(const TweenEvent& e, float progress);

  std::vector<TweenEvent> events_;
  std::vector<Running> running_;
};

}  // namespace engine
