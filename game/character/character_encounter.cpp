// The fight encounter's larva ring around the character.
#include "game/character/character_controller.h"
#include "game/character/character_controller_detail.h"

#include <cstdio>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/ads/mediation_manager.h"
#include "game/economy/galary_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/sound_manager.h"
#include "game/flow/ui_manager.h"
#include "game/interact/effect_container.h"
#include "game/interact/lawra.h"
#include "game/interact/special_item.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/util/function_timer.h"

namespace VANTORIX::CharacterController3 {

using namespace detail;

// --- larva ring ------------------------------------------------------------------------------

void CharacterController::GenrateLarwa(int amount, eng::Ref<eng::Transform> larwaTarget) {
  // The count is stored before the ring is started, so totalLarwa already holds the full amount
  // while the larvae still appear one by one.
  totalLarwa = amount;
  CreateEnemiesAroundPoint(amount, transform().position(), kLarwaRadius, larwaTarget);
}

void CharacterController::CreateEnemiesAroundPoint(int num, eng::Vec3 point, float radius,
                                                   eng::Ref<eng::Transform> larwaTarget) {
  // The relative scale adds 0.5 to each axis of the first child instead of setting it, so a model
  // at 1 ends at 1.5.
  if (eng::Transform* first = transform().getChild(0)) {
    eng::tween::rotate(*first, {0, -23, 0}, 1);
    eng::tween::scale(*first, eng::Vec3{0.5f, 0.5f, 0.5f}, 0.5).setRelative();
  }
  startCoroutine(Delay(num, point, radius, larwaTarget));
}

// The arguments are taken by value because the routine outlives the call that starts it. One larva
// appears each 0.05 s, so a ring of 20 needs about a second.
eng::Routine CharacterController::Delay(int num, eng::Vec3 point, float radius,
                                        eng::Ref<eng::Transform> larwaTarget) {
  for (int i = 0; i < num; ++i) {
    co_await eng::WaitForSeconds{0.05};
    // Leaving here also skips the onFight timer below, so without a prefab no fight is announced.
    if (!larwaPrefeb) {
      eng::Debug::logError("CharacterController: larwaPrefeb is not assigned; no larva can be spawned");
      co_return;
    }
    eng::GameObject* larva =
        eng::GameObject::instantiate(*larwaPrefeb, transform().position(), eng::Quat::identity());
    eng::Transform& t = larva->transform();
    t.lookAt(point);
    t.setLocalScale(eng::Vec3::zero());
    // Spreads the larvae evenly over a full circle: with num 4, i = 1 gives a quarter turn, an
    // offset of (0, 0, radius).
    const float a = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(num);
    t.setPosition(point + eng::Vec3{std::cos(a), 0, std::sin(a)} * radius);
    // The larva can be destroyed while it grows, so the callback holds a handle and checks it.
    // Body, movement and target are set up only once the bounce has ended.
    eng::Ref<eng::GameObject> larvaRef(larva);
    eng::tween::scale(t, 1.0f, 0.3).setEase(eng::Ease::OutBounce).onComplete([larvaRef, larwaTarget] {
      eng::GameObject* g = larvaRef.get();
      if (g == nullptr) return;
      auto* body = g->getComponent<eng::Rigidbody>();
      if (body == nullptr) body = g->addComponent<eng::Rigidbody>();
      body->freezeRotation = true;
      if (auto* lawra = g->getComponent<VANTORIX::InteractSyetem::Lawra>()) {
        lawra->canMove = true;
        lawra->target = larwaTarget;
      }
    });
  }
  // Half a second is longer than the 0.3 s growth, which gives the last larva time to start moving
  // before the fight is announced. An empty ring announces nothing.
  if (num > 0) MergeSystem::FunctionTimer::Create([] { onFight.invoke(true); }, 0.5f);
}

}  // namespace VANTORIX::CharacterController3
