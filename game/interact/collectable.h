#pragma once
// Something the player's insect eats: a fruit or smaller insect on the path, a step of the
// finishing staircase, or (in the open world) a wandering insect to catch. It latches on its
// first contact, so each one is eaten, bumped or caught at most once.
#include "engine/engine.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/level_type.h"
#include "game/interact/trigger_effector.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace VANTORIX::InteractSyetem {

class Collectable final : public TriggerEffector {
 public:
  ENG_COMPONENT(Collectable)

  enum class CollectionType : int32_t { onGround = 0, onEndPoint = 1 };

  CollectionType collectionType = CollectionType::onGround;
  game::LevelType level = game::LevelType::Level1;  // passed along with every bar change
  eng::Ref<eng::Text> levelNumberText;  // optional: levelCount with two digits
  eng::Ref<eng::Text> levelText;        // optional: recoloured with the number
  // The player needs at least this evolution count to eat it.
  int levelCount = 1;
  // Markers beside an end-point step; they "Pop" when the step is reached.
  eng::Ref<eng::GameObject> x1Point;
  eng::Ref<eng::GameObject> x2Point;
  eng::Ref<eng::ParticleEffect> Conff;  // optional confetti of an eaten end-point step
  eng::Ref<eng::GameObject> spider;     // optional burst template copied where it was eaten
  // Lizard scene: everything counts as level 1, eating does not feed the bar, bumping is harmless.
  bool isLizardScene = false;
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;
  eng::Ref<eng::GameObject> antData;  // the visible body

  void awake() override;
  void start() override;

  void GroundAction();
  void EndPointAction();
  void UpdateTextColor(int level);
  // `worldPoint` on the coin overlay, relative to its centre.
  [[nodiscard]] static eng::Vec2 WordPointToCanvasPoint(const eng::Camera* camera, eng::Vec3 worldPoint,
                                                        const eng::UIRect* canvasRect);
  void DestroyConffety();

 protected:
  void OnEffect(eng::Collider& other, IEffectContainer& container) override;

 private:
  void CaughtByLegs(eng::Collider& other);
  void FlyOneCoin();
  void SpawnBurst(double lifetime);
  void RestartMarkers(std::string_view tweenId);
  eng::Routine Delay();
};

}  // namespace VANTORIX::InteractSyetem
