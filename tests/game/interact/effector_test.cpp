/*
 * Checks how an effector answers a contact: it looks for an effect container on the toucher or its
 * ancestors, records the toucher's position, and then runs its own reaction, which emits its id to
 * that container. The test effectors override that reaction to log calls, some latching after the
 * first contact and some repeating. Contacts are mostly made by calling the enter handlers
 * directly, and the last test repeats the idea through real physics steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/interact/action_effect.h"
#include "game/interact/collide_effector.h"
#include "game/interact/effect_container.h"
#include "game/interact/trigger_effector.h"

using namespace VANTORIX::InteractSyetem;

namespace {

// A body that level objects react to.
class Carrier : public eng::Component, public IEffectContainer {
 public:
  ENG_COMPONENT(Carrier)
  bool AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) override {
    return effects.AddEffect(id, std::move(effect));
  }
  void EmitEffect(const IEffector& effect) override {
    // Logged before forwarding, so an id shows up here even if no effect is registered under it.
    emitted.push_back(effect.Id());
    effects.EmitEffect(effect);
  }
  // Emitting by plain string is not logged, so the list holds just the ids that came from
  // effectors.
  void EmitEffect(const std::string& effectId) override { effects.EmitEffect(effectId); }

  std::vector<std::string> emitted;
  EffectContainer effects;
};

struct Reaction {
  std::string toucher;
  // Filled by a dynamic_cast, so it is null if the container found is not a Carrier.
  Carrier* container;
  eng::Vec3 pointAtReaction;
};

// Latches like food and gates do: the flag goes up before the base reaction.
class LatchingTrigger : public TriggerEffector {
 public:
  ENG_COMPONENT(LatchingTrigger)
  std::vector<Reaction> reactions;

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override {
    triggered = true;
    TriggerEffector::OnEffect(other, container);
    // The point is copied during the reaction, so a test can tell whether it was already recorded
    // at this moment or was set later.
    reactions.push_back({other.gameObject().name(), dynamic_cast<Carrier*>(&container), effectPoint()});
  }
};

// Reacts to every contact, like a finish trigger.
class RepeatingTrigger : public TriggerEffector {
 public:
  ENG_COMPONENT(RepeatingTrigger)
  int reactions = 0;

 protected:
  // Leaves the triggered flag alone, so the next contact gets through to it again.
  void OnEffect(eng::Collider& other, IEffectContainer& container) override {
    TriggerEffector::OnEffect(other, container);
    ++reactions;
  }
};

// The same latch, reached through a collision instead of a trigger contact.
class LatchingRamp : public CollideEffector {
 public:
  ENG_COMPONENT(LatchingRamp)
  int reactions = 0;

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override {
    triggered = true;
    CollideEffector::OnEffect(other, container);
    ++reactions;
  }
};

class EffectorTest : public ::testing::Test {
 protected:
  // The engine is global to the process, so it is cleared before and after a test to keep objects
  // from leaking into the next one.
  void SetUp() override { eng::engine().reset(); }
  void TearDown() override { eng::engine().reset(); }

  // A toucher object with a collider; `withContainer` puts a Carrier on the object itself.
  static eng::Collider* toucher(const std::string& name, eng::Vec3 at, bool withContainer,
                                eng::Transform* parent = nullptr) {
    auto* go = eng::GameObject::create(name, parent);
    go->transform().setPosition(at);
    if (withContainer) go->addComponent<Carrier>();
    auto* box = go->addComponent<eng::BoxCollider>();
    box->center = {0.4f, 0, 0.5f};  // the collider sits off the object's origin
    return box;
  }

  // Builds an effector of the wanted type with a trigger box. The id is also put in the object's
  // name, which keeps several effectors in one scene apart.
  template <class T>
  static T* effector(const std::string& id) {
    auto* go = eng::GameObject::create("Effector " + id);
    auto* e = go->addComponent<T>();
    e->id = id;
    go->addComponent<eng::BoxCollider>()->isTrigger = true;
    return e;
  }
};

TEST_F(EffectorTest, LatchingEffectorReactsOnceForItsWholeLife) {
  auto* food = effector<LatchingTrigger>("food");
  eng::Collider* first = toucher("first", {1, 0, 2}, true);
  eng::Collider* second = toucher("second", {5, 0, 2}, true);

  food->onTriggerEnter(*first);
  food->onTriggerEnter(*first);
  food->onTriggerEnter(*second);  // another container changes nothing either

  ASSERT_EQ(food->reactions.size(), 1u);
  EXPECT_EQ(food->reactions[0].toucher, "first");
  EXPECT_TRUE(food->triggered);
  // One entry after three contacts: the latch blocks the emission as well as the reaction.
  EXPECT_EQ(first->gameObject().getComponent<Carrier>()->emitted, std::vector<std::string>{"food"});
  EXPECT_TRUE(second->gameObject().getComponent<Carrier>()->emitted.empty());
}

TEST_F(EffectorTest, ToucherWithoutContainerLeavesTheEffectorForTheNextOne) {
  auto* food = effector<LatchingTrigger>("food");
  auto* parent = eng::GameObject::create("plain parent");
  // Neither the stray nor its parent has a container, so the upward search ends with nothing.
  eng::Collider* stray = toucher("stray", {3, 3, 3}, false, &parent->transform());
  eng::Collider* player = toucher("player", {0, 0, 9}, true);

  food->onTriggerEnter(*stray);
  EXPECT_TRUE(food->reactions.empty());
  EXPECT_FALSE(food->triggered);
  // The stray stands at (3, 3, 3), yet the point is still zero: it is not recorded for a toucher
  // without a container.
  EXPECT_EQ(food->effectPoint(), eng::Vec3::zero());

  food->onTriggerEnter(*player);
  ASSERT_EQ(food->reactions.size(), 1u);
  EXPECT_EQ(food->reactions[0].toucher, "player");
}

TEST_F(EffectorTest, ContainerIsFoundOnTheNearestAncestor) {
  auto* body = eng::GameObject::create("body");
  auto* bodyCarrier = body->addComponent<Carrier>();
  auto* limb = eng::GameObject::create("limb", &body->transform());
  auto* outer = eng::GameObject::create("outer");
  outer->addComponent<Carrier>();
  // Completes the chain claw, limb, body, outer. Both body and outer have a Carrier, and the
  // search from the claw must stop at body.
  body->transform().setParent(&outer->transform());
  eng::Collider* claw = toucher("claw", {0, 1, 0}, false, &limb->transform());

  auto* gate = effector<LatchingTrigger>("gate");
  gate->onTriggerEnter(*claw);
  ASSERT_EQ(gate->reactions.size(), 1u);
  EXPECT_EQ(gate->reactions[0].container, bodyCarrier);
  // The toucher stays the collider that made contact, even though the container sits two levels
  // above it.
  EXPECT_EQ(gate->reactions[0].toucher, "claw");
}

TEST_F(EffectorTest, ContainerOnTheToucherItselfWinsOverAncestors) {
  auto* outer = eng::GameObject::create("outer");
  outer->addComponent<Carrier>();
  eng::Collider* own = toucher("own", {}, true, &outer->transform());
  auto* gate = effector<LatchingTrigger>("gate");
  gate->onTriggerEnter(*own);
  ASSERT_EQ(gate->reactions.size(), 1u);
  EXPECT_EQ(gate->reactions[0].container, own->gameObject().getComponent<Carrier>());
}

TEST_F(EffectorTest, EffectPointIsTheTouchersOriginNotTheContact) {
  auto* food = effector<LatchingTrigger>("food");
  // The helper shifts the box by (0.4, 0, 0.5), so its centre is near (2.9, 1, -6.5). Expecting
  // the exact origin rules out the use of that centre.
  eng::Collider* player = toucher("player", {2.5f, 1, -7}, true);
  food->onTriggerEnter(*player);
  ASSERT_EQ(food->reactions.size(), 1u);
  // Recorded before the subclass's own reaction runs.
  EXPECT_EQ(food->reactions[0].pointAtReaction, (eng::Vec3{2.5f, 1, -7}));
  EXPECT_EQ(food->effectPoint(), (eng::Vec3{2.5f, 1, -7}));
}

TEST_F(EffectorTest, ContactEmitsTheEffectRegisteredUnderTheEffectorsId) {
  eng::Collider* player = toucher("player", {}, true);
  auto* carrier = player->gameObject().getComponent<Carrier>();
  int boosts = 0;
  carrier->AddEffect("boost", std::make_shared<ActionEffect>([&] { ++boosts; }));

  auto* pad = effector<RepeatingTrigger>("boost");
  // Its id has no effect on the carrier, so its contact adds nothing to the boosts, but its own
  // reaction still runs.
  auto* other = effector<RepeatingTrigger>("unregistered");
  pad->onTriggerEnter(*player);
  pad->onTriggerEnter(*player);
  other->onTriggerEnter(*player);
  EXPECT_EQ(boosts, 2);
  EXPECT_EQ(pad->reactions, 2);
  EXPECT_EQ(other->reactions, 1);
}

TEST_F(EffectorTest, CollisionFlavourUsesTheCollisionsCollider) {
  // No collider is needed here, because the collision handler is called by hand.
  auto* ramp = eng::GameObject::create("ramp")->addComponent<LatchingRamp>();
  ramp->id = "ramp";
  eng::Collider* stray = toucher("stray", {}, false);
  eng::Collider* player = toucher("player", {0, 2, 4}, true);

  eng::Collision hit;
  hit.collider = stray;
  ramp->onCollisionEnter(hit);
  EXPECT_FALSE(ramp->triggered);
  hit.collider = player;
  // A contact point far from the player, so the last check shows that the player's origin is used
  // and not this value.
  hit.point = {9, 9, 9};
  ramp->onCollisionEnter(hit);
  ramp->onCollisionEnter(hit);
  EXPECT_EQ(ramp->reactions, 1);
  EXPECT_EQ(ramp->effectPoint(), (eng::Vec3{0, 2, 4}));
}

// Through the physics step: a kinematic body walks through a trigger volume and back.
TEST_F(EffectorTest, PhysicsContactsReachTheEffector) {
  auto* food = effector<LatchingTrigger>("food");
  food->transform().setPosition({0, 0, 5});
  auto* player = eng::GameObject::create("player");
  player->addComponent<Carrier>();
  player->addComponent<eng::SphereCollider>();
  // Kinematic, so the loop below decides the position and the physics step just reports the
  // contacts.
  player->addComponent<eng::Rigidbody>()->isKinematic = true;

  // Moves from z = 0 to 9.9 in steps of 0.1, straight through the food at z = 5. The loop after it
  // goes back from 10 to 0.1, so the volume is entered twice while one reaction is expected.
  for (int i = 0; i < 100; ++i) {
    player->transform().setPosition({0, 0, 0.1f * static_cast<float>(i)});
    eng::engine().step(0.02);
  }
  for (int i = 100; i > 0; --i) {
    player->transform().setPosition({0, 0, 0.1f * static_cast<float>(i)});
    eng::engine().step(0.02);
  }
  ASSERT_EQ(food->reactions.size(), 1u);
  EXPECT_EQ(food->reactions[0].toucher, "player");
}

}  // namespace
