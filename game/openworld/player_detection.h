#pragma once
// The detection sphere of a wandering insect (two levels below its root). When the player's
// insect enters it, a stronger wanderer leaps at the player (its collectable's touch then ends
// the open-world play); a weaker or equal one is caught: a line joins the two, the bar above
// the insect drains in ten steps (shorter for a more evolved player), and when it is empty the
// insect leaps into the player, bursts into bones and disappears. One capture per Gameplay.
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/interact/trigger_effector.h"
#include "game/openworld/state_of_ai.h"

namespace VANTORIX::CharacterController3 {
class CharacterController;
}

namespace game {

class LineRendererController;
class LineRenderer;

class PlayerDetection : public VANTORIX::InteractSyetem::TriggerEffector {
 public:
  ENG_COMPONENT(PlayerDetection)

  static constexpr int kDrainSteps = 10;
  static constexpr float kDrainStep = 0.1f;
  static constexpr double kLineSeconds = 1.5;
  static constexpr float kDrainedWalkSpeed = 0.8f;

  eng::Color white, red;
  eng::Ref<eng::Object> outline;
  int insectLevel = 0;
  eng::Vec3 initialPosition;
  bool canWalk = false;
  eng::Ref<eng::Object> animator;
  StateOfAI state = StateOfAI::RandomWalk;
  eng::Vec3 moveTarget;
  bool isLineGenrated = false;
  eng::Ref<VANTORIX::CharacterController3::CharacterController> characterController;
  eng::Ref<LineRendererController> rendererController;
  eng::Ref<eng::GameObject> newLine;
  eng::Ref<eng::GameObject> characterHealthFillerBg;
  eng::Ref<eng::Image> characterHealthFiller;
  eng::Ref<eng::Text> characterHealthFillerText;
  eng::Ref<eng::GameObject> squidManBonePar;
  bool openWorldEatableCheck = false, firstInsectAiGroup = false, secondInsectAiGroup = false,
       thirdInsectAiGroup = false, fourthInsectAiGroup = false;

  // Seconds between two drain steps for a player at `level`.
  [[nodiscard]] static double DrainWait(int level);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  void onTriggerExit(eng::Collider& other) override;

  void OnGamePlay();
  eng::Routine DecreaseFillerOverTime();
  void UpdateStatusText();
  void OnFillerEmpty();
  void JumpScenario();
  void DestroyParticleSystem();
  eng::Routine DelayForRandomWalk();
  eng::Routine HideAfterLanding();
  void StartWalk() {}

 protected:
  void OnEffect(eng::Collider& other, VANTORIX::InteractSyetem::IEffectContainer& container) override;

 private:
  void StopPursuit();
  void StartLine(VANTORIX::CharacterController3::CharacterController& c);
  bool enabledOnce_ = false;
};

}  // namespace game
