#pragma once
// Value holders of the shared VANTORIX kit: an interval given by its two reaches, and the same
// reaches measured from a centre value.
#include <algorithm>

namespace VANTORIX {

struct Range {
  float min = 0;
  float max = 0;
};

struct RangeBy : Range {
  float from = 0;

  // Limits `value` to [from - min, from + max]. When the reaches cross (a negative reach larger
  // than the other), the lower end wins, so the answer is still one definite value.
  [[nodiscard]] float Clamp(float value) const {
    const float lo = from - min;
    const float hi = from + max;
    if (value > hi) value = hi;
    if (value < lo) value = lo;
    return value;
  }
};

}  // namespace VANTORIX
