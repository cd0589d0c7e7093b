#pragma once
// The root of a screen-space UI. Its rectangle covers the whole output in canvas units: the
// output is scaled from a portrait reference resolution (1080 x 1920) by one factor for both
// axes, so art keeps its proportions and a wider or taller screen gets more canvas units across
// or up. Canvas units have y up; output pixels have y down.
//
// Each drawn frame the canvas lays out its active subtree (layout groups place their children
// first, then each element takes its rectangle from its parent's) and draws its graphics in
// tree order, depth first: a parent under its children, later children over earlier ones.
// Canvases draw in sortingOrder (lower first, equal ones in the order they were enabled),
// through the one UiOverlay the program registers with its frame renderer.
//
// Presses: each frame with a press or a release, the canvases hit-test the pointer (topmost
// canvas, topmost element first) and click a button the press began and ended on. The press
// stays a tap for the game; IsPointerOverButton tells the game whether it landed on a button.
// A canvas nested in another canvas's tree is skipped by the outer one and draws on its own.
// An element with a RectMask2D shows its subtree only inside its own rectangle (a scrolling
// list's window); presses outside it pass through the hidden part.

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/gui/Affine2.h"
#include "platform/gui/UiBehaviour.h"
#include "platform/render/RenderDevice.h"

namespace engine {

class Button;
class Graphic;
class GameObject;

class Canvas : public UiBehaviour {
 public:
  enum class ScaleMode : std::uint8_t {
    ShrinkToFit,  // min(width ratio, height ratio): the whole reference area is always visible
    MatchWidth,   // the reference width fills the output's width
    MatchHeight,  // the reference height fills the output's height
  };

  Role uiRole() const override { return Role::Canvas; }

  Vec2 referenceResolution{1080.0f, 1920.0f};
  ScaleMode scaleMode = ScaleMode::ShrinkToFit;
  int sortingOrder = 0;

  // Output pixels per canvas unit on an output of `outputSize` pixels.
  float ScaleFactorFor(Vec2 outputSize) const;
  // The scale and rectangle (0, 0, width, height in canvas units) of the last layout, or for
  // the current screen size before the first.
  float scaleFactor() const;
  RectF rect() const;

  // Lays the tree out for an output of `outputSize` pixels: places layout groups' children and
  // records every element's place on screen (RectTransform::toScreen). Drawing and pointer
  // handling do this themselves; tests and tools call it to look at a layout.
  void Layout(Vec2 outputSize);
  // Lays out and draws this canvas.
  void Draw(RenderDevice& device);

  // Enabled canvases, in drawing order (sorted when asked).
  static const std::vector<Canvas*>& Active();
  // Lays out and draws every enabled canvas, in drawing order, then the keyboard focus ring
  // (FocusScope) over them.
  static void DrawAll(RenderDevice& device);

  // The button a press at `screen` (output pixels) would land on, topmost canvas first; null
  // when the topmost element there is no interactable button (or nothing is there).
  static Button* ButtonAt(Vec2 screen);
  // Lays out every enabled canvas for the current screen size, as ButtonAt does before it
  // hit-tests; a reader asking about many points does it once and then asks
  // ButtonAtAsLaidOut, which hit-tests the last layout as it stands.
  static void LayOutActive();
  static Button* ButtonAtAsLaidOut(Vec2 screen);
  // Whether the pointer is over an interactable button now.
  static bool IsPointerOverButton();
  // The button held by the current press, or null.
  static Button* PressedButton();
  // Lets go of the current press without a click: a drag that scrolls a list takes it over.
  static void CancelPress();
  // The object of the topmost element a press at `screen` (output pixels) would land on,
  // topmost canvas first (a button's picture, a pop-up's cover, ...); null over nothing.
  static GameObject* ObjectAt(Vec2 screen);

  // What the last drawing of the enabled canvases showed, graphic by graphic in drawing order:
  // its box on screen (output pixels, origin top left, cut to any mask above it) and its
  // opacity. For readers that look at the screen as a person does (the simulated player).
  struct Shown {
    const Graphic* graphic;
    RectF screen;
    float alpha;
  };
  template <class Visit>
  static void ForEachShown(Visit&& visit) {
    for (const Canvas* canvas : Active()) {
      for (const Node& n : canvas->nodes_) {
        if (!n.graphic || n.tint.a <= 0.0f) continue;
        const RectF box = n.ScreenBox();
        if (box.w > 0.0f && box.h > 0.0f) visit(Shown{n.graphic, box, n.tint.a});
      }
    }
  }

  Canvas() = default;
  Canvas(const Canvas& other);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  struct Node {
    GameObject* object;
    Graphic* graphic;  // the first enabled graphic on the object, or null
    Button* button;    // the nearest enabled button on the object or above it in this canvas
    Affine2 toPixels;
    RectF rect;
    Color tint;
    bool interactable;  // canvas groups allow clicks
    bool blocks;        // canvas groups let presses land here
    bool target;        // a press can land on this element (a raycast graphic or a button)
    bool settling;      // under a screen that takes no press yet (FocusScope::Settling)
    bool clipped;       // a mask above it (or on it) restricts it to `clip`
    RectF clip;         // output pixels, origin top left

    RectF ScreenBox() const;
  };
  struct Inherited {
    Affine2 toPixels;
    RectF rect;
    float alpha;
    bool interactable;
    bool blocks;
    bool settling;
    Button* button;
    bool clipped;
    RectF clip;
  };

  void Visit(GameObject& object, const Inherited& parent, bool isRoot);
  // Topmost element of this canvas's last layout under `screen`; null when none.
  const Node* HitTest(Vec2 screen) const;
  // Handles this frame's press and release for every canvas (the first canvas updated in a
  // frame does it).
  static void HandlePointer();
  static void SortActive();

  std::vector<Node> nodes_;
  float scale_ = 0.0f;
  RectF rect_{};
  bool laidOut_ = false;
  std::uint64_t enableSequence_ = 0;
};

}  // namespace engine
