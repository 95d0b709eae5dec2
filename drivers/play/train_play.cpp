/*
 * Runs the train scene from terminal keys and draws it as text. start() has to succeed before
 * frame() is called. Each frame() turns keys into clicks, scripted button presses and steering,
 * then steps the engine and rebuilds the status text, so input queued in a call is there for that
 * call's step. render() reads the resulting scene and only fills its own buffers. Both sides fetch
 * the scene through scene() on each use instead of keeping pointers, since changing track reloads
 * it.
 */
#include "drivers/play/train_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/train_scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "game/train/snake_movement.h"
#include "game/train/toatal_passengers_controler.h"
#include "game/train/train_stop.h"
#include "game/train/triggers.h"

namespace drivers::play {

namespace {
constexpr double kHoldFor = 0.4;
constexpr int kColumns = 33;           // the lane from -8 to 8, two columns a unit
constexpr float kUnitsPerRow = 2.5f;   // track distance per line
constexpr int kRowsBehind = 6;

const content::train::TrainScene& scene() { return content::builtTrainScene(); }

// A missing mover counts as not standing, so Go is not pressed without a train.
bool standing() {
  const auto* m = scene().trainMover.get();
  return m && (m->isPaused() || !m->isMoving());
}
}  // namespace

bool TrainPlayLoop::start(const StartOptions& options, std::string& error) {
  // Checked before anything is started; frame() also relies on it, because it takes a remainder by
  // the track count.
  if (content_->train.tracks.empty()) {
    error = "the content has no train tracks";
    return false;
  }
  content::selectTrainTrack(0);
  track_ = 0;
  StartOptions o = options;
  o.scene = content::kTrainSceneName;
  if (!startGame(content_, o, error)) return false;
  eng::Debug::setEnabled(false);  // the game's debug lines would write over the picture
  eng::engine().step(1.0 / 60);
  steering_.begin();
  return true;
}

void TrainPlayLoop::loadTrack(int index) {
  track_ = index;
  content::selectTrainTrack(index);
  // Drops input still queued or held from the old run before the new scene loads.
  eng::Input::scripted().clear();
  eng::SceneManager::loadSceneNow(content::kTrainSceneIndex);
  eng::engine().step(1.0 / 60);
  steering_.begin();
}

bool TrainPlayLoop::frame(const std::vector<PlayKey>& keys, double dt) {
  bool action = false, alight = false;
  // Keys are gathered into flags first, so a key repeated within one frame acts once and their
  // order does not matter.
  for (PlayKey k : keys) {
    if (k == PlayKey::Quit) quit_ = true;
    if (k == PlayKey::Action) action = true;
    if (k == PlayKey::Second) alight = true;
  }
  if (quit_) return false;
  auto* hub = scene().triggers.get();
  // Read before the step: the action key means "next track" only if the run had ended by the
  // previous frame.
  const bool ended = hub && hub->ending() != game::Triggers::Ending::None;
  if (action && ended) {
    // Wraps around: with 3 tracks, index 2 is followed by 0.
    loadTrack((track_ + 1) % static_cast<int>(content_->train.tracks.size()));
    return true;
  }
  if (action && standing() && !ended)
    if (auto* go = scene().goButton.get()) go->click();
  auto& input = eng::Input::scripted();
  // A terminal reports no key release, so the hold is timed. Pressing again during a hold sends no
  // second press, it only refills the time.
  if (alight && holdLeft_ <= 0) input.keyPress(game::ToatalPassengersControler1::kSecondaryButton);
  if (alight) holdLeft_ = kHoldFor;
  if (holdLeft_ > 0) {
    // The pressing frame counts too: with dt 0.25 the hold drops to 0.15, and the next call
    // releases before its step.
    holdLeft_ -= dt;
    if (holdLeft_ <= 0) input.keyRelease(game::ToatalPassengersControler1::kSecondaryButton);
  }
  steering_.frame(keys, dt);
  eng::engine().step(dt);
  updateStatus();
  return true;
}

void TrainPlayLoop::updateStatus() {
  const auto& s = scene();
  auto* hub = s.triggers.get();
  auto* head = s.head.get();
  if (!hub || !head) {
    status_ = "no train";
    return;
  }
  std::string state = "running";
  switch (hub->ending()) {
    case game::Triggers::Ending::LastPoint: state = "ended at the last point (space: next track)"; break;
    case game::Triggers::Ending::Finish: state = "over the finish line (space: next track)"; break;
    case game::Triggers::Ending::Crash: state = "blown apart (space: next track)"; break;
    default:
      if (standing()) {
        state = "standing: space sets off";
        // Replaces the general standing text; if several stops are in the standing phase, the last
        // in the list wins.
        for (size_t i = 0; i < s.stops.size(); ++i)
          if (auto* st = s.stops[i].get(); st && st->phase() == game::TrainStop::Phase::Standing)
            state = "at stop " + std::to_string(i + 1) + ", " + std::to_string(st->waitingCount()) +
                    " waiting: e lets passengers off, space sets off";
      }
  }
  char buf[256];
  // Text beyond 255 characters is cut, which loses the end of the state first.
  std::snprintf(buf, sizeof buf, "%s | cars %d | aboard %d | got off %d | %s", s.track ? s.track->name.c_str() : "",
                head->carCount(), hub->TotalPassengersIn, s.gettingOff ? s.gettingOff->passengersLeft() : 0,
                state.c_str());
  status_ = buf;
}

// The returned reference is to a buffer that the next call overwrites.
const std::string& TrainPlayLoop::render(int rows, bool colour) {
  const auto& s = scene();
  screen_.clear();
  // The head sits on row 6, so it shows only from 7 rows up.
  grid_.assign(static_cast<size_t>(std::max(rows, 4)), std::string(kColumns, ' '));
  const auto* mover = s.trainMover.get();
  const auto* path = s.path.get();
  const content::TrainTrackDef* track = s.track;
  if (mover && path && track && s.head) {
    const float at = mover->distance();
    auto put = [&](float pAt, float side, char ch) {
      // With the train at 100, a thing at 110 is 4 rows on, at row 10; one at 85 lands on row 0.
      const int row = kRowsBehind + static_cast<int>(std::lround((pAt - at) / kUnitsPerRow));
      const int col = static_cast<int>(std::lround((side + 8) * 2));
      // Callers rely on this clipping and pass things from the whole track.
      if (row < 0 || row >= static_cast<int>(grid_.size()) || col < 0 || col >= kColumns) return;
      grid_[static_cast<size_t>(row)][static_cast<size_t>(col)] = ch;
    };
    for (int r = 0; r < static_cast<int>(grid_.size()); ++r) {
      grid_[static_cast<size_t>(r)][2] = '|';  // the lane's edges at -7 and 7
      grid_[static_cast<size_t>(r)][kColumns - 3] = '|';
    }
    auto across = [&](float pAt, char ch) {
      // Half a unit is one column, so the line has no gaps.
      for (float x = -7; x <= 7; x += 0.5f) put(pAt, x, ch);
    };
    // Later marks overwrite earlier ones, so the drawing order decides what stays visible where
    // things overlap.
    for (const auto& st : track->stops) across(st.at, '=');
    across(track->lastPoint, '-');
    across(track->finish, '#');
    for (const auto& z : track->speedZones) across(z.at, z.up ? '>' : '<');
    for (float j : track->jumps) across(j, '^');
    // What is still on the track.
    for (const auto& h : s.hurdles)
      if (auto* g = h.get(); g && g->activeInHierarchy()) {
        const eng::Vec3 p = g->transform().position();
        const float hAt = path->closestDistance(p);
        const eng::Vec3 d = path->directionAt(hAt);
        // Projects the offset onto the path's sideways direction: for a heading of (0, 0, 1) that
        // is (1, 0, 0), so positive x gives a positive side.
        const float side = eng::Vec3::dot(p - path->pointAt(hAt), eng::Vec3{d.z, 0, -d.x}.normalized());
        for (float x = -1.5f; x <= 1.5f; x += 0.5f) put(hAt, side + x, 'X');
      }
    for (const auto& c : track->cylinders) put(c.at, c.side, 'o');
    for (const auto& o : track->oxygen) put(o.at, o.side, 'O');
    for (const auto& c : s.coins)
      if (auto* g = c.get(); g && g->activeSelf()) {
        const float cAt = path->closestDistance(g->transform().position());
        // The live coin only shows that it is still there; the mark's place comes from the
        // definition within half a unit along the path.
        for (const auto& def : track->coins)
          if (std::fabs(def.at - cAt) < 0.5f) put(def.at, def.side, '$');
      }
    // The train: cars where they are, the head last so it is always seen.
    const auto& list = s.head->tailObjects;
    // Counts down to index 1 and leaves out index 0: a list of 4 visits 3, 2, 1. An empty list
    // ends at once.
    for (size_t i = list.size(); i-- > 1;)
      if (auto* car = list[i].get(); car && car->activeSelf()) {
        const eng::Vec3 p = car->transform().position();
        const float cAt = path->closestDistance(p);
        const eng::Vec3 d = path->directionAt(cAt);
        put(cAt, eng::Vec3::dot(p - path->pointAt(cAt), eng::Vec3{d.z, 0, -d.x}.normalized()), i == 1 ? 'E' : 'c');
      }
    put(at, s.head->transform().localPosition().x, 'H');
  }
  // The track runs down the screen: what lies ahead at the bottom.
  for (const std::string& row : grid_) {
    if (colour) {
      for (char ch : row) {
        const char* code = ch == 'X' ? "\x1b[31m" : ch == 'H' || ch == 'E' ? "\x1b[33m" : ch == 'o' || ch == 'O' ? "\x1b[36m"
                          : ch == '$' ? "\x1b[93m" : nullptr;
        if (code) screen_ += code;
        screen_ += ch;
        if (code) screen_ += "\x1b[0m";
      }
    } else {
      screen_ += row;
    }
    // The escape erases the rest of the line, so a shorter line leaves nothing of the previous
    // picture behind it.
    screen_ += "\x1b[K\r\n";
  }
  screen_ += status_;
  screen_ += "\x1b[K\r\narrows or a/d steer, space: Go, e: let passengers off, q quits\x1b[K\r\n";
  return screen_;
}

}  // namespace drivers::play
