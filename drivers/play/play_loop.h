#pragma once
// Interactive play: the main scene is started from a save file and every frame takes the keys
// pressed since the last one. Arrows steer (see KeyboardSteering); the other keys press the
// buttons of the screen that is up: on the home screen play, the character and speed upgrades,
// the gallery and buying or selecting its next insect; on the end panels next, revive (a
// rewarded video) and no thanks, whose scene loads start the next stage or the retry. Time
// comes from the caller, so a terminal drives it by the clock and tests by the simulated one.
// In the race scene the arrows slide the racing insect, the action key taps to start and, on
// the end panel, presses its button: "Home" when the race was reached from the main game, else
// "Next race" after a win and "Retry" after a fail.
// In the open world after a stage the arrows and w/a/s/d work its floating stick (StickSteering)
// and the view turns to a map of it from above; the action key leaves it. Once a stronger
// insect has caught the player, b doubles the coins for an advert and n or the action key goes
// on without; the special item's offer takes b and n the same way.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/content_data.h"
#include "drivers/play/keyboard_steering.h"
#include "drivers/play/stick_steering.h"
#include "drivers/play/text_view.h"
#include "drivers/startup.h"

namespace game {
class AiMovement;
}
namespace VANTORIX::InteractSyetem {
class Skull;
}

namespace drivers::sim {
class Autopilot;
class RaceAutopilot;
}

namespace drivers::play {

// What the terminal game starts from: the save file, the seed and the scene.
using PlayOptions = StartOptions;

class PlayLoop {
 public:
  explicit PlayLoop(const content::Content& content);
  ~PlayLoop();
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;

  // Resets the engine, opens the save and loads the scene. False with `error` set when it cannot.
  // `beforeLoad` runs just before the scene loads (a window picks the stage to start on there).
  bool start(const PlayOptions& options, std::string& error, const std::function<void()>& beforeLoad = {});
  // One frame of `dt` seconds with this frame's keys. False once the player has quit.
  bool frame(const std::vector<PlayKey>& keys, double dt);
  // Writes the save. False when it could not be written.
  bool save();

  // What the text view shows now; `out` keeps its storage from frame to frame.
  void view(ViewFrame& out) const;
  [[nodiscard]] ViewFrame view() const {
    ViewFrame v;
    view(v);
    return v;
  }
  [[nodiscard]] const KeyboardSteering& steering() const { return steering_; }
  [[nodiscard]] const StickSteering& stick() const { return stick_; }
  // The insect roams the open world with the stick out.
  [[nodiscard]] bool roaming() const;

 private:
  void listen();
  void takeStage();
  void act(PlayKey key);
  void describe(ViewFrame& v) const;
  // An open tutorial prompt or hold-to-move lesson says what to do.
  void tutorialHint(ViewFrame& v) const;
  [[nodiscard]] bool inRace() const;
  void takeRace();
  void actInRace();
  void viewRace(ViewFrame& out) const;
  // The open world's walk-in, roam and end, or false when it is not under way.
  bool viewOpenWorld(ViewFrame& out) const;
  void actInOpenWorldEnd(PlayKey key);

  std::shared_ptr<const content::Content> content_;
  KeyboardSteering steering_;
  StickSteering stick_;
  bool stickReady_ = false;
  std::unique_ptr<sim::Autopilot> scan_;  // only looks the stage over, never steers
  std::unique_ptr<sim::RaceAutopilot> raceScan_;  // only looks the race track over, never steers
  bool ready_ = false;     // the stage has been looked over
  bool reloading_ = false;  // the scene loads again at the end of this frame
  bool quit_ = false;
  bool homeSeen_ = false;  // the scene's controller has announced its home screen
  eng::EventToken homeToken_ = 0;
  eng::ObjectId hub_{};  // the scene's hub, to tell when the buttons have loaded a new scene
  std::string scene_;
  double endedAt_ = -1;    // game time the stage ended; -1 while it runs
  double stoppedAt_ = -1;  // game time the run reached the end of its path; -1 before
  int stage_ = 1;          // the stage being played (the saved index moves on at its end)
  std::string cause_;      // what ended the run, once something has
  eng::EventToken levelToken_ = 0;
  // The open world's map keeps its storage from frame to frame.
  mutable std::vector<game::AiMovement*> walkers_;
  mutable std::vector<VANTORIX::InteractSyetem::Skull*> skulls_;
};

}  // namespace drivers::play
