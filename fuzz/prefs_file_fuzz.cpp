// Any bytes as a preferences file: reading never crashes, and a file that reads is written back to
// text that reads as the very same values, bit for bit.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "engine/prefs/prefs_file.h"

namespace {

std::uint32_t bitsOf(const eng::prefs_file::Value& v) {
  return v.index() == 0 ? static_cast<std::uint32_t>(std::get<0>(v)) : std::bit_cast<std::uint32_t>(std::get<1>(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto first = eng::prefs_file::decode(text);
  if (!first.ok()) {
    if (!first.values.empty()) std::abort();  // a refused file hands out nothing
    return 0;
  }
  auto again = eng::prefs_file::decode(eng::prefs_file::encode(first.values));
  if (!again.ok() || !again.warnings.empty() || again.values.size() != first.values.size()) {
    std::fprintf(stderr, "written values do not read back: %s\n", again.problem.c_str());
    std::abort();
  }
  for (auto a = first.values.begin(), b = again.values.begin(); a != first.values.end(); ++a, ++b) {
    if (a->first != b->first || a->second.index() != b->second.index() || bitsOf(a->second) != bitsOf(b->second)) {
      std::fprintf(stderr, "value of a key changed on the way back\n");
      std::abort();
    }
  }
  return 0;
}
