#include "game/train/tail_movement.h"

#include <algorithm>

#include "engine/anim/clip_animation.h"
#include "game/train/snake_movement.h"
#include "game/train/triggers.h"

namespace game {

namespace {
constexpr float kFollowSpeed = 6;
}

// The car was appended behind the entry before it in the head's list. That is the entry
// before the last unless the list changed between the spawn and this first step, so the car
// looks itself up rather than taking the second to last entry blindly.
void TailMovement::start() {
  if (!Snake1) return;
  speed = kFollowSpeed;
  eng::GameObject* head = eng::GameObject::findWithTag(PlayerTag);
  mainSnake1 = head ? head->getComponent<SnakeMovement>() : nullptr;
  auto* snake = mainSnake1.get();
  if (!snake) {
    eng::Debug::logError("TailMovement: no SnakeMovement on the object tagged \"" + PlayerTag + "\"");
    return;
  }
  const auto& list = snake->tailObjects;
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i] == eng::Ref<eng::GameObject>(&gameObject())) {
      tailTarget = list[i - 1];
      return;
    }
  if (list.size() >= 2) tailTarget = list[list.size() - 2];
}

void TailMovement::fixedUpdate() {
  if (!Snake1) return;
  auto* targetObject = tailTarget.get();
  if (!targetObject) return;
  tailTargetPosition = targetObject->transform().position();
  const eng::Vec3 here = transform().position();
  if ((tailTargetPosition - here).sqrMagnitude() > 1e-8f) transform().lookAt(tailTargetPosition);
  const float t = std::clamp(eng::Time::deltaTime() * speed, 0.0f, 1.0f);
  transform().setPosition(eng::Vec3::lerpUnclamped(here, tailTargetPosition, t));
}

eng::Routine TailMovement::loseCarToSkeleton() {
  auto* snake = mainSnake1.get();
  if (!snake) co_return;
  snake->startCoroutine(snake->SubtractTail());
  co_await eng::WaitForSeconds(0.08);
  if (auto* s = mainSnake1.get()) s->startCoroutine(s->SubtractTailFast());
}

void TailMovement::onTriggerEnter(eng::Collider& other) {
  const std::string& name = other.gameObject().name();
  if (name == "Skeleton") {
    auto* hub = Triggers::Get();
    if (hub && hub->IsDestroyCylendars) startCoroutine(loseCarToSkeleton());
    return;
  }
  const eng::Ref<eng::GameObject>* party = nullptr;
  if (name == "oxigenBlue") party = &YellowPArty;
  else if (name == "oxigenGreen") party = &GreenParty;
  else if (name == "oxigenOrange") party = &OrnagePAty;
  if (!party) return;
  if (auto* anim = animation.get())
    if (auto* clip = anim->getComponent<eng::ClipAnimation>()) clip->play(name);
  if (auto* effect = party->get()) effect->setActive(true);
}

}  // namespace game
