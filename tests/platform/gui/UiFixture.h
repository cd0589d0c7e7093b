#pragma once
// A headless engine with one canvas on a 1080 x 1920 screen, helpers to build elements under it
// and to press and release the pointer.

#include <gtest/gtest.h>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace ui_test {

class UiFixture : public testing_support::EngineFixture {
 protected:
  UiFixture() {
    engine::Camera::SetScreenSize({1080.0f, 1920.0f});
    root = engine::GameObject::Create("Canvas");
    canvas = root->AddComponent<engine::Canvas>();
  }
  ~UiFixture() override { engine::Camera::SetScreenSize({1080.0f, 1920.0f}); }

  // An element with both anchors at `anchor`, its pivot in the middle, at `pos` from the anchor.
  engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vec2 anchor,
                              engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* o = engine::GameObject::Create(name, parent ? parent : root);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  static engine::RectTransform& Rt(engine::GameObject* o) { return *o->GetComponent<engine::RectTransform>(); }

  // Screen pixels, origin top left, each taking one frame.
  void Press(engine::Vec2 at) {
    eng().input().Queue({engine::InputEvent::Kind::PointerDown, at});
    Frames(1);
  }
  void Release(engine::Vec2 at) {
    eng().input().Queue({engine::InputEvent::Kind::PointerUp, at});
    Frames(1);
  }
  void Tap(engine::Vec2 at) {
    Press(at);
    Release(at);
  }

  engine::GameObject* root = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
