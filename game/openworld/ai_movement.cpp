/*
 * Takes a wanderer from its drop to its walk and settles its bumps with other insects. Contact
 * with the ground starts Spawn, which waits, sets canMove, adjusts the body and begins the turn.
 * CharacterMove does the stepping, but this class does not call it, so an outside caller has to
 * run it each frame. Bumps go through CheckAngle to OnAiCollection, where the level counts decide.
 */
#include "game/openworld/ai_movement.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/random/random.h"
#include "engine/tween/tween.h"
#include "game/interact/collectable.h"

namespace game {

using VANTORIX::InteractSyetem::Collectable;

namespace {
constexpr double kLandingWait = 1;
constexpr double kBodyRemoval = 0.5;
constexpr double kTurnSeconds = 1;
constexpr double kEatenShrink = 0.3;
}  // namespace

void AiMovement::awake() { gameStarted = true; }

void AiMovement::onEnable() {
  // Only the first enable looks up the collectable; later ones keep the reference.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  collectable = getComponent<Collectable>();
}

void AiMovement::onCollisionEnter(const eng::Collision& collision) {
  if (collision.gameObject && collision.gameObject->compareTag("Planet")) startCoroutine(Spawn());
  if (collision.gameObject && collision.gameObject->getComponent<Collectable>() && collision.transform &&
      CheckAngle(*collision.transform))
    OnAiCollection(*collision.gameObject);
}

void AiMovement::RandomWalk() { transform().translate(transform().forward() * (speed * eng::Time::deltaTime()), true); }

void AiMovement::CharacterMove() {
  if (gameStarted && canMove) RandomWalk();
}

eng::Routine AiMovement::Spawn() {
  co_await eng::WaitForSeconds(kLandingWait);
  canMove = true;
  if (auto* a = getComponent<eng::Animator>()) a->setTrigger("Walk");
  CharecterConstraints();
  Rotation();
}

void AiMovement::CharecterConstraints() {
  auto* body = getComponent<eng::Rigidbody>();
  if (!body) return;
  // Rotation is frozen for both kinds of wanderer; the steps after the keepBody check are for
  // those that lose their body.
  body->freezeRotation = true;
  if (keepBody) return;
  // A trigger collider no longer rests on the ground, so gravity has to be off for the half second
  // the body remains.
  body->useGravity = false;
  if (auto* c = getComponent<eng::Collider>()) c->isTrigger = true;
  eng::destroy(body, kBodyRemoval);
  // Its sense spheres carry still bodies of their own only to keep their contacts apart from the
  // falling body's; they go with it, so the spheres of many wanderers do not meet each other.
  std::vector<eng::Rigidbody*> senses;
  gameObject().getComponentsInChildren(senses, true);
  for (eng::Rigidbody* s : senses)
    if (s != body && s->isKinematic) eng::destroy(s, kBodyRemoval);
}

void AiMovement::Rotation() {
  // Blocks a second turn until OnAiCollection clears the flag after a bump with an equal or
  // stronger insect.
  if (canRoate) return;
  canRoate = true;
  const float degrees = static_cast<float>(eng::Random::range(-179, 181));
  // Turned about its own up axis by the change each frame, so a planet's pull may right it
  // meanwhile.
  auto turned = std::make_shared<float>(0.0f);
  eng::Ref<eng::Transform> self(transform());
  eng::tween::toFloat(
      eng::Ref<eng::Object>(this), [turned] { return *turned; },
      [turned, self](float v) {
        // Only the difference is applied: when the tween goes from 28 to 30 degrees, the insect
        // turns by 2 more.
        if (eng::Transform* t = self.get()) t->setRotation(eng::Quat::angleAxis(v - *turned, t->up()) * t->rotation());
        *turned = v;
      },
      degrees, kTurnSeconds);
}

bool AiMovement::CheckAngle(const eng::Transform& ai) {
  const eng::Vec3 d = ai.position() - transform().position();
  const eng::Vec3 f = transform().forward();
  const float lengths = d.magnitude() * f.magnitude();
  float angle = 0;
  // Coinciding positions give a length near zero; the division is then skipped and the angle stays
  // 0.
  if (lengths >= 1e-15f) {
    // Rounding can push the ratio slightly past 1, where acos would give NaN.
    const float c = std::clamp(eng::Vec3::dot(d, f) / lengths, -1.0f, 1.0f);
    angle = std::acos(c) * 57.29578f;
  }
  // The sign tells the side: with forward (0,0,1), an insect at offset (1,0,1) gives a cross
  // product with y -1, so 45 becomes -45.
  if (eng::Vec3::dot(eng::Vec3::up(), eng::Vec3::cross(d, f)) < 0) angle = -angle;
  CurrentAngle = angle;
  return angle < kAheadAngle;
}

void AiMovement::OnAiCollection(eng::GameObject& AiInsect) {
  auto* other = AiInsect.getComponent<Collectable>();
  Collectable* own = collectable.get();
  if (!other || !own) return;
  // Only a strictly weaker insect is eaten: a 3 eats a 2, but against another 3 it just becomes
  // free to turn again.
  if (other->levelCount < own->levelCount) {
    if (eng::GameObject* body = other->antData.get())
      eng::tween::scale(body->transform(), 0.0f, kEatenShrink).setEase(eng::Ease::OutBounce);
    if (auto* rb = AiInsect.getComponent<eng::Rigidbody>()) rb->isKinematic = true;
    // With its collider off, the eaten insect cannot be bumped through it again while it shrinks.
    if (auto* c = AiInsect.getComponent<eng::Collider>()) c->setEnabled(false);
  } else {
    canRoate = false;
  }
}

}  // namespace game
