/*
 * Keeps a list of named animations and a second list of those now running, which refer to the
 * first by index. Play puts an entry in the running list, and OnUpdate advances each entry's
 * clock, turns it into a progress from 0 to 1 and passes that to Apply, which writes the eased
 * value to the object. Entries leave when they finish, are stopped or replaced, or when the
 * component is disabled.
 */
#include "platform/gui/TweenEvents.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/RectTransform.h"

namespace engine {

// A copy gets the registered events but none of the running ones, so it starts at rest.
TweenEvents::TweenEvents(const TweenEvents& other) : Component(other), events_(other.events_) { running_.reserve(4); }

TweenEvents& TweenEvents::Add(TweenEvent event) {
  const std::string where = "tween event \"" + event.name + "\" on \"" + gameObject().name() + "\"";
  if (Find(event.name) >= 0) throw std::invalid_argument(where + ": the object already has an event of that name");
  // Written as a negated comparison so that NaN is refused too.
  if (!(event.duration >= 0.0f)) throw std::invalid_argument(where + ": duration must be 0 or more");
  if (!(event.delay >= 0.0f)) throw std::invalid_argument(where + ": delay must be 0 or more");
  events_.push_back(std::move(event));
  if (running_.capacity() == 0) running_.reserve(4);
  return *this;
}

int TweenEvents::Find(std::string_view name) const {
  for (std::size_t i = 0; i < events_.size(); ++i)
    if (events_[i].name == name) return static_cast<int>(i);
  return -1;
}

void TweenEvents::Play(std::string_view name) {
  const int index = Find(name);
  if (index < 0) {
    std::string known;
    for (const auto& e : events_) known += (known.empty() ? "" : ", ") + e.name;
    throw std::invalid_argument("no tween event \"" + std::string(name) + "\" on \"" + gameObject().name() +
                                "\" (it has: " + (known.empty() ? "none" : known) + ")");
  }
  const TweenEvent& e = events_[static_cast<std::size_t>(index)];
  // One event of a kind at a time on an object.
  running_.erase(
      std::remove_if(running_.begin(), running_.end(),
                     [&](const Running& r) { return events_[static_cast<std::size_t>(r.event)].kind == e.kind; }),
      running_.end());
  // The index stays right if a later Add makes events_ move its storage, where a pointer would
  // not.
  running_.push_back({index, 0.0f, Time::FrameCount()});
  if (e.delay <= 0.0f) Apply(e, 0.0f);
}

void TweenEvents::Stop(std::string_view name) {
  const int index = Find(name);
  // An unknown name gives -1, which no running entry holds, so nothing is removed.
  running_.erase(std::remove_if(running_.begin(), running_.end(), [&](const Running& r) { return r.event == index; }),
                 running_.end());
}

bool TweenEvents::IsPlaying(std::string_view name) const {
  const int index = Find(name);
  return std::any_of(running_.begin(), running_.end(), [&](const Running& r) { return r.event == index; });
}

void TweenEvents::Apply(const TweenEvent& e, float progress) {
  const float t = Evaluate(e.ease, progress);
  const Vec2 v{Lerp(e.from.x, e.to.x, t), Lerp(e.from.y, e.to.y, t)};
  GameObject& object = gameObject();
  switch (e.kind) {
    case TweenEvent::Kind::Scale:
      object.transform().SetLocalScale({v.x, v.y, 1.0f});
      break;
    case TweenEvent::Kind::Fade: {
      auto* group = object.GetComponent<CanvasGroup>();
      if (!group) group = object.AddComponent<CanvasGroup>();
      // Only the x parts count for a fade, and the clamp holds alpha within 0 to 1 whatever the
      // end values or the curve give.
      group->alpha = Clamp01(v.x);
      break;
    }
    case TweenEvent::Kind::Move:
      if (auto* rt = object.GetComponent<RectTransform>()) {
        rt->anchoredPosition = v;
      } else {
        // The z position is kept, since a move has only x and y.
        const Vec3 p = object.transform().localPosition();
        object.transform().SetLocalPosition({v.x, v.y, p.z});
      }
      break;
  }
}

void TweenEvents::OnUpdate() {
  if (running_.empty()) return;
  const std::int64_t frame = Time::FrameCount();
  bool hide = false;
  for (std::size_t i = 0; i < running_.size();) {
    Running& r = running_[i];
    const TweenEvent& e = events_[static_cast<std::size_t>(r.event)];
    if (r.startFrame == frame) {  // played this frame: it starts counting next frame
      ++i;
      continue;
    }
    r.elapsed += e.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Nothing is written during the delay, so the object keeps its present look until then.
    if (r.elapsed < e.delay) {
      ++i;
      continue;
    }
    // With a delay of 0.1 and a duration of 0.3, an elapsed time of 0.25 gives 0.5. A duration of
    // 0 ends at once, without a division by zero.
    const float progress = e.duration > 0.0f ? (r.elapsed - e.delay) / e.duration : 1.0f;
    // A small tolerance, so that d / dt whole frames end it even with rounding in the sum.
    if (progress >= 1.0f - 1e-4f) {
      // Progress is set to exactly 1 because the last frame usually overshoots or falls just
      // short.
      Apply(e, 1.0f);
      hide = hide || e.hideAtEnd;
      // The next entry slides into this place, so i must not advance.
      running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Apply(e, progress);
    ++i;
  }
  // Left until after the loop because deactivating the object leads to OnDisable, which empties
  // running_. Other events still running on the object are cut short as well.
  if (hide) gameObject().SetActive(false);
}

void TweenEvents::OnDisable() { running_.clear(); }

}  // namespace engine
