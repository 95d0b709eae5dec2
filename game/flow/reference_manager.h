#pragma once
// The scene's reference hub: one place to reach the managers most components need. The six
// references are wired by the scene; the hub never assigns them. The classes are only declared
// here: a reader includes the manager's own header to use what a handle points to.
#include "engine/engine.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}
namespace GalarySystem {
class GalaryManager;
}

namespace game {

class Levelprogression;
class UIManager;
class TutorialManager;
class LevelManager;

class ReferenceManager : public eng::Component {
 public:
  ENG_COMPONENT(ReferenceManager)

  // The published hub: the first live one. Reads empty once it is destroyed with its scene.
  static inline eng::ClassWide<eng::Ref<ReferenceManager>> instance;

  eng::Ref<Levelprogression> levelprogression;
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;
  eng::Ref<UIManager> uIManager;
  eng::Ref<TutorialManager> tutorialManager;
  eng::Ref<GalarySystem::GalaryManager> galaryManager;
  eng::Ref<LevelManager> levelManager;

  // The published hub, or null when none is alive.
  [[nodiscard]] static ReferenceManager* Instance() { return instance.get().get(); }

  void awake() override;
};

}  // namespace game
