// Saving and loading the preferences file against the number of keys: both should grow linearly
// (100,000 keys well under a second each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// Each benchmark fills a store with the requested number of keys at a temp path, then times saves
// or opens of that file; the filling and the final removal stay outside the timed loop. The
// process id in the name keeps two runs at once off the same file.
fs::path benchFile() { return fs::temp_directory_path() / ("insects_prefs_bench_" + std::to_string(::getpid()) + ".json"); }

// Even indices become ints and odd ones floats, so both kinds are written: key 2 holds 2, key 3
// holds 0.75.
void fill(eng::PrefsStore& store, int keys) {
  for (int i = 0; i < keys; ++i) {
    std::string key = "InsectSelected" + std::to_string(i);
    if (i % 2 == 0) store.setInt(key, i);
    else store.setFloat(key, static_cast<float>(i) * 0.25f);
  }
}

void BM_PrefsSave(benchmark::State& state) {
  const fs::path file = benchFile();
  eng::PrefsStore store(file);
  fill(store, static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state) {
    store.setInt("Coin", ++round);  // something to write each time
    if (!store.save()) state.SkipWithError("save failed");
  }
  state.SetComplexityN(state.range(0));
  fs::remove(file);
}
// Sizes are 1000, 10000 and 100000; with no curve named, the library reports the best-fitting one.
BENCHMARK(BM_PrefsSave)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PrefsLoad(benchmark::State& state) {
  const fs::path file = benchFile();
  {
    // The writing store is gone before timing starts, so the loads go through a separate store
    // that was never filled by hand.
    eng::PrefsStore store(file);
    fill(store, static_cast<int>(state.range(0)));
    if (!store.save()) state.SkipWithError("save failed");
  }
  eng::PrefsStore store;
  for (auto _ : state) {
    if (!store.open(file)) state.SkipWithError("load failed");
  }
  state.SetComplexityN(state.range(0));
  fs::remove(file);
}
BENCHMARK(BM_PrefsLoad)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
