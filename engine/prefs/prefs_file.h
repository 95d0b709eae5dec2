#pragma once
// The text form of the preferences file: {"format":1,"ints":{...},"floats":{...}}.
//
// Reading is one streaming pass over the text (no document tree), so its time and memory are linear
// in the file and its depth is bounded by the format itself: a value nested deeper than an entry is
// refused as soon as it opens. Writing is one pass over the values in key order.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::prefs_file {

using Value = std::variant<std::int32_t, float>;
using Values = std::map<std::string, Value, std::less<>>;

inline constexpr int kFormat = 1;
// Files above this size are not read (a game's preferences are a few kilobytes), and a save that
// would produce one is refused, so every file the store writes it can also read back.
inline constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

struct Decoded {
  Values values;
  // Set when the text is not a preferences file; says what is wrong and where.
  std::string problem;
  // Things that were read but deserve a word: a key listed twice (the later value is kept).
  std::vector<std::string> warnings;

  [[nodiscard]] bool ok() const { return problem.empty(); }
};

[[nodiscard]] Decoded decode(std::string_view text);
// The problem a file above kMaxBytes is reported with.
[[nodiscard]] std::string tooLargeProblem();
[[nodiscard]] std::string encode(const Values& values);

}  // namespace eng::prefs_file
