#pragma once
// One feed of what happens to the player's insect in a level: what it ate or bumped into, the
// gates, hazards, pickups and jumps, the fights and the bonus. The level objects raise it at the
// moment the thing happens; what listens (the session transcript, the stage pictures, the
// terminal view) turns it into lines and marks. Raising it allocates nothing.
#include <string_view>

#include "engine/event/event.h"
#include "engine/math/vec.h"

namespace VANTORIX::InteractSyetem {

enum class LevelEventKind {
  FoodEaten,     // value: the food's level
  BumpedBigger,  // value: the bigger food's level
  GatePassed,    // value: +1 or -1
  HurdleHit,     // a quarter step lost (hurdles and spikes)
  DeadlyHurdle,  // the run fails
  Skull,         // value: coins paid
  Jump,
  FightStarted,  // value: larvae spawned
  BossHit,       // value: coins paid
  BossBeaten,
  LarvaCaught,   // value: larvae caught so far
  InsectCaught,  // the last larva was caught and the insect with it
  BonusChosen,   // value: the multiplier under the needle
  BonusPaid,     // value: coins paid
  StaircaseEnd,  // value: the level of the step bigger than the insect
  ShotHit,       // a bullet or a thrown projectile reached the insect (value 1: thrown)
  EnemyRun,      // a stage enemy set off at the insect
  SlowMotion,    // value: 1 when slow motion starts, 0 when it ends
};

struct LevelEvent {
  LevelEventKind kind = LevelEventKind::FoodEaten;
  eng::Vec3 at{};  // where it happened, in world space
  int value = 0;
};

class LevelEvents {
 public:
  static inline eng::Event<const LevelEvent&> onEvent;
  static void Raise(LevelEventKind kind, eng::Vec3 at, int value = 0) { onEvent.invoke(LevelEvent{kind, at, value}); }
  [[nodiscard]] static std::string_view Name(LevelEventKind kind);
};

}  // namespace VANTORIX::InteractSyetem
