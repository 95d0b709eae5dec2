/*
 * Runs the game inside a desktop window, with sound, keyboard input and an optional autopilot that
 * plays by itself. A successful open() has to come first, since it readies the window, renderer
 * and font and starts the play loop. After that, frame() advances the game by one step: window
 * input becomes play keys, the autopilot may add its finger, and the loop consumes both. draw() is
 * separate and turns the current scene into a draw list for the renderer, so the game can be
 * stepped without drawing. Any request to quit sets one flag that ends all later frames.
 */
#include "drivers/window/window_game.h"

#include <chrono>

#include "content/scene_objects.h"
#include "drivers/sim/autopilot.h"
#include "drivers/sim/open_world_run.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "game/character/character_controller.h"
#include "game/character/input_controller.h"
#include "game/interact/trigger_effector.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_exit_handler.h"
#include "game/flow/pref_keys.h"
#include "game/tutorial/tutorial_manager.h"

namespace window_driver {
namespace {

using Clock = std::chrono::steady_clock;
using drivers::play::PlayKey;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

WindowGame::WindowGame(const content::Content& content)
    : content_(std::make_shared<content::Content>(content)),
      loop_(std::make_unique<drivers::play::PlayLoop>(content)) {}

// The input source goes first because open() gave the engine a pointer to input_, which dies with
// this object. The renderer shuts down while its window is still open.
WindowGame::~WindowGame() {
  eng::Input::setSource(nullptr);
  audio_.close();
  renderer_.shutdown();
  window_.close();
}

// Stops at the first step that fails and passes on that step's error text. Whatever was already
// opened stays open until the destructor closes it.
bool WindowGame::open(const WindowGameOptions& o, std::string& error) {
  eng::WindowOptions w;
  w.title = "Insects";
  w.width = o.width;
  w.height = o.height;
  w.hidden = o.hidden;
  w.vsync = o.vsync;
  w.resizable = !o.hidden;
  if (!window_.open(w)) {
    error = window_.error();
    return false;
  }
  if (!renderer_.init()) {
    error = renderer_.error();
    return false;
  }
  if (!font_.load(eng::FontAtlas::defaultFontPath())) {
    error = font_.error();
    return false;
  }
  renderer_.setAtlas(font_.alpha(), font_.width(), font_.height());
  if (o.audio) audio_.open();  // silent without a device

  // A stage asked for is saved as the scene's stage index before the scene builds it.
  const auto pickStage = [&o] {
    // Stages count from 1 in the options but from 0 in the prefs, so stage 3 is saved as 2. Zero
    // or less leaves the saved stage alone.
    if (o.stage > 0) eng::Prefs::setInt(game::PrefKeys::SceneLevel(o.play.scene), o.stage - 1);
    if (o.tutorialDone) {
      eng::Prefs::setInt(game::PrefKeys::Id, game::TutorialManager::kUpgradeLessonId + 3);
      eng::Prefs::setInt(game::PrefKeys::Tutorial, 1);
    }
  };
  if (!loop_->start(o.play, error, pickStage)) return false;
  // The engine was reset: the window becomes the input source again, at its real size.
  eng::Input::setSource(&input_);
  int pw = 0, ph = 0;
  window_.drawableSize(pw, ph);
  eng::Input::setScreenSize(pw, ph);
  return true;
}

// Switching off keeps the pilot and its tutorial player for later. Clearing pilotReady_ makes the
// next gameplay frame call beginStage() again.
void WindowGame::setAutopilot(bool on) {
  piloting_ = on;
  pilotReady_ = false;
  if (on && !pilot_) pilot_ = std::make_unique<drivers::sim::Autopilot>(drivers::sim::PilotStyle::Good);
  if (on && !pilotTutorial_) {
    pilotTranscript_ = std::make_unique<drivers::sim::Transcript>(pilotLog_, true);
    pilotTutorial_ = std::make_unique<drivers::sim::TutorialPlayer>(*pilotTranscript_);
  }
}

// True means a tap was sent to the centre of the widget, not that the widget reacted to it. A
// missing or inactive object, or one without a UIRect, gives false and no tap.
bool WindowGame::tapWidget(const char* objectName) {
  eng::GameObject* go = eng::GameObject::find(objectName);
  if (!go || !go->activeInHierarchy()) return false;
  const auto* rect = go->getComponent<eng::UIRect>();
  if (!rect) return false;
  eng::Input::scripted().tap(rect->screenRect().center());
  return true;
}

bool WindowGame::playOnToOpenWorld(std::string& error) {
  constexpr double kFrame = 1.0 / 60.0, kLimit = 600;
  const double limit = eng::Time::time() + kLimit;
  // Starting below zero lets the first tap through even at time 0, as 0 - (-1) is more than 0.5.
  double lastTap = -1;
  while (!drivers::sim::OpenWorldRun::starting()) {
    const auto state = game::GameController::gameState.get();
    if (state == game::GameState::Fail) {
      error = "the stage failed; the open world follows a completed stage (try another --seed)";
      return false;
    }
    if (eng::Time::time() > limit) {
      error = "the stage did not lead on to the open world";
      return false;
    }
    // A tap every half second on whichever button leads on.
    if (state == game::GameState::Complete && eng::Time::time() - lastTap > 0.5) {
      // Noted before the lookups, so a try that finds no button also waits half a second.
      lastTap = eng::Time::time();
      if (eng::GameObject* splash = eng::GameObject::find(content::objects::kRaceSplash);
          splash && splash->activeInHierarchy()) {
        error = "this stage leads to the race, not the open world (pick a stage not a multiple of 3)";
        return false;
      }
      // Next is tried only when Continue could not be tapped, so one try sends at most one tap.
      if (!tapWidget(content::objects::kNewInsectContinue)) tapWidget(content::objects::kNextButton);
    }
    frame(kFrame);
  }
  return true;
}

// Action and quit come from key presses taken once from the input; directions come from keys still
// held, and opposite ones can both be sent in the same frame.
void WindowGame::keys(std::vector<PlayKey>& out) {
  out.clear();
  pressed_.clear();
  input_.takeKeys(pressed_);
  const auto state = game::GameController::gameState.get();
  for (eng::Key k : pressed_) {
    if (k == eng::Key::Space || k == eng::Key::Return) out.push_back(PlayKey::Action);
    if (k == eng::Key::Q) out.push_back(PlayKey::Quit);
    // The back key reaches the game as the escape key; a scene without an exit handler of its
    // own is left from its home screen.
    if (k == eng::Key::Escape && state == game::GameState::Home &&
        eng::findObjectsOfType<game::GameExitHandler>().empty())
      out.push_back(PlayKey::Quit);
  }
  // Held arrows push the finger every frame, as a terminal's key repeats do.
  if (input_.held(eng::Key::LeftArrow) || input_.held(eng::Key::A)) out.push_back(PlayKey::Left);
  if (input_.held(eng::Key::RightArrow) || input_.held(eng::Key::D)) out.push_back(PlayKey::Right);
  // Up and down only work the open world's stick.
  if (input_.held(eng::Key::UpArrow) || input_.held(eng::Key::W)) out.push_back(PlayKey::Up);
  if (input_.held(eng::Key::DownArrow) || input_.held(eng::Key::S)) out.push_back(PlayKey::Down);
}

// Follows the game state: home forgets the stage, any other state outside gameplay lifts the
// finger, and gameplay retries beginStage() each frame until it succeeds.
void WindowGame::pilot() {
  if (!piloting_ || !pilot_) return;
  const auto state = game::GameController::gameState.get();
  if (state == game::GameState::Home) {
    pilotReady_ = false;
    return;
  }
  if (state != game::GameState::Gameplay) {
    if (pilotReady_) pilot_->liftFinger();
    return;
  }
  if (!pilotReady_) {
    pilotReady_ = pilot_->beginStage();
    if (pilotReady_ && pilotTutorial_) {
      pilotTutorial_->prepare();
      pilotTutorial_->setRunning(true);
    }
  }
  // The tutorial player goes first and can hold back steering for this frame by returning false.
  if (pilotReady_ && (!pilotTutorial_ || pilotTutorial_->beforeFrame(*pilot_))) pilot_->steer();
}

// The order matters: keys and pilot must act before the loop steps. A quit noticed midway still
// lets this frame finish, then returns false; later calls return at once.
bool WindowGame::frame(double dt) {
  if (quit_) return false;
  if (!input_.pump()) quit_ = true;
  keys(playKeys_);
  pilot();
  if (!loop_->frame(playKeys_, dt)) quit_ = true;
  if (piloting_ && pilotReady_ && pilotTutorial_) pilotTutorial_->afterFrame();
  if (eng::Application::quitRequested()) quit_ = true;  // the game asked to close
  const int state = static_cast<int>(game::GameController::gameState.get());
  // Set only on the frame that enters gameplay, so it holds the start of the latest stretch of
  // play.
  if (state == static_cast<int>(game::GameState::Gameplay) && lastState_ != state) playStartedAt_ = eng::Time::time();
  lastState_ = state;
  audio_.update();
  return !quit_;
}

// The size is read anew each time so that a resized window is followed. Building the list and
// rendering it are timed apart, in milliseconds.
void WindowGame::draw() {
  int w = 0, h = 0;
  window_.drawableSize(w, h);
  const auto t0 = Clock::now();
  view_.build(list_, w, h);
  buildMs_ = msSince(t0);
  const auto t1 = Clock::now();
  stats_ = renderer_.render(list_);
  renderMs_ = msSince(t1);
}

}  // namespace window_driver
