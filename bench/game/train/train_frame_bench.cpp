// The train's frame with N cars running round a closed loop: every car following the one ahead,
// the head on its spline mover and the contact pass over the cars. The train is grown first and
// run until every add has rippled through it and the loop has been gone round once (so the
// contact grid knows every cell), so the measured frames are the steady running ones. Reports heap allocations per frame (expected: zero); the complexity
// fit shows the cost growing linearly with the cars.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../../support/alloc_counter.h"
#include "content/scene_table.h"
#include "content/train_scene.h"
#include "engine/engine.h"
#include "game/train/snake_movement.h"
#include "game/train/triggers.h"

namespace {

std::shared_ptr<content::Content> longTrack() {
  auto c = std::make_shared<content::Content>();
  content::TrainTrackDef t;
  t.name = "Bench Line";
  t.path = {{0, 0}, {0, 100000}};  // replaced by the loop once built
  t.stops.push_back({99000, 0, false});
  t.lerpPoint = 99100;
  t.lastPoint = 99200;
  t.finish = 99300;
  c->train.tracks = {t, t, t};
  return c;
}

void BM_TrainFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  auto content = longTrack();
  eng::engine().reset();
  eng::Debug::setEnabled(false);
  content::selectTrainTrack(0);
  eng::SceneManager::registerScene(content::kTrainSceneIndex, content::kTrainSceneName, [content] {
    content::SceneBuild build(*content, content::SceneFlavour{});
    content::buildScene(build, content::trainSceneBuilders());
  });
  eng::SceneManager::loadSceneNow(content::kTrainSceneIndex);
  auto& scene = content::builtTrainScene();
  // A closed loop of radius 150 that both movers go round for ever.
  std::vector<eng::Vec3> loop;
  for (int i = 0; i < 32; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 32;
    loop.push_back({150 * std::sin(a), 0, 150 - 150 * std::cos(a)});
  }
  scene.path->setWaypoints(loop, true);
  scene.trainMover->loop = true;
  scene.cameraMover->loop = true;
  eng::engine().runFrames(30);
  scene.triggers->StartPlayer();
  while (scene.head->carCount() < cars) {
    scene.head->startCoroutine(scene.head->AddTail());
    eng::engine().runFrames(3);
  }
  // Each add ripples down the train a tenth of a second a car, then recolours it a frame a car;
  // let the last one finish.
  while (eng::engine().routineCount() > 0) eng::engine().runFrames(30);
  const float lap = scene.path->length() / scene.trainMover->speed;
  eng::engine().runSeconds(lap + 1);

  const uint64_t allocsBefore = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    eng::engine().step(1.0 / 60.0);
    ++frames;
  }
  const uint64_t allocs = bench::allocationCount() - allocsBefore;
  state.SetComplexityN(cars);
  state.counters["cars"] = cars;
  state.counters["routines"] = static_cast<double>(eng::engine().routineCount());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, frames));
  eng::Debug::setEnabled(true);
  eng::engine().reset();
}
BENCHMARK(BM_TrainFrame)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
