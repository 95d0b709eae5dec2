#pragma once
// Base component of the character: caches its collider, rigid body and animation controller
// and raises three events from its own hooks (first enable, frame, physics step). Movement
// behaviours hang off those events; nothing raises them by hand.
#include <functional>

#include "engine/engine.h"
#include "game/character/own_event.h"

namespace eng {
class Collider;
class Rigidbody;
class Animator;
}  // namespace eng

namespace GameDevUtils {

class GameDevBehaviour : public eng::Behaviour {
 public:
  ENG_COMPONENT(GameDevBehaviour)

  using Token = eng::ListenerToken;

  // Cached look-ups: an empty cache (never filled, or its target destroyed) is refilled first.
  // Collider and rigid body come from this object; the animation controller from this object
  // or, failing that, the first one among its descendants. Null when there is none.
  eng::Collider* Collider();
  eng::Rigidbody* Rigidbody();
  eng::Animator* Animator();

  Token SubscribeOnInit(std::function<void()> fn) { return OnInit.addListener(std::move(fn)); }
  Token SubscribeOnUpdate(std::function<void()> fn) { return OnUpdate.addListener(std::move(fn)); }
  Token SubscribeOnPhysicsStep(std::function<void()> fn) { return OnPhysicsStep.addListener(std::move(fn)); }
  bool UnsubscribeOnInit(Token t) { return OnInit.removeListener(t); }
  bool UnsubscribeOnUpdate(Token t) { return OnUpdate.removeListener(t); }
  bool UnsubscribeOnPhysicsStep(Token t) { return OnPhysicsStep.removeListener(t); }

  // OnInit once, when first enabled; OnUpdate every frame; OnPhysicsStep every physics step.
  void start() override;
  void update() override;
  void fixedUpdate() override;

 protected:
  eng::Ref<eng::Collider> collider;
  eng::Ref<eng::Rigidbody> rigidbody;
  eng::Ref<eng::Animator> animator;

  OwnEvent<> OnInit;
  OwnEvent<> OnUpdate;
  OwnEvent<> OnPhysicsStep;
};

}  // namespace GameDevUtils
