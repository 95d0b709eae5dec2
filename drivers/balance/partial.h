#pragma once
// A share of a balance run played on one machine (`--shard K/N`), and the merge of the shares
// into the report a single run would give. A share is a text file: a header naming the whole
// run, then the run records.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/balance/runs.h"

namespace drivers::balance {

inline constexpr const char* kPartialFile = "partial.tsv";

struct Partial {
  int total = 0;      // runs in the whole
  std::string title;  // what the whole plays
  std::vector<RunResult> runs;
};

struct Shard {
  int index = 1, count = 1;  // the K-th of N (K from 1)
};

// Reads "K/N" with 1 <= K <= N; false and `error` otherwise.
bool parseShard(const std::string& text, Shard& shard, std::string& error);
// The seeds of the whole run (first .. first + runs - 1) that fall to `shard`: every N-th.
[[nodiscard]] std::vector<uint32_t> shardSeeds(uint32_t first, int runs, Shard shard);

[[nodiscard]] std::string encodePartial(const Partial& partial);
bool readPartial(const std::filesystem::path& file, Partial& out, std::string& error);
// Joins shares of one run: the same title and total, no seed twice, none missing.
bool mergePartials(const std::vector<Partial>& parts, Partial& merged, std::string& error);

}  // namespace drivers::balance
