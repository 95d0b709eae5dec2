#pragma once
// How the session's person meets the tutorial and what the transcript says of it and of the
// camera. A prompt that opens is written with its message; once its continue button shows, the
// person reads a moment and presses it. In a hold-to-move lesson the person lets go, waits,
// holds the finger down to move the insect, lifts it once to see it stop, and holds on to the
// lesson's end; the autopilot's finger does the holding, through the real input path. The
// camera rig's state changes and the view's virtual camera changes are written as they happen.
#include <string>
#include <vector>

#include "drivers/sim/camera_watch.h"
#include "engine/engine.h"

namespace game {
class CageTutorial;
class TutorialManager;
}  // namespace game

namespace drivers::sim {

class Autopilot;
class Transcript;

class TutorialPlayer {
 public:
  explicit TutorialPlayer(Transcript& transcript) : transcript_(transcript) {}

  // A stage's home screen: finds its lessons and the rig anew.
  void prepare();
  // Whether a run is on: continue is pressed by itself only during a run (the home screen's
  // prompt is pressed by the session, in its place in the home screen's order).
  void setRunning(bool on) { running_ = on; }
  // Before each frame of a run: false when the pilot must keep its finger off this frame.
  bool beforeFrame(Autopilot& pilot);
  // After every frame: writes prompts, lesson steps and camera changes; presses continue.
  void afterFrame();
  // A prompt is open (its dimming panel shows).
  [[nodiscard]] bool promptOpen() const;
  // Presses continue when the prompt's button has shown long enough to be read.
  bool pressContinue();

 private:
  enum class Lesson { Waiting, LetGo, Holding, Lifted, HoldingOn, Done };
  struct LessonRun {
    eng::Ref<game::CageTutorial> cage;
    Lesson phase = Lesson::Waiting;
    double since = 0;
    int reportIn = 0;  // frames until the insect's speed is written (the finger lands a frame or two late)
  };
  void watchPrompt();
  void watchLessons();
  void say(const std::string& text) const;

  Transcript& transcript_;
  bool running_ = false;
  std::vector<LessonRun> lessons_;
  CameraWatch camera_;
  bool promptShown_ = false;
  double buttonSince_ = -1;
};

}  // namespace drivers::sim
