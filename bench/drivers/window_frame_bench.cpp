// The window's frame on the busiest shipped stage (the most insects, fruit, gates and steps):
// the CPU time to build the draw list from the scene, its draw calls (repeated shapes are
// instanced, so they stay a handful however crowded the stage) and the heap allocations per
// built frame once the lists have grown. No window is needed: only the renderer talks to GL.
#ifdef INSECTS_HAVE_WINDOW
#include <benchmark/benchmark.h>

#include <memory>

#include "../support/alloc_counter.h"
#include "stage_start.h"
#include "content/content_loader.h"
#include "content/scene_objects.h"
#include "content/scene_table.h"
#include "drivers/sim/autopilot.h"
#include "drivers/window/scene_view.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/window/font_atlas.h"
#include "game/character/character_controller.h"
#include "game/character/input_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/pref_keys.h"
#include "game/interact/trigger_effector.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

int busiestStage(const content::Content& c) {
  size_t best = 0, most = 0;
  for (size_t i = 0; i < c.stages.size(); ++i) {
    const auto& s = c.stages[i];
    const size_t n = s.insects.size() + s.fruit.size() + s.gates.size() + s.endPoint.steps.size();
    if (n > most) most = n, best = i;
  }
  return static_cast<int>(best);
}

void BM_WindowDrawListBusiestStage(benchmark::State& state) {
  const content::Content* c = bench::shippedContent();
  if (!c) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  eng::FontAtlas font;
  if (!font.load(eng::FontAtlas::defaultFontPath())) {
    state.SkipWithError(font.error().c_str());
    return;
  }
  const int stage = busiestStage(*c);
  drivers::sim::Autopilot pilot(drivers::sim::PilotStyle::Good);
  if (!bench::startShippedStage(*c, pilot,
                                [stage] { eng::Prefs::setInt(game::PrefKeys::SceneLevel("InsectScene"), stage); })) {
    state.SkipWithError("the stage could not be started");
    eng::engine().reset();
    return;
  }
  // A second into the run: the crowd of the stage ahead is in view.
  for (int i = 0; i < 60; ++i) {
    pilot.steer();
    eng::engine().step(kFrame);
  }
  window_driver::SceneView view(&font);
  eng::DrawList list;
  view.build(list, 1080, 1920);  // the lists grow to the scene once
  view.build(list, 1080, 1920);
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) {
    view.build(list, 1080, 1920);
    benchmark::DoNotOptimize(list.instanceCount());
  }
  const uint64_t allocations = bench::allocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["draw_calls"] = list.drawCalls();
  state.counters["instances"] = static_cast<double>(list.instanceCount());
  state.counters["overlay_quads"] = static_cast<double>(list.overlay().size());
  state.counters["insects"] = view.stats().insects;
  state.counters["stage"] = stage + 1;
  eng::engine().reset();
}
BENCHMARK(BM_WindowDrawListBusiestStage)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
