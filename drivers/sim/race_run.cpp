/*
 * Plays one race as a single pass through `play`, stepping the engine a fixed frame at a time
 * whenever it waits or races. Nothing is subscribed to: after each frame the loop compares speed,
 * coins, rank and podium entries with the values it last saw and writes a line for each change it
 * reports. The race scene must be up before its objects are looked up, and the pilot must have
 * taken in the track before it steers. The row of results is filled along the way and handed to
 * the transcript once the outcome is known.
 */
#include "drivers/sim/race_run.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "content/race_objects.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "game/flow/player_pref_manager.h"
#include "game/race/ai_update_text.h"
#include "game/race/path_follower.h"
#include "game/race/player_power_race.h"
#include "game/race/player_update_text.h"
#include "game/race/race_game_controller.h"
#include "game/race/race_insect.h"
#include "game/race/race_levels_manager.h"

namespace drivers::sim {
namespace {

namespace ro = content::race_objects;
using game::GameStateRace;
using game::RaceGameController;

// Waits count these steps, not real time: a patience of 10 is about 600 frames however fast they
// run.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kPatience = 10;
constexpr double kEndPatience = 6;

void frame() { eng::engine().step(kFrame); }

// Tests before each step, so a condition that already holds costs no frame, and once more after
// the last step, so a change made by that frame still counts.
template <class F>
bool waitFor(F done, double seconds) {
  for (double t = 0; t < seconds; t += kFrame) {
    if (done()) return true;
    frame();
  }
  return done();
}

bool shown(const char* name) {
  eng::GameObject* go = eng::GameObject::find(name);
  return go && go->activeInHierarchy();
}

// A missing object, a hidden one, one without a button and a refused click all give false.
bool press(const char* name) {
  eng::GameObject* go = eng::GameObject::find(name);
  eng::Button* b = go && go->activeInHierarchy() ? go->getComponent<eng::Button>() : nullptr;
  return b && b->click();
}

// Meant for places 1 to 4: any other number also reads "4th".
const char* ordinal(int place) {
  switch (place) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
  }
  return "4th";
}

std::string seconds(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", t);
  return buf;
}

}  // namespace

// Running out of time is a result, not an error: it gives true with a "Timeout" row, and no end
// panel is awaited or button pressed.
bool RaceRun::play(RaceExit exit, RaceOutcome& outcome, std::string& error) {
  if (!waitFor([] { return shown(ro::kHomePanel) && !shown(ro::kLoading); }, kPatience)) {
    error = "the race scene never showed its home panel";
    return false;
  }
  game::RaceLevelsManager* levels = game::RaceLevelsManager::Instance();
  game::AIUpdateText* standings = game::AIUpdateText::Instance();
  game::RaceInsect* dress = game::RaceInsect::Instance();
  if (!levels || !standings || !dress || !pilot_.beginRace()) {
    error = "the race scene has no track, standings, racer or input panel";
    return false;
  }
  // The index counts from 0, so index 2 is written as track 3. Outside the content's list `def`
  // stays null and the names fall back to "?" and "racer 1", "racer 2".
  const int trackIndex = levels->raceLevelNo;
  const content::RaceTrackDef* def = trackIndex >= 0 && trackIndex < static_cast<int>(content_.race.tracks.size())
                                ? &content_.race.tracks[static_cast<size_t>(trackIndex)]
                                : nullptr;
  StageRow& row = outcome.row;
  row = StageRow{};
  row.race = true;
  row.stage = game::RaceLevelsManager::CurrentRaceLevel() + 1;
  row.name = def ? def->name : "?";
  row.evolutionStart = row.evolutionEnd = dress->raceInsectCount;
  transcript_.note("race " + std::to_string(row.stage) + " on track " + std::to_string(trackIndex + 1) + " \"" +
                   row.name + "\", the player's insect at evolution " + std::to_string(dress->raceInsectCount));

  // Who is who, for the standings and the podium.
  std::vector<eng::Ref<eng::GameObject>> racers;  // the player's insect first, then the computer racers
  // Runs parallel to `racers`: the player is at 0 and `ai[i]` at i + 1, the same numbering that
  // `Rank` is asked with below.
  std::vector<std::string> names{"you"};
  racers.push_back(dress->PlayerInsect());
  for (size_t i = 0; i < standings->ai.size(); ++i) {
    racers.push_back(standings->ai[i]);
    names.push_back(def && i < def->racers.size() ? def->racers[i].name : "racer " + std::to_string(i + 1));
  }
  auto nameOf = [&](const eng::Ref<eng::GameObject>& go) {
    for (size_t i = 0; i < racers.size(); ++i)
      if (racers[i] == go) return names[i];
    return std::string("?");
  };

  // The 0 fills the place of the progression bar, which is not read in a race.
  auto stateLine = [&](GameStateRace st) {
    transcript_.state(StateLine{eng::Time::time(), game::stateName(st), dress->raceInsectCount, 0,
                                game::PlayerPrefManager::Coins()});
  };
  stateLine(RaceGameController::gameStateRace.get());
  row.coinsStart = game::PlayerPrefManager::Coins();
  if (!press(ro::kTapToStartButton)) {
    error = "the tap-to-start button could not be pressed";
    return false;
  }
  const double started = eng::Time::time();
  stateLine(RaceGameController::gameStateRace.get());
  auto now = [&] { return seconds(eng::Time::time() - started); };
  transcript_.note("start: " + std::to_string(racers.size()) + " racers, the player at speed " +
                   std::to_string(static_cast<int>(pilot_.follower() ? pilot_.follower()->currentSpeed : 0)));

  game::PlayerUpdateText* podium = levels->ShownLevel()->getComponentInChildren<game::PlayerUpdateText>();
  // Read after the start tap, so the starting speed is the baseline and is not reported as a
  // boost.
  float lastSpeed = pilot_.follower() ? pilot_.follower()->currentSpeed : 0;
  int lastCoins = row.coinsStart;
  int lastRank = 0;
  size_t crossed = 0;
  int landed = 0;
  bool powered = false;
  std::vector<double> crossedAt;
  GameStateRace end = GameStateRace::GameplayRace;
  bool ended = false;
  camera_.findRig();
  auto sayCamera = [&](const std::string& line) { transcript_.note(now() + "  " + line); };
  camera_.look(sayCamera);
  while (!ended) {
    if (eng::Time::time() - started > timeLimit_) break;
    pilot_.steer();
    frame();
    camera_.look(sayCamera);
    if (game::PathFollower1* f = pilot_.follower()) {
      const float speed = f->currentSpeed;
      // Compares single frames: 10 to 12 in one frame is reported, a climb of 0.3 a frame never
      // is. A slowdown just lowers the baseline.
      if (speed > lastSpeed + 0.5f) {
        // An exact match, so it holds only while the reward's speed reaches the follower
        // unaltered.
        const bool power = speed == game::PlayerPowerRace::kRewardSpeed;
        transcript_.note(now() + (power ? "  power reward: speed " : "  boost: speed ") +
                         std::to_string(static_cast<int>(speed)));
      }
      lastSpeed = speed;
    }
    if (!powered && eng::Time::timeScale() > 1.01f) {
      powered = true;
      transcript_.note(now() + "  power reward: the race runs faster and some hurdles are disarmed");
    }
    if (const int c = game::PlayerPrefManager::Coins(); c != lastCoins) {
      // Two skulls in the same frame make one line with the sum. A drop in coins is silent but
      // still moves the baseline.
      if (c > lastCoins) transcript_.note(now() + "  skull: +" + std::to_string(c - lastCoins) + " coin");
      lastCoins = c;
    }
    // Starting from 0 makes the first nonzero rank count as a change. Once a racer has landed on
    // the podium the standings are no longer written.
    if (const int rank = standings->Rank(0); rank != lastRank && landed == 0) {
      std::string line = now() + "  standings: you " + std::to_string(rank);
      for (size_t i = 0; i < standings->ai.size(); ++i)
        line += ", " + names[i + 1] + " " + std::to_string(standings->Rank(i + 1));
      transcript_.note(line);
      lastRank = rank;
    }
    if (podium) {
      // Adds one time per new entry, keeping `crossedAt[i]` matched to `triggeredObjects[i]`.
      // Racers first seen in the same frame share a time.
      while (crossed < podium->triggeredObjects.size()) {
        crossedAt.push_back(eng::Time::time() - started);
        ++crossed;
      }
      if (podium->updateCompleteCount > landed) landed = podium->updateCompleteCount;
    }
    const GameStateRace s = RaceGameController::gameStateRace.get();
    // Checked last, so coins and crossings from the deciding frame are noted before the loop ends.
    if (s == GameStateRace::CompleteRace || s == GameStateRace::FailRace) {
      if (s == GameStateRace::FailRace) {
        row.cause = "hit a hurdle";
        transcript_.note(now() + "  the player's insect hit a hurdle");
      }
      stateLine(s);
      end = s;
      ended = true;
    }
  }
  pilot_.liftFinger();
  // Time and coins are taken before the wait for the end panel, so neither includes what happens
  // during it.
  row.time = eng::Time::time() - started;
  row.coinsGained = game::PlayerPrefManager::Coins() - row.coinsStart;

  if (podium) {
    for (size_t i = 0; i < podium->triggeredObjects.size(); ++i) {
      // Only the first `updateSetCount` entries hold places: with a count of 3, index 2 is "3rd"
      // and index 3 gets "no place".
      const bool placed = static_cast<int>(i) < podium->updateSetCount;
      const std::string who = nameOf(podium->triggeredObjects[i]);
      if (who == "you" && placed) outcome.place = static_cast<int>(i) + 1;
      transcript_.note("podium: " + std::string(placed ? ordinal(static_cast<int>(i) + 1) : "no place") + " " + who +
                       " in " + seconds(i < crossedAt.size() ? crossedAt[i] : row.time));
    }
  }
  if (!ended) {
    row.result = "Timeout";
    transcript_.row(row);
    return true;
  }
  row.result = end == GameStateRace::CompleteRace
                   ? (outcome.place > 0 ? std::string("Podium ") + ordinal(outcome.place) : std::string("Complete"))
                   : std::string("Fail");
  const char* panel = end == GameStateRace::CompleteRace ? ro::kCompletePanel : ro::kFailPanel;
  if (!waitFor([&] { return shown(panel); }, kEndPatience)) {
    error = std::string("the race's end panel ") + panel + " never came up";
    return false;
  }
  // Written before the button is pressed, so a failed press still leaves the race's row in the
  // transcript.
  transcript_.row(row);
  const char* button = exit == RaceExit::Home
                           ? (end == GameStateRace::CompleteRace ? ro::kCompleteHomeButton : ro::kFailHomeButton)
                           : (end == GameStateRace::CompleteRace ? ro::kNextRaceButton : ro::kRetryButton);
  if (!press(button)) {
    error = std::string("the race's ") + button + " could not be pressed";
    return false;
  }
  return true;
}

}  // namespace drivers::sim
