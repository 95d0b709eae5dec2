// A stage of N standing fruit (trigger spheres under one parent, as a level holds them) and one
// running insect (a kinematic body with a sphere, moved every frame and eating through the fruit
// it meets): the cost of a frame should follow what moved, not how many colliders stand still.
// The fruit lie at one density along a stage as long as they need, and the insect runs the same
// first stretch of it, so it meets as many fruit whatever N is. `vs_100` is the frame time over
// that of the same stage with 100 fruit, measured in this run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "../../support/alloc_counter.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace {

class Runner : public eng::Behaviour {
 public:
  ENG_COMPONENT(Runner)
  int eaten = 0;
  void update() override {
    eng::Vec3 p = transform().localPosition();
    p.z += 6.0f * eng::Time::deltaTime();
    if (p.z > 400) p.z = 0;
    p.x = 3.0f * std::sin(p.z * 0.2f);
    transform().setLocalPosition(p);
  }
  void onTriggerEnter(eng::Collider&) override { ++eaten; }
};

void buildStage(int fruit) {
  auto* level = eng::GameObject::create("Level");
  auto* holder = eng::GameObject::create("Fruit", &level->transform());
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> x(-5, 5), z(0, 4.0f * static_cast<float>(fruit));
  for (int i = 0; i < fruit; ++i) {
    auto* f = eng::GameObject::create("Apple", &holder->transform());
    f->transform().setLocalPosition({x(rng), 0.5f, z(rng)});
    auto* c = f->addComponent<eng::SphereCollider>();
    c->isTrigger = true;
    c->radius = 0.3f;
  }
  auto* insect = eng::GameObject::create("Insect");
  auto* body = insect->addComponent<eng::Rigidbody>();
  body->isKinematic = true;
  insect->addComponent<eng::SphereCollider>()->radius = 0.5f;
  insect->addComponent<Runner>();
}

// Frame time in nanoseconds of a stage with `fruit` fruit, measured over `frames` frames.
double frameNanos(int fruit, int frames, uint64_t* allocs) {
  eng::engine().reset();
  eng::SceneManager::registerScene(0, "Stage", [fruit] { buildStage(fruit); });
  eng::SceneManager::loadSceneNow(0);
  eng::engine().runFrames(30);
  const uint64_t a0 = bench::allocationCount();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) eng::engine().step(1.0 / 60.0);
  const auto t1 = std::chrono::steady_clock::now();
  if (allocs) *allocs = bench::allocationCount() - a0;
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / frames;
}

void BM_StageWithStandingFruit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double base = 0;
  for (int k = 0; k < 3; ++k) base += frameNanos(100, 2000, nullptr) / 3;  // the 100-fruit stage
  eng::engine().reset();
  eng::SceneManager::registerScene(0, "Stage", [n] { buildStage(n); });
  eng::SceneManager::loadSceneNow(0);
  // One whole lap first: the insect's first pass meets the grid's cells for the first time.
  eng::engine().runFrames(5000);
  const uint64_t a0 = bench::allocationCount();
  int64_t frames = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    eng::engine().step(1.0 / 60.0);
    ++frames;
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double f = static_cast<double>(std::max<int64_t>(1, frames));
  const uint64_t allocs = bench::allocationCount() - a0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
  state.counters["frame_100_fruit_us"] = base / 1000.0;
  state.counters["vs_100"] = std::chrono::duration<double, std::nano>(t1 - t0).count() / f / base;
  eng::engine().reset();
  if (allocs != 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_StageWithStandingFruit)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
