/*
 * Finds the character's components on demand and passes the engine's start, update and fixedUpdate
 * hooks on to subscribers. The getters share one pattern: return the live cached reference, or
 * else search and store the result.
 */
#include "game/character/game_dev_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"

namespace GameDevUtils {

eng::Collider* GameDevBehaviour::Collider() {
  if (eng::Collider* c = collider.get()) return c;
  eng::Collider* found = getComponent<eng::Collider>();
  // A failed search stores null, so the next call searches again and finds a component added in
  // the meantime.
  collider = found;
  return found;
}

eng::Rigidbody* GameDevBehaviour::Rigidbody() {
  if (eng::Rigidbody* b = rigidbody.get()) return b;
  eng::Rigidbody* found = getComponent<eng::Rigidbody>();
  rigidbody = found;
  return found;
}

eng::Animator* GameDevBehaviour::Animator() {
  if (eng::Animator* a = animator.get()) return a;
  eng::Animator* found = getComponent<eng::Animator>();
  if (found == nullptr) found = getComponentInChildren<eng::Animator>();
  animator = found;
  return found;
}

void GameDevBehaviour::start() {
  if (OnInit.listenerCount() > 0) OnInit.invoke();
}

void GameDevBehaviour::update() {
  if (OnUpdate.listenerCount() > 0) OnUpdate.invoke();
}

void GameDevBehaviour::fixedUpdate() {
  if (OnPhysicsStep.listenerCount() > 0) OnPhysicsStep.invoke();
}

}  // namespace GameDevUtils
