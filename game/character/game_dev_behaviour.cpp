#include "game/character/game_dev_behaviour.h"

#include "engine/anim/animator.h"

namespace GameDevUtils {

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
