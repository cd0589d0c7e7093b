#include "platform/gui/FocusScope.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"

namespace engine {

// The one input hook of every scope: keeps the enabled scopes in the order they came up and
// moves, presses and shows the focus of the last of them.
class FocusNavigator final : public InputHook {
 public:
  static FocusNavigator& Get() {
    static FocusNavigator navigator;
    return navigator;
  }

  void Add(FocusScope* scope) {
    if (scopes_.empty()) {
      scopes_.reserve(16);
      candidates_.reserve(32);
      engine_ = &Engine::Current();
      engine_->AddInputHook(this);
    }
    scopes_.push_back(scope);
  }

  void Remove(FocusScope* scope) {
    std::erase(scopes_, scope);
    if (scopes_.empty()) ringShown_ = false;
    if (scopes_.empty() && engine_) {
      if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveInputHook(this);
      engine_ = nullptr;
    }
  }

  FocusScope* Current() const {
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
      if ((*it)->IsActiveAndEnabled()) return *it;
    return nullptr;
  }

  // The ring shows while the last input came from keys or a controller.
  static bool KeysInUse(const InputState& input) {
    return input.lastDevice == InputDevice::Keyboard || input.lastDevice == InputDevice::Controller;
  }

  void ProcessInput(InputState& input) override {
    const bool wasShown = ringShown_;
    ringShown_ = KeysInUse(input);
    const bool moves[] = {input.ActionDown(InputAction::Up),   input.ActionDown(InputAction::Down),
                          input.ActionDown(InputAction::Left), input.ActionDown(InputAction::Right),
                          input.ActionDown(InputAction::Next), input.ActionDown(InputAction::Previous)};
    const bool submit = input.ActionDown(InputAction::Submit);
    const bool cancel = input.ActionDown(InputAction::Cancel);
    const bool moved = std::any_of(std::begin(moves), std::end(moves), [](bool m) { return m; });
    Settle(submit || cancel || moved || input.pointerDown || input.backPressed || input.ActionDown(InputAction::Pause));
    FocusScope* scope = Current();
    if (!scope) return;
    if (scope->Settling()) {
      // Not taking presses yet: none of them reaches the game or a screen under it either.
      for (std::size_t a = 0; a < kInputActionCount; ++a) input.TakeAction(static_cast<InputAction>(a));
      return;
    }
    if (!submit && !cancel && !moved) return;

    Button* focused = Resolve(*scope);

    for (InputAction move : {InputAction::Up, InputAction::Down, InputAction::Left, InputAction::Right,
                             InputAction::Next, InputAction::Previous}) {
      if (!input.TakeAction(move) || !focused) continue;
      // The first move only shows where the focus is.
      if (!wasShown) continue;
      focused = Step(focused, move);
      scope->Focus(focused);
    }
    if (cancel) {
      Button* button = scope->cancel.Get();
      if (button && button->IsInteractable()) {
        input.TakeAction(InputAction::Cancel);
        button->Click();
        return;  // the scope may be gone now
      }
    }
    if (submit && focused) {
      input.TakeAction(InputAction::Submit);
      focused->Click();
    }
  }

  // The scope's focused button, given to `firstFocus` (else its first button) when it has none
  // that can still be pressed; leaves the scope's buttons in candidates_.
  // Counts down the settling of every scope that is up; a press starts it again.
  void Settle(bool pressed) {
    const float step = Time::UnscaledDeltaTime();
    for (FocusScope* scope : scopes_) {
      if (!scope->Settling() || !scope->IsActiveAndEnabled()) continue;
      scope->settleLeft_ = pressed ? scope->settleSeconds : scope->settleLeft_ - step;
    }
  }

  Button* Resolve(FocusScope& scope) {
    Collect(scope);
    Button* focused = scope.focused();
    if (!focused || std::find(candidates_.begin(), candidates_.end(), focused) == candidates_.end()) {
      Button* first = scope.firstFocus.Get();
      focused = first && std::find(candidates_.begin(), candidates_.end(), first) != candidates_.end()
                    ? first
                    : (candidates_.empty() ? nullptr : candidates_.front());
      scope.Focus(focused);
    }
    return focused;
  }

 private:
  // The scope's buttons in tree order, skipping subtrees of scopes of their own.
  void Collect(FocusScope& scope) {
    candidates_.clear();
    Walk(scope.gameObject(), true);
  }

  void Walk(GameObject& object, bool isRoot) {
    if (!object.activeInHierarchy()) return;
    if (!isRoot)
      if (const auto* inner = object.GetComponent<FocusScope>(); inner && inner->enabled()) return;
    if (auto* button = object.GetComponent<Button>(); button && button->IsInteractable()) candidates_.push_back(button);
    for (const auto& child : object.children()) Walk(*child, false);
  }

  static Vec2 Centre(const Button& button) {
    const auto* rect = button.gameObject().GetComponent<RectTransform>();
    if (!rect) return {};
    const RectF r = rect->ScreenBounds();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }

  Button* Step(Button* from, InputAction move) {
    const auto at = std::find(candidates_.begin(), candidates_.end(), from);
    const auto n = static_cast<std::ptrdiff_t>(candidates_.size());
    const std::ptrdiff_t index = at - candidates_.begin();
    if (move == InputAction::Next) return candidates_[static_cast<std::size_t>((index + 1) % n)];
    if (move == InputAction::Previous) return candidates_[static_cast<std::size_t>((index + n - 1) % n)];
    // On screen (y down): the nearest button that lies that way, sideways distance counting
    // double so a button straight ahead wins over a nearer one off to the side.
    for (Canvas* canvas : Canvas::Active()) canvas->Layout(Camera::ScreenSize());
    const Vec2 here = Centre(*from);
    const Vec2 way = move == InputAction::Up     ? Vec2{0.0f, -1.0f}
                     : move == InputAction::Down ? Vec2{0.0f, 1.0f}
                     : move == InputAction::Left ? Vec2{-1.0f, 0.0f}
                                                 : Vec2{1.0f, 0.0f};
    Button* best = from;
    float bestScore = 0.0f;
    for (Button* candidate : candidates_) {
      if (candidate == from) continue;
      const Vec2 d = Centre(*candidate) - here;
      const float ahead = d.x * way.x + d.y * way.y;
      if (ahead <= 1.0f) continue;
      const float side = std::fabs(d.x * way.y - d.y * way.x);
      const float score = ahead + 2.0f * side;
      if (best == from || score < bestScore) {
        best = candidate;
        bestScore = score;
      }
    }
    return best;
  }

  std::vector<FocusScope*> scopes_;
  std::vector<Button*> candidates_;
  bool ringShown_ = false;  // as of the last frame's input
  Engine* engine_ = nullptr;
};

FocusScope* FocusScope::Current() { return FocusNavigator::Get().Current(); }

bool FocusScope::RingVisible() { return Engine::HasCurrent() && FocusNavigator::KeysInUse(Engine::Current().input()); }

Button* FocusScope::Focused() {
  FocusNavigator& navigator = FocusNavigator::Get();
  FocusScope* scope = navigator.Current();
  return scope && !scope->Settling() ? navigator.Resolve(*scope) : nullptr;
}

void FocusScope::OnEnable() {
  settleLeft_ = settleSeconds;
  FocusNavigator::Get().Add(this);
}

void FocusScope::OnDisable() { FocusNavigator::Get().Remove(this); }

void FocusScope::DrawRing(RenderDevice& device) {
  if (!RingVisible()) return;
  const FocusScope* scope = Current();
  const Button* button = Focused();
  if (!button || !button->IsActiveAndEnabled()) return;
  const auto* rect = button->gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  // The button's own space, y up, origin at its pivot: its rectangle grown by the margin.
  const RectF laid = rect->laidOutRect();
  const float m = scope->ringMargin;
  const RectF r{laid.x - m, laid.y - m, laid.w + 2.0f * m, laid.h + 2.0f * m};
  if (!scope->ring || !scope->ring->texture) {
    // No picture for it: a plain frame of four bars.
    const float t = 10.0f;
    const RectF bars[] = {{r.x, r.y + r.h - t, r.w, t},
                          {r.x, r.y, r.w, t},
                          {r.x, r.y + t, t, r.h - 2.0f * t},
                          {r.x + r.w - t, r.y + t, t, r.h - 2.0f * t}};
    for (const RectF& bar : bars) DrawUiQuad(device, rect->toScreen(), bar, nullptr, {}, scope->ringColor);
    return;
  }
  const float c = std::min({scope->ringCorner, r.w * 0.5f, r.h * 0.5f});
  const float xs[] = {r.x, r.x + c, r.x + r.w - c};
  const float ws[] = {c, r.w - 2.0f * c, c};
  const float ys[] = {r.y + r.h - c, r.y + c, r.y};  // top row first, as the picture's rows
  const float hs[] = {c, r.h - 2.0f * c, c};
  const RectF uv = scope->ring->uv;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (ws[col] <= 0.0f || hs[row] <= 0.0f || (row == 1 && col == 1)) continue;
      const RectF part{uv.x + uv.w * static_cast<float>(col) / 3.0f, uv.y + uv.h * static_cast<float>(row) / 3.0f,
                       uv.w / 3.0f, uv.h / 3.0f};
      DrawUiQuad(device, rect->toScreen(), {xs[col], ys[row], ws[col], hs[row]}, scope->ring->texture, part,
                 scope->ringColor);
    }
  }
}

}  // namespace engine
