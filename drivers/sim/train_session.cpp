/*
 * Plays the chosen tracks one after another in the running engine and turns what changed between
 * two engine steps into transcript lines. After loading a track and pressing Go, each pass of the
 * loop lets the pilot queue its finger movement, steps the engine, compares car counts and stop
 * phases with the values kept from the pass before, and presses Go again if a stop asked for it.
 * Those kept values belong to the session object and are reset for every track once its scene is
 * up. A scene that can't be played or a Go button that can't be pressed ends the whole session
 * before the table; a crash or a timeout is an ordinary row.
 */
#include "drivers/sim/train_session.h"

#include <algorithm>
#include <cstdio>

#include "content/train_scene.h"
#include "drivers/sim/train_pilot.h"
#include "drivers/startup.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "game/train/passegers_in_sidetrain.h"
#include "game/train/snake_movement.h"
#include "game/train/toatal_passengers_controler.h"
#include "game/train/train_stop.h"
#include "game/train/triggers.h"

namespace drivers::sim {
namespace {

using game::TrainStop;
using game::Triggers;

// Game seconds per engine step. Waits and limits below are compared with game time, so they take a
// matching number of steps: the half second before Go is about 30.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kGoDelay = 0.5;         // a person reads the screen before pressing Go
constexpr double kGettingOffHold = 0.4;  // how long the getting-off button is held at a stop
constexpr double kBoardingPatience = 6;  // the longest wait for the crowd at a stop
// After the run ends: the freeze at the last point, the confetti at the finish, the blast.
constexpr double kLastPointSettle = 2.5;
constexpr double kFinishSettle = 8.5;
constexpr double kCrashSettle = 1.5;

// None lands in the default case: the loop was left without an ending, either at the time limit or
// because the mover or the head was gone, and both are reported as "Timeout".
const char* endingName(Triggers::Ending e) {
  switch (e) {
    case Triggers::Ending::LastPoint: return "LastPoint";
    case Triggers::Ending::Finish: return "Finish";
    case Triggers::Ending::Crash: return "BlownApart";
    default: return "Timeout";
  }
}

// count(1, "car", "cars") gives "1 car"; every other number, zero included, takes the plural.
std::string count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

class TrainSession {
 public:
  // The options are copied, but the stream is kept by reference and must outlive the session.
  TrainSession(std::shared_ptr<const content::Content> content, const TrainSessionOptions& opts, std::ostream& out)
      : content_(std::move(content)), opts_(opts), out_(out) {}

  TrainSessionResult run();

 private:
  bool playTrack(int index, bool first, std::string& error);
  void line(const std::string& text) {
    if (opts_.quiet) return;
    char t[32];
    // Time is counted from started_, so each track's lines begin near zero: 12.34 seconds in, the
    // prefix reads "12.3s", padded on the left.
    std::snprintf(t, sizeof t, "%8.1fs  ", eng::Time::time() - started_);
    out_ << t << text << '\n';
  }
  [[nodiscard]] static const content::train::TrainScene& scene() { return content::builtTrainScene(); }
  [[nodiscard]] static int cars() { return scene().head ? scene().head->carCount() : 0; }
  [[nodiscard]] static int boarded() { return scene().triggers ? scene().triggers->TotalPassengersIn : 0; }
  [[nodiscard]] static int gotOff() { return scene().gettingOff ? scene().gettingOff->passengersLeft() : 0; }
  // A coin counts as taken when its object still exists but is inactive; a reference that yields
  // null is not counted.
  [[nodiscard]] static int coinsTaken() {
    int n = 0;
    for (auto& c : scene().coins)
      if (auto* g = c.get(); g && !g->activeSelf()) ++n;
    return n;
  }
  static void frame() { eng::engine().step(kFrame); }
  void watchCars(TrainRunRow& row);
  void watchStops(const content::TrainTrackDef& track);
  static bool pressGo(std::string& error);

  std::shared_ptr<const content::Content> content_;
  TrainSessionOptions opts_;
  std::ostream& out_;
  std::vector<TrainRunRow> rows_;
  double started_ = 0;
  int lastCars_ = 0;
  int lastBoarded_ = 0;
  bool goPending_ = false;
  // The phase of each stop as last seen, by the same index as the scene's stops; a difference from
  // the current phase is what watchStops reacts to.
  std::vector<TrainStop::Phase> phases_;
  // The stop being served: when the train halted there and what had happened until then.
  struct Serving {
    // -1 while no stop is being served; watchCars and the second half of watchStops both test
    // this.
    int stop = -1;
    double haltedAt = 0;
    int boardedBefore = 0;
    int offBefore = 0;
    // Game time at which the getting-off button is let go; negative while it is not being held.
    double holdUntil = -1;
  } serving_;
};

TrainSessionResult TrainSession::run() {
  TrainSessionResult result;
  const auto& tracks = content_->train.tracks;
  std::vector<int> order = opts_.tracks;
  if (order.empty())
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i) order.push_back(i);
  // Every index is checked before anything is played, so a bad one late in the list costs no run.
  // With three tracks, index 3 is refused as track 4.
  for (int index : order)
    if (index < 0 || index >= static_cast<int>(tracks.size())) {
      result.error = "there is no train track " + std::to_string(index + 1) + " (the train mode has " +
                     std::to_string(tracks.size()) + ")";
      return result;
    }
  if (!opts_.quiet)
    out_ << "Train mode: " << count(static_cast<int>(order.size()), "track", "tracks") << ", pilot "
         << pilotStyleName(opts_.pilot) << ", seed " << opts_.seed << "\n";
  // On failure the rows of tracks already played stay in rows_ and are not handed back.
  for (size_t i = 0; i < order.size(); ++i)
    if (!playTrack(order[i], i == 0, result.error)) return result;
  // A default row has track 0, which formatTrainRow turns into the column headings. The table is
  // printed in quiet mode too.
  out_ << '\n' << formatTrainRow({}) << '\n';
  for (const auto& r : rows_) out_ << formatTrainRow(r) << '\n';
  result.rows = rows_;
  result.ok = true;
  return result;
}

bool TrainSession::pressGo(std::string& error) {
  eng::Button* go = scene().goButton.get();
  if (!go || !go->click()) {
    error = "the Go button of the train could not be pressed";
    return false;
  }
  return true;
}

// Compares with the count after the previous step, so a gain and a loss within one step show only
// as their net change. Going from 5 cars to 3 prints "-2 cars at a hurdle: the train has 3 cars".
void TrainSession::watchCars(TrainRunRow& row) {
  const int now = cars();
  if (now > lastCars_)
    line("+" + count(now - lastCars_, "car", "cars") + ": the train has " + count(now, "car", "cars"));
  else if (now < lastCars_)
    line("-" + count(lastCars_ - now, "car", "cars") + " at a hurdle: the train has " + count(now, "car", "cars"));
  lastCars_ = now;
  row.carsMost = std::max(row.carsMost, now);
  // While a stop is served, boarding is left to watchStops, which reports the total at departure
  // and moves lastBoarded_ up to it. Without this return the crowd would also be reported as
  // picked up on the track.
  if (serving_.stop >= 0) return;
  const int b = boarded();
  if (b > lastBoarded_) line("picked up " + count(b - lastBoarded_, "passenger", "passengers") + " on the track");
  lastBoarded_ = b;
}

// At a stop, once the train stands: hold the getting-off button where passengers get off, wait
// for the crowd to board, press Go.
void TrainSession::watchStops(const content::TrainTrackDef& track) {
  const auto& stops = scene().stops;
  for (size_t i = 0; i < stops.size() && i < phases_.size(); ++i) {
    TrainStop* stop = stops[i].get();
    if (!stop) continue;
    const TrainStop::Phase was = phases_[i];
    const TrainStop::Phase now = stop->phase();
    // Stored before the comparison, so each change of phase is acted on once.
    phases_[i] = now;
    if (was == now) continue;
    const std::string name = "stop " + std::to_string(i + 1);
    if (now == TrainStop::Phase::Standing) {
      // The totals at the halt are the baseline for departure: 12 boarded at the halt and 20 on
      // leaving is reported as 8 boarded.
      serving_ = {static_cast<int>(i), eng::Time::time(), boarded(), gotOff(), -1};
      line(name + ": the train halts, doors open, " + count(stop->waitingCount(), "passenger", "passengers") +
           " waiting");
      // The scene's stop index is used on the track definition as well, so both lists must keep
      // the same order.
      if (track.stops[i].alighting) {
        serving_.holdUntil = eng::Time::time() + kGettingOffHold;
        // Only the press happens here; the release comes in a later call, once holdUntil has
        // passed, so the game sees the button held over many steps.
        eng::Input::scripted().keyPress(game::ToatalPassengersControler1::kSecondaryButton);
      }
    } else if (now == TrainStop::Phase::Left && serving_.stop == static_cast<int>(i)) {
      line(name + ": " + count(boarded() - serving_.boardedBefore, "passenger", "passengers") + " boarded, " +
           std::to_string(gotOff() - serving_.offBefore) + " got off; the train leaves with " +
           count(cars(), "car", "cars"));
      lastBoarded_ = boarded();
      serving_ = {};
    }
  }
  if (serving_.stop < 0) return;
  if (serving_.holdUntil >= 0 && eng::Time::time() >= serving_.holdUntil) {
    eng::Input::scripted().keyRelease(game::ToatalPassengersControler1::kSecondaryButton);
    serving_.holdUntil = -1;
  }
  TrainStop* stop = stops[static_cast<size_t>(serving_.stop)].get();
  const double waited = eng::Time::time() - serving_.haltedAt;
  const bool crowdIn = stop && stop->waitingCount() == 0;
  // Go waits until the button is released and more than one second has passed, even if the crowd
  // is in sooner. A crowd that is still waiting delays it to just over 6 seconds. The request is
  // renewed after every step while this holds and the stop has not reported Left.
  if (serving_.holdUntil < 0 && waited > 1 && (crowdIn || waited > kBoardingPatience)) goPending_ = true;
}

bool TrainSession::playTrack(int index, bool first, std::string& error) {
  const content::TrainTrackDef& track = content_->train.tracks[static_cast<size_t>(index)];
  // The selection comes before both ways of loading the scene below.
  content::selectTrainTrack(index);
  if (first) {
    if (!startGame(content_, {opts_.saveFile, opts_.seed, content::kTrainSceneName}, error)) return false;
  } else {
    // The engine is already running for later tracks, so only the scene is loaded again. Input
    // scripted for the previous track is dropped first, so that it doesn't carry over.
    eng::Input::scripted().clear();
    eng::SceneManager::loadSceneNow(content::kTrainSceneIndex);
  }
  // The game's debug lines stay out of the transcript (in the runner the character silences them).
  eng::Debug::setEnabled(false);
  // One step is run before the scene's objects are looked up and the clock is started.
  frame();
  TrainPilot pilot(track, opts_.pilot);
  if (!scene().head || !scene().triggers || !pilot.begin()) {
    error = "the train scene has no train or no input panel";
    return false;
  }
  started_ = eng::Time::time();
  TrainRunRow row;
  row.track = index + 1;
  row.name = track.name;
  if (!opts_.quiet)
    out_ << "\nTrack " << row.track << " " << track.name << ": "
         << count(static_cast<int>(track.stops.size()), "stop", "stops") << ", "
         << count(static_cast<int>(track.cylinders.size()), "cylinder", "cylinders") << ", "
         << count(static_cast<int>(track.hurdles.size()), "hurdle", "hurdles") << "\n";
  // Baselines for the watchers: cars the train already has at the start are not reported as
  // gained.
  lastCars_ = cars();
  lastBoarded_ = 0;
  goPending_ = false;
  serving_ = {};
  phases_.assign(scene().stops.size(), TrainStop::Phase::Waiting);

  while (eng::Time::time() - started_ < kGoDelay) frame();
  if (!pressGo(error)) return false;
  line("Go: the train sets off with " + count(cars(), "car", "cars"));

  Triggers::Ending ending = Triggers::Ending::None;
  double endedAt = 0;
  double settle = 0;
  bool blownApart = false;
  bool confetti = false;
  // The limit is measured from started_, so the delay before Go and the settling time after an
  // ending count towards it.
  while (eng::Time::time() - started_ < opts_.runTimeLimit) {
    const auto* mover = scene().trainMover.get();
    const auto* head = scene().head.get();
    if (!mover || !head) break;
    // Steering comes before the step because it only queues the finger movement. After an ending
    // the finger is lifted; further calls to lift do nothing.
    if (ending == Triggers::Ending::None)
      pilot.steer(mover->distance(), head->transform().localPosition().x);
    else
      pilot.lift();
    frame();
    watchCars(row);
    watchStops(track);
    // The flag is cleared before pressing, so a new press needs a new request from watchStops. A
    // failed press ends the session without a row for this track.
    if (goPending_) {
      goPending_ = false;
      if (!pressGo(error)) return false;
    }
    const Triggers::Ending now = scene().triggers ? scene().triggers->ending() : ending;
    // A change of ending also restarts the settling clock: a last point at 40 s would stop the run
    // at 42.5 s, but a finish at 41 s moves that to 49.5 s.
    if (now != ending) {
      // A finish reached in the last point's roll-out replaces it.
      ending = now;
      endedAt = eng::Time::time();
      switch (ending) {
        case Triggers::Ending::LastPoint:
          line("the last point: the final camera, the train comes to a stop");
          settle = kLastPointSettle;
          break;
        case Triggers::Ending::Finish:
          line("the finish line: the train stops, the last row comes up");
          settle = kFinishSettle;
          break;
        case Triggers::Ending::Crash:
          line("a hurdle wrecks the engine: only " + count(cars(), "car", "cars") + " behind the head");
          settle = kCrashSettle;
          break;
        default: break;
      }
    }
    // The crash ending and the blast are separate moments. The blast is recognised by the body of
    // compartment 1 being switched off, and is reported once.
    if (ending == Triggers::Ending::Crash && !blownApart) {
      auto* engine = head->compartmentOf(1);
      if (engine && engine->TrainBodyOrg && !engine->TrainBodyOrg->activeSelf()) {
        blownApart = true;
        line("the train is blown apart; its passengers tumble out");
      }
    }
    if (ending == Triggers::Ending::Finish && !confetti && scene().triggers->Confetty &&
        scene().triggers->Confetty->activeSelf()) {
      confetti = true;
      line("confetti");
    }
    // The loop keeps stepping for the settling time, so what follows the ending still plays and
    // can be reported.
    if (ending != Triggers::Ending::None && eng::Time::time() - endedAt >= settle) break;
  }
  pilot.lift();
  // The totals are read after settling, so they include changes made after the ending was first
  // seen.
  row.ending = endingName(ending);
  row.carsEnd = cars();
  row.boarded = boarded();
  row.gotOff = gotOff();
  row.coins = coinsTaken();
  row.time = eng::Time::time() - started_;
  if (ending == Triggers::Ending::None) line("the run did not end in time");
  line("ended: " + row.ending + " with " + count(row.carsEnd, "car", "cars") + ", " +
       count(row.boarded, "passenger", "passengers") + " boarded, " + std::to_string(row.gotOff) + " got off");
  rows_.push_back(row);
  return true;
}

}  // namespace

// Headings and values share column widths: the time takes 7 characters plus the "s", matching the
// 8 of its heading. A name over 14 characters is not cut and pushes the later columns right.
std::string formatTrainRow(const TrainRunRow& r) {
  char buf[200];
  if (r.track == 0)
    std::snprintf(buf, sizeof buf, "%-5s %-14s %-10s %5s %5s %8s %7s %5s %8s", "track", "name", "ending", "cars",
                  "most", "boarded", "got off", "coins", "time");
  else
    std::snprintf(buf, sizeof buf, "%-5d %-14s %-10s %5d %5d %8d %7d %5d %7.1fs", r.track, r.name.c_str(),
                  r.ending.c_str(), r.carsEnd, r.carsMost, r.boarded, r.gotOff, r.coins, r.time);
  return buf;
}

TrainSessionResult runTrainSession(const std::shared_ptr<const content::Content>& content,
                                   const TrainSessionOptions& options, std::ostream& out) {
  TrainSession session(content, options, out);
  return session.run();
}

}  // namespace drivers::sim
