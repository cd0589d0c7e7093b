// Templates: dormant object trees, copied with references inside the tree pointing into the copy.

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

// Checks that a template tree stays dormant while its copies come to life as separate objects.
// Blade is the probe: it counts its OnCreate calls and carries a plain value and two handles, so a
// copy shows what was run, copied or redirected. The tests build a template, instantiate it and
// read the copy at once, with no frame in between.
class Blade : public engine::Component {
 public:
  int created = 0;
  std::string picture = "plain";
  engine::Handle<engine::GameObject> tip;     // inside the tree
  engine::Handle<engine::GameObject> target;  // outside the tree
  void OnCreate() override { ++created; }
};

using Templates = testing_support::EngineFixture;

TEST_F(Templates, TemplateNeverRunsAndCopiesPointIntoThemselves) {
  auto* outside = engine::GameObject::Create("Target");
  auto* knife = engine::GameObject::CreateTemplate("Knife");
  auto* tip = engine::GameObject::Create("Tip", knife);
  tip->transform().SetLocalPosition({0.0f, 0.5f});
  auto* blade = knife->AddComponent<Blade>();
  blade->tip = tip;
  blade->target = outside;
  // Two whole frames pass so that a late OnCreate would have had its chance to raise the count.
  Frames(2);
  EXPECT_EQ(blade->created, 0) << "a template's components never run";
  EXPECT_FALSE(tip->activeInHierarchy());

  // Settings changed on the template itself reach every later copy.
  knife->GetComponent<Blade>()->picture = "dagger";
  auto* copy = engine::Instantiate(*knife, engine::Vec3{1.0f, -4.0f}, 90.0f);
  auto* copied = copy->GetComponent<Blade>();
  ASSERT_NE(copied, nullptr);
  // No frame has run since Instantiate, so OnCreate must have run inside that call.
  EXPECT_EQ(copied->created, 1);
  EXPECT_EQ(copied->picture, "dagger");
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copied->tip.Get(), copy->FindChild("Tip")) << "reference inside the tree points into the copy";
  EXPECT_EQ(copied->target.Get(), outside) << "reference outside the tree is kept";
  EXPECT_EQ(blade->tip.Get(), tip) << "the template is unchanged";

  // The copy sits where it was asked to, and its child turned with it.
  const engine::Vec3 tipPos = copy->FindChild("Tip")->transform().position();
  // The tip's local offset (0, 0.5) turned 90 degrees counter-clockwise is (-0.5, 0); added to the
  // copy's place (1, -4) that gives (0.5, -4).
  EXPECT_NEAR(tipPos.x, 0.5f, 1e-5f);
  EXPECT_NEAR(tipPos.y, -4.0f, 1e-5f);
}

TEST_F(Templates, CopiesAreIndependentAndHandlesEmptyWhenDestroyed) {
  auto* knife = engine::GameObject::CreateTemplate("Knife");
  knife->AddComponent<Blade>();
  auto* a = engine::Instantiate(*knife);
  auto* b = engine::Instantiate(*knife);
  engine::Handle<Blade> ha(a->GetComponent<Blade>());
  engine::Handle<Blade> hb(b->GetComponent<Blade>());
  ha->picture = "changed";
  EXPECT_EQ(hb->picture, "plain");
  // Destroying the object also empties handles to its components, again without waiting for a
  // frame.
  engine::DestroyImmediate(a);
  EXPECT_FALSE(ha);
  EXPECT_TRUE(hb);
}

TEST_F(Templates, InactiveTemplateRootGivesInactiveCopies) {
  auto* knife = engine::GameObject::CreateTemplate("Knife");
  knife->AddComponent<Blade>();
  knife->SetActive(false);
  auto* copy = engine::Instantiate(*knife);
  EXPECT_FALSE(copy->activeInHierarchy());
  EXPECT_EQ(copy->GetComponent<Blade>()->created, 0);
  // OnCreate is put off, not lost: the first activation runs it before SetActive returns.
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<Blade>()->created, 1);
}

}  // namespace
