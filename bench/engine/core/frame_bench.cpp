// One frame of a scene of N objects, each with one updating behaviour: nanoseconds per object
// per frame, and heap allocations per frame once the scene runs (expected: zero).
#include <benchmark/benchmark.h>

#include "../../support/alloc_counter.h"
#include "engine/engine.h"

namespace {

class Spinner : public eng::Behaviour {
 public:
  ENG_COMPONENT(Spinner)
  float angle = 0;
  void update() override {
    angle += 90.0f * eng::Time::deltaTime();
    eng::Vec3 p = transform().localPosition();
    p.x += 0.001f;
    transform().setLocalPosition(p);
  }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  eng::engine().reset();
  eng::SceneManager::registerScene(0, "Bench", [n] {
    for (int i = 0; i < n; ++i) eng::GameObject::create("o")->addComponent<Spinner>();
  });
  eng::SceneManager::loadSceneNow(0);
  eng::engine().runFrames(3);  // starts run, lists settle
  uint64_t allocsBefore = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    eng::engine().step(1.0 / 60.0);
    ++frames;
  }
  uint64_t allocs = bench::allocationCount() - allocsBefore;
  // Seconds per object per frame (printed with an SI prefix: "n" is nanoseconds).
  state.counters["time_per_object"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, frames));
  eng::engine().reset();
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
