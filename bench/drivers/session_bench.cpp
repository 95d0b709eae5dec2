// The headless session on the shipped content: the real time of a 10-stage session from a fresh
// save kept in memory (the transcript discarded), split into the game's share and the autopilot's
// (`game_ms`, `pilot_ms`, per session; `x_real_time` is game seconds over real seconds), and the heap allocations per frame while a
// stage runs under the autopilot, after the run has settled in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <streambuf>

#include "../support/alloc_counter.h"
#include "content/content_loader.h"
#include "content/scene_table.h"
#include "content/scene_objects.h"
#include "drivers/sim/autopilot.h"
#include "drivers/sim/session.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/waypoint_path.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/character/character_controller.h"
#include "game/flow/game_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The files the program carries built in are these, copied when the build is configured.
const content::Content* shipped() {
  static const std::unique_ptr<content::Content> c = [] {
    auto r = content::loadContentDir(INSECTS_DATA_DIR);
    return r.ok() ? std::make_unique<content::Content>(std::move(*r.content)) : nullptr;
  }();
  return c.get();
}

// An output stream that throws everything away.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_Session10Stages(benchmark::State& state) {
  const content::Content* c = shipped();
  if (!c) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  NullBuffer sink;
  std::ostream out(&sink);
  drivers::sim::SessionOptions opts;
  opts.stages = 10;
  opts.quiet = true;  // and saveFile empty: a fresh save in memory
  int complete = 0;
  double gameSeconds = 0, pilotSeconds = 0, realSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    drivers::sim::SessionResult r = drivers::sim::runSession(*c, opts, out);
    realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    pilotSeconds += r.pilotSeconds;
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    complete = 0;
    gameSeconds = 0;
    for (const auto& row : r.rows) {
      complete += row.result == "Complete";
      gameSeconds += row.time;
    }
    benchmark::DoNotOptimize(r);
  }
  const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["stages_complete"] = complete;
  state.counters["game_s"] = gameSeconds;
  state.counters["pilot_ms"] = pilotSeconds / runs * 1e3;
  state.counters["game_ms"] = (realSeconds - pilotSeconds) / runs * 1e3;
  state.counters["x_real_time"] = realSeconds > 0 ? gameSeconds * runs / realSeconds : 0;
  eng::engine().reset();
}
BENCHMARK(BM_Session10Stages)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kSettleFrames = 180;

// One frame per iteration of the first stage's run, steered by the autopilot, measured after
// three seconds of running. The frames include eating, gates and level changes; `frames_allocating` is
// the share of frames that allocated at all.
void BM_SessionRunningStageFrame(benchmark::State& state) {
  const content::Content* c = shipped();
  if (!c) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  eng::engine().reset();
  eng::Prefs::store().clear();
  eng::Input::scripted().clear();
  content::registerScenes(std::make_shared<content::Content>(*c));
  eng::SceneManager::loadSceneNow("InsectScene");
  bool home = false;
  eng::EventToken homeToken = game::GameController::onHome.subscribe([&] { home = true; });
  for (int i = 0; i < 600 && !home; ++i) eng::engine().step(kFrame);
  game::GameController::onHome.unsubscribe(homeToken);
  auto shown = [](const char* name) {
    eng::GameObject* go = eng::GameObject::find(name);
    return go && go->activeInHierarchy();
  };
  for (int i = 0;
       i < 600 && (shown(content::objects::kSplashLoadingScreen) || shown(content::objects::kGameplayLoadingScreen));
       ++i)
    eng::engine().step(kFrame);

  drivers::sim::Autopilot pilot(drivers::sim::PilotStyle::Good);
  eng::GameObject* tap = eng::GameObject::find(content::objects::kTapToPlayButton);
  eng::Button* button = tap ? tap->getComponent<eng::Button>() : nullptr;
  if (!pilot.beginStage() || !button || !button->click()) {
    state.SkipWithError("the stage could not be started");
    eng::engine().reset();
    return;
  }
  bool ended = false;
  auto onEnd = [&] { ended = true; };
  eng::EventToken complete = game::GameController::onLevelComplete.subscribe(onEnd);
  eng::EventToken fail = game::GameController::onLevelFail.subscribe(onEnd);
  // Three seconds in: the first of everything (eating, a buzz, a sound, a tween, an evolution)
  // has happened, so what follows is steady play.
  for (int i = 0; i < kSettleFrames; ++i) {
    pilot.steer();
    eng::engine().step(kFrame);
  }

  // The game's frame and the pilot's finger (queued scripted input) are counted apart.
  uint64_t gameAllocs = 0, pilotAllocs = 0;
  int64_t frames = 0, framesAllocating = 0;
  std::chrono::steady_clock::duration pilotTime{}, gameTime{};
  for (auto _ : state) {
    const uint64_t a0 = bench::allocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    pilot.steer();
    const auto t1 = std::chrono::steady_clock::now();
    const uint64_t a1 = bench::allocationCount();
    eng::engine().step(kFrame);
    const uint64_t a2 = bench::allocationCount();
    gameTime += std::chrono::steady_clock::now() - t1;
    pilotTime += t1 - t0;
    pilotAllocs += a1 - a0;
    gameAllocs += a2 - a1;
    framesAllocating += a2 != a1;
    ++frames;
  }
  const double n = static_cast<double>(std::max<int64_t>(1, frames));
  state.counters["allocs_per_frame"] = static_cast<double>(gameAllocs) / n;
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating) / n;
  state.counters["pilot_us"] = std::chrono::duration<double, std::micro>(pilotTime).count() / n;
  state.counters["game_us"] = std::chrono::duration<double, std::micro>(gameTime).count() / n;
  state.counters["pilot_allocs_per_frame"] = static_cast<double>(pilotAllocs) / n;
  state.counters["ended_early"] = ended ? 1 : 0;
  if (gameAllocs + pilotAllocs > 0) state.SkipWithError("a frame of steady play allocated");
  game::GameController::onLevelComplete.unsubscribe(complete);
  game::GameController::onLevelFail.unsubscribe(fail);
  eng::engine().reset();
}
// A stage of the shipped content runs for about 17 game seconds; 600 frames stay inside it.
BENCHMARK(BM_SessionRunningStageFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
