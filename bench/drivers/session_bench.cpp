// The headless session on the shipped content: the real time of a 10-stage session from a fresh
// save kept in memory (the transcript discarded), per session: the game's share (`game_ms`) and
// the autopilot's (`pilot_ms` in the stages, `open_world_pilot_ms` in the open world). The real
// time spent in the open world between stages (`open_world_ms`) is split into its frames
// (`open_world_game_ms`, `open_world_frames`, `open_world_frame_us` each, the area's first
// navigation bake among them) and its pilot; `outside_world_ms` is the rest: the stages, races,
// panels and scene loads with their pilot. `game_s` is the game time of the stages and races,
// `clock_s` the whole session's game clock (panels, loads and the open world too); `x_real_time`
// is `game_s` over the real time. Then the heap allocations per frame while a stage runs under the
// autopilot, after the run has settled in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <streambuf>

#include "../support/alloc_counter.h"
#include "stage_start.h"
#include "content/content_loader.h"
#include "content/scene_table.h"
#include "content/scene_objects.h"
#include "drivers/sim/autopilot.h"
#include "drivers/sim/session.h"
#include "drivers/sim/transcript.h"
#include "drivers/sim/tutorial_player.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/waypoint_path.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/character/character_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/pref_keys.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An output stream that throws everything away.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_Session10Stages(benchmark::State& state) {
  const content::Content* c = bench::shippedContent();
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
  double gameSeconds = 0, clockSeconds = 0, pilotSeconds = 0, worldSeconds = 0, realSeconds = 0;
  double worldFrameSeconds = 0, worldPilotSeconds = 0;
  int64_t worldFrames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    drivers::sim::SessionResult r = drivers::sim::runSession(*c, opts, out);
    realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    pilotSeconds += r.pilotSeconds;
    worldSeconds += r.openWorldSeconds;
    worldFrameSeconds += r.openWorldFrameSeconds;
    worldPilotSeconds += r.openWorldPilotSeconds;
    worldFrames += r.openWorldFrames;
    clockSeconds = eng::Time::time();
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
  state.counters["clock_s"] = clockSeconds;
  state.counters["open_world_ms"] = worldSeconds / runs * 1e3;
  state.counters["open_world_game_ms"] = worldFrameSeconds / runs * 1e3;
  state.counters["open_world_pilot_ms"] = worldPilotSeconds / runs * 1e3;
  state.counters["open_world_frames"] = static_cast<double>(worldFrames) / runs;
  state.counters["open_world_frame_us"] =
      worldFrames > 0 ? worldFrameSeconds / static_cast<double>(worldFrames) * 1e6 : 0;
  state.counters["outside_world_ms"] = (realSeconds - worldSeconds) / runs * 1e3;
  state.counters["pilot_ms"] = pilotSeconds / runs * 1e3;
  state.counters["game_ms"] = (realSeconds - pilotSeconds - worldPilotSeconds) / runs * 1e3;
  state.counters["x_real_time"] = realSeconds > 0 ? gameSeconds * runs / realSeconds : 0;
  eng::engine().reset();
}
BENCHMARK(BM_Session10Stages)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kSettleFrames = 180;

// One frame per iteration of the first stage's run, steered by the autopilot, measured after
// three seconds of running. The frames include eating, gates and level changes; `frames_allocating` is
// the share of frames that allocated at all.
void BM_SessionRunningStageFrame(benchmark::State& state) {
  const content::Content* c = bench::shippedContent();
  if (!c) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  drivers::sim::Autopilot pilot(drivers::sim::PilotStyle::Good);
  // A returning player: the first level's prompts, which wait for a person, are behind it.
  const bool started = bench::startShippedStage(*c, pilot, [] {
    eng::Prefs::setInt(game::PrefKeys::Id, 6);
    eng::Prefs::setInt(game::PrefKeys::Tutorial, 1);
  });
  if (!started) {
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

namespace {

// The first stage of a new player: its prompts and its hold-to-move lesson played by the
// session's person. Counts the heap allocations of the game's frames (the person's own writing
// left out) in the frames in which a prompt opens or closes: for the first prompt, whose frames
// grow what every prompt uses, and for the later ones, whose frames must allocate nothing
// (`later_prompt_allocs`, in all). `other_frame_allocs` counts the rest after the first three
// seconds: first eating and the level's end among them.
void BM_SessionFirstStagePrompts(benchmark::State& state) {
  const content::Content* c = bench::shippedContent();
  if (!c) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  drivers::sim::Autopilot pilot(drivers::sim::PilotStyle::Good);
  if (!bench::startShippedStage(*c, pilot)) {
    state.SkipWithError("the stage could not be started");
    eng::engine().reset();
    return;
  }
  NullBuffer sink;
  std::ostream out(&sink);
  drivers::sim::Transcript transcript(out, true);
  drivers::sim::TutorialPlayer tutorial(transcript);
  tutorial.prepare();
  tutorial.setRunning(true);
  bool ended = false;
  auto onEnd = [&] { ended = true; };
  eng::EventToken complete = game::GameController::onLevelComplete.subscribe(onEnd);
  eng::EventToken fail = game::GameController::onLevelFail.subscribe(onEnd);
  int prompts = 0;
  uint64_t firstPromptAllocs = 0, laterPromptAllocs = 0, otherAllocs = 0;
  for (auto _ : state) {
    bool wasOpen = false;
    for (int frame = 0; frame < 60 * 40 && !ended; ++frame) {
      if (tutorial.beforeFrame(pilot) && !pilot.fight()) pilot.steer();
      const uint64_t a0 = bench::allocationCount();
      eng::engine().step(kFrame);
        const uint64_t made = bench::allocationCount() - a0;
      tutorial.afterFrame();
      const bool open = tutorial.promptOpen();
      prompts += open && !wasOpen;
      if (open != wasOpen)
        (prompts <= 1 ? firstPromptAllocs : laterPromptAllocs) += made;
      else if (frame >= kSettleFrames)
        otherAllocs += made;
      wasOpen = open;
    }
  }
  state.counters["prompts"] = prompts;
  state.counters["first_prompt_allocs"] = static_cast<double>(firstPromptAllocs);
  state.counters["later_prompt_allocs"] = static_cast<double>(laterPromptAllocs);
  state.counters["other_frame_allocs"] = static_cast<double>(otherAllocs);
  if (prompts < 2) state.SkipWithError("the first stage showed fewer than two prompts");
  if (laterPromptAllocs > 0) state.SkipWithError("a later prompt allocated when it opened or closed");
  game::GameController::onLevelComplete.unsubscribe(complete);
  game::GameController::onLevelFail.unsubscribe(fail);
  eng::engine().reset();
}
BENCHMARK(BM_SessionFirstStagePrompts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
