// Turning N markers to a moving point, as the open world turns its bars and labels to the camera
// each frame: one by one with lookAt, and all together with lookAtEach (the same bits). Each
// marker hangs under its own moving parent, so its world position is composed anew every frame.
// Reports time per marker and heap allocations per frame (expected: zero).
#include <benchmark/benchmark.h>

#include <vector>

#include "../../support/alloc_counter.h"
#include "engine/engine.h"

namespace {

void turnMarkers(benchmark::State& state, bool together) {
  const int n = static_cast<int>(state.range(0));
  eng::engine().reset();
  std::vector<eng::Transform*> parents, markers;
  for (int i = 0; i < n; ++i) {
    eng::Transform& p = eng::GameObject::create("walker")->transform();
    p.setLocalPosition({static_cast<float>(i % 16) * 3, 0, static_cast<float>(i / 16) * 3});
    p.setLocalRotation(eng::Quat::euler(0, static_cast<float>(i * 37 % 360), 0));
    eng::Transform& m = eng::GameObject::create("label", &p)->transform();
    m.setLocalPosition({0, 1.5f, 0});
    parents.push_back(&p);
    markers.push_back(&m);
  }
  eng::Vec3 eye{0, 12, -20};
  const uint64_t allocsBefore = bench::allocationCount();
  for (auto _ : state) {
    eye += eng::Vec3{0.01f, 0, 0.02f};
    for (eng::Transform* p : parents) p->translate({0, 0, 0.001f});
    if (together)
      eng::Transform::lookAtEach(markers, eye);
    else
      for (eng::Transform* m : markers) m->lookAt(eye);
  }
  const uint64_t allocs = bench::allocationCount() - allocsBefore;
  state.counters["time_per_marker"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  if (allocs) state.SkipWithError("turning the markers allocated");
  eng::engine().reset();
}

void BM_LookAtOneByOne(benchmark::State& state) { turnMarkers(state, false); }
void BM_LookAtEach(benchmark::State& state) { turnMarkers(state, true); }
BENCHMARK(BM_LookAtOneByOne)->Arg(32)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookAtEach)->Arg(32)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
