/*
 * Runs the game one frame at a time from decoded keys and reads its live objects back into a
 * ViewFrame for drawing. A frame first waits until the loaded scene can be played, then turns the
 * other keys into button clicks and the steering keys into finger or joystick movement, and then
 * steps the engine once. After that step it checks for a replaced scene; if there is one, ready_
 * drops and the event handlers are subscribed afresh. start has to succeed before the first frame.
 * The two Idle autopilots serve as scanners that find the character, the path and the things on
 * it.
 */
#include "drivers/play/play_loop.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <iostream>

#include "content/race_objects.h"
#include "content/scene_objects.h"
#include "drivers/sim/autopilot.h"
#include "drivers/sim/race_autopilot.h"
#include "drivers/startup.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/character/character_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/reference_manager.h"
#include "game/flow/ui_manager.h"
#include "game/interact/level_event.h"
#include "game/economy/galary_manager.h"
#include "game/economy/upgarde_manager.h"
#include <cstdio>
#include <string>
#include "game/interact/trigger_effector.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/interact/collectable.h"
#include "game/interact/skull.h"
#include "game/openworld/ai_movement.h"
#include "game/character/player_invisible.h"
#include "game/character/upgrade_char_detect_area.h"
#include "game/character/upgrade_char_open_world.h"
#include "game/openworld/arrow_detector.h"
#include "game/openworld/player_detection.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/race/ai_update_text.h"
#include "game/race/race_game_controller.h"
#include "game/race/race_insect.h"
#include "game/race/race_levels_manager.h"
#include "game/race/race_player_controler.h"

namespace drivers::play {
namespace {

using game::GameController;
using game::GameState;
using game::GameStateRace;
using game::RaceGameController;
namespace ro = content::race_objects;

// Seconds after a stage ends before the key goes on without its end panel.
constexpr double kEndWait = 2;
// Seconds at the end of the path with nothing ending the level before the key goes on anyway.
constexpr double kStuckWait = 5;

// A missing object counts the same as a hidden one, so callers can ask about panels the loaded
// scene does not have.
bool shown(const char* objectName) {
  eng::GameObject* go = eng::GameObject::find(objectName);
  return go && go->activeInHierarchy();
}

// False when the object is missing, hidden or without a button, or when the click itself is
// refused. Callers rely on this to try one button after another and to learn whether a load was
// really asked for.
bool press(const char* objectName) {
  eng::GameObject* go = eng::GameObject::find(objectName);
  eng::Button* button = go && go->activeInHierarchy() ? go->getComponent<eng::Button>() : nullptr;
  return button && button->click();
}

const char* placeName(int place) {
  switch (place) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    case 4: return "4th";
  }
  // Every number outside 1 to 4 ends up here, zero and negative ones included.
  return "last";
}

// The race's lane as the view draws it: the slide's reach, and a column either side where the
// computer racers on the lanes beside it show.
constexpr float kRaceLaneEdge = game::RacePlayerControler::kSlideLimit + 1.5f;

// A ground point against the path: distance along it and offset to its right. Past the end the
// distance runs on along the last direction, so the staircase beyond it unrolls too.
ViewItem unroll(const eng::WaypointPath& path, eng::Vec3 p) {
  // The offset is split along the path's own directions at the closest point: the part to the
  // right becomes the side, and the part ahead counts only past the end.
  const float length = path.length();
  float at = path.closestDistance(p);
  const eng::Vec3 base = path.pointAt(at);
  const eng::Vec3 dir = path.directionAt(at);
  const eng::Vec3 right = path.rotationAt(at) * eng::Vec3::right();
  const eng::Vec3 offset = p - base;
  // The closest distance stops at the path's end, so there the forward part of the offset is
  // added. On a path of length 100, a point 7 units beyond the end gives 107. The max keeps a
  // point slightly behind the end from pulling the distance back.
  if (at >= length - 1e-3f) at = length + std::max(0.0f, eng::Vec3::dot(offset, dir));
  ViewItem v;
  v.at = at;
  v.side = eng::Vec3::dot(offset, right);
  return v;
}

}  // namespace

// The content is copied into shared ownership, so the loop keeps its own across every scene it
// plays.
PlayLoop::PlayLoop(const content::Content& content)
    : content_(std::make_shared<content::Content>(content)),
      scan_(std::make_unique<sim::Autopilot>(sim::PilotStyle::Idle)),
      raceScan_(std::make_unique<sim::RaceAutopilot>(sim::PilotStyle::Idle)) {}

// Both handlers capture this and the events are static, so a handler left subscribed would be
// called on a destroyed loop.
PlayLoop::~PlayLoop() {
  GameController::onHome.unsubscribe(homeToken_);
  VANTORIX::InteractSyetem::LevelEvents::onEvent.unsubscribe(levelToken_);
}

// Runs again for each new scene. The old handlers are dropped first, otherwise each load would add
// another pair. Clearing homeSeen_ makes takeStage wait for the new scene's own announcement
// instead of accepting the last one.
void PlayLoop::listen() {
  GameController::onHome.unsubscribe(homeToken_);
  homeSeen_ = false;
  endedAt_ = -1;
  stoppedAt_ = -1;
  homeToken_ = GameController::onHome.subscribe([this] { homeSeen_ = true; });
  VANTORIX::InteractSyetem::LevelEvents::onEvent.unsubscribe(levelToken_);
  levelToken_ = VANTORIX::InteractSyetem::LevelEvents::onEvent.subscribe(
      [this](const VANTORIX::InteractSyetem::LevelEvent& e) {
        using K = VANTORIX::InteractSyetem::LevelEventKind;
        // Remembers why a stage ended, for the hint on its end panel. A later event overwrites an
        // earlier one, and other kinds leave the text as it is.
        switch (e.kind) {
          case K::BossBeaten: cause_ = "boss beaten"; break;
          case K::InsectCaught: cause_ = "the larvae caught you"; break;
          case K::StaircaseEnd: cause_ = "staircase step " + std::to_string(e.value) + " too big"; break;
          case K::DeadlyHurdle: cause_ = "deadly hurdle"; break;
          default: break;
        }
      });
}

// On failure error is filled by startGame and nothing is subscribed, though scene_ already holds
// the new name. On success the hub's id is kept, which frame compares after each step to notice a
// scene change. Without a hub the default id is stored, so the first hub to appear counts as a
// change.
bool PlayLoop::start(const PlayOptions& options, std::string& error, const std::function<void()>& beforeLoad) {
  scene_ = options.scene;
  if (!startGame(content_, options, error, beforeLoad)) return false;
  listen();
  ready_ = false;
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  hub_ = hub ? hub->id() : eng::ObjectId{};
  return true;
}

bool PlayLoop::inRace() const { return eng::SceneManager::activeScene().name == ro::kRaceSceneName; }

// Tried every frame until it succeeds. If the scan works but no input panel is found, ready_ stays
// false and both are tried again on the next frame.
void PlayLoop::takeRace() {
  if (ready_ || !shown(ro::kHomePanel) || shown(ro::kLoading)) return;
  ready_ = raceScan_->beginRace() && steering_.begin(ro::kInputPanel);
}

// Starts the race from its home screen or leaves it from an end panel; during the race itself
// neither panel is up and the key does nothing.
void PlayLoop::actInRace() {
  if (!ready_) return;
  const GameStateRace state = RaceGameController::gameStateRace.get();
  if (state == GameStateRace::HomeRace) {
    press(ro::kTapToStartButton);
    return;
  }
  // The end panel's button: back to the main game when the race was reached from it.
  const bool alone = scene_ == ro::kRaceSceneName;
  // Stays null while no end panel is up, which is how the key is ignored in mid-race.
  const char* button = nullptr;
  if (shown(ro::kCompletePanel)) button = alone ? ro::kNextRaceButton : ro::kCompleteHomeButton;
  else if (shown(ro::kFailPanel)) button = alone ? ro::kRetryButton : ro::kFailHomeButton;
  if (!button) return;
  steering_.lift();
  // Set only when the click was taken. It blocks further keys and steering for the rest of this
  // frame and tells frame to take the scene anew after the step.
  if (press(button)) reloading_ = true;
}

// The main game's counterpart of takeRace, and the one entry for both. It needs the home
// announcement as well as both loading screens gone, since either may come first.
void PlayLoop::takeStage() {
  if (inRace()) return takeRace();
  if (ready_ || !homeSeen_) return;
  if (shown(content::objects::kSplashLoadingScreen) || shown(content::objects::kGameplayLoadingScreen)) return;
  ready_ = scan_->beginStage() && steering_.begin();
  if (ready_) {
    // The saved number counts from 0 and the shown one from 1. It is fixed here so that the view
    // keeps naming the stage being played even if the saved number changes before the next scene
    // is taken.
    stage_ = game::PlayerPrefManager::GetLevelNumber(scene_) + 1;
    // Cleared this late so that the end panel of the last stage could still show its cause.
    cause_.clear();
  }
}

GalarySystem::GalaryManager* gallery() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->galaryManager.get() : nullptr;
}

// The gallery's next insect after the current one, when it can be bought or picked.
GalarySystem::GalaryItem* nextInsect() {
  // The item's idCharacter is used as its index in characterItems: with 2 worn, index 3 is
  // offered, and with nothing worn, index 0. After the last insect there is no next one and the
  // result is null.
  GalarySystem::GalaryManager* g = gallery();
  if (!g) return nullptr;
  const GalarySystem::GalaryItem* current = g->currentGalaryItem.get();
  const size_t next = current ? static_cast<size_t>(current->idCharacter + 1) : 0;
  if (next >= g->characterItems.size()) return nullptr;
  GalarySystem::GalaryItem* item = g->characterItems[next].get();
  return item && item->selectionButton && item->selectionButton->isInteractable() ? item : nullptr;
}

// Sends one key to whatever screen is up, testing from the topmost layer down. The order matters:
// a prompt or offer can be open while the state beneath has its own use for the same key, and
// returning early keeps the key from reaching both.
void PlayLoop::act(PlayKey key) {
  namespace objects = content::objects;
  if (inRace()) {
    if (key == PlayKey::Action) actInRace();
    return;
  }
  // Until the stage is taken the state may still be the last scene's.
  if (!ready_) return;
  // An open tutorial prompt stands over everything: the action key is its continue button.
  if (key == PlayKey::Action && shown(objects::kTutorialContinueButton)) {
    // The finger is lifted before a click that changes the screen, so that no held press carries
    // over into what follows.
    steering_.lift();
    press(objects::kTutorialContinueButton);
    return;
  }
  const GameState state = GameController::gameState.get();
  const bool galleryOpen = shown(objects::kGalleryPanel);
  if (state == GameState::Home) {
    switch (key) {
      case PlayKey::Action:
        // With the gallery open the action key closes it, and a second press is needed to start
        // the stage.
        if (galleryOpen) press(objects::kGalleryCloseButton);
        else press(objects::kTapToPlayButton);
        break;
      case PlayKey::Upgrade:
        // The advert button is tried only when the coin button did not take the click, so one key
        // serves whichever of the two is showing. The speed key works the same way.
        if (!press(objects::kUpgradeCharacterButton)) press(objects::kUpgradeCharacterAdButton);
        break;
      case PlayKey::Speed:
        if (!press(objects::kUpgradeSpeedButton)) press(objects::kUpgradeSpeedAdButton);
        break;
      case PlayKey::Gallery:
        if (galleryOpen) press(objects::kGalleryCloseButton);
        else press(objects::kGalleryButton);
        break;
      case PlayKey::Buy:
        // The button is clicked directly, without the visibility test in press; nextInsect has
        // already checked that it is interactable, and the key counts only while the gallery is
        // open.
        if (GalarySystem::GalaryItem* item = galleryOpen ? nextInsect() : nullptr) item->selectionButton->click();
        break;
      default: break;
    }
    return;
  }
  if (state == GameState::Fail) {
    if (key == PlayKey::Revive) press(objects::kReviveButton);
    // The action key means declining here, so pressing space repeatedly never asks for the revive
    // advert.
    if (key == PlayKey::NoThanks || key == PlayKey::Action) {
      steering_.lift();
      press(objects::kNoThanksButton);
    }
    return;
  }
  // The open world's offers, opened by walking into their points: b says yes (a rewarded
  // video), n no thanks.
  if (shown(objects::kCatchAreaOfferPanel)) {
    // While this offer is up every other key is swallowed, the action key included, so space
    // cannot leave the open world from under it.
    if (key == PlayKey::Buy) press(objects::kCatchAreaYesButton);
    if (key == PlayKey::NoThanks) press(objects::kCatchAreaNoButton);
    return;
  }
  // Unlike the offer above, this one takes nothing but n. Other keys go on to the state below, so
  // space can still leave the open world while it is showing.
  if (shown(objects::kLevelUpOfferPanel) && key == PlayKey::NoThanks) {
    press(objects::kLevelUpNoThanksButton);
    return;
  }
  if (state == GameState::Complete) {
    if (shown(objects::kLizardOfferPanel)) {
      if (key == PlayKey::Buy) press(objects::kLizardClaimButton);
      if (key == PlayKey::Action) press(objects::kLizardLetsPlayButton);
      if (key == PlayKey::NoThanks) press(objects::kLizardNoThanksButton);
      return;
    }
    // The chain stops at the first button that takes the click, so one key press moves on by one
    // panel at most. The open world's back button is tried only when all three have refused.
    if (key == PlayKey::Action &&
        (press(objects::kNewInsectContinue) || press(objects::kNextButton) || press(objects::kNextLizardButton)))
      steering_.lift();
    // In the open world that follows, the action key leaves it for the next level.
    else if (key == PlayKey::Action)
      press(objects::kOpenWorldBackButton);
    return;
  }
  if (state == GameState::CompleteOpenWorld) return actInOpenWorldEnd(key);
  // A run that reached the end of its path with nothing to end the level has no panel: the
  // action key starts the scene again, as restarting the game would.
  const bool stopped = stoppedAt_ >= 0 && eng::Time::time() - stoppedAt_ > kStuckWait;
  // stoppedAt_ is -1 unless the character stands at the end of the path. If it got there at time
  // 10, the key restarts the scene once the clock has passed 15; before that it does nothing.
  if (key == PlayKey::Action && stopped) {
    steering_.lift();
    eng::SceneManager::loadScene(eng::SceneManager::activeScene().name);
    reloading_ = true;
  }
}

void PlayLoop::actInOpenWorldEnd(PlayKey key) {
  namespace objects = content::objects;
  // The special item's offer comes before the panel every third open world.
  if (shown(objects::kSpecialOfferNoThanks) || shown(objects::kSpecialOfferPanel)) {
    // The offer swallows all keys while it is up, so the same b or n cannot also press the double
    // or next button of the panel behind it.
    if (key == PlayKey::Buy) press(objects::kSpecialOfferAdButton);
    if (key == PlayKey::NoThanks || key == PlayKey::Action) press(objects::kSpecialOfferNoThanks);
    return;
  }
  if (key == PlayKey::Buy) press(objects::kOpenWorldDoubleButton);
  if (key == PlayKey::Action || key == PlayKey::NoThanks) press(objects::kOpenWorldNextButton);
}

namespace {
VANTORIX::CharacterController3::CharacterController* hubCharacter() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}
}  // namespace

// ready_ is part of the test because until then the character may not belong to a stage that was
// taken. The caught state is ruled out explicitly, so the keys stop pushing the stick as soon as
// it begins.
bool PlayLoop::roaming() const {
  auto* c = hubCharacter();
  const eng::Joystick* stick = c ? c->insectJoystick.get() : nullptr;
  return ready_ && c && c->openWorldCheck && stick && stick->gameObject().activeInHierarchy() &&
         GameController::gameState.get() != GameState::CompleteOpenWorld;
}

// Returns false once quitting was asked for, and on every call after that, without stepping the
// engine again. Otherwise it steps exactly once, in a race or out of it.
bool PlayLoop::frame(const std::vector<PlayKey>& keys, double dt) {
  if (quit_) return false;
  // Quit is looked for before anything else, so it wins over other keys of the same frame wherever
  // it stands among them.
  for (PlayKey k : keys)
    if (k == PlayKey::Quit) quit_ = true;
  if (quit_) {
    steering_.lift();
    return false;
  }
  // Comes before the keys are handled, so a scene that has just become ready can already be acted
  // on in this frame.
  takeStage();
  if (inRace()) {
    for (PlayKey k : keys)
      if (k == PlayKey::Action && !reloading_) actInRace();
    // The state is read after the keys, so a race that one of them has started is steered from
    // this frame on.
    if (ready_ && !reloading_ && RaceGameController::gameStateRace.get() == GameStateRace::GameplayRace)
      steering_.frame(keys, dt);
    else
      steering_.lift();
    eng::engine().step(dt);
    // Handled after the step, so the engine has had its frame to act on the click before the scene
    // is taken anew. Once ready_ is false, takeStage looks for whichever scene is then active,
    // race or main game.
    if (reloading_) {
      reloading_ = false;
      ready_ = false;
      listen();
    }
    return true;
  }
  const GameState now = GameController::gameState.get();
  if (now != GameState::Complete && now != GameState::Fail)
    endedAt_ = -1;
  else if (endedAt_ < 0)
    endedAt_ = eng::Time::time();
  auto* c = ready_ ? scan_->character() : nullptr;
  // The clock keeps the first moment at the end of the path, and any frame in which the character
  // is not there, or play is not on, resets it. The wait therefore has to be unbroken.
  if (now == GameState::Gameplay && c && c->splineMove && c->splineMove->reachedEnd()) {
    if (stoppedAt_ < 0) stoppedAt_ = eng::Time::time();
  } else {
    stoppedAt_ = -1;
  }
  // Taken once before the keys, so that all keys of this frame are judged by the same mode even if
  // one of them leaves the open world.
  const bool roam = roaming();
  for (PlayKey k : keys) {
    if (k == PlayKey::Left || k == PlayKey::Right || k == PlayKey::Up || k == PlayKey::Down) continue;
    if (roam && k == PlayKey::Speed) continue;  // s is down on the stick there
    // Checked for each key: once one has asked for a reload, the rest of the batch is dropped
    // instead of reaching a scene that is about to go.
    if (!reloading_) act(k);
  }
  // The state is read again instead of using now, because a key handled above may just have
  // started or ended play.
  if (ready_ && !reloading_ && GameController::gameState.get() == GameState::Gameplay)
    steering_.frame(keys, dt);
  else
    steering_.lift();
  // The stick is searched for until it is found and then kept while roaming lasts. Leaving clears
  // stickReady_, so the next open world looks up its own stick.
  if (roam && !reloading_) {
    if (!stickReady_) stickReady_ = stick_.begin();
    stick_.frame(keys, dt);
  } else {
    stick_.lift();
    stickReady_ = false;
  }
  eng::engine().step(dt);
  // A new scene (a button's load, or the restart above): its controller announces anew.
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  const eng::ObjectId current = hub ? hub->id() : eng::ObjectId{};
  // The id comparison also catches loads that no key handler flagged, such as those started by a
  // next button. Storing the new id first makes the reset happen once for each change.
  if (reloading_ || current != hub_) {
    hub_ = current;
    reloading_ = false;
    ready_ = false;
    listen();
  }
  return true;
}

bool PlayLoop::save() { return eng::Prefs::save(); }

// The buttons of the screen that is up, with their prices, as panel lines.
void PlayLoop::describe(ViewFrame& v) const {
  namespace objects = content::objects;
  char line[200];
  const GameState state = GameController::gameState.get();
  if (state == GameState::Home) {
    game::UpgardeManager* up = game::UpgardeManager::Instance();
    if (up) {
      const bool adCharacter = shown(objects::kUpgradeCharacterAdButton);
      const bool adSpeed = shown(objects::kUpgradeSpeedAdButton);
      // The temporary strings behind c_str() live until the end of this full statement, so the
      // pointers hold during the call; moved into separate pointer variables they would dangle.
      // Text longer than the buffer is cut at 199 characters.
      std::snprintf(line, sizeof line, "[u] evolve: %s   [s] speed %.2f: %s",
                    adCharacter ? "coins for an advert" : (std::to_string(game::UpgardeManager::UpgardePrice()) + " coins").c_str(),
                    static_cast<double>(up->speed),
                    adSpeed ? "coins for an advert" : (std::to_string(up->speedPrice) + " coins").c_str());
      v.panel.emplace_back(line);
    }
    if (shown(objects::kGalleryPanel)) {
      GalarySystem::GalaryManager* g = gallery();
      const GalarySystem::GalaryItem* current = g ? g->currentGalaryItem.get() : nullptr;
      const GalarySystem::GalaryItem* next = nextInsect();
      std::string text = "gallery: wearing " + (current ? current->gameObject().name() : std::string("?"));
      if (next) {
        // A true result of Lock() is treated as already unlocked, so the line offers to select the
        // insect and leaves out the price.
        const bool unlocked = next->Lock();
        text += "   [b] " + std::string(unlocked ? "select " : "buy ") + next->gameObject().name();
        if (!unlocked)
          text += next->paymentMethod == GalarySystem::PaymentMethod::Ads ? " (advert)"
                                                                          : " (" + std::to_string(next->price) + " coins)";
      }
      text += "   [g] close";
      v.panel.push_back(text);
    } else {
      v.panel.emplace_back("[g] gallery");
    }
    return;
  }
  if (state == GameState::Complete && shown(objects::kLizardOfferPanel)) {
    v.panel.emplace_back("the lizard world is open: [b] claim coins (advert)   [space] let's play   [n] no thanks");
    return;
  }
  if (state == GameState::Complete && shown(objects::kNewInsectPanel)) v.panel.emplace_back("a new insect joins you: [space] continue");
  if (state == GameState::Fail && shown(objects::kReviveButton)) v.panel.emplace_back("[r] revive for an advert   [n] no thanks");
}

void PlayLoop::viewRace(ViewFrame& v) const {
  v.what = "race";
  v.stage = game::RaceLevelsManager::CurrentRaceLevel() + 1;
  v.laneMin = -kRaceLaneEdge;
  v.laneMax = kRaceLaneEdge;
  // Replaces the zeros that view put in just before, giving the race a drawing scale of its own.
  v.unitsPerRow = 3;
  v.columnsPerUnit = 3;
  const GameStateRace state = RaceGameController::gameStateRace.get();
  v.state = ready_ ? game::stateName(state) : "Loading";
  const bool alone = scene_ == ro::kRaceSceneName;
  switch (state) {
    case GameStateRace::HomeRace: v.hint = "space: start the race   q: quit"; break;
    case GameStateRace::GameplayRace: v.hint = "left/right or a/d: slide onto >> boosts and $ skulls, round ###   q: quit"; break;
    case GameStateRace::CompleteRace: v.hint = alone ? "race complete - space: next race   q: quit" : "race complete - space: home   q: quit"; break;
    case GameStateRace::FailRace: v.hint = alone ? "race lost - space: retry   q: quit" : "race lost - space: home   q: quit"; break;
    default: v.hint = "q: quit"; break;
  }
  // Overrides the hint chosen above, since until the race is taken the state can still be left
  // from an earlier one.
  if (!ready_) v.hint = "loading...   q: quit";
  game::PathFollower1* follower = raceScan_->follower();
  const eng::BezierPath* path = raceScan_->path();
  game::AIUpdateText* standings = game::AIUpdateText::Instance();
  // The state and hint are already filled in, and the distances keep the zeros from view, so a
  // frame drawn this early is still complete.
  if (!ready_ || !path) return;
  if (game::RaceInsect* dress = game::RaceInsect::Instance()) v.evolution = dress->raceInsectCount;
  if (game::RacePlayerControler* steering = game::RacePlayerControler::Instance())
    if (eng::Transform* model = steering->Child.get()) v.side = model->localPosition().x;
  if (follower) v.distance = follower->distanceTravelled;
  if (standings && standings->endPoint) {
    // Measured to the finish point and not to the end of the path, so progress is full at the
    // finish even where the path runs on.
    v.pathLength = path->closestDistance(standings->endPoint->transform().position());
    if (state == GameStateRace::GameplayRace) {
      v.state += ", place ";
      v.state += placeName(standings->Rank(0));
    }
  }
  for (const auto& t : raceScan_->things()) {
    if (!t.object || !t.object->activeInHierarchy()) continue;
    // A hurdle whose collider is missing or switched off is left out although its object is still
    // visible; the other kinds need only be active.
    if (t.kind == sim::RaceThingKind::Hurdle && (!t.collider || !t.collider->enabled())) continue;
    ViewItem item;
    item.at = t.at;
    item.side = t.side;
    switch (t.kind) {
      case sim::RaceThingKind::Boost: item.race = RaceMark::Boost; break;
      case sim::RaceThingKind::Power: item.race = RaceMark::Power; break;
      case sim::RaceThingKind::Skull: item.race = RaceMark::Skull; break;
      case sim::RaceThingKind::Hurdle: item.race = RaceMark::Hurdle; break;
    }
    v.items.push_back(item);
  }
  // The computer racers run beside the lane: each shows at its side, level with its progress.
  if (standings)
    for (size_t i = 0; i < standings->ai.size(); ++i) {
      const eng::GameObject* racer = standings->ai[i].get();
      if (!racer) continue;
      const eng::Vec3 p = racer->transform().position();
      ViewItem item;
      item.race = RaceMark::Racer;
      // Rank 0 was the player above, so the computer racers are asked for from 1 on.
      item.level = standings->Rank(i + 1);
      item.at = path->closestDistance(p);
      const float across = eng::Vec3::dot(p - path->pointAtDistance(item.at, eng::EndMode::Stop),
                                          path->rotationAtDistance(item.at, eng::EndMode::Stop) * eng::Vec3::right());
      // Only the sign of the offset is used. Half a unit in from the lane edge is one unit beyond
      // the slide limit (1.5 - 0.5), so a racer is drawn outside the player's reach. An offset of
      // exactly 0 goes to the right.
      item.side = across < 0 ? -kRaceLaneEdge + 0.5f : kRaceLaneEdge - 0.5f;
      v.items.push_back(item);
    }
}

// False means there is no open world to show, and nothing in v has been touched, so view can go on
// with the stage. True means the frame is complete.
bool PlayLoop::viewOpenWorld(ViewFrame& v) const {
  namespace objects = content::objects;
  auto* c = ready_ ? hubCharacter() : nullptr;
  if (!c || !c->openWorldEnv) return false;
  const GameState state = GameController::gameState.get();
  const bool ended = state == GameState::CompleteOpenWorld;
  // The stretch between the portal and free movement: the back button is already up but
  // openWorldCheck is not yet set.
  const bool walkingIn = !ended && !c->openWorldCheck && c->openWorldBackButton &&
                         c->openWorldBackButton->gameObject().activeInHierarchy();
  if (!c->openWorldCheck && !walkingIn && !ended) return false;
  WorldView& w = v.world;
  w.shown = true;
  w.items.clear();
  v.what = "open world";
  v.evolution = c->currentLevelCount;
  const eng::Vec3 me = c->transform().position();
  w.x = me.x;
  w.z = me.z;
  const content::OpenWorldDef& d = content_->openWorld;
  // The definition gives a centre and full sizes: a centre of 10 and a width of 40 make the range
  // -10 to 30. Obstacles and planets below are placed relative to the same centre.
  w.minX = d.centre.x - d.width * 0.5f;
  w.maxX = d.centre.x + d.width * 0.5f;
  w.minZ = d.centre.z - d.depth * 0.5f;
  w.maxZ = d.centre.z + d.depth * 0.5f;
  w.gathered = c->totallCollection;
  w.caught = 0;
  w.arrow = false;
  for (const content::OpenWorldObstacleDef& o : d.obstacles) {
    WorldItem rock;
    rock.mark = WorldMark::Rock;
    rock.x = d.centre.x + o.at.x;
    rock.z = d.centre.z + o.at.z;
    rock.halfX = o.width * 0.5f;
    rock.halfZ = o.depth * 0.5f;
    w.items.push_back(rock);
  }
  for (const content::OpenWorldPlanetDef& p : d.planets) {
    WorldItem rock;
    rock.mark = WorldMark::Rock;
    rock.x = d.centre.x + p.at.x;
    rock.z = d.centre.z + p.at.z;
    // Items are boxes, so a round planet becomes a square that just fits inside it: radius 10
    // gives a half side of 7, with corners about 9.9 from the middle.
    rock.halfX = rock.halfZ = p.radius * 0.7f;
    w.items.push_back(rock);
  }
  skulls_.clear();
  c->openWorldEnv->getComponentsInChildren(skulls_, false);
  for (const auto* s : skulls_) {
    WorldItem skull;
    skull.mark = WorldMark::Skull;
    skull.x = s->transform().position().x;
    skull.z = s->transform().position().z;
    w.items.push_back(skull);
  }
  // The power-up points, each once, with the letter the legend gives it.
  auto points = [&](auto* kind, char glyph) {
    using T = std::remove_pointer_t<decltype(kind)>;
    std::vector<T*> found;
    c->openWorldEnv->getComponentsInChildren(found, false);
    for (const T* p : found) {
      WorldItem point;
      point.mark = WorldMark::PowerUp;
      point.glyph = glyph;
      point.x = p->transform().position().x;
      point.z = p->transform().position().z;
      w.items.push_back(point);
    }
  };
  // The null pointers carry nothing but the type to search for and are never dereferenced.
  points(static_cast<VANTORIX::CharacterController3::UpgradeCharDetectArea*>(nullptr), 'C');
  points(static_cast<VANTORIX::CharacterController3::UpgradeCharOpenWorld*>(nullptr), 'L');
  points(static_cast<VANTORIX::CharacterController3::PlayerInvisible*>(nullptr), 'H');
  game::ArrowDetector* arrow = game::ArrowDetector::Instance();
  const eng::Transform* pointed =
      arrow && arrow->gameObject().activeInHierarchy() ? arrow->target.get() : nullptr;
  if (pointed && pointed->gameObject().activeInHierarchy()) {
    w.arrow = true;
    // Given relative to the player, unlike the items, which hold world positions: a target at x 12
    // with the player at 5 gives 7.
    w.arrowX = pointed->position().x - me.x;
    w.arrowZ = pointed->position().z - me.z;
  }
  // -1 stands for no catch in progress, since 0 is a possible bar value. With several at once the
  // last walker found supplies the figure.
  int draining = -1;
  walkers_.clear();
  // Inactive walkers are asked for as well, because those already caught are switched off and
  // still have to be counted.
  if (c->openWorldCharacters) c->openWorldCharacters->getComponentsInChildren(walkers_, true);
  for (const game::AiMovement* a : walkers_) {
    const auto* detection = a->gameObject().getComponentInChildren<game::PlayerDetection>(true);
    const bool caught = detection && detection->isLineGenrated;
    if (!a->gameObject().activeInHierarchy()) {
      // Counts a walker that was marked caught and is itself switched off; one that is hidden
      // merely because a parent is inactive does not count.
      w.caught += caught && !a->gameObject().activeSelf();
      continue;
    }
    WorldItem item;
    item.x = a->transform().position().x;
    item.z = a->transform().position().z;
    const auto* col = a->getComponent<VANTORIX::InteractSyetem::Collectable>();
    item.level = col ? col->levelCount : 0;
    item.target = pointed == &a->transform();
    if (caught && detection->characterHealthFillerBg && detection->characterHealthFillerBg->activeInHierarchy() &&
        detection->characterHealthFiller) {
      // Rounded up so that a nearly empty bar still reads 1%. The small subtraction absorbs float
      // error: 25.00001 shows as 25, while 25.1 shows as 26.
      item.draining = static_cast<int>(std::ceil(detection->characterHealthFiller->fillAmount() * 100 - 1e-3f));
      draining = item.draining;
    }
    w.items.push_back(item);
  }
  char line[200];
  if (walkingIn) {
    v.state = "through the portal";
    v.hint = "the insect walks into the open world...   q: quit";
  } else if (ended) {
    v.state = "caught";
    v.hint = "a stronger insect caught you - b: double the coins (advert)   n or space: no thanks   q: quit";
    if (shown(objects::kSpecialOfferNoThanks) || shown(objects::kSpecialOfferPanel))
      v.hint = "a special item is offered - b: take it (advert)   n or space: no thanks   q: quit";
    std::snprintf(line, sizeof line, "well roamed: %d insects caught, %d coins gathered", w.caught, w.gathered);
    v.panel.emplace_back(line);
    // Fills the gap between being caught and the first end panel coming up.
    if (!shown(objects::kOpenWorldCompletePanel) && !shown(objects::kSpecialOfferNoThanks))
      v.panel.emplace_back("...");
  } else {
    v.state = "roaming";
    if (draining >= 0) v.state += ", catching: bar " + std::to_string(draining) + "%";
    v.hint = "arrows or w/a/s/d: move   space: leave   q: quit";
    if (shown(objects::kCatchAreaOfferPanel))
      v.hint = "offer: a bigger catch area - b: yes (advert)   n: no thanks   q: quit";
    else if (shown(objects::kLevelUpOfferPanel))
      v.hint = "offer: one level up for the advert now playing - n: no thanks   arrows: move on   q: quit";
  }
  return true;
}

void PlayLoop::tutorialHint(ViewFrame& v) const {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  const game::TutorialManager* m = hub ? hub->tutorialManager.get() : nullptr;
  if (!ready_ || !m) return;
  // An open prompt takes the whole hint line and returns, so the lesson hints below cannot
  // overwrite its message.
  if (m->canPlay && m->wholePanle && m->wholePanle->activeInHierarchy()) {
    const std::string& message = m->currentMessage();
    v.hint = "tutorial: " + message + (shown(content::objects::kTutorialContinueButton) ? "   space: continue" : "") + "   q: quit";
    return;
  }
  for (const char* lesson : {"HurdleTutorialPanel", "BoosterTutorialPanel", "CageTutorialPanel"})
    if (shown(lesson)) v.hint = "hold to move: keep left/right or a/d down, let go to stop   q: quit";
}

// Every field is reset first because the frame may be reused and several paths below return early;
// whatever they skip must not show the last frame's values.
void PlayLoop::view(ViewFrame& v) const {
  v.items.clear();
  v.what = "stage";
  v.unitsPerRow = 0;
  v.columnsPerUnit = 0;
  v.evolution = 1;
  v.distance = v.side = v.pathLength = v.bar = 0;
  v.laneMin = content::kLaneMin;
  v.laneMax = content::kLaneMax;
  v.coins = game::PlayerPrefManager::Coins();
  v.panel.clear();
  v.world.shown = false;
  if (inRace()) return viewRace(v);
  // Before the stage is taken stage_ may still hold the previous one, so the saved number is used
  // instead.
  v.stage = ready_ ? stage_ : game::PlayerPrefManager::GetLevelNumber(scene_) + 1;
  if (viewOpenWorld(v)) return;
  const GameState state = GameController::gameState.get();
  v.state = ready_ ? stateName(state) : "Loading";
  if (game::ReferenceManager* hub = game::ReferenceManager::Instance())
    if (game::UIManager* ui = hub->uIManager.get(); ui && ui->progressionBar) v.bar = ui->progressionBar->fillAmount();
  switch (state) {
    case GameState::Home: v.hint = "space: play   u: evolve   s: speed   g: gallery   q: quit"; break;
    case GameState::Gameplay: v.hint = "left/right or a/d: steer   q: quit"; break;
    case GameState::Complete:
      v.hint = "stage complete (" + (cause_.empty() ? std::string("done") : cause_) + ") - space: next   q: quit";
      break;
    case GameState::Fail:
      // An empty cause means that none of the listened events ended the stage, which is read as
      // the bar running out.
      v.hint = "stage failed (" + (cause_.empty() ? std::string("the bar ran out at level 1") : cause_) +
               ") - r: revive (advert)   n or space: no thanks   q: quit";
      break;
    default: v.hint = "q: quit"; break;
  }
  if (!ready_) v.hint = "loading...   q: quit";
  // Comes after the state's hint so that a tutorial can replace it. It does nothing until the
  // stage is ready, so the loading hint stands.
  tutorialHint(v);
  if (ready_) describe(v);
  auto* c = scan_->character();
  const eng::WaypointPath* path = scan_->path();
  if (!ready_ || !c || !path) return;
  v.evolution = c->currentLevelCount;
  v.pathLength = path->length();
  const ViewItem me = unroll(*path, c->transform().position());
  // While the character moves, its mover knows the distance exactly. After the path's end the
  // unrolled position takes over, which keeps growing beyond the path length on the staircase.
  v.distance = c->splineMove && !c->splineMove->reachedEnd() ? c->splineMove->distance() : me.at;
  v.side = me.side;
  if (!c->behaviours.empty() && c->behaviours[0]) {
    // The character's own clamp values replace the default lane, so the drawn edges match where it
    // can really go.
    v.laneMin = c->behaviours[0]->clampValueMin;
    v.laneMax = c->behaviours[0]->clampValueMax;
  }
  for (const auto& t : scan_->things()) {
    if (!t.object || !t.object->activeInHierarchy()) continue;
    // Ramps are shown without needing an effector. Everything else disappears from the view once
    // it has been triggered, even if its object is still active.
    if (t.kind != sim::ItemKind::Ramp && (!t.effector || t.effector->triggered)) continue;
    ViewItem item = unroll(*path, t.object->transform().position());
    item.kind = t.kind;
    item.level = t.level;
    v.items.push_back(item);
  }
}

}  // namespace drivers::play
