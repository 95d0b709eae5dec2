#pragma once
// Plays the run like a person holding a finger on the screen: it looks at what lies ahead on the
// path, picks where across the lane it wants the insect to be, and drags the finger on the input
// panel so the swerve takes it there. It never touches the game's state; everything it does goes
// through the pointer.
#include <cstdint>
#include <random>
#include <vector>

#include "drivers/sim/autopilot_style.h"
#include "drivers/sim/pilot_skill.h"
#include "drivers/sim/svg_writer.h"
#include "engine/engine.h"

namespace eng {
class PathMover;
class WaypointPath;
}  // namespace eng
namespace game {
class InputController;
}
namespace VANTORIX::CharacterController3 {
class CharacterController;
}
namespace VANTORIX::InteractSyetem {
class TriggerEffector;
class Boss;
}
namespace game {
class StageEnemyAttack;
}

namespace drivers::sim {

class Autopilot {
 public:
  // Something along the path the pilot can see.
  struct Thing {
    eng::Ref<eng::GameObject> object;
    eng::Ref<VANTORIX::InteractSyetem::TriggerEffector> effector;  // latched once it has acted
    ItemKind kind = ItemKind::Fruit;
    int level = 1;
    int judged = 1;  // the level the pilot takes it for (off by one when it misjudges)
    float at = 0;    // distance along the path
    float side = 0;  // offset across it
    eng::Vec3 position;
    bool standing = false;  // a stage enemy still waiting to run: `at` is where it will notice the insect
  };

  // `seed` gives this pilot its habits (how late it reacts, how far off it aims) and draws its
  // mistakes from its skill: a reaction delay, a wandering aim, a size misread.
  explicit Autopilot(PilotStyle style, PilotSkill skill = {}, uint32_t seed = 1)
      : style_(style), skill_(skill), rng_(seed) {}

  // Looks the stage over once it is built. False when the scene lacks what a player needs.
  bool beginStage();
  // Queues this frame's finger movement (call once before each frame of the run).
  void steer();
  // Lifts the finger if it is down (queued for the next frame).
  void liftFinger();
  // Puts the finger down in the middle of the lane if it is up (an idle pilot too).
  void holdFinger();
  // In a fight: taps to shoot while a boss stands, waits while the larvae are caught. True
  // while the insect is fighting.
  bool fight();
  // On the level-complete panel: stops the bonus needle on the best multiplier it sees and
  // claims it. True once the claim was pressed (or there is no picker to take).
  bool takeBonus();

  [[nodiscard]] const std::vector<Thing>& things() const { return things_; }
  [[nodiscard]] const eng::WaypointPath* path() const { return path_.get(); }
  [[nodiscard]] VANTORIX::CharacterController3::CharacterController* character() const { return character_.get(); }

 private:
  [[nodiscard]] float chooseTarget(float distance, float x, float speed, int evolution) const;
  [[nodiscard]] float value(const Thing& t, int evolution) const;
  // The props (autopilot_props.cpp): what a person keeps clear of besides the hurdles, and the
  // stage enemies, whose runs it follows.
  struct Found;
  void addProps(const Found& found);
  void watchRunners();

  // A stage enemy and the run it is on.
  struct Runner {
    eng::Ref<game::StageEnemyAttack> attack;
    eng::Ref<eng::GameObject> enemy;
    int runsSeen = 0;
    eng::Vec3 from{}, to{};
    float startedAt = -1;  // game time the run under way began (-1: standing)
    float noticeAt = 0;    // where along the path it notices the insect
    // Where its things were last put, and whether it stood then.
    eng::Vec3 placedAt{};
    bool placed = false, placedStanding = false;
  };

  // Things at about the same distance along the path: [first, first + count) of eventThings_.
  struct Event {
    float at = 0;
    size_t first = 0, count = 0;
  };

  PilotStyle style_;
  PilotSkill skill_;
  std::mt19937 rng_;
  // This stage's habits, drawn from rng_ when it begins.
  int reactionFrames_ = 1;  // frames between two looks ahead
  float aimError_ = 0;      // how far across the lane it aims off
  int frame_ = 0;
  int nextTap_ = 0;
  int bestSeen_ = 0;  // the best multiplier the bonus needle has shown
  // Targets planned but not yet acted on: the pilot steers for the oldest (its reaction delay).
  std::vector<float> delay_;
  size_t delayAt_ = 0;
  float aimOff_ = 0;  // the skill's aim error, drawn afresh every little while
  // Planning scratch, kept between frames so planning allocates nothing once warmed up.
  mutable std::vector<Event> events_;
  mutable std::vector<const Thing*> eventThings_;
  mutable std::vector<float> best_, next_, gain_, pad_, pre_, suf_;
  mutable std::vector<float> places_;  // across the lane, for the lane below
  mutable float placesLo_ = 0, placesHi_ = 0;
  // What the last plan was made of, and this look's.
  mutable std::vector<float> plannedFrom_, planInput_;
  eng::Ref<VANTORIX::CharacterController3::CharacterController> character_;
  eng::Ref<eng::PathMover> mover_;
  eng::Ref<eng::WaypointPath> path_;
  eng::Ref<game::InputController> input_;
  eng::Ref<VANTORIX::InteractSyetem::Boss> boss_;  // the fight's creature, once looked for
  bool bossLooked_ = false;
  std::vector<Thing> things_;
  std::vector<Runner> runners_;
  float swerveSpeed_ = 1;
  float target_ = 0;
  bool fingerDown_ = false;
};

}  // namespace drivers::sim
