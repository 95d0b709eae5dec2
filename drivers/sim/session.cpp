#include "drivers/sim/session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "content/scene_objects.h"
#include "drivers/sim/autopilot.h"
#include "drivers/sim/collection_log.h"
#include "drivers/sim/loop_player.h"
#include "drivers/sim/open_world_run.h"
#include "drivers/sim/race_run.h"
#include "content/race_objects.h"
#include "drivers/sim/svg_writer.h"
#include "drivers/sim/tutorial_player.h"
#include "drivers/simulated_ads.h"
#include "drivers/startup.h"
#include "drivers/whole_file.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/character/character_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/upgarde_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_manager.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/flow/scene_load.h"
#include "game/flow/ui_manager.h"
#include "game/interact/level_event.h"

namespace drivers::sim {
namespace {

using game::GameController;
using game::GameState;

constexpr double kFrame = 1.0 / 60.0;
// A person waits this long at most for a screen to go away or a panel to come up.
constexpr double kPatience = 10;
// The end panels come up within this time (the complete sequence takes longest).
constexpr double kEndPatience = 5;
// Track samples for the pictures, in frames.
constexpr int kTrackEvery = 6;
// Progress is saved at every stage end and at least this often in real time, so a kill loses at
// most this much of a stage in play.
constexpr std::chrono::milliseconds kSaveEvery{250};

// A run grows the insect by about this many levels; a start above the stages' lowest top step
// less this would outgrow the staircase before its end.
constexpr int kRunGrowth = 10;

int evolutionCeiling(const content::Content& content) {
  int lowestTop = 1 << 30;
  for (const auto& stage : content.stages)
    if (!stage.endPoint.steps.empty()) lowestTop = std::min(lowestTop, stage.endPoint.steps.back());
  return lowestTop == (1 << 30) ? lowestTop : lowestTop - kRunGrowth;
}

class Session {
 public:
  Session(const content::Content& content, const SessionOptions& opts, std::ostream& out, std::ostream* progress)
      : content_(std::make_shared<content::Content>(content)),
        opts_(opts),
        transcript_(out, opts.quiet),
        progress_(progress),
        pilot_(opts.pilot, opts.skill, opts.seed),
        loop_(LoopOptions{opts.spend, opts.ads, opts.revive, evolutionCeiling(content)}, [this] { frame(); },
              [this](const std::string& text) { say(text); }),
        collection_([this](const std::string& text) { transcript_.event(eng::Time::time(), text); },
                    [this](eng::Vec3 p) {
                      // A place along the stage's path means nothing in the open world.
                      if (const auto* c = character(); c && c->openWorldCheck) return std::string("in the open world");
                      char at[32];
                      std::snprintf(at, sizeof at, "at %.1f", static_cast<double>(alongPath(p)));
                      return std::string(at);
                    }) {}

  ~Session() { unlisten(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SessionResult run();
  // Saves and closes the transcript.
  SessionResult& finish(SessionResult& result);

 private:
  void listen();
  void unlisten();
  void announced(GameState s);
  void happened(const VANTORIX::InteractSyetem::LevelEvent& e);
  [[nodiscard]] float alongPath(eng::Vec3 p) const;
  [[nodiscard]] std::string endCause(GameState end) const;
  [[nodiscard]] VANTORIX::CharacterController3::CharacterController* character() const;
  [[nodiscard]] int evolution() const;
  [[nodiscard]] float bar() const;
  [[nodiscard]] int coins() const;
  [[nodiscard]] static bool shown(const char* objectName);
  void frame();
  // Frames until `done` answers true or `seconds` of game time have passed; true when done.
  template <class F>
  bool waitFor(F done, double seconds);
  bool playStage(int order, std::string& error);
  bool goOn(std::string& error);
  // The last stage was a completed third level of the main scene: its race follows.
  [[nodiscard]] bool raceFollows() const;
  bool writePicture(int order, const StageRow& row, std::string& error);
  // Saves when the last save is older than kSaveEvery of real time (and something changed).
  bool saveIfDue(std::string& error);
  void showProgress(int order, const std::string& what);
  void say(const std::string& text);

  std::shared_ptr<const content::Content> content_;
  SessionOptions opts_;
  Transcript transcript_;
  TutorialPlayer tutorial_{transcript_};
  std::ostream* progress_;
  Autopilot pilot_;
  LoopPlayer loop_;
  CollectionLog collection_;  // power-ups, catches and flags
  GameState lastEnd_ = GameState::Gameplay;  // how the last stage ended (Gameplay: stuck)
  std::vector<GameState> changes_;  // announced since the last look
  std::vector<TrackPoint> track_;
  std::vector<PictureMark> marks_;  // what happened in the run, where
  std::vector<VANTORIX::InteractSyetem::LevelEvent> events_;
  int framesInRun_ = 0;
  std::chrono::steady_clock::time_point nextSave_{};
  std::chrono::steady_clock::duration pilotTime_{};
  std::chrono::steady_clock::duration openWorldTime_{};
  OpenWorldTiming openWorld_;
  struct Tokens {
    eng::EventToken home = 0, gameplay = 0, complete = 0, openWorld = 0, fail = 0, revive = 0, level = 0;
  } tokens_;
};

VANTORIX::CharacterController3::CharacterController* Session::character() const {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}

int Session::evolution() const {
  auto* c = character();
  return c ? c->currentLevelCount : 0;
}

float Session::bar() const {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  game::UIManager* ui = hub ? hub->uIManager.get() : nullptr;
  return ui && ui->progressionBar ? ui->progressionBar->fillAmount() : 0.0f;
}

int Session::coins() const { return game::PlayerPrefManager::Coins(); }

bool Session::shown(const char* objectName) {
  eng::GameObject* go = eng::GameObject::find(objectName);
  return go && go->activeInHierarchy();
}

void Session::announced(GameState s) {
  changes_.push_back(s);
  // The catch that ends the open world does so by setting the count to 0; the line shows the
  // level the insect was caught at, which the model and `currentLevel` still hold.
  auto* c = character();
  const bool caught = s == GameState::CompleteOpenWorld && c && c->currentLevelCount == 0;
  transcript_.state(StateLine{eng::Time::time(), stateName(s), caught ? c->currentLevel : evolution(), bar(), coins()});
}

// The controller empties its announcements when its scene goes, so every load listens anew.
void Session::listen() {
  unlisten();
  changes_.clear();
  tokens_.home = GameController::onHome.subscribe([this] { announced(GameState::Home); });
  tokens_.gameplay = GameController::onGameplay.subscribe([this] { announced(GameState::Gameplay); });
  tokens_.complete = GameController::onLevelComplete.subscribe([this] { announced(GameState::Complete); });
  tokens_.openWorld =
      GameController::onCompleteOpenWorldLevel.subscribe([this] { announced(GameState::CompleteOpenWorld); });
  tokens_.fail = GameController::onLevelFail.subscribe([this] { announced(GameState::Fail); });
  tokens_.revive = GameController::OnRevive.subscribe([this] { announced(GameState::Revive); });
  collection_.attach();
  tokens_.level = VANTORIX::InteractSyetem::LevelEvents::onEvent.subscribe(
      [this](const VANTORIX::InteractSyetem::LevelEvent& e) { happened(e); });
}

float Session::alongPath(eng::Vec3 p) const {
  const eng::WaypointPath* path = pilot_.path();
  return path ? path->closestDistance(p) : 0.0f;
}

// One line per thing that matters, with its game time and place along the path.
void Session::happened(const VANTORIX::InteractSyetem::LevelEvent& e) {
  using K = VANTORIX::InteractSyetem::LevelEventKind;
  events_.push_back(e);
  marks_.push_back(PictureMark{e.at.x, e.at.z, e.kind, e.value});
  char buf[160];
  const double at = alongPath(e.at);
  switch (e.kind) {
    case K::FoodEaten: std::snprintf(buf, sizeof buf, "ate food of level %d at %.1f", e.value, at); break;
    case K::BumpedBigger: std::snprintf(buf, sizeof buf, "bumped into bigger food (level %d) at %.1f: -1/4", e.value, at); break;
    case K::GatePassed: std::snprintf(buf, sizeof buf, "gate %+d at %.1f", e.value, at); break;
    case K::HurdleHit: std::snprintf(buf, sizeof buf, "hurdle hit at %.1f: -1/4", at); break;
    case K::DeadlyHurdle: std::snprintf(buf, sizeof buf, "deadly hurdle hit at %.1f: fail", at); break;
    case K::Skull: {
      // In the open world a place along the stage's path means nothing.
      const auto* c = character();
      if (c && c->openWorldCheck)
        std::snprintf(buf, sizeof buf, "skull in the open world: %+d coin%s", e.value, e.value == 1 ? "" : "s");
      else
        std::snprintf(buf, sizeof buf, "skull at %.1f: %+d coin%s", at, e.value, e.value == 1 ? "" : "s");
      break;
    }
    case K::Jump: std::snprintf(buf, sizeof buf, "jump from the ramp at %.1f", at); break;
    case K::FightStarted: std::snprintf(buf, sizeof buf, "fight started at %.1f (%d larvae)", at, e.value); break;
    case K::BossHit: std::snprintf(buf, sizeof buf, "boss hit: %+d coin", e.value); break;
    case K::BossBeaten: std::snprintf(buf, sizeof buf, "boss beaten"); break;
    case K::LarvaCaught: std::snprintf(buf, sizeof buf, "larva caught (%d)", e.value); break;
    case K::InsectCaught: std::snprintf(buf, sizeof buf, "the last larva caught, and the insect with it"); break;
    case K::BonusChosen: std::snprintf(buf, sizeof buf, "bonus multiplier x%d chosen", e.value); break;
    case K::BonusPaid: std::snprintf(buf, sizeof buf, "bonus paid: %+d coins", e.value); break;
    case K::StaircaseEnd: std::snprintf(buf, sizeof buf, "staircase step %d too big at %.1f", e.value, at); break;
    case K::ShotHit: std::snprintf(buf, sizeof buf, "hit by a %s at %.1f", e.value ? "thrown stone" : "bullet", at); break;
    case K::EnemyRun: std::snprintf(buf, sizeof buf, "a stage enemy at %.1f runs at the insect", at); break;
    case K::SlowMotion: std::snprintf(buf, sizeof buf, "slow motion %s", e.value ? "on" : "off"); break;
  }
  transcript_.event(eng::Time::time(), buf);
}

// What ended the run, from the last thing that could have.
std::string Session::endCause(GameState end) const {
  using K = VANTORIX::InteractSyetem::LevelEventKind;
  char buf[96];
  for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
    if (end == GameState::Complete) {
      if (it->kind == K::BossBeaten) return "boss beaten";
      if (it->kind == K::InsectCaught) return "larvae caught";
      if (it->kind == K::StaircaseEnd) {
        std::snprintf(buf, sizeof buf, "staircase at step %d", it->value);
        return buf;
      }
    } else if (end == GameState::Fail && it->kind == K::DeadlyHurdle) {
      std::snprintf(buf, sizeof buf, "deadly hurdle at %.1f", static_cast<double>(alongPath(it->at)));
      return buf;
    }
  }
  return end == GameState::Fail ? "empty bar at level 1" : "";
}

// The session ends before the scene does: nothing may call back into it afterwards.
void Session::unlisten() {
  GameController::onHome.unsubscribe(tokens_.home);
  GameController::onGameplay.unsubscribe(tokens_.gameplay);
  GameController::onLevelComplete.unsubscribe(tokens_.complete);
  GameController::onCompleteOpenWorldLevel.unsubscribe(tokens_.openWorld);
  GameController::onLevelFail.unsubscribe(tokens_.fail);
  GameController::OnRevive.unsubscribe(tokens_.revive);
  VANTORIX::InteractSyetem::LevelEvents::onEvent.unsubscribe(tokens_.level);
  collection_.detach();
  tokens_ = Tokens{};
}

void Session::frame() {
  eng::engine().step(kFrame);
  loop_.afterFrame();
  tutorial_.afterFrame();
}

void Session::say(const std::string& text) {
  char t[32];
  std::snprintf(t, sizeof t, "t=%8.2f  ", eng::Time::time());
  transcript_.note(t + text);
}

template <class F>
bool Session::waitFor(F done, double seconds) {
  for (double t = 0; t < seconds; t += kFrame) {
    if (done()) return true;
    frame();
  }
  return done();
}

void Session::showProgress(int order, const std::string& what) {
  if (!progress_) return;
  char buf[160];
  std::snprintf(buf, sizeof buf, "\r[%d/%d] %-40s", order, opts_.stages, what.c_str());
  *progress_ << buf << std::flush;
}

bool Session::playStage(int order, std::string& error) {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  game::LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
  const std::string scene = eng::SceneManager::activeScene().name;
  StageRow row;
  row.stage = game::PlayerPrefManager::GetLevelNumber(scene) + 1;
  int played = levels ? levels->levelNo : -1;
  const auto& stages = content::stagesOf(*content_, scene == "LizardScene");
  row.name = played >= 0 && played < static_cast<int>(stages.size()) ? stages[static_cast<size_t>(played)].name : "?";
  transcript_.stageHeader(row.stage, row.name);
  const int advertsBefore = loop_.adverts();
  showProgress(order, "stage " + std::to_string(row.stage) + " " + row.name);
  // The home screen: a person waits for the loading screens to go before tapping.
  if (!waitFor([&] { return !changes_.empty(); }, kPatience)) {
    error = "the main scene never reached its home screen";
    return false;
  }
  waitFor([] { return !shown(content::objects::kSplashLoadingScreen) && !shown(content::objects::kGameplayLoadingScreen); }, kPatience);
  // Between levels: the home screen's store, as the policy says.
  loop_.beginStage();
  loop_.shop();
  if (!pilot_.beginStage()) {
    error = "the main scene has no player, input panel or stage path";
    return false;
  }

  eng::GameObject* tap = eng::GameObject::find(content::objects::kTapToPlayButton);
  eng::Button* button = tap ? tap->getComponent<eng::Button>() : nullptr;
  const int coinsBefore = coins();
  row.coinsStart = coinsBefore;
  row.upgradePrice = game::UpgardeManager::UpgardePrice();
  changes_.clear();
  tutorial_.prepare();
  if (tutorial_.promptOpen()) {
    // The upgrade lesson stands over the home screen: its continue button starts the run.
    if (!waitFor([&] { return tutorial_.pressContinue(); }, kPatience)) {
      error = "the tutorial prompt on the home screen never offered its continue button";
      return false;
    }
  } else if (!button || !button->click()) {
    error = "the tap-to-play button could not be pressed";
    return false;
  }
  tutorial_.setRunning(true);
  row.evolutionStart = evolution();
  const double started = eng::Time::time();

  track_.clear();
  marks_.clear();
  events_.clear();
  framesInRun_ = 0;
  GameState end = GameState::Gameplay;
  bool ended = false;
  double stoppedAt = -1;  // when the insect reached the end of the path
  std::string stuck;
  while (!ended) {
    if (eng::Time::time() - started > opts_.stageTimeLimit) {
      stuck = "Timeout";
      break;
    }
    // A run that has reached the end of its path with nothing to end the level is over too.
    auto* c = character();
    eng::PathMover* mover = c ? c->splineMove.get() : nullptr;
    if (mover && mover->reachedEnd()) {
      if (stoppedAt < 0) stoppedAt = eng::Time::time();
      if (eng::Time::time() - stoppedAt > kEndPatience) {
        stuck = "Stuck";
        transcript_.note("the run reached the end of the path and nothing ended the level");
        break;
      }
    }
    // In a fight the pilot taps at the boss or waits for the larvae; otherwise it steers.
    const auto steerStart = std::chrono::steady_clock::now();
    if (tutorial_.beforeFrame(pilot_) && !pilot_.fight()) pilot_.steer();
    pilotTime_ += std::chrono::steady_clock::now() - steerStart;
    frame();
    if (!saveIfDue(error)) return false;
    if (auto* c = character(); c && framesInRun_++ % kTrackEvery == 0) {
      eng::Vec3 p = c->transform().position();
      track_.push_back(TrackPoint{p.x, p.z, c->currentLevelCount});
    }
    // Taken out first: a revive plays frames of its own, which announce more changes.
    std::vector<GameState> seen;
    seen.swap(changes_);
    for (GameState s : seen) {
      if (s == GameState::Complete) {
        end = s;
        ended = true;
      } else if (s == GameState::Fail && !ended) {
        pilot_.liftFinger();
        if (loop_.tryRevive()) {
          ++row.revives;
          stoppedAt = -1;
          changes_.clear();
          break;
        }
        end = s;
        ended = true;
      }
    }
  }
  pilot_.liftFinger();
  tutorial_.setRunning(false);
  row.time = eng::Time::time() - started;
  row.evolutionEnd = evolution();
  row.result = ended ? stateName(end) : stuck;
  if (ended) row.cause = endCause(end);
  if (ended) transcript_.event(eng::Time::time(), row.result + (row.cause.empty() ? "" : ": " + row.cause));

  lastEnd_ = ended ? end : GameState::Gameplay;
  // On the complete panel the bonus picker comes first; a granted reward is paid a moment later.
  if (ended && end == GameState::Complete) {
    waitFor([&] { return shown(content::objects::kBonusClaimButton); }, kEndPatience);
    waitFor([&] { return pilot_.takeBonus(); }, kPatience);
    waitFor([] { return false; }, drivers::kRewardSeconds + 0.5);
  }
  row.coinsGained = coins() - coinsBefore;
  row.adverts = loop_.adverts() - advertsBefore;
  // On disk before the transcript says the stage is over: a kill after the row loses nothing of it.
  if (!saveGame(error)) return false;
  nextSave_ = std::chrono::steady_clock::now() + kSaveEvery;
  transcript_.row(row);
  reportSaveWarnings(std::cerr);
  return writePicture(order, row, error);
}

bool Session::saveIfDue(std::string& error) {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextSave_) return true;
  nextSave_ = now + kSaveEvery;
  return saveGame(error);
}

bool Session::writePicture(int order, const StageRow& row, std::string& error) {
  if (opts_.svgDir.empty()) return true;
  StagePicture pic;
  pic.title = "Stage " + std::to_string(row.stage) + ": " + row.name + " - " + row.result +
              (row.cause.empty() ? "" : " (" + row.cause + ")") + ", evolution " + std::to_string(row.evolutionStart) +
              (row.evolutionEnd == row.evolutionStart ? " throughout"
               : row.evolutionEnd == 0             ? ", then it shrank away"
                                                   : " to " + std::to_string(row.evolutionEnd));
  pic.result = row.result;
  if (const eng::WaypointPath* path = pilot_.path()) {
    for (float d = 0; d < path->length(); d += 1.0f) {
      eng::Vec3 p = path->pointAt(d);
      pic.path.push_back(TrackPoint{p.x, p.z, 0});
    }
    eng::Vec3 last = path->pointAt(path->length());
    pic.path.push_back(TrackPoint{last.x, last.z, 0});
  }
  for (const auto& t : pilot_.things()) {
    // Eaten food is hidden by the eating; food left standing is still there.
    const bool food = t.kind == ItemKind::Fruit || t.kind == ItemKind::Insect;
    const bool eaten = food && t.object && !t.object->activeSelf();
    pic.items.push_back(PictureItem{t.position.x, t.position.z, t.kind, t.level, eaten});
  }
  pic.track = track_;
  pic.marks = marks_;
  // Named by the stage, with the run's place in the session after it (a stage may be played twice).
  char name[64];
  std::snprintf(name, sizeof name, "stage-%02d-run-%02d.svg", row.stage, order);
  std::string why;
  if (!writeWholeFile(opts_.svgDir / name, renderSvg(pic), why)) {
    error = "the picture of stage " + std::to_string(row.stage) + " could not be written: " + why;
    return false;
  }
  return true;
}

// The level-end panels' buttons load the next scene. A run that nothing ended has no panel:
// the scene is loaded again as a person would restart the game.
bool Session::goOn(std::string& error) {
  const std::string scene = eng::SceneManager::activeScene().name;
  if (lastEnd_ == GameState::Gameplay) {
    say("nothing ended the level: the session loads the scene again");
    eng::SceneManager::loadScene(scene);
    frame();
    return true;
  }
  if (!loop_.goOn(lastEnd_, error)) return false;
  // After a level that does not lead to the race the insect roams the open world first.
  if (lastEnd_ == GameState::Complete && OpenWorldRun::starting()) {
    OpenWorldOptions o;
    o.timeLimit = opts_.stageTimeLimit;
    o.doubleByAdvert = opts_.ads == AdsPolicy::Earn;
    OpenWorldRun world(o, [this] { frame(); }, [this](const std::string& text) { say(text); });
    const auto worldStart = std::chrono::steady_clock::now();
    const bool played = world.play(error);
    openWorldTime_ += std::chrono::steady_clock::now() - worldStart;
    openWorld_.frameSeconds += world.timing().frameSeconds;
    openWorld_.pilotSeconds += world.timing().pilotSeconds;
    openWorld_.frames += world.timing().frames;
    if (!played) return false;
  }
  if (!loop_.awaitNextScene(scene, error)) return false;
  const std::string now = eng::SceneManager::activeScene().name;
  // The open world's double reward always reloads the main scene.
  if (now == scene || now == game::SceneNames::InsectScene) return true;
  if (now != content::race_objects::kRaceSceneName) {
    error = "the level-end buttons led to the scene " + now + ", which the session does not play";
    return false;
  }
  // The race after every third level: raced, then its home button leads back.
  RaceRun race(*content_, transcript_, opts_.pilot, opts_.stageTimeLimit);
  RaceOutcome outcome;
  return race.play(RaceExit::Home, outcome, error) && loop_.awaitScene(scene, error);
}

bool Session::raceFollows() const {
  if (lastEnd_ != GameState::Complete) return false;
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  const game::UIManager* ui = hub ? hub->uIManager.get() : nullptr;
  return ui && !ui->isLizardScene && ui->levelNo % game::SceneLoad::kRaceEvery == 0;
}

SessionResult Session::run() {
  SessionResult result;
  // Every path is checked before anything plays: a session that could not keep its pictures or its
  // progress is refused at once, not found out at the end.
  if (!opts_.svgDir.empty()) {
    std::string why;
    if (!checkWritableFolder(opts_.svgDir, why)) {
      result.error = "pictures cannot be written: " + why;
      return result;
    }
  }
  const StartOptions start{opts_.saveFile, opts_.seed, opts_.scene, opts_.ads};
  const bool started = startGame(content_, start, result.error, [&] {
    std::string header = "insects sim: " + std::to_string(opts_.stages) + " stage" + (opts_.stages == 1 ? "" : "s") +
                         ", seed " + std::to_string(opts_.seed) + ", pilot " + pilotName(Pilot{opts_.pilot, opts_.skill}) +
                         ", scene " + opts_.scene + ", spend " + std::string(spendPolicyName(opts_.spend)) +
                         ", ads " + std::string(adsPolicyName(opts_.ads)) + (opts_.revive ? ", revive" : "") +
                         ", save " +
                         (opts_.saveFile.empty() ? std::string("fresh (in memory)") : opts_.saveFile.string());
    transcript_.sessionHeader(header);
    // Reached from the main game, the race runs with the debug log off (the character switches
    // it off); played alone it is switched off here, so the transcript reads the same.
    if (opts_.scene == content::race_objects::kRaceSceneName) eng::Debug::setEnabled(false);
  });
  if (!started) return result;
  nextSave_ = std::chrono::steady_clock::now() + kSaveEvery;
  loop_.attach();
  if (opts_.scene == content::race_objects::kRaceSceneName) {
    // Races alone: each race's end panel leads into the next one (the next track after a win,
    // the same again after a fail).
    RaceRun race(*content_, transcript_, opts_.pilot, opts_.stageTimeLimit);
    for (int i = 1; i <= opts_.stages; ++i) {
      showProgress(i, "race");
      RaceOutcome outcome;
      if (!race.play(RaceExit::Stay, outcome, result.error)) {
        if (progress_) *progress_ << '\n';
        return result;
      }
      frame();
    }
    return finish(result);
  }
  listen();
  for (int i = 1; i <= opts_.stages; ++i) {
    if (!playStage(i, result.error)) {
      if (progress_) *progress_ << '\n';
      return result;
    }
    // The race after a third level belongs to it, also after the last stage.
    if (i == opts_.stages && !raceFollows()) break;
    if (!goOn(result.error)) {
      if (progress_) *progress_ << '\n';
      return result;
    }
    if (i == opts_.stages) break;
    listen();
  }
  return finish(result);
}

SessionResult& Session::finish(SessionResult& result) {
  if (!saveGame(result.error)) return result;
  reportSaveWarnings(std::cerr);
  if (progress_) *progress_ << "\r" << std::string(60, ' ') << "\r" << std::flush;
  transcript_.footer();
  result.pilotSeconds = std::chrono::duration<double>(pilotTime_).count();
  result.openWorldSeconds = std::chrono::duration<double>(openWorldTime_).count();
  result.openWorldFrameSeconds = openWorld_.frameSeconds;
  result.openWorldPilotSeconds = openWorld_.pilotSeconds;
  result.openWorldFrames = openWorld_.frames;
  result.ok = true;
  result.rows = transcript_.rows();
  return result;
}

}  // namespace

SessionResult runSession(const content::Content& content, const SessionOptions& options, std::ostream& out,
                         std::ostream* progress) {
  Session s(content, options, out, progress);
  return s.run();
}

}  // namespace drivers::sim
