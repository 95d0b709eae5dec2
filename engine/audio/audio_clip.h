#pragma once
// A named sound. An empty name means "no clip assigned".
#include <string>

namespace eng {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds; 0 = unknown (a non-looping play then never ends by itself)

  [[nodiscard]] bool valid() const { return !name.empty(); }
  explicit operator bool() const { return valid(); }
  bool operator==(const AudioClip&) const = default;
};

}  // namespace eng
