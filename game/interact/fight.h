#pragma once
// A fight point at the end of the path. The player's insect stops there and the run turns into
// a fight: the end creature is spawned, 22 larvae grow round the insect and crawl to
// `targetLarwa`, and the fight behaviour (slot 1) takes over, aiming at `target`. What decides
// the fight is the creature: a boss worn down by bullets, or a limb that catches the larvae.
// The first fight in the insect scene is remembered ("UpdateEndPoint"), and from then on the
// scene shows the remaining creature in place of the first one.
#include <string>

#include "engine/engine.h"
#include "game/interact/trigger_effector.h"

namespace eng {
class Animator;
}
namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace VANTORIX::InteractSyetem {

class Fight final : public TriggerEffector {
 public:
  ENG_COMPONENT(Fight)
  static constexpr int kLarvae = 22;
  static constexpr int kFightSlot = 1;

  static inline eng::ClassWide<eng::Ref<Fight>> Instance;

  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;
  eng::Ref<eng::Transform> target;  // what the fight behaviour aims at
  eng::Ref<eng::Animator> venom;    // the spawned creature's animation controller
  eng::Ref<eng::Transform> targetLarwa;
  eng::Ref<eng::GameObject> venomPrefeb;  // template
  eng::Ref<eng::Transform> venomInstantiatePos;
  eng::Ref<eng::Transform> parent;
  eng::Ref<eng::GameObject> endPointCharacter;
  eng::Ref<eng::GameObject> RemainendPointCharacter;
  std::string activeSceneName;

  // "UpdateEndPoint", straight through the store.
  [[nodiscard]] static int UpdateEndPoint();
  static void UpdateEndPoint(int value);

  void UpdateEndPointCharacter();

  void awake() override;
  void start() override;

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override;

 private:
  eng::Routine HideTutorial();
};

}  // namespace VANTORIX::InteractSyetem
