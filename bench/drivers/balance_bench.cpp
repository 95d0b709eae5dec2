// The balance command's engine room: sessions of 14 stages played in processes of their own,
// with one job and with every core. `runs_per_s` is sessions per real second; `speedup` is the
// rate over the one-job rate measured first. The all-cores case is the full designer run,
// 10,000 sessions (`insects balance --runs 10000 --stages 14`); one job plays a share of it for
// the rate to compare with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "content/content_loader.h"
#include "drivers/balance/runs.h"

namespace {

const content::Content* content14() {
  static const std::unique_ptr<content::Content> c = [] {
    auto r = content::loadContentDir(INSECTS_DATA_DIR);
    return r.ok() ? std::make_unique<content::Content>(std::move(*r.content)) : nullptr;
  }();
  return c.get();
}

double oneJobRate = 0;

void BM_Balance14Stages(benchmark::State& state) {
  const content::Content* c = content14();
  if (!c) {
    state.SkipWithError("the shipped content did not load");
    return;
  }
  drivers::balance::RunsOptions o;
  o.session.stages = 14;
  o.jobs = state.range(1) > 0 ? static_cast<int>(state.range(1))
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 0; i < state.range(0); ++i) o.seeds.push_back(static_cast<uint32_t>(i + 1));
  double seconds = 0;
  int failed = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const drivers::balance::Runs r = drivers::balance::playRuns(*c, o);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const auto& run : r.runs) failed += !run.ok;
  }
  const double rate = seconds > 0 ? static_cast<double>(state.range(0) * state.iterations()) / seconds : 0;
  if (o.jobs == 1) oneJobRate = rate;
  state.counters["jobs"] = o.jobs;
  state.counters["runs_per_s"] = rate;
  state.counters["speedup"] = oneJobRate > 0 ? rate / oneJobRate : 0;
  state.counters["runs_failed"] = failed;
}
// One job first, so the all-cores case can state its speed-up.
BENCHMARK(BM_Balance14Stages)->Args({100, 1})->Args({10000, 0})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
