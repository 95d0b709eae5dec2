// Colliders and rigid bodies on scene objects: contacts reach the right components, world scale
// sizes the colliders, bodies move in the physics step and stop on solid ground, queries work on
// the scene's colliders.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

class ContactLog : public Behaviour {
 public:
  ENG_COMPONENT(ContactLog)
  std::vector<std::string>* journal = nullptr;
  std::string who;
  Vec3 lastNormal;
  Collider* lastOther = nullptr;

  void onTriggerEnter(Collider& o) override { note("trigger-enter", o); }
  void onTriggerStay(Collider& o) override { note("trigger-stay", o); }
  void onTriggerExit(Collider& o) override { note("trigger-exit", o); }
  void onCollisionEnter(const Collision& c) override {
    lastNormal = c.normal;
    lastOther = c.collider;
    note("collision-enter", *c.collider);
  }
  void onCollisionStay(const Collision& c) override { note("collision-stay", *c.collider); }
  void onCollisionExit(const Collision& c) override { note("collision-exit", *c.collider); }
  void onTriggerEnter2D(Collider2D& o) override { note("trigger-enter-2d", o); }
  void onTriggerExit2D(Collider2D& o) override { note("trigger-exit-2d", o); }

 private:
  void note(const char* what, physics::ColliderBase& o) {
    if (journal) journal->push_back(who + " " + what + " " + o.gameObject().name());
  }
};

// Hears only the start of a contact: it has no stay hook.
class EnterLog : public Behaviour {
 public:
  ENG_COMPONENT(EnterLog)
  std::vector<std::string>* journal = nullptr;
  void onTriggerEnter(Collider& o) override { journal->push_back("enter " + o.gameObject().name()); }
};

// Adds a stay hook without a declaration of its own.
class StayingEnterLog : public EnterLog {
 public:
  void onTriggerStay(Collider& o) override { journal->push_back("stay " + o.gameObject().name()); }
};

class PhysicsScene : public EngineTest {
 protected:
  // One frame of exactly one fixed step.
  static void steps(int n) {
    for (int i = 0; i < n; ++i) engine().step(0.02);
  }

  GameObject* object(const std::string& name, Vec3 pos, Transform* parent = nullptr) {
    GameObject* go = GameObject::create(name, parent);
    go->transform().setPosition(pos);
    auto* log = go->addComponent<ContactLog>();
    log->journal = &journal;
    log->who = name;
    return go;
  }
  SphereCollider* ball(GameObject* go, float radius, bool trigger = false) {
    auto* c = go->addComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
  }
  BoxCollider* box(GameObject* go, Vec3 size, bool trigger = false) {
    auto* c = go->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  static Rigidbody* body(GameObject* go, bool kinematic) {
    auto* b = go->addComponent<Rigidbody>();
    b->isKinematic = kinematic;
    b->useGravity = !kinematic;
    return b;
  }
  std::vector<std::string> take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;
};

using Strings = std::vector<std::string>;

TEST_F(PhysicsScene, TriggerEnterStayAndExitReachTheComponentsOfBothObjects) {
  GameObject* mover = object("mover", {-5, 0, 0});
  ball(mover, 0.5f);
  body(mover, true);
  GameObject* zone = object("zone", {0, 0, 0});
  box(zone, {2, 2, 2}, true);
  steps(1);
  EXPECT_TRUE(take().empty());

  mover->transform().setPosition({-1.2f, 0, 0});
  steps(1);
  EXPECT_EQ(take(), (Strings{"mover trigger-enter zone", "zone trigger-enter mover"}));
  steps(1);
  EXPECT_EQ(take(), (Strings{"mover trigger-stay zone", "zone trigger-stay mover"}));
  mover->transform().setPosition({-1.6f, 0, 0});
  steps(1);
  EXPECT_EQ(take(), (Strings{"mover trigger-exit zone", "zone trigger-exit mover"}));
  steps(1);
  EXPECT_TRUE(take().empty());
}

TEST_F(PhysicsScene, ContactsAreOnlyLookedForWhenOneSideHasABody) {
  GameObject* a = object("a", {0, 0, 0});
  ball(a, 1, true);
  GameObject* b = object("b", {1, 0, 0});
  ball(b, 1);
  steps(2);
  EXPECT_TRUE(take().empty());
  // A kinematic body counts, also when added later.
  body(b, true);
  steps(1);
  EXPECT_EQ(take(), (Strings{"a trigger-enter b", "b trigger-enter a"}));
}

TEST_F(PhysicsScene, AScaledColliderUsesItsWorldSize) {
  GameObject* parent = GameObject::create("parent");
  parent->transform().setLocalScale({4, 4, 4});
  GameObject* zone = object("zone", {10, 0, 0}, &parent->transform());
  box(zone, {1, 1, 1}, true);  // 4 wide in the world
  GameObject* probe = object("probe", {8.3f, 0, 0});
  ball(probe, 0.5f);
  body(probe, true);
  steps(1);
  EXPECT_EQ(take(), (Strings{"zone trigger-enter probe", "probe trigger-enter zone"}));

  // Scale changed at run time: the next step sees the box shrunk (and moved with its parent).
  parent->transform().setLocalScale({1, 1, 1});
  steps(1);
  EXPECT_EQ(take(), (Strings{"zone trigger-exit probe", "probe trigger-exit zone"}));

  // A sphere takes the largest of its scale components: radius 1.5 reaches the box from 6.6.
  parent->transform().setLocalScale({4, 4, 4});
  probe->transform().setPosition({6.6f, 0, 0});
  steps(1);
  EXPECT_TRUE(take().empty());
  probe->transform().setLocalScale({1, 3, 1});
  steps(1);
  EXPECT_EQ(take(), (Strings{"zone trigger-enter probe", "probe trigger-enter zone"}));
}

TEST_F(PhysicsScene, ABodyOnAnAncestorCountsAndItsObjectGetsTheHooksToo) {
  GameObject* rider = object("rider", {0, 0, 0});
  body(rider, true);
  GameObject* feet = object("feet", {0, -1, 0}, &rider->transform());
  ball(feet, 0.5f);
  GameObject* pad = object("pad", {0, -1.5f, 0});
  box(pad, {2, 0.5f, 2}, true);
  steps(1);
  EXPECT_EQ(take(), (Strings{"feet trigger-enter pad", "rider trigger-enter pad", "pad trigger-enter feet"}));
  EXPECT_NE(feet->getComponent<SphereCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsScene, DisabledDeactivatedOrDestroyedCollidersEndContactsWithoutExit) {
  GameObject* mover = object("mover", {0, 0, 0});
  ball(mover, 0.5f);
  body(mover, true);
  GameObject* zone = object("zone", {0.5f, 0, 0});
  BoxCollider* zoneBox = box(zone, {1, 1, 1}, true);
  steps(1);
  ASSERT_EQ(take().size(), 2u);

  zoneBox->setEnabled(false);
  steps(2);
  EXPECT_TRUE(take().empty());
  zoneBox->setEnabled(true);
  steps(1);
  EXPECT_EQ(take(), (Strings{"mover trigger-enter zone", "zone trigger-enter mover"}));

  zone->setActive(false);
  steps(1);
  EXPECT_TRUE(take().empty());
  zone->setActive(true);
  steps(1);
  EXPECT_EQ(take(), (Strings{"mover trigger-enter zone", "zone trigger-enter mover"}));

  // Destroying takes effect at the end of the frame: this frame's step still sees it.
  destroy(zone);
  steps(1);
  EXPECT_EQ(take(), (Strings{"mover trigger-stay zone", "zone trigger-stay mover"}));
  steps(1);
  EXPECT_TRUE(take().empty());
}

namespace {
// Switches its own object's collider off at its first trigger contact, as a collector that is done
// for the step would.
class SwitchesOffOnEnter : public Behaviour {
 public:
  ENG_COMPONENT(SwitchesOffOnEnter)
  Ref<Collider> own;
  void onTriggerEnter(Collider&) override {
    if (own) own->setEnabled(false);
  }
};

// Takes one thing, then switches itself off, as a collector that is full would.
class TakesOne : public Behaviour {
 public:
  ENG_COMPONENT(TakesOne)
  int taken = 0;
  void onTriggerEnter(Collider&) override {
    ++taken;
    setEnabled(false);
  }
};
}  // namespace

TEST_F(PhysicsScene, AComponentSwitchedOffByAnEarlierHookOfTheStepGetsNoMoreHooksInIt) {
  GameObject* collector = object("collector", {-5, 0, 0});
  ball(collector, 0.5f);
  body(collector, true);
  auto* takes = collector->addComponent<TakesOne>();
  ball(object("first", {0, 0, 0}), 0.5f, true);
  ball(object("second", {0, 0, 0.5f}), 0.5f, true);
  steps(1);
  take();

  collector->transform().setPosition({0, 0, 0.25f});  // touches both in the same step
  steps(1);
  EXPECT_EQ(takes->taken, 1);
  // The collider stays on: the others and the collector's other components still meet it.
  EXPECT_EQ(take().size(), 4u);
}

TEST_F(PhysicsScene, AColliderSwitchedOffByAnEarlierHookOfTheStepGetsNoMoreContactsInIt) {
  GameObject* collector = object("collector", {-5, 0, 0});
  SphereCollider* own = ball(collector, 0.5f);
  body(collector, true);
  collector->addComponent<SwitchesOffOnEnter>()->own = own;
  ball(object("first", {0, 0, 0}), 0.5f, true);
  ball(object("second", {0, 0, 0.5f}), 0.5f, true);
  steps(1);
  EXPECT_TRUE(take().empty());

  collector->transform().setPosition({0, 0, 0.25f});  // touches both in the same step
  steps(1);
  const Strings got = take();
  ASSERT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
  // One pair is delivered on both sides; the other one never reaches either side.
  const std::string other = got[0] == "collector trigger-enter first" ? "second" : "first";
  EXPECT_EQ(got[1], (other == "second" ? "first" : "second") + std::string(" trigger-enter collector"));
  steps(2);
  EXPECT_TRUE(take().empty());
}

// Colliders are re-read only when their transform changed: every way a placement can change
// without touching the collider itself still reaches the contact world.
TEST_F(PhysicsScene, CollidersFollowMovesOfAncestorsReparentingAndMovesWhileInactive) {
  GameObject* probe = object("probe", {0, 0, 0});
  ball(probe, 0.5f);
  body(probe, true);
  GameObject* carrier = GameObject::create("carrier");
  GameObject* zone = object("zone", {10, 0, 0}, &carrier->transform());
  box(zone, {1, 1, 1}, true);
  steps(2);
  EXPECT_TRUE(take().empty());

  // A moved grandparent-level object carries the zone onto the probe.
  carrier->transform().setPosition({-9.5f, 0, 0});
  steps(1);
  EXPECT_EQ(take(), (Strings{"probe trigger-enter zone", "zone trigger-enter probe"}));

  // Reparented under a far object, keeping its local placement: it leaves.
  GameObject* far = GameObject::create("far");
  far->transform().setPosition({0, 50, 0});
  zone->transform().setParent(&far->transform(), false);
  steps(1);
  EXPECT_EQ(take(), (Strings{"probe trigger-exit zone", "zone trigger-exit probe"}));

  // Moved while its object is inactive: enabling again reads the new place.
  zone->setActive(false);
  steps(1);
  far->transform().setPosition({-10, 0, 0});
  steps(1);
  EXPECT_TRUE(take().empty());
  zone->setActive(true);
  steps(1);
  EXPECT_EQ(take(), (Strings{"probe trigger-enter zone", "zone trigger-enter probe"}));

  // A layer change is seen too: the zone moved to a layer of its own still meets the probe (all
  // layers meet), and the stay continues without a new enter.
  zone->setLayer(4);
  steps(1);
  EXPECT_EQ(take(), (Strings{"probe trigger-stay zone", "zone trigger-stay probe"}));
  EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 0.1f, 1u << 4).size(), 1u);

  // A destroyed collider whose transform changed in its last frame leaves cleanly.
  far->transform().setPosition({-9.9f, 0, 0});
  destroy(zone);
  steps(2);
  EXPECT_EQ(take(), (Strings{"probe trigger-stay zone", "zone trigger-stay probe"}));
}

// Several colliders on one object, some switched off in between (the last registered one then
// takes the freed place): every one left still follows each move of its object.
TEST_F(PhysicsScene, EveryColliderLeftOnAnObjectFollowsItsMovesAfterOthersWentOff) {
  GameObject* a = GameObject::create("a");
  GameObject* b = GameObject::create("b");
  std::vector<SphereCollider*> onA, onB;
  for (int i = 0; i < 3; ++i) onA.push_back(ball(a, 0.2f + 0.1f * static_cast<float>(i), true));
  for (int i = 0; i < 2; ++i) onB.push_back(ball(b, 0.2f + 0.1f * static_cast<float>(i), true));
  steps(1);
  onA[1]->setEnabled(false);  // a middle one of a
  onB[0]->setEnabled(false);  // b's first
  destroy(onA[0]);
  steps(1);
  const struct {
    const char* what;
    Vec3 aAt, bAt;
  } moves[] = {{"apart", {10, 0, 0}, {-10, 0, 0}}, {"swapped", {-10, 0, 0}, {10, 0, 0}}, {"up", {0, 20, 0}, {0, -20, 0}}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    a->transform().setPosition(m.aAt);
    b->transform().setPosition(m.bAt);
    steps(1);
    const std::vector<Collider*> atA = Physics::overlapSphere(m.aAt, 0.05f);
    const std::vector<Collider*> atB = Physics::overlapSphere(m.bAt, 0.05f);
    EXPECT_EQ(atA, (std::vector<Collider*>{onA[2]}));
    EXPECT_EQ(atB, (std::vector<Collider*>{onB[1]}));
  }
  // Switched on again, it follows as well.
  onA[1]->setEnabled(true);
  a->transform().setPosition({0, 0, 30});
  steps(1);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 30}, 0.05f).size(), 2u);
  EXPECT_TRUE(Physics::overlapSphere({0, 20, 0}, 0.05f).empty());
}

// Fields are read when the collider is enabled, at the next step after that, on every move of its
// transform, and whenever Physics::syncTransforms() is called.
TEST_F(PhysicsScene, ColliderFieldsAreReadAfterEnablingOnMovesAndWhenSyncedByHand) {
  GameObject* probe = object("probe", {0, 0, 0});
  ball(probe, 0.5f);
  body(probe, true);
  GameObject* zone = object("zone", {3, 0, 0});
  SphereCollider* s = ball(zone, 0.5f, true);  // radius set after the enable hook ran
  steps(1);
  EXPECT_TRUE(take().empty());
  s->radius = 3;  // reaches the probe, but the zone has not moved: unseen for now
  steps(1);
  EXPECT_TRUE(take().empty());
  Physics::syncTransforms();
  steps(1);
  EXPECT_EQ(take(), (Strings{"probe trigger-enter zone", "zone trigger-enter probe"}));
  s->radius = 0.5f;
  zone->transform().setPosition({2.9f, 0, 0});
  steps(1);
  EXPECT_EQ(take(), (Strings{"probe trigger-exit zone", "zone trigger-exit probe"}));
}

TEST_F(PhysicsScene, ADynamicBodyFallsOntoSolidGroundAndRestsThere) {
  GameObject* ground = object("ground", {0, -0.5f, 0});
  box(ground, {20, 1, 20});
  GameObject* rock = object("rock", {0, 2, 0});
  ball(rock, 0.5f);
  Rigidbody* rb = body(rock, false);
  ContactLog* log = rock->getComponent<ContactLog>();

  // Falling 1.5 under gravity takes about 0.55 s.
  steps(20);
  EXPECT_TRUE(take().empty());
  EXPECT_LT(rock->transform().position().y, 2.0f);
  steps(30);
  Strings got = take();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], "ground collision-enter rock");
  EXPECT_EQ(got[1], "rock collision-enter ground");
  EXPECT_EQ(log->lastOther, ground->getComponent<BoxCollider>());
  EXPECT_NEAR(log->lastNormal.y, 1.0f, 1e-4f);
  // Resting: on the surface, not falling, touching every step.
  EXPECT_NEAR(rock->transform().position().y, 0.5f, 2e-3f);
  EXPECT_NEAR(rb->velocity.y, 0.0f, 1e-3f);
  steps(1);
  EXPECT_EQ(take(), (Strings{"ground collision-stay rock", "rock collision-stay ground"}));
}

// A resting body stops on what is under it now: each change of the solids around it counts at once.
TEST_F(PhysicsScene, ARestingBodyFollowsEveryChangeOfTheSolidsUnderIt) {
  GameObject* ground = object("ground", {0, -0.5f, 0});
  BoxCollider* floor = box(ground, {20, 1, 20});
  GameObject* rock = object("rock", {0, 1, 0});
  ball(rock, 0.5f);
  body(rock, false);
  steps(40);
  ASSERT_NEAR(rock->transform().position().y, 0.5f, 2e-3f);
  auto y = [&] { return rock->transform().position().y; };

  ground->transform().setPosition({0, -0.3f, 0});  // raised: pushed up with it
  steps(1);
  EXPECT_NEAR(y(), 0.7f, 2e-3f);
  floor->isTrigger = true;  // no longer solid (read when synced by hand): falls
  Physics::syncTransforms();
  steps(5);
  EXPECT_LT(y(), 0.65f);
  floor->isTrigger = false;
  Physics::syncTransforms();
  steps(20);
  EXPECT_NEAR(y(), 0.7f, 2e-3f);

  // Solids that come within reach of the resting body: one made there, one moved there.
  GameObject* step = object("step", {0, 0.3f, 0});
  box(step, {2, 0.2f, 2});
  steps(1);
  EXPECT_NEAR(y(), 0.9f, 2e-3f);
  GameObject* plank = object("plank", {50, 0.5f, 0});
  box(plank, {2, 0.2f, 2});
  steps(1);
  plank->transform().setPosition({0, 0.5f, 0});
  steps(1);
  EXPECT_NEAR(y(), 1.1f, 2e-3f);
  plank->getComponent<BoxCollider>()->setEnabled(false);
  step->getComponent<BoxCollider>()->setEnabled(false);

  floor->setEnabled(false);  // gone: falls onto a shelf that appears below
  GameObject* shelf = object("shelf", {0, -2.5f, 0});
  BoxCollider* shelfBox = box(shelf, {4, 1, 4});
  steps(60);
  EXPECT_NEAR(y(), -1.5f, 2e-3f);
  body(shelf, true);  // a body of its own: bodies do not stop bodies
  steps(10);
  EXPECT_LT(y(), -1.6f);
  EXPECT_TRUE(shelfBox->isActiveAndEnabled());
}

TEST_F(PhysicsScene, BodiesMoveInThePhysicsStep) {
  GameObject* go = GameObject::create("body");
  Rigidbody* rb = go->addComponent<Rigidbody>();
  rb->useGravity = false;
  rb->movePosition({3, 0, 0});
  rb->moveRotation(Quat::euler(0, 90, 0));
  EXPECT_EQ(go->transform().position(), Vec3::zero());  // not before the step
  steps(1);
  EXPECT_NEAR(go->transform().position().x, 3, 1e-5f);
  EXPECT_NEAR(Quat::angle(go->transform().rotation(), Quat::euler(0, 90, 0)), 0, 1e-2f);

  // A force of 2 on mass 2 for one 0.02 s step: velocity 0.02, moved 0.0004.
  rb->mass = 2;
  rb->addForce({2, 0, 0});
  steps(1);
  EXPECT_NEAR(rb->velocity.x, 0.02f, 1e-6f);
  EXPECT_NEAR(go->transform().position().x, 3.0004f, 1e-5f);
  steps(1);  // the force was used up; the velocity stays
  EXPECT_NEAR(rb->velocity.x, 0.02f, 1e-6f);

  // Gravity pulls dynamic bodies only.
  rb->useGravity = true;
  rb->isKinematic = true;
  rb->velocity = Vec3::zero();
  steps(5);
  EXPECT_EQ(rb->velocity, Vec3::zero());
  rb->isKinematic = false;
  steps(5);
  EXPECT_NEAR(rb->velocity.y, -9.81f * 0.1f, 1e-4f);
}

TEST_F(PhysicsScene, QueriesFindSceneCollidersByLayerAndSkipTriggersWhenAsked) {
  GameObject* near = object("near", {0, 0, 3});
  box(near, {1, 1, 1}, true);
  GameObject* wall = object("wall", {0, 0, 6});
  box(wall, {4, 4, 1});
  wall->setLayer(8);
  GameObject* far = object("far", {0, 0, 9});
  ball(far, 1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), near);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, true));
  EXPECT_EQ(hit.gameObject(), wall);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1u << 8), true));
  EXPECT_EQ(hit.gameObject(), far);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 7.5f, ~(1u << 8), true));

  // A move is seen once the transforms are synced: explicitly, or by the next frame.
  far->transform().setPosition({0, 0, 20});
  Physics::syncTransforms();
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1u << 8), true));
  EXPECT_NEAR(hit.distance, 19, 1e-5f);
  far->transform().setPosition({0, 0, 30});
  steps(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~(1u << 8), true));
  EXPECT_NEAR(hit.distance, 29, 1e-5f);

  // Passing 0.8 beside the wall's edge: a ray misses, a sphere of radius 1 does not.
  EXPECT_FALSE(Physics::raycast({2.8f, 0, 0}, {0, 0, 1}, 100));
  ASSERT_TRUE(Physics::sphereCast({2.8f, 0, 0}, 1, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.gameObject(), wall);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 4}, 1.2f).size(), 1u);
  EXPECT_EQ(Physics::overlapSphere({0, 0, 4}, 1.6f).size(), 2u);
  EXPECT_TRUE(Physics::overlapSphere({0, 0, 4}, 1.6f, 1u << 3).empty());

  // A kept hit reads as empty once its collider is destroyed.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  destroy(near);
  steps(1);
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.gameObject(), nullptr);
}

TEST_F(PhysicsScene, FlatBoxesTriggerTheFlatHooks) {
  GameObject* widget = object("widget", {100, 100, 0});
  auto* a = widget->addComponent<BoxCollider2D>();
  a->size = {50, 50};
  a->isTrigger = true;
  body(widget, true);
  GameObject* slot = object("slot", {140, 100, 0});
  slot->addComponent<BoxCollider2D>()->size = {40, 40};
  GameObject* solid = object("solid", {100, 100, 0});
  ball(solid, 30);  // a 3D collider in the same spot is not a flat contact
  steps(1);
  EXPECT_EQ(take(), (Strings{"widget trigger-enter-2d slot", "slot trigger-enter-2d widget"}));
  slot->transform().setPosition({200, 100, 0});
  steps(1);
  EXPECT_EQ(take(), (Strings{"widget trigger-exit-2d slot", "slot trigger-exit-2d widget"}));
}

// Stay contacts are passed over where no component has a stay hook; one added or removed later
// counts from the next step.
TEST_F(PhysicsScene, StayHooksReachOnlyComponentsThatHaveThemAsTheyComeAndGo) {
  GameObject* mover = GameObject::create("mover");
  mover->transform().setPosition({-1.2f, 0, 0});
  ball(mover, 0.5f);
  body(mover, true);
  mover->addComponent<EnterLog>()->journal = &journal;
  GameObject* zone = object("zone", {0, 0, 0});
  box(zone, {2, 2, 2}, true);
  steps(1);
  EXPECT_EQ(take(), (Strings{"enter zone", "zone trigger-enter mover"}));
  steps(1);
  EXPECT_EQ(take(), (Strings{"zone trigger-stay mover"}));
  destroy(zone->getComponent<ContactLog>());
  steps(1);
  EXPECT_EQ(take(), (Strings{"zone trigger-stay mover"})) << "it goes at the end of the frame";
  steps(1);
  EXPECT_TRUE(take().empty()) << "nothing on either side has a stay hook";
  mover->addComponent<StayingEnterLog>()->journal = &journal;
  steps(1);
  EXPECT_EQ(take(), (Strings{"stay zone"})) << "a type without its own declaration is taken to have one";
}

}  // namespace
