// Loading a shipped scene over the one loaded before, as the session does between stages: the old
// scene's teardown, the new one's build and its creation and enable hooks, then the first frame
// (its start hooks). Per load: the real time, the objects built and the heap allocations.
#include <benchmark/benchmark.h>

#include <memory>

#include "../support/alloc_counter.h"
#include "../drivers/stage_start.h"
#include "content/scene_table.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/prefs/prefs.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_SceneReload(benchmark::State& state, const char* scene) {
  const content::Content* c = bench::shippedContent();
  if (!c) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  eng::engine().reset();
  eng::Input::scripted().clear();
  content::registerScenes(std::make_shared<content::Content>(*c));
  eng::SceneManager::loadSceneNow(scene);
  eng::engine().step(kFrame);
  const uint64_t allocsBefore = bench::allocationCount();
  int64_t loads = 0;
  for (auto _ : state) {
    eng::SceneManager::loadSceneNow(scene);
    eng::engine().step(kFrame);
    ++loads;
  }
  const double perLoad = 1.0 / static_cast<double>(std::max<int64_t>(1, loads));
  state.counters["allocs_per_load"] = static_cast<double>(bench::allocationCount() - allocsBefore) * perLoad;
  state.counters["objects"] = static_cast<double>(eng::engine().objectCount());
  eng::engine().reset();
  eng::Prefs::store().clear();
}
BENCHMARK_CAPTURE(BM_SceneReload, InsectScene, "InsectScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneReload, Race, "Race")->Unit(benchmark::kMicrosecond);

}  // namespace
