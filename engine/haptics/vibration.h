#pragma once
// The device vibration service. Every pulse asked of a device that has a vibrator is recorded
// (class-wide) so tests can see it; on a device without one nothing happens. Bad arguments
// (non-positive durations, negative pattern entries, a repeat index outside the pattern) are
// reported and ignored rather than passed on, as the device call would throw on them.
#include <vector>

#include "engine/core/class_wide.h"

namespace eng {

struct VibrationPulse {
  enum class Kind { OneShot, Pattern, Cancel };
  Kind kind = Kind::OneShot;
  long milliseconds = 0;       // OneShot: duration; Pattern: total of one pass
  // Pattern: off, on, off, on ... in ms; each distinct pattern is stored once for the process.
  const std::vector<long>* pattern = nullptr;
  int repeat = -1;             // Pattern: index to repeat from, -1 = once
  double atTime = 0;           // real time of the request

  [[nodiscard]] const std::vector<long>& timings() const {
    static const std::vector<long> none;
    return pattern ? *pattern : none;
  }
};

class Vibration {
 public:
  [[nodiscard]] static bool hasVibrator() { return *hasVibrator_; }
  static void setHasVibrator(bool on) { hasVibrator_ = on; }

  static void vibrate(long milliseconds);
  static void vibratePattern(const std::vector<long>& timings, int repeat = -1);
  static void cancel();

  // A one-shot or a pattern is still running (real time), or a repeating pattern was not cancelled.
  [[nodiscard]] static bool isVibrating();
  [[nodiscard]] static const std::vector<VibrationPulse>& pulses() { return *pulses_; }
  // Pulses that actually buzz (one-shots and patterns, not cancels).
  [[nodiscard]] static int pulseCount();
  static void clearRecord() { pulses_->clear(); }

 private:
  static inline ClassWide<bool> hasVibrator_{true};
  static inline ClassWide<std::vector<VibrationPulse>> pulses_;
  static inline ClassWide<double> busyUntil_{0};
  static inline ClassWide<bool> repeating_{false};
};

}  // namespace eng
