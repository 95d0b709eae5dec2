// The race frame on the shipped race scene: every racer on its path follower, the player's
// insect sliding from the input axis, the standings ranking every racer and rewriting its
// labels, the contact pass over pads, skulls and the finish. Reports heap allocations per frame
// once the race runs (expected: zero). The racers are put back at the start before they reach
// the finish, so the measured frames stay the racing ones.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../../support/alloc_counter.h"
#include "content/content_loader.h"
#include "content/race_objects.h"
#include "content/scene_table.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/race/game_manager.h"
#include "game/race/path_follower.h"
#include "game/race/race_hurdle.h"
#include "game/race/race_levels_manager.h"

namespace {

void BM_RaceFrame(benchmark::State& state) {
  auto r = content::loadContentDir(INSECTS_DATA_DIR);
  if (!r.ok()) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  auto content = std::make_shared<content::Content>(std::move(*r.content));
  eng::engine().reset();
  eng::Debug::setEnabled(false);
  namespace ro = content::race_objects;
  content::registerScenes(content);
  eng::SceneManager::loadSceneNow(ro::kRaceSceneIndex);
  eng::engine().runFrames(3);
  eng::GameObject* track = game::RaceLevelsManager::Instance()->ShownLevel();
  // A crash would end the race; the hurdles stand aside for the measurement.
  std::vector<game::RaceHurdle*> hurdles;
  track->getComponentsInChildren(hurdles);
  for (auto* h : hurdles) h->gameObject().setActive(false);
  std::vector<game::PathFollower1*> followers;
  track->getComponentsInChildren(followers, true);
  game::GameManager::Instance()->TapToStart();
  eng::Input::setAxis("Horizontal", 0.02f);
  // One lap to warm up: the contact grid meets every cell the racers pass.
  eng::engine().runFrames(599);
  for (auto* f : followers) f->distanceTravelled = 0;

  uint64_t allocsBefore = bench::allocationCount();
  int64_t frames = 0;
  float sign = 1;
  for (auto _ : state) {
    if (frames % 90 == 0) eng::Input::setAxis("Horizontal", 0.02f * (sign = -sign));
    if (frames % 600 == 599)
      for (auto* f : followers) f->distanceTravelled = 0;
    eng::engine().step(1.0 / 60.0);
    ++frames;
  }
  uint64_t allocs = bench::allocationCount() - allocsBefore;
  state.counters["racers"] = static_cast<double>(followers.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, frames));
  eng::Debug::setEnabled(true);
  eng::engine().reset();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
