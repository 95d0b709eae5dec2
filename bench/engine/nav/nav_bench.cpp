// Navigation on an open field of 80 x 80 with 60 standing obstacles (boxes, boulders, logs):
// the bake, single path queries between random points, and a frame of N agents that wander
// from one random destination to the next (each new destination is a path search in that
// frame). Allocations are counted per query and per frame once the field runs (expected: zero).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "../../support/alloc_counter.h"
#include "engine/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/physics.h"

namespace {

constexpr float kHalf = 40;

// Destinations from a table made before the frames, so choosing one allocates nothing.
std::vector<eng::Vec3>& destinations() {
  static std::vector<eng::Vec3> table = [] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-kHalf + 2, kHalf - 2);
    std::vector<eng::Vec3> t(4096);
    for (auto& v : t) v = {at(rng), 0, at(rng)};
    return t;
  }();
  return table;
}

class Wanderer : public eng::Behaviour {
 public:
  ENG_COMPONENT(Wanderer)
  size_t next = 0;
  static inline int64_t replans = 0;
  void update() override {
    auto* agent = getComponent<eng::NavAgent>();
    if (agent->pathPending() || (agent->hasPath() && agent->remainingDistance() > 0.5f)) return;
    const auto& t = destinations();
    agent->setDestination(t[next++ % t.size()]);
    ++replans;
  }
};

void buildField(int agents) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> at(-kHalf + 4, kHalf - 4), turn(0, 180), len(2, 8);
  for (int i = 0; i < 60; ++i) {
    auto* o = eng::GameObject::create("Obstacle");
    o->transform().setPosition({at(rng), 1, at(rng)});
    o->transform().setRotation(eng::Quat::angleAxis(turn(rng), eng::Vec3::up()));
    switch (i % 3) {
      case 0: o->addComponent<eng::BoxCollider>()->size = {len(rng), 2, 1}; break;
      case 1: o->addComponent<eng::SphereCollider>()->radius = len(rng) / 3; break;
      default: {
        auto* c = o->addComponent<eng::CapsuleCollider>();
        c->direction = 0;
        c->height = len(rng);
        c->radius = 0.6f;
      }
    }
  }
  auto* ground = eng::GameObject::create("Ground")->addComponent<eng::NavMeshSurface>();
  ground->size = {2 * kHalf, 6, 2 * kHalf};
  ground->cellSize = 0.25f;
  std::uniform_real_distribution<float> start(-kHalf + 2, kHalf - 2);
  for (int i = 0; i < agents; ++i) {
    auto* g = eng::GameObject::create("Insect");
    g->transform().setPosition({start(rng), 0, start(rng)});
    g->addComponent<eng::NavAgent>();
    g->addComponent<Wanderer>()->next = static_cast<size_t>(i) * 7;
  }
}

void loadField(int agents) {
  eng::engine().reset();
  eng::Debug::setEnabled(false);  // agents starting inside an obstacle say so once
  eng::SceneManager::registerScene(0, "Field", [agents] { buildField(agents); });
  eng::SceneManager::loadSceneNow(0);
  eng::engine().runFrames(2);
}

void BM_NavMeshBake(benchmark::State& state) {
  loadField(0);
  auto* surface = eng::NavMeshSurface::current();
  for (auto _ : state) {
    eng::NavMeshSurface::forgetBakes();  // every round builds the mesh
    benchmark::DoNotOptimize(surface->bake());
  }
  state.counters["polygons"] = surface->polygonCount();
  state.counters["obstacles"] = surface->obstacleCount();
  eng::engine().reset();
  eng::Debug::setEnabled(true);
}
BENCHMARK(BM_NavMeshBake)->Unit(benchmark::kMillisecond);

// The same scene baked again (loaded anew): the mesh kept from the first bake is copied.
void BM_NavMeshBakeAgain(benchmark::State& state) {
  loadField(0);
  auto* surface = eng::NavMeshSurface::current();
  for (auto _ : state) benchmark::DoNotOptimize(surface->bake());
  state.counters["polygons"] = surface->polygonCount();
  eng::engine().reset();
  eng::Debug::setEnabled(true);
}
BENCHMARK(BM_NavMeshBakeAgain)->Unit(benchmark::kMicrosecond);

void BM_NavPathQuery(benchmark::State& state) {
  loadField(0);
  const auto* surface = eng::NavMeshSurface::current();
  const auto& t = destinations();
  eng::Vec3 corners[eng::NavAgent::kMaxCorners];
  surface->calculatePath(t[0], t[1], corners);  // buffers reach their size
  size_t i = 0;
  int64_t cornerSum = 0;
  const uint64_t a0 = bench::allocationCount();
  for (auto _ : state) {
    auto r = surface->calculatePath(t[i % t.size()], t[(i + 1) % t.size()], corners);
    cornerSum += r.cornerCount;
    ++i;
  }
  const uint64_t allocs = bench::allocationCount() - a0;
  state.counters["allocs_per_query"] = static_cast<double>(allocs) / static_cast<double>(std::max<size_t>(1, i));
  state.counters["corners"] = static_cast<double>(cornerSum) / static_cast<double>(std::max<size_t>(1, i));
  eng::engine().reset();
  eng::Debug::setEnabled(true);
}
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMicrosecond);

void BM_NavAgentsFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  loadField(n);
  eng::engine().runFrames(60);  // every agent has planned at least once
  Wanderer::replans = 0;
  const uint64_t a0 = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    eng::engine().step(1.0 / 60.0);
    ++frames;
  }
  const uint64_t allocs = bench::allocationCount() - a0;
  const double f = static_cast<double>(std::max<int64_t>(1, frames));
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
  state.counters["new_paths_per_frame"] = static_cast<double>(Wanderer::replans) / f;
  eng::engine().reset();
  eng::Debug::setEnabled(true);
}
BENCHMARK(BM_NavAgentsFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
