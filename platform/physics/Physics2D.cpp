// DEPENDENCIES: Box2D 2.4 (b2World, shapes, b2TestOverlap, ray casts); the engine's objects and transforms.
// LIMITATIONS: cannot collide by layer, report contact exits or collisions (only trigger entries), or run two worlds.
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

// Box2D 2.4 times every part of every step for its profile (b2World::GetProfile), reading the
// clock several times a step and four times more for each island it solves: with each stuck
// knife a body of its own, that was the dearest part of a step, and nothing here reads the
// profile. The library has no setting to leave it out, but it calls its timer through the
// dynamic linker, so these definitions, which the program's own come first for, stand in for
// the library's and the profile stays at zero, as Box2D's own timer leaves it on a platform it
// cannot time. (The browser build's Box2D is such a platform already.)
#if defined(__linux__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif

namespace engine {

namespace {

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V2(const b2Vec2& v) { return {v.x, v.y}; }

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
Rigidbody2D* RigidbodyOf(b2Body* b) { return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer); }

// The map from an object's local space into the frame of the body on `bodyObject` (which is the
// object itself or an ancestor). Box2D bodies carry position and angle only, so the scale of the
// body's object is baked into the shape, and for a child so is its place relative to the body.
// Built from the local transforms alone so that a turning body never changes its shapes.
Affine2D BodyFrame(const GameObject& object, const GameObject& bodyObject) {
  Affine2D m;
  for (const Transform* t = &object.transform(); t && &t->gameObject() != &bodyObject; t = t->parent())
    m = Affine2D::TRS(t->localPosition().xy(), t->localRotationZ(), t->localScale().xy()) * m;
  return Affine2D::Scale(bodyObject.transform().lossyScale().xy()) * m;
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Whether two shapes' boxes (Box2D's, which hold the shapes with their skin) lie so far apart
// that b2TestOverlap would say no: the broad phase's boxes are fattened, so most of the pairs it
// finds are of this kind, and this answer costs far less than the distance test. The margin is
// many times what that test counts as touching, so no pair it would call touching is left out.
bool ClearlyApart(const b2AABB& a, const b2AABB& b) {
  constexpr float kMargin = 1e-3f;
  return a.lowerBound.x - b.upperBound.x > kMargin || b.lowerBound.x - a.upperBound.x > kMargin ||
         a.lowerBound.y - b.upperBound.y > kMargin || b.lowerBound.y - a.upperBound.y > kMargin;
}

// Whether a body has a shape that takes part in Box2D's contacts (triggers never do).
bool HasSolidFixture(const b2Body& body) {
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    if (!f->IsSensor()) return true;
  return false;
}

class QueryCollector final : public b2QueryCallback {
 public:
  explicit QueryCollector(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

}  // namespace

struct Physics2D::Impl {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<Rigidbody2D*> bodies;    // registration order
  std::vector<Collider2D*> colliders;  // registration order, so by serial
  std::uint64_t nextSerial = 1;
  // What the last sync saw: Transform's and Collider2D's change counts, and whether a body or
  // collider joined or left since.
  std::uint64_t syncedTransforms = 0, syncedShapes = 0;
  bool membersChanged = true;

  // Two colliders overlapping, at least one a trigger; a < b are their serials.
  struct Pair {
    std::uint64_t a = 0, b = 0;
    Handle<Collider2D> first, second;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool SameAs(const Pair& o) const { return a == o.a && b == o.b; }
  };
  std::vector<Pair> overlaps;  // as of the last step, sorted
  std::vector<Pair> current;
  std::vector<Pair> entered;
  std::vector<b2Fixture*> found;
  std::vector<Handle<Component>> receivers;
  ColliderShape shape;

  // Room for a busy round up front, so objects joining during play do not grow the lists.
  static constexpr std::size_t kExpectedObjects = 256;
  Impl() {
    bodies.reserve(kExpectedObjects);
    colliders.reserve(kExpectedObjects);
    overlaps.reserve(kExpectedObjects);
    current.reserve(kExpectedObjects);
    entered.reserve(kExpectedObjects);
    found.reserve(kExpectedObjects);
    receivers.reserve(kExpectedObjects);
  }

  void RequireUnlocked(const char* what) const {
    if (world.IsLocked())
      throw std::logic_error(std::string("Physics2D: ") + what +
                             " during a Box2D step; the world changes only between steps");
  }

  // --- bodies ---
  // Whether a Box2D step could move anything: a dynamic body in the simulation, awake or
  // asleep (a body moved into a sleeping one wakes it), or a kinematic body with a velocity.
  // Without one, no contact can exist either (Box2D makes them only with a dynamic body).
  bool AnythingToSimulate() const;
  void CreateBody(Rigidbody2D& rb);
  void PushPose(Rigidbody2D& rb);
  void WriteBack(Rigidbody2D& rb);

  // --- colliders ---
  void SyncCollider(Collider2D& c);
  void DestroyFixtures(Collider2D& c, bool applyMassNow);
  void BuildFixtures(Collider2D& c, b2Body* body, Rigidbody2D* rb);
  void DestroyOwnBody(Collider2D& c);

  // --- trigger entries ---
  void FindOverlaps();
  void Deliver(std::vector<Pair>& pairs);
  void Tell(const Handle<Collider2D>& self, const Handle<Collider2D>& other);
  void Forget(std::uint64_t serial);

  // --- ray casts ---
  struct NearestRayHit;
  static bool Accepts(b2Fixture* f, LayerMask mask);
};

// ---------------------------------------------------------------- the world

namespace {
Engine& CurrentEngine() {
  if (!Engine::HasCurrent()) throw std::logic_error("Physics2D needs a running Engine: create the Engine first");
  return Engine::Current();
}
}  // namespace

Physics2D::Physics2D() : Physics2D(CurrentEngine()) {}

Physics2D::Physics2D(Engine& engine) {
  if (current_) throw std::logic_error("only one Physics2D world may exist at a time");
  engine_ = &engine;
  impl_ = std::make_unique<Impl>();
  current_ = this;
  engine_->AddFixedStepHook(this);
  // Take in what is already running, bodies first so that colliders find them.
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  engine_->ForEachLiveComponent([&](Component& c) {
    if (!c.IsActiveAndEnabled()) return;
    if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) bodies.push_back(rb);
    if (auto* col = dynamic_cast<Collider2D*>(&c)) colliders.push_back(col);
  });
  for (Rigidbody2D* rb : bodies) Register(*rb);
  for (Collider2D* c : colliders) Register(*c);
}

Physics2D::~Physics2D() {
  // The b2World frees every body and fixture; the components only forget them.
  for (Collider2D* c : impl_->colliders) c->link_ = Collider2D::Link{};
  for (Rigidbody2D* rb : impl_->bodies) {
    rb->velocity_ = V2(rb->link_.body->GetLinearVelocity());
    rb->angularVelocity_ = rb->link_.body->GetAngularVelocity() * kRadToDeg;
    rb->link_ = Rigidbody2D::Link{};
  }
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveFixedStepHook(this);
  current_ = nullptr;
}

int Physics2D::BodyCount() {
  Sync();
  return impl_->world.GetBodyCount();
}

void Physics2D::SyncTransforms() {
  if (current_) current_->Sync();
}

void Physics2D::Sync() {
  Impl& w = *impl_;
  w.RequireUnlocked("a sync");
  // Poses and shapes follow from transforms and collider settings alone: when neither changed
  // anywhere since the last sync, and no body or collider came or went, all are up to date
  // (several impulses in one frame, ray casts, a step after a frame in which nothing moved).
  const std::uint64_t transforms = Transform::ChangeCount();
  const std::uint64_t shapes = Collider2D::ChangeCount();
  if (w.membersChanged || transforms != w.syncedTransforms || shapes != w.syncedShapes) {
    for (Rigidbody2D* rb : w.bodies) w.PushPose(*rb);
    for (Collider2D* c : w.colliders) w.SyncCollider(*c);
    w.membersChanged = false;
    w.syncedTransforms = transforms;
    w.syncedShapes = shapes;
  }
  for (Rigidbody2D* rb : w.bodies)
    if (rb->link_.massDirty) rb->ApplyMass();
}

void Physics2D::FixedStep(float dt) {
  Impl& w = *impl_;
  w.world.SetGravity(B2(gravity));
  Sync();
  for (Rigidbody2D* rb : w.bodies) {
    rb->link_.stepPosition = V2(rb->link_.body->GetPosition());
    rb->link_.stepAngle = rb->link_.body->GetAngle();
  }
  if (w.AnythingToSimulate()) {
    w.world.Step(dt, velocityIterations, positionIterations);
  } else {
    // Nothing Box2D could move: a full step would only solve each kinematic body at rest on
    // its own (and read the clock for its profile several times per body). A step of no time
    // still takes in the shapes moved since the last one, as the full step would.
    w.world.Step(0.0f, velocityIterations, positionIterations);
  }
  for (Rigidbody2D* rb : w.bodies) w.WriteBack(*rb);
  w.FindOverlaps();
  w.Deliver(w.entered);
}

// ---------------------------------------------------------------- registration

void Physics2D::Register(Rigidbody2D& rb) {
  if (rb.link_.registered) return;
  impl_->membersChanged = true;
  impl_->RequireUnlocked("adding a body");
  rb.link_.registered = true;
  impl_->bodies.push_back(&rb);
  impl_->CreateBody(rb);
}

void Physics2D::Unregister(Rigidbody2D& rb) {
  if (!rb.link_.registered) return;
  impl_->membersChanged = true;
  Impl& w = *impl_;
  w.RequireUnlocked("removing a body");
  b2Body* body = rb.link_.body;
  // Its colliders lose their shapes now and find their new body at the next sync.
  for (Collider2D* c : w.colliders)
    if (c->link_.body == body) w.DestroyFixtures(*c, false);
  rb.velocity_ = V2(body->GetLinearVelocity());
  rb.angularVelocity_ = body->GetAngularVelocity() * kRadToDeg;
  w.world.DestroyBody(body);
  rb.link_ = Rigidbody2D::Link{};
  w.bodies.erase(std::find(w.bodies.begin(), w.bodies.end(), &rb));
}

void Physics2D::Register(Collider2D& c) {
  if (c.link_.serial != 0) return;
  impl_->membersChanged = true;
  impl_->RequireUnlocked("adding a collider");
  c.link_.serial = impl_->nextSerial++;
  impl_->colliders.push_back(&c);
}

void Physics2D::Unregister(Collider2D& c) {
  if (c.link_.serial == 0) return;
  impl_->membersChanged = true;
  Impl& w = *impl_;
  w.RequireUnlocked("removing a collider");
  w.DestroyFixtures(c, true);
  w.DestroyOwnBody(c);
  w.Forget(c.link_.serial);
  c.link_ = Collider2D::Link{};
  w.colliders.erase(std::find(w.colliders.begin(), w.colliders.end(), &c));
}

// ---------------------------------------------------------------- bodies

bool Physics2D::Impl::AnythingToSimulate() const {
  for (const Rigidbody2D* rb : bodies) {
    const b2Body* body = rb->link_.body;
    if (!body->IsEnabled()) continue;
    if (body->GetType() == b2_dynamicBody) return true;
    if (body->GetType() == b2_kinematicBody) {
      const b2Vec2 v = body->GetLinearVelocity();
      if (v.x != 0.0f || v.y != 0.0f || body->GetAngularVelocity() != 0.0f) return true;
    }
  }
  return false;
}

void Physics2D::Impl::CreateBody(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  b2BodyDef def;
  switch (rb.bodyType_) {
    case RigidbodyType2D::Dynamic:
      def.type = b2_dynamicBody;
      break;
    case RigidbodyType2D::Kinematic:
      def.type = b2_kinematicBody;
      break;
    case RigidbodyType2D::Static:
      def.type = b2_staticBody;
      break;
  }
  const Vec2 p = t.position().xy();
  const float angle = t.rotationZ();
  def.position = B2(p);
  def.angle = angle * kDegToRad;
  def.linearVelocity = B2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDegToRad;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.link_.body = world.CreateBody(&def);
  rb.link_.syncedPosition = p;
  rb.link_.syncedAngle = angle;
  rb.ApplyMass();
}

void Physics2D::Impl::PushPose(Rigidbody2D& rb) {
  const Transform& t = rb.transform();
  const Vec2 p = t.position().xy();
  const float angle = t.rotationZ();
  // Only a transform that was set since the last push or write-back moves the body, so a
  // dynamic body is left to Box2D and a static or kinematic one follows its transform.
  if (p == rb.link_.syncedPosition && angle == rb.link_.syncedAngle) return;
  b2Body* body = rb.link_.body;
  body->SetTransform(B2(p), angle * kDegToRad);
  // Box2D updates no contact between two sleeping bodies, and a kinematic body at rest falls
  // asleep too: one moved by position must wake, or it would pass through sleeping ones. A body
  // of triggers alone is in no Box2D contact (FindOverlaps finds its overlaps), so it may sleep:
  // awake, each step would solve it on its own for nothing.
  if (body->GetType() != b2_staticBody && HasSolidFixture(*body)) body->SetAwake(true);
  rb.link_.syncedPosition = p;
  rb.link_.syncedAngle = angle;
}

void Physics2D::Impl::WriteBack(Rigidbody2D& rb) {
  const b2Body* body = rb.link_.body;
  const b2Vec2 p = body->GetPosition();
  const float angle = body->GetAngle();
  const bool moved = p.x != rb.link_.stepPosition.x || p.y != rb.link_.stepPosition.y;
  const bool turned = angle != rb.link_.stepAngle;
  if (!moved && !turned) return;
  Transform& t = rb.transform();
  // Write only what changed, so a body that only slides keeps its exact angle and vice versa.
  if (moved) t.SetPosition({p.x, p.y, t.positionZ()});
  if (turned) {
    Vec3 e = t.eulerAngles();
    e.z = angle * kRadToDeg;
    t.SetEulerAngles(e);
  }
  rb.link_.syncedPosition = t.position().xy();
  rb.link_.syncedAngle = t.rotationZ();
}

// ---------------------------------------------------------------- colliders

void Physics2D::Impl::SyncCollider(Collider2D& c) {
  Rigidbody2D* rb = c.attachedRigidbody();
  if (rb && !rb->link_.body) rb = nullptr;  // enabled in this batch, not yet in the world
  GameObject& object = c.gameObject();
  b2Body* body = nullptr;
  if (rb) {
    if (c.link_.ownBody) {
      DestroyFixtures(c, false);
      DestroyOwnBody(c);
    }
    body = rb->link_.body;
  } else {
    const Transform& t = object.transform();
    const Vec2 p = t.position().xy();
    const float angle = t.rotationZ();
    if (!c.link_.ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = B2(p);
      def.angle = angle * kDegToRad;
      c.link_.ownBody = world.CreateBody(&def);
    } else if (p != c.link_.ownSyncedPosition || angle != c.link_.ownSyncedAngle) {
      c.link_.ownBody->SetTransform(B2(p), angle * kDegToRad);
    }
    c.link_.ownSyncedPosition = p;
    c.link_.ownSyncedAngle = angle;
    body = c.link_.ownBody;
  }

  c.BuildShape(BodyFrame(object, rb ? rb->gameObject() : object), shape);
  const Collider2D::Link& l = c.link_;
  if (body == l.body && shape == l.shape && c.isTrigger_ == l.builtTrigger && c.density_ == l.builtDensity &&
      c.friction_ == l.builtFriction && c.bounciness_ == l.builtBounciness)
    return;
  DestroyFixtures(c, false);
  BuildFixtures(c, body, rb);
}

void Physics2D::Impl::DestroyFixtures(Collider2D& c, bool applyMassNow) {
  b2Body* body = c.link_.body;
  if (!body) return;
  for (b2Fixture* f : c.link_.fixtures) body->DestroyFixture(f);
  c.link_.fixtures.clear();
  c.link_.body = nullptr;
  c.link_.shape = ColliderShape{};
  if (Rigidbody2D* owner = RigidbodyOf(body)) {
    if (applyMassNow)
      owner->ApplyMass();
    else
      owner->link_.massDirty = true;
  }
}

void Physics2D::Impl::DestroyOwnBody(Collider2D& c) {
  if (!c.link_.ownBody) return;
  world.DestroyBody(c.link_.ownBody);
  c.link_.ownBody = nullptr;
}

void Physics2D::Impl::BuildFixtures(Collider2D& c, b2Body* body, Rigidbody2D* rb) {
  Collider2D::Link& l = c.link_;
  l.body = body;
  l.shape = shape;
  l.builtTrigger = c.isTrigger_;
  l.builtDensity = c.density_;
  l.builtFriction = c.friction_;
  l.builtBounciness = c.bounciness_;

  b2FixtureDef def;
  def.density = c.density_;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  // Triggers take part in no Box2D contact: their entries come from FindOverlaps for every
  // body type alike (Box2D alone would see none between kinematic and static bodies).
  if (c.isTrigger_) def.filter.maskBits = 0;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);

  const char* problem = nullptr;
  const std::vector<Vec2>& pts = shape.points;
  switch (shape.kind) {
    case ColliderShape::Kind::None:
      problem = "it has no outline";
      break;
    case ColliderShape::Kind::Polygon: {
      // A parallelogram (a box under any scale and turn): both sides and the height must stay
      // above Box2D's welding distance, or Box2D cannot make a polygon of it.
      const Vec2 a = pts[1] - pts[0];
      const Vec2 b = pts[3] - pts[0];
      const float longer = std::max(a.Length(), b.Length());
      if (a.Length() <= b2_linearSlop || b.Length() <= b2_linearSlop ||
          std::fabs(Cross(a, b)) <= b2_linearSlop * longer) {
        problem = "its size times the object's scale is too thin for a polygon";
        break;
      }
      b2Vec2 corners[4];
      for (int i = 0; i < 4; ++i) corners[i] = B2(pts[i]);
      b2PolygonShape polygon;
      polygon.Set(corners, 4);
      def.shape = &polygon;
      l.fixtures.push_back(body->CreateFixture(&def));
      break;
    }
    case ColliderShape::Kind::Circle: {
      if (!(shape.radius > 0.0f)) {
        problem = "its radius times the object's scale is 0";
        break;
      }
      b2CircleShape circle;
      circle.m_p = B2(pts[0]);
      circle.m_radius = shape.radius;
      def.shape = &circle;
      l.fixtures.push_back(body->CreateFixture(&def));
      break;
    }
    case ColliderShape::Kind::Chain: {
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        if ((pts[i + 1] - pts[i]).Length() <= b2_linearSlop) continue;  // Box2D cannot hold a point-like edge
        b2EdgeShape edge;
        edge.SetTwoSided(B2(pts[i]), B2(pts[i + 1]));
        def.shape = &edge;
        l.fixtures.push_back(body->CreateFixture(&def));
      }
      if (l.fixtures.empty()) problem = "its points, times the object's scale, are all closer than Box2D's slop";
      break;
    }
  }
  if (problem && !l.warned) {
    LogWarning(std::string(c.TypeName()) + " on \"" + c.gameObject().name() +
               "\" takes part in no contact or ray cast: " + problem);
    l.warned = true;
  } else if (!problem) {
    l.warned = false;
  }
  if (rb) rb->link_.massDirty = true;
}

// ---------------------------------------------------------------- trigger entries

void Physics2D::Impl::FindOverlaps() {
  current.clear();
  QueryCollector collector(found);
  for (Collider2D* c : colliders) {
    if (!c->link_.builtTrigger) continue;
    for (b2Fixture* f : c->link_.fixtures) {
      b2Body* bodyA = f->GetBody();
      if (!bodyA->IsEnabled()) continue;  // not simulated: not in the broad phase either
      found.clear();
      world.QueryAABB(&collector, f->GetAABB(0));
      for (b2Fixture* g : found) {
        Collider2D* other = ColliderOf(g);
        b2Body* bodyB = g->GetBody();
        if (!other || other == c || bodyB == bodyA) continue;  // parts of one body never meet
        if (bodyA->GetType() == b2_staticBody && bodyB->GetType() == b2_staticBody) continue;
        if (ClearlyApart(f->GetAABB(0), g->GetAABB(0))) continue;
        const bool cFirst = c->link_.serial < other->link_.serial;
        const std::uint64_t a = cFirst ? c->link_.serial : other->link_.serial;
        const std::uint64_t b = cFirst ? other->link_.serial : c->link_.serial;
        // Two triggers meet from both sides, and a collider of several shapes meets another
        // once per shape: a pair found touching in this step is not tested again. The list is a
        // few pairs long; the shape test costs far more than looking through it.
        if (std::any_of(current.begin(), current.end(), [&](const Pair& p) { return p.a == a && p.b == b; })) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, bodyA->GetTransform(), bodyB->GetTransform())) continue;
        Pair pair;
        pair.a = a;
        pair.b = b;
        pair.first = cFirst ? c : other;
        pair.second = cFirst ? other : c;
        current.push_back(std::move(pair));
      }
    }
  }
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                current.end());
  entered.clear();
  std::set_difference(current.begin(), current.end(), overlaps.begin(), overlaps.end(), std::back_inserter(entered));
  overlaps.swap(current);
}

void Physics2D::Impl::Deliver(std::vector<Pair>& pairs) {
  // Handlers may destroy, deactivate or create objects and even ray cast; work on our own list.
  std::vector<Pair> batch;
  batch.swap(pairs);
  for (const Pair& p : batch) {
    Tell(p.first, p.second);
    Tell(p.second, p.first);
  }
  batch.clear();
  if (pairs.empty()) pairs.swap(batch);  // keep the capacity for the next step
}

void Physics2D::Impl::Tell(const Handle<Collider2D>& self, const Handle<Collider2D>& other) {
  Collider2D* s = self.Get();
  if (!s || !other) return;
  const Handle<GameObject> object(&s->gameObject());
  receivers.clear();
  for (const auto& comp : object->components()) receivers.emplace_back(comp.get());
  // `receivers` is not reused before this loop ends: handlers cannot start a physics step.
  for (std::size_t i = 0; i < receivers.size(); ++i) {
    GameObject* o = object.Get();
    Collider2D* otherCollider = other.Get();
    if (!o || !o->activeInHierarchy() || !otherCollider) return;
    Component* receiver = receivers[i].Get();
    if (receiver && receiver->IsActiveAndEnabled()) receiver->OnTriggerEnter(*otherCollider);
  }
}

void Physics2D::Impl::Forget(std::uint64_t serial) {
  std::erase_if(overlaps, [serial](const Pair& p) { return p.a == serial || p.b == serial; });
}

// ---------------------------------------------------------------- ray casts

// The nearest accepted shape along a ray.
struct Physics2D::Impl::NearestRayHit final : public b2RayCastCallback {
  NearestRayHit(Vec2 origin, LayerMask mask) : origin(B2(origin)), mask(mask) {}

  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accepts(f, mask)) return -1.0f;
    // Box2D already skips shapes around the origin; this keeps it so for every shape.
    if (!Physics2D::current_->queriesStartInColliders && f->TestPoint(origin)) return -1.0f;
    // Ties go to the older collider, so the answer does not depend on Box2D's tree order.
    if (!fixture || fraction < bestFraction ||
        (fraction == bestFraction && ColliderOf(f)->link_.serial < ColliderOf(fixture)->link_.serial)) {
      fixture = f;
      bestPoint = point;
      bestNormal = normal;
      bestFraction = fraction;
    }
    return fraction;
  }

  b2Vec2 origin;
  LayerMask mask;
  b2Fixture* fixture = nullptr;
  b2Vec2 bestPoint{};
  b2Vec2 bestNormal{};
  float bestFraction = 1.0f;
};

bool Physics2D::Impl::Accepts(b2Fixture* f, LayerMask mask) {
  const Collider2D* c = ColliderOf(f);
  if (!c) return false;
  // An object's layer is a plain number; one outside the mask's bits is on no layer a mask names.
  const int layer = c->gameObject().layer();
  if (layer < 0 || layer >= Layers::kCount || !mask.Contains(layer)) return false;
  return Physics2D::current_->queriesHitTriggers || !f->IsSensor();
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask) {
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y))
    throw std::invalid_argument("Physics2D::Raycast: the origin must be finite");
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || direction.Length() <= 0.0f)
    throw std::invalid_argument("Physics2D::Raycast: the direction (" + std::to_string(direction.x) + ", " +
                                std::to_string(direction.y) + ") has no length");
  if (std::isnan(distance) || distance < 0.0f)
    throw std::invalid_argument("Physics2D::Raycast: the distance must not be negative, got " +
                                std::to_string(distance));
  if (!current_) return std::nullopt;
  current_->Sync();
  Impl& w = *current_->impl_;
  const Vec2 dir = direction * (1.0f / direction.Length());

  auto makeHit = [&](b2Fixture* f, Vec2 point, Vec2 normal, float hitDistance) {
    Collider2D* c = ColliderOf(f);
    RaycastHit2D hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = hitDistance;
    hit.fraction = std::isfinite(distance) && distance > 0.0f ? hitDistance / distance : 0.0f;
    hit.collider = c;
    hit.rigidbody = RigidbodyOf(f->GetBody());
    hit.transform = &c->transform();
    return hit;
  };

  if (current_->queriesStartInColliders) {
    // A ray that starts inside a shape meets it at once; Box2D's own ray cast never says so.
    const b2Vec2 o = B2(origin);
    b2AABB box;
    box.lowerBound = o - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = o + b2Vec2(b2_epsilon, b2_epsilon);
    w.found.clear();
    QueryCollector collector(w.found);
    w.world.QueryAABB(&collector, box);
    b2Fixture* inside = nullptr;
    for (b2Fixture* f : w.found)
      if (Impl::Accepts(f, layerMask) && f->TestPoint(o) &&
          (!inside || ColliderOf(f)->link_.serial < ColliderOf(inside)->link_.serial))
        inside = f;
    if (inside) return makeHit(inside, origin, -dir, 0.0f);
  }
  if (distance == 0.0f) return std::nullopt;

  // An endless ray ends just past the farthest shape: Box2D needs an end point, and a short
  // segment keeps the hit point precise.
  float reach = distance;
  float farthest = 0.0f;
  for (const Collider2D* c : w.colliders)
    for (const b2Fixture* f : c->link_.fixtures) {
      if (!f->GetBody()->IsEnabled()) continue;  // not simulated: no broad-phase box at all
      const b2AABB box = f->GetAABB(0);
      const float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
      const float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
      farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
    }
  if (farthest == 0.0f) return std::nullopt;
  reach = std::min(reach, farthest + 1.0f);

  Impl::NearestRayHit cast(origin, layerMask);
  w.world.RayCast(&cast, B2(origin), B2(origin + dir * reach));
  if (!cast.fixture) return std::nullopt;
  return makeHit(cast.fixture, V2(cast.bestPoint), V2(cast.bestNormal), cast.bestFraction * reach);
}

}  // namespace engine
