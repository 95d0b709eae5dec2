#pragma once
// Slow motion for a moment of the run (a scene event): Slowmo(true) sets the time scale to
// kSlow, Slowmo(false) back to 1. Slow motion it started never outlives it: the level ending
// either way, or the toggler going away with its stage, puts the time scale back.
#include "engine/engine.h"

namespace game {

class SlowmoToggler : public eng::Behaviour {
 public:
  ENG_COMPONENT(SlowmoToggler)
  static constexpr float kSlow = 0.25f;

  void awake() override;
  void onDisable() override;
  void onDestroy() override;
  void Slowmo(bool slowmo);
  [[nodiscard]] bool slowing() const { return slowing_; }

 private:
  void Restore();
  bool slowing_ = false;  // this toggler set the slow time scale and has not undone it
};

}  // namespace game
