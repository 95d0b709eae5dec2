/*
 * Splits a seed range into interleaved shares, stores a share as text and joins the shares again.
 * The header line carries the whole run's total and title, which lets the merge tell different
 * runs apart and notice a gap. Functions that can fail assign their output only on success, so the
 * caller's value survives an error.
 */
#include "drivers/balance/partial.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace drivers::balance {
namespace {

constexpr const char* kHeader = "balance-partial";

// The number must use up the whole text, so "4x", " 4" and an empty string are refused.
bool readInt(const std::string& s, int& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

bool parseShard(const std::string& text, Shard& shard, std::string& error) {
  const size_t slash = text.find('/');
  Shard s;
  // "2/4" gives index 2 and count 4; "0/4" and "5/4" fail the range, and "2/4/1" fails because
  // "4/1" is not a number.
  if (slash == std::string::npos || !readInt(text.substr(0, slash), s.index) ||
      !readInt(text.substr(slash + 1), s.count) || s.count < 1 || s.index < 1 || s.index > s.count) {
    error = "--shard wants K/N with 1 <= K <= N (such as 2/4), not '" + text + "'";
    return false;
  }
  shard = s;
  return true;
}

std::vector<uint32_t> shardSeeds(uint32_t first, int runs, Shard shard) {
  std::vector<uint32_t> seeds;
  // Share 2 of 4 over 10 runs from seed 100 takes the offsets 1, 5 and 9, so the seeds 101, 105
  // and 109.
  for (int i = shard.index - 1; i < runs; i += shard.count) seeds.push_back(first + static_cast<uint32_t>(i));
  return seeds;
}

std::string encodePartial(const Partial& partial) {
  // A tab or line break in the title would split the header, so each becomes a space.
  std::string title = partial.title;
  std::replace(title.begin(), title.end(), '\n', ' ');
  std::replace(title.begin(), title.end(), '\t', ' ');
  std::string out = std::string(kHeader) + '\t' + std::to_string(partial.total) + '\t' + title + '\n';
  for (const RunResult& r : partial.runs) out += encodeRun(r);
  return out;
}

bool readPartial(const std::filesystem::path& file, Partial& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  std::string header;
  std::getline(in, header);
  const size_t a = header.find('\t');
  // Without a first tab b is npos too, so the one test of b below covers either tab missing.
  const size_t b = a == std::string::npos ? a : header.find('\t', a + 1);
  Partial p;
  if (b == std::string::npos || header.substr(0, a) != kHeader || !readInt(header.substr(a + 1, b - a - 1), p.total)) {
    error = file.string() + ": not a partial balance result (line 1)";
    return false;
  }
  p.title = header.substr(b + 1);
  std::stringstream rest;
  rest << in.rdbuf();
  std::string why;
  if (!decodeRuns(rest.str(), p.runs, why)) {
    error = file.string() + ": " + why + " (after the header)";
    return false;
  }
  out = std::move(p);
  return true;
}

bool mergePartials(const std::vector<Partial>& parts, Partial& merged, std::string& error) {
  if (parts.empty()) {
    error = "nothing to merge";
    return false;
  }
  Partial m;
  m.total = parts[0].total;
  m.title = parts[0].title;
  std::set<uint32_t> seen;
  for (const Partial& p : parts) {
    if (p.total != m.total || p.title != m.title) {
      error = "the shares are of different runs: '" + m.title + "' and '" + p.title + "'";
      return false;
    }
    for (const RunResult& r : p.runs) {
      if (!seen.insert(r.seed).second) {
        error = "the seed " + std::to_string(r.seed) + " is in two shares";
        return false;
      }
      m.runs.push_back(r);
    }
  }
  // Repeated seeds were refused above, so each run counted here is a different one.
  if (static_cast<int>(m.runs.size()) != m.total) {
    error = "the shares hold " + std::to_string(m.runs.size()) + " of the " + std::to_string(m.total) +
            " runs: a share is missing";
    return false;
  }
  // Shares interleave their seeds; sorting makes the result independent of the order they were
  // given in.
  std::sort(m.runs.begin(), m.runs.end(), [](const RunResult& x, const RunResult& y) { return x.seed < y.seed; });
  merged = std::move(m);
  return true;
}

}  // namespace drivers::balance
