// The open world's frame with N wandering insects: each walking straight ahead from the area's
// manager, carrying its detection and awareness spheres through the contact pass, the edges
// putting back those that reach them, the bars and labels turned to the camera. The shipped
// main scene is entered through the portal as the game does; the player's insect is then taken
// out of the area, so the measured frames are the steady roaming ones. Reports heap allocations
// per frame (expected: zero).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../../support/alloc_counter.h"
#include "content/content_loader.h"
#include "content/scene_objects.h"
#include "content/scene_table.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "game/openworld/ai_movement.h"

namespace {

void BM_OpenWorldFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto r = content::loadContentDir(INSECTS_DATA_DIR);
  if (!r.ok()) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  auto content = std::make_shared<content::Content>(std::move(*r.content));
  content::OpenWorldDef& world = content->openWorld;
  world.insects.clear();
  const int side = 32;
  for (int i = 0; i < count; ++i) {
    content::OpenWorldInsectDef w;
    w.at = {-48 + 96.0f * static_cast<float>(i % side) / side, -48 + 96.0f * static_cast<float>(i / side % side) / side};
    w.level = 1 + i % 35;
    w.speed = 1 + static_cast<float>(i % 5) * 0.3f;
    world.insects.push_back(w);
  }
  eng::engine().reset();
  eng::Debug::setEnabled(false);
  content::registerScenes(content);
  eng::SceneManager::loadSceneNow(content::objects::kInsectSceneIndex);
  eng::engine().runFrames(3);
  auto* c = game::ReferenceManager::Instance()->characterController.get();
  c->OpenWorldScenario();
  // The walk-in and the cut; then out of reach of every wanderer before they drop in, so no
  // capture starts and no stronger one ends the play.
  eng::engine().runSeconds(3);
  c->transform().setPosition({-2000, 0, -2000});
  // Every wanderer walks into an edge and is put back several times, so the contact grid knows
  // its cells and the contact lists have grown to their most.
  eng::engine().runSeconds(240);

  const uint64_t allocsBefore = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    eng::engine().step(1.0 / 60.0);
    ++frames;
  }
  const uint64_t allocs = bench::allocationCount() - allocsBefore;
  state.SetComplexityN(count);
  std::vector<game::AiMovement*> walkers;
  c->openWorldCharacters->getComponentsInChildren(walkers);
  int walking = 0;
  for (auto* w : walkers) walking += w->canMove && w->gameObject().activeInHierarchy();
  state.counters["insects"] = count;
  state.counters["walking"] = walking;
  state.counters["bodies"] = static_cast<double>(eng::findObjectsOfType<eng::Rigidbody>().size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, frames));
  eng::Debug::setEnabled(true);
  eng::engine().reset();
}
BENCHMARK(BM_OpenWorldFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
