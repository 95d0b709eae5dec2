/*
 * Acts out a person's dealings with the tutorial and writes what is seen to the transcript.
 * beforeFrame moves each lesson through its phases and tells the pilot when its finger must stay
 * up; afterFrame then reports prompts, lesson speeds and camera changes. The two sides meet in the
 * LessonRun records: beforeFrame sets the phase and a frame countdown, and watchLessons runs the
 * countdown out and writes the line. prepare has to come first on a stage, because it fills the
 * lesson list that both walk through.
 */
#include "drivers/sim/tutorial_player.h"

#include <cstdio>

#include "drivers/sim/autopilot.h"
#include "drivers/sim/transcript.h"
#include "engine/path/path_mover.h"
#include "engine/ui/button.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "game/tutorial/cage_tutorial.h"
#include "game/tutorial/tutorial_manager.h"

namespace drivers::sim {
namespace {

// How long the person reads a typed message before pressing continue.
constexpr double kReadSeconds = 0.5;
// The lesson's steps: let go and watch the insect stand, hold, lift once, hold on.
constexpr double kLetGoSeconds = 0.5;
constexpr double kFirstHoldSeconds = 0.5;
constexpr double kLiftSeconds = 0.4;

// Looked up afresh on each call, and null when the hub or its manager is absent, so callers have
// to test the result.
game::TutorialManager* manager() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->tutorialManager.get() : nullptr;
}

// Gives 0 when any link from the hub to the mover is missing, so a reported 0 can mean a standing
// insect or none at all.
float insectSpeed() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  auto* c = hub ? hub->characterController.get() : nullptr;
  eng::PathMover* mover = c ? c->splineMove.get() : nullptr;
  return mover ? mover->speed : 0.0f;
}

bool shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

void TutorialPlayer::say(const std::string& text) const { transcript_.event(eng::Time::time(), text); }

void TutorialPlayer::prepare() {
  // This switches pressing off again, so setRunning(true) has to come after prepare.
  running_ = false;
  lessons_.clear();
  for (game::CageTutorial* c : eng::findObjectsOfType<game::CageTutorial>(true))
    lessons_.push_back(LessonRun{eng::Ref<game::CageTutorial>(c)});
  camera_.findRig();
}

bool TutorialPlayer::promptOpen() const {
  const game::TutorialManager* m = manager();
  return m && m->canPlay && shown(m->wholePanle);
}

// A timer spread over calls: the first call that sees the button stamps buttonSince_, and later
// ones return false until kReadSeconds have passed. With the button first seen at 10.0 s, a call
// at 10.4 s waits and one at 10.5 s clicks. A hidden button puts the stamp back to -1, so the next
// one gets its own reading time.
bool TutorialPlayer::pressContinue() {
  game::TutorialManager* m = manager();
  if (!m || !shown(m->button)) {
    buttonSince_ = -1;
    return false;
  }
  if (buttonSince_ < 0) buttonSince_ = eng::Time::time();
  if (eng::Time::time() - buttonSince_ < kReadSeconds) return false;
  auto* b = m->button->getComponent<eng::Button>();
  // A click that is refused leaves the stamp alone, so the next call tries again at once without a
  // second pause.
  if (!b || !m->canPlay || !b->click()) return false;
  buttonSince_ = -1;
  say("tutorial: continue pressed, play goes on (prompt counter " + std::to_string(m->idOfCurrentTutorial) + ")");
  return true;
}

void TutorialPlayer::watchPrompt() {
  game::TutorialManager* m = manager();
  const bool open = promptOpen();
  // promptShown_ holds the state of the previous call, so a prompt is written once when it opens
  // and not on every frame it stays.
  if (open && !promptShown_ && m) {
    char head[96];
    // Only the short head goes through the fixed buffer; the message is joined as a string and may
    // be of any length.
    std::snprintf(head, sizeof head, "tutorial prompt %d (message %d): ", m->idOfCurrentTutorial, m->tempCount);
    std::string line = head + ("\"" + m->currentMessage() + "\"");
    if (m->TutorialState == game::Tutorial::OnUpgradeCharacter)
      line += ", the hand on the character upgrade; the upgrade panels show";
    say(line);
  }
  promptShown_ = open;
  if (running_) pressContinue();
}

// Moves a lesson on by one phase at most per frame. A return of false also ends the loop, so a
// lesson that wants the finger up holds back those after it in the list.
bool TutorialPlayer::beforeFrame(Autopilot& pilot) {
  // The person's finger comes off the screen to read and press continue.
  if (promptOpen()) {
    pilot.liftFinger();
    return false;
  }
  const double now = eng::Time::time();
  for (LessonRun& l : lessons_) {
    game::CageTutorial* cage = l.cage.get();
    if (!cage || l.phase == Lesson::Done) continue;
    const bool running = cage->iscage && cage->isActiveAndEnabled();
    // A reportIn of 3 makes watchLessons write on its third pass: 3 to 2, 2 to 1, then 1 to 0 and
    // the line.
    auto next = [&](Lesson p) {
      l.phase = p;
      l.since = now;
      l.reportIn = 3;
    };
    switch (l.phase) {
      case Lesson::Waiting:
        if (!running) break;
        say("hold-to-move lesson: the insect stops (speed " + std::to_string(static_cast<int>(insectSpeed())) +
            "); the finger lets go");
        pilot.liftFinger();
        // Set directly and not through next, so no speed report is armed; the line above has
        // already given the speed.
        l.phase = Lesson::LetGo;
        l.since = now;
        return false;
      case Lesson::LetGo:
        if (now - l.since < kLetGoSeconds) return false;
        pilot.holdFinger();
        next(Lesson::Holding);
        break;
      case Lesson::Holding:
        // Counted from the change into Holding: a hold begun at 20.0 s is lifted on the first
        // frame from 20.5 s on, provided the lesson still runs.
        if (running && now - l.since >= kFirstHoldSeconds) {
          pilot.liftFinger();
          next(Lesson::Lifted);
          return false;
        }
        pilot.holdFinger();
        break;
      case Lesson::Lifted:
        if (now - l.since < kLiftSeconds) return false;
        pilot.holdFinger();
        next(Lesson::HoldingOn);
        break;
      case Lesson::HoldingOn:
        if (!running) {
          // Off the lesson: the pilot's own hand again.
          pilot.liftFinger();
          next(Lesson::Done);
          return false;
        }
        pilot.holdFinger();
        break;
      case Lesson::Done:
        break;
    }
  }
  return true;
}

void TutorialPlayer::watchLessons() {
  for (LessonRun& l : lessons_) {
    // The test for 0 comes first so that a lesson with nothing to report is not counted below
    // zero.
    if (l.reportIn == 0 || --l.reportIn > 0) continue;
    char buf[128];
    const double speed = insectSpeed();
    switch (l.phase) {
      case Lesson::Holding:
      case Lesson::HoldingOn:
        std::snprintf(buf, sizeof buf, "hold-to-move lesson: finger down, the insect moves at speed %.1f", speed);
        break;
      case Lesson::Lifted:
        std::snprintf(buf, sizeof buf,
                      speed == 0 ? "hold-to-move lesson: finger up, the insect stops (speed %.1f)"
                                 : "hold-to-move lesson: finger up, yet the insect walks on (speed %.1f)",
                      speed);
        break;
      case Lesson::Done:
        std::snprintf(buf, sizeof buf, "hold-to-move lesson over (speed %.1f)", speed);
        break;
      // Waiting and LetGo leave buf unfilled, so they must skip the say below.
      default:
        continue;
    }
    say(buf);
  }
}

void TutorialPlayer::afterFrame() {
  watchPrompt();
  watchLessons();
  camera_.look([this](const std::string& line) { say(line); });
}

}  // namespace drivers::sim
