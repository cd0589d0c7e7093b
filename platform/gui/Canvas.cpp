/*
 * Flattens each enabled canvas's object tree into a node list, which is drawn forwards and
 * hit-tested backwards, so what is drawn last is hit first. Layout starts from the output size and
 * Visit carries position, opacity, group switches, button and mask down the tree. One
 * PointerState, shared by all canvases, holds the enabled list, the held button and the last frame
 * handled. Nodes keep raw pointers into the tree, so drawing and pointer queries lay out again
 * first; only ButtonAtAsLaidOut reads the last layout.
 */
#include "platform/gui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/FocusScope.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/LayoutGroup.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {

struct PointerState {
  std::vector<Canvas*> active;
  std::uint64_t enableSequence = 0;
  std::int64_t handledFrame = -1;
  Handle<Button> pressed;
};

PointerState& State() {
  static PointerState state = [] {
    PointerState s;
    s.active.reserve(16);
    return s;
  }();
  return state;
}

}  // namespace

// Copies the settings only. The node list would point into the other canvas's tree, and the copy
// takes its own place in the enable order when it is enabled.
Canvas::Canvas(const Canvas& other)
    : UiBehaviour(other),
      referenceResolution(other.referenceResolution),
      scaleMode(other.scaleMode),
      sortingOrder(other.sortingOrder) {}

// A reference side of zero or less counts as ratio 1. With a 1080 x 1920 reference and a 1080 x
// 2400 output the ratios are 1 and 1.25; ShrinkToFit takes 1, so the canvas is 2400 units high.
float Canvas::ScaleFactorFor(Vec2 output) const {
  const float wx = referenceResolution.x > 0.0f ? output.x / referenceResolution.x : 1.0f;
  const float hy = referenceResolution.y > 0.0f ? output.y / referenceResolution.y : 1.0f;
  switch (scaleMode) {
    case ScaleMode::MatchWidth:
      return wx;
    case ScaleMode::MatchHeight:
      return hy;
    case ScaleMode::ShrinkToFit:
      break;
  }
  return std::min(wx, hy);
}

float Canvas::scaleFactor() const { return laidOut_ ? scale_ : ScaleFactorFor(Camera::ScreenSize()); }

RectF Canvas::rect() const {
  if (laidOut_) return rect_;
  const Vec2 output = Camera::ScreenSize();
  const float s = ScaleFactorFor(output);
  // An output without area gives scale 0; the empty rectangle avoids dividing by it.
  return s > 0.0f ? RectF{0.0f, 0.0f, output.x / s, output.y / s} : RectF{};
}

// When the scale is not positive the node list stays empty, so nothing is drawn or hit. The root
// matrix flips y: at scale 0.5 on an output 960 pixels high, canvas y 0 lands on pixel 960 and y
// 1920 on pixel 0.
void Canvas::Layout(Vec2 output) {
  if (nodes_.capacity() == 0) nodes_.reserve(256);
  nodes_.clear();
  scale_ = ScaleFactorFor(output);
  laidOut_ = scale_ > 0.0f;
  if (!laidOut_) return;
  rect_ = {0.0f, 0.0f, output.x / scale_, output.y / scale_};
  // Canvas units (y up, origin bottom left) to output pixels (y down, origin top left).
  const Inherited root{{scale_, 0.0f, 0.0f, -scale_, 0.0f, output.y}, rect_, 1.0f, true, true, false, nullptr, false, {}};
  Visit(gameObject(), root, true);
}

// Records one object, then its active children. Each object gets a node even without a graphic,
// because a bare button can still be hit.
void Canvas::Visit(GameObject& object, const Inherited& up, bool isRoot) {
  RectTransform* rt = nullptr;
  CanvasGroup* group = nullptr;
  Button* button = nullptr;
  LayoutGroup* layout = nullptr;
  Graphic* graphic = nullptr;
  bool mask = false;
  bool settling = false;
  for (const auto& c : object.components()) {
    UiBehaviour* ui = UiBehaviour::Of(c.get());
    if (!ui) continue;
    const Role role = ui->uiRole();
    if (role == Role::RectTransform) {
      rt = static_cast<RectTransform*>(ui);
      continue;
    }
    if (role == Role::Canvas && !isRoot) return;  // a nested canvas draws itself
    // Comes after the two checks above on purpose: a disabled RectTransform still places its
    // object, and a disabled nested canvas still cuts its subtree off from this one.
    if (!ui->enabled()) continue;
    switch (role) {
      case Role::CanvasGroup:
        if (!group) group = static_cast<CanvasGroup*>(ui);
        break;
      case Role::Button:
        if (!button) button = static_cast<Button*>(ui);
        break;
      case Role::Layout:
        if (!layout) layout = static_cast<LayoutGroup*>(ui);
        break;
      case Role::Graphic:
        if (!graphic) graphic = static_cast<Graphic*>(ui);
        break;
      case Role::Mask:
        mask = true;
        break;
      case Role::Focus:
        settling = static_cast<FocusScope*>(ui)->Settling();
        break;
      default:
        break;
    }
  }

  // Input is asked only while an engine exists, so a layout can also be made without one.
  const bool held = button && Engine::HasCurrent() && Input::GetPointerHeld() && State().pressed == button;
  Inherited here = up;
  // The root keeps the whole canvas rectangle; its own transform is not applied.
  if (!isRoot) {
    // A plain object fills its parent and turns and scales about its centre.
    const RectF r = rt ? rt->RectIn(up.rect) : up.rect;
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    const Vec3 s = object.transform().localScale();
    const float press = held ? button->pressedScale : 1.0f;
    // Puts the origin at the pivot so that turning and scaling happen about it. A rectangle at
    // (100, 200) sized 300 x 80 with a centred pivot gets its origin at (250, 240), and here.rect
    // becomes (-150, -40, 300, 80).
    const Affine2 local = Affine2::Translation({r.x + r.w * pivot.x, r.y + r.h * pivot.y}) *
                          Affine2::Rotation(object.transform().localRotationZ()) *
                          Affine2::Scale({s.x * press, s.y * press});
    here.toPixels = up.toPixels * local;
    here.rect = {-r.w * pivot.x, -r.h * pivot.y, r.w, r.h};
  }
  if (group) {
    here.alpha *= Clamp01(group->alpha);
    here.interactable = here.interactable && group->interactable;
    here.blocks = here.blocks && group->blocksRaycasts;
  }
  // Passed down, so a press on a label inside a button finds that button.
  if (button) here.button = button;
  here.settling = here.settling || settling;
  if (mask) {
    // The mask's rectangle on screen, inside any mask above it.
    const Vec2 a = here.toPixels.Apply({here.rect.x, here.rect.y});
    const Vec2 b = here.toPixels.Apply({here.rect.x + here.rect.w, here.rect.y + here.rect.h});
    // The y flip makes the upper canvas corner the smaller pixel y, hence min and abs.
    RectF clip{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (here.clipped) {
      const float x0 = std::max(clip.x, here.clip.x), y0 = std::max(clip.y, here.clip.y);
      const float x1 = std::min(clip.x + clip.w, here.clip.x + here.clip.w);
      const float y1 = std::min(clip.y + clip.h, here.clip.y + here.clip.h);
      // Masks that do not overlap give a size of 0 rather than a negative one.
      clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    here.clipped = true;
    here.clip = clip;
  }
  if (rt) {
    rt->toScreen_ = here.toPixels;
    rt->laidOutRect_ = here.rect;
  }

  // Only the button's own graphic takes these tints, whereas the pressed scale reaches the whole
  // subtree through here.toPixels.
  Color tint{1.0f, 1.0f, 1.0f, here.alpha};
  if (button && graphic) {
    if (!button->interactable || !here.interactable)
      tint = Multiply(tint, button->disabledTint);
    else if (held)
      tint = Multiply(tint, button->pressedTint);
  }
  const bool target = button != nullptr || (graphic && graphic->raycastTarget);
  nodes_.push_back({&object, graphic, here.button, here.toPixels, here.rect, tint, here.interactable, here.blocks,
                    target, here.settling, here.clipped, here.clip});

  // Must run before the loop: the children read their rectangles as they are visited.
  if (layout) layout->Arrange(here.rect);
  for (const auto& child : object.children())
    if (child->activeSelf()) Visit(*child, here, false);
}

void Canvas::Draw(RenderDevice& device) {
  Layout(device.OutputSize());
  const RectF* clip = nullptr;  // the clip the device draws with now
  for (const Node& n : nodes_) {
    if (!n.graphic || n.tint.a <= 0.0f) continue;
    const RectF* wanted = n.clipped ? &n.clip : nullptr;
    // Compares clips by value as well as by pointer, since each node has its own copy; neighbours
    // under one mask then share a single SetClip.
    if (wanted != clip && !(wanted && clip && *wanted == *clip)) {
      device.SetClip(wanted);
      clip = wanted;
    }
    n.graphic->DrawUi(UiDrawContext{device, n.toPixels, n.rect, n.tint, scale_});
  }
  // Keeps this canvas's last mask from cutting what is drawn next.
  if (clip) device.SetClip(nullptr);
}

// Bounds all four corners, so a turned element gets the upright box around it. Bits 0 and 1 of i
// choose the right and top edges, and corner 0 seeds the minima and maxima.
RectF Canvas::Node::ScreenBox() const {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = toPixels.Apply({rect.x + ((i & 1) ? rect.w : 0.0f), rect.y + ((i & 2) ? rect.h : 0.0f)});
    x0 = i ? std::min(x0, p.x) : p.x;
    y0 = i ? std::min(y0, p.y) : p.y;
    x1 = i ? std::max(x1, p.x) : p.x;
    y1 = i ? std::max(y1, p.y) : p.y;
  }
  if (clipped) {
    x0 = std::max(x0, clip.x);
    y0 = std::max(y0, clip.y);
    x1 = std::min(x1, clip.x + clip.w);
    y1 = std::min(y1, clip.y + clip.h);
  }
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Takes the point back into each element's own space, so turned and scaled elements are tested by
// their true shape. Edges count as inside. Opacity is not looked at: a fully transparent target
// still takes the press.
const Canvas::Node* Canvas::HitTest(Vec2 screen) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (!it->target || !it->blocks) continue;
    if (it->clipped && !(screen.x >= it->clip.x && screen.x <= it->clip.x + it->clip.w && screen.y >= it->clip.y &&
                         screen.y <= it->clip.y + it->clip.h))
      continue;  // hidden by a mask
    Affine2 inverse;
    if (!it->toPixels.Invert(inverse)) continue;  // squashed to nothing (scale 0)
    const Vec2 p = inverse.Apply(screen);
    const RectF& r = it->rect;
    if (p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h) return &*it;
  }
  return nullptr;
}

// ---------------------------------------------------------------- canvases and the pointer

void Canvas::SortActive() {
  auto& list = State().active;
  // std::sort does not keep equal elements in order, so the enable number settles ties.
  std::sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->enableSequence_ < b->enableSequence_;
  });
}

const std::vector<Canvas*>& Canvas::Active() {
  SortActive();
  return State().active;
}

void Canvas::DrawAll(RenderDevice& device) {
  SortActive();
  auto& list = State().active;
  // Indexed, so the loop survives the list growing while a canvas draws.
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->Draw(device);
  FocusScope::DrawRing(device);
}

void Canvas::LayOutActive() {
  SortActive();
  const Vec2 output = Camera::ScreenSize();
  for (Canvas* canvas : State().active) canvas->Layout(output);
}

Button* Canvas::ButtonAtAsLaidOut(Vec2 screen) {
  SortActive();
  auto& list = State().active;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Node* hit = (*it)->HitTest(screen);
    if (!hit) continue;
    // The topmost element decides: a button that cannot click, or a picture over a button,
    // takes the press without clicking.
    if (hit->button && hit->interactable && !hit->settling && hit->button->IsInteractable()) return hit->button;
    return nullptr;
  }
  return nullptr;
}

Button* Canvas::ButtonAt(Vec2 screen) {
  LayOutActive();
  return ButtonAtAsLaidOut(screen);
}

bool Canvas::IsPointerOverButton() { return ButtonAt(Input::PointerPosition()) != nullptr; }

Button* Canvas::PressedButton() { return State().pressed.Get(); }

void Canvas::CancelPress() { State().pressed.Reset(); }

// Lays out canvases one at a time from the top and stops at the first hit, leaving lower ones as
// they were.
GameObject* Canvas::ObjectAt(Vec2 screen) {
  SortActive();
  const Vec2 output = Camera::ScreenSize();
  auto& list = State().active;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Canvas& canvas = **it;
    canvas.Layout(output);
    if (const Node* hit = canvas.HitTest(screen)) return hit->object;
  }
  return nullptr;
}

// The press is handled before the release, so a tap that starts and ends within one frame still
// clicks. The held button is let go before Click, whose listeners may change the canvases.
void Canvas::HandlePointer() {
  PointerState& s = State();
  if (Input::GetPointerDown()) s.pressed = ButtonAt(Input::PointerPosition());
  if (Input::GetPointerUp()) {
    Button* b = s.pressed.Get();
    s.pressed.Reset();
    if (b && ButtonAt(Input::PointerPosition()) == b) b->Click();
  }
}

// Every enabled canvas gets here, but only the first in a frame acts; otherwise one release could
// be handled several times.
void Canvas::OnUpdate() {
  PointerState& s = State();
  const std::int64_t frame = Time::FrameCount();
  if (s.handledFrame == frame) return;
  s.handledFrame = frame;
  HandlePointer();
}

// Enabling again takes a new number, which moves the canvas above others of equal sortingOrder.
void Canvas::OnEnable() {
  PointerState& s = State();
  enableSequence_ = ++s.enableSequence;
  s.active.push_back(this);
}

void Canvas::OnDisable() {
  PointerState& s = State();
  s.active.erase(std::remove(s.active.begin(), s.active.end(), this), s.active.end());
  if (s.active.empty()) {
    // The last canvas went (a scene or the engine went): a new engine counts frames afresh.
    s.handledFrame = -1;
    s.pressed.Reset();
  }
  // Until the next layout, scaleFactor and rect answer from the current screen size.
  laidOut_ = false;
}

}  // namespace engine
