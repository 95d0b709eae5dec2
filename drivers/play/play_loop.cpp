#include "drivers/play/play_loop.h"

#include <algorithm>
#include <iostream>

#include "content/scene_objects.h"
#include "drivers/sim/autopilot.h"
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
#include "game/interact/trigger_effector.h"

namespace drivers::play {
namespace {

using game::GameController;
using game::GameState;

// Seconds after a stage ends before the key goes on without its end panel.
constexpr double kEndWait = 2;
// Seconds at the end of the path with nothing ending the level before the key goes on anyway.
constexpr double kStuckWait = 5;

bool shown(const char* objectName) {
  eng::GameObject* go = eng::GameObject::find(objectName);
  return go && go->activeInHierarchy();
}

// A ground point against the path: distance along it and offset to its right. Past the end the
// distance runs on along the last direction, so the staircase beyond it unrolls too.
ViewItem unroll(const eng::WaypointPath& path, eng::Vec3 p) {
  const float length = path.length();
  float at = path.closestDistance(p);
  const eng::Vec3 base = path.pointAt(at);
  const eng::Vec3 dir = path.directionAt(at);
  const eng::Vec3 right = path.rotationAt(at) * eng::Vec3::right();
  const eng::Vec3 offset = p - base;
  if (at >= length - 1e-3f) at = length + std::max(0.0f, eng::Vec3::dot(offset, dir));
  ViewItem v;
  v.at = at;
  v.side = eng::Vec3::dot(offset, right);
  return v;
}

}  // namespace

PlayLoop::PlayLoop(const content::Content& content)
    : content_(std::make_shared<content::Content>(content)), scan_(std::make_unique<sim::Autopilot>(sim::PilotStyle::Idle)) {}

PlayLoop::~PlayLoop() { GameController::onHome.unsubscribe(homeToken_); }

void PlayLoop::listen() {
  GameController::onHome.unsubscribe(homeToken_);
  homeSeen_ = false;
  endedAt_ = -1;
  stoppedAt_ = -1;
  homeToken_ = GameController::onHome.subscribe([this] { homeSeen_ = true; });
}

bool PlayLoop::start(const PlayOptions& options, std::string& error) {
  scene_ = options.scene;
  if (!startGame(content_, options, error)) return false;
  listen();
  ready_ = false;
  return true;
}

void PlayLoop::takeStage() {
  if (ready_ || !homeSeen_) return;
  if (shown(content::objects::kSplashLoadingScreen) || shown(content::objects::kGameplayLoadingScreen)) return;
  ready_ = scan_->beginStage() && steering_.begin();
}

void PlayLoop::act() {
  // Until the stage is taken the state may still be the last scene's.
  if (!ready_) return;
  const GameState state = GameController::gameState.get();
  if (state == GameState::Home) {
    if (!shown(content::objects::kTapToPlayButton)) return;
    eng::GameObject* tap = eng::GameObject::find(content::objects::kTapToPlayButton);
    if (auto* button = tap ? tap->getComponent<eng::Button>() : nullptr) button->click();
    return;
  }
  // As the level-end buttons do: the scene loads again and plays the saved stage. A run that
  // reached the end of its path with nothing to end the level goes on the same way.
  // The end sequence plays first; once its panel is up (or, if none comes up, after a while)
  // the key goes on.
  const bool over = state == GameState::Complete || state == GameState::Fail;
  const char* panel = state == GameState::Complete ? content::objects::kNextButton : content::objects::kFailPanel;
  const bool ended = over && endedAt_ >= 0 && (shown(panel) || eng::Time::time() - endedAt_ >= kEndWait);
  const bool stopped = stoppedAt_ >= 0 && eng::Time::time() - stoppedAt_ > kStuckWait;
  if (!ended && !stopped) return;
  steering_.lift();
  eng::SceneManager::loadScene(eng::SceneManager::activeScene().name);
  reloading_ = true;
}

bool PlayLoop::frame(const std::vector<PlayKey>& keys, double dt) {
  if (quit_) return false;
  bool action = false;
  for (PlayKey k : keys) {
    if (k == PlayKey::Quit) quit_ = true;
    if (k == PlayKey::Action) action = true;
  }
  if (quit_) {
    steering_.lift();
    return false;
  }
  takeStage();
  const GameState now = GameController::gameState.get();
  if (now != GameState::Complete && now != GameState::Fail)
    endedAt_ = -1;
  else if (endedAt_ < 0)
    endedAt_ = eng::Time::time();
  auto* c = ready_ ? scan_->character() : nullptr;
  if (now == GameState::Gameplay && c && c->splineMove && c->splineMove->reachedEnd()) {
    if (stoppedAt_ < 0) stoppedAt_ = eng::Time::time();
  } else {
    stoppedAt_ = -1;
  }
  if (action && !reloading_) act();
  if (ready_ && !reloading_ && GameController::gameState.get() == GameState::Gameplay)
    steering_.frame(keys, dt);
  else
    steering_.lift();
  eng::engine().step(dt);
  if (reloading_) {
    // The scene has loaded again at the end of the frame; its controller announces anew.
    reloading_ = false;
    ready_ = false;
    listen();
  }
  return true;
}

bool PlayLoop::save() { return eng::Prefs::save(); }

void PlayLoop::view(ViewFrame& v) const {
  v.items.clear();
  v.evolution = 1;
  v.distance = v.side = v.pathLength = v.bar = 0;
  v.laneMin = content::kLaneMin;
  v.laneMax = content::kLaneMax;
  v.stage = game::PlayerPrefManager::GetLevelNumber(scene_) + 1;
  v.coins = game::PlayerPrefManager::Coins();
  const GameState state = GameController::gameState.get();
  v.state = ready_ ? stateName(state) : "Loading";
  if (game::ReferenceManager* hub = game::ReferenceManager::Instance())
    if (game::UIManager* ui = hub->uIManager.get(); ui && ui->progressionBar) v.bar = ui->progressionBar->fillAmount();
  switch (state) {
    case GameState::Home: v.hint = "space: play   q: quit"; break;
    case GameState::Gameplay: v.hint = "left/right or a/d: steer   q: quit"; break;
    case GameState::Complete: v.hint = "stage complete - space: next stage   q: quit"; break;
    case GameState::Fail: v.hint = "stage failed - space: try again   q: quit"; break;
    default: v.hint = "q: quit"; break;
  }
  if (!ready_) v.hint = "loading...   q: quit";
  auto* c = scan_->character();
  const eng::WaypointPath* path = scan_->path();
  if (!ready_ || !c || !path) return;
  v.evolution = c->currentLevelCount;
  v.pathLength = path->length();
  const ViewItem me = unroll(*path, c->transform().position());
  v.distance = c->splineMove && !c->splineMove->reachedEnd() ? c->splineMove->distance() : me.at;
  v.side = me.side;
  if (!c->behaviours.empty() && c->behaviours[0]) {
    v.laneMin = c->behaviours[0]->clampValueMin;
    v.laneMax = c->behaviours[0]->clampValueMax;
  }
  for (const auto& t : scan_->things()) {
    if (!t.object || !t.object->activeInHierarchy() || !t.effector || t.effector->triggered) continue;
    ViewItem item = unroll(*path, t.object->transform().position());
    item.kind = t.kind;
    item.level = t.level;
    v.items.push_back(item);
  }
}

}  // namespace drivers::play
