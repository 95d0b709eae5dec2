#pragma once
// The planet progression of the level-complete screen: a torch that fills one step per completed
// stage and a row of planets. When the torch reaches its last step the planet is complete: the
// saved planet moves on, the torch starts again and `OnCompleteProgression` is announced (the
// lizard-scene offer listens to it).
//
// Steps per planet = percentValue.size() - 1; step t animates the torch from entry t to t + 1 of
// `decreaseValues` (fill) and `percentValue` (label). The saved step ("torchProgress") therefore
// stays within 0 .. size - 2 in normal play.
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Levelprogression : public eng::Component {
 public:
  ENG_COMPONENT(Levelprogression)

  // Announced when a planet's torch is full. Emptied when the progression is destroyed.
  static inline eng::Event<> OnCompleteProgression;

  int currentPlanet = 0;  // the saved "Planet1" is used instead
  std::vector<float> decreaseValues;  // torch fill (0..1) per step
  std::vector<int> percentValue;      // label per step; its length fixes the steps per planet
  eng::Ref<eng::Image> unlockInsectSprite;
  std::vector<float> decSecondLvl;
  std::vector<int> PerSecondLvl;
  eng::Ref<eng::Text> percentText;
  eng::Ref<eng::Image> progressionImg;
  eng::Ref<eng::Image> board;
  std::vector<eng::Ref<eng::GameObject>> plantes;       // one per planet
  std::vector<eng::Ref<eng::GameObject>> UnlockLizard;  // one per planet
  eng::Ref<eng::GameObject> planetPopUp;

  // Shows the torch at the saved step.
  void UpdateTorchProgress();
  // Shows the panel and animates one torch step (the level-complete flow calls it).
  void UpdateProgressionBar();
  // Shows planet `id` and its lizard-unlock object; past the last planet the last one stays up.
  void CurrentPlanet(int id);
  void SaveData();       // saved step + 1
  void ResetData();      // saved step = 0
  void SceneShifting();  // saved planet + 1, saved step = 0

  // The saved "Planet1" and "torchProgress".
  [[nodiscard]] static int Planet();
  static void Planet(int value);
  [[nodiscard]] static int torchProgress();
  static void torchProgress(int value);

  // True while a torch step is animating.
  [[nodiscard]] bool isAnimating() const { return stepRoutine_.running(); }

  void awake() override;
  void onDestroy() override;

 private:
  // A step t can be shown and animated when entries t and t + 1 exist in both arrays.
  [[nodiscard]] bool stepInRange(int t) const;
  void show(float fill, int percent);
  eng::Routine changeValues(int t);

  eng::RoutineHandle stepRoutine_;
};

}  // namespace game
