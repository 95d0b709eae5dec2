/*
 * Turns vibration requests into entries of a bounded record plus an end time and a repeating flag,
 * from which isVibrating answers. Each request checks for a vibrator first, then any arguments,
 * and only then changes state, so a rejected one leaves a running vibration as it was. An accepted
 * request overwrites the end time and flag of the one before.
 */
#include "engine/haptics/vibration.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

#include "engine/core/time.h"
#include "engine/log/log.h"

namespace eng {
namespace {
constexpr size_t kRecordLimit = 4096;
constexpr size_t kRecordReserve = 256;

void push(std::vector<VibrationPulse>& v, VibrationPulse p) {
  // At 4096 entries the oldest 2048 go in one step, so the cost of shifting is not paid on each
  // push. Indices and references into the record do not survive this.
  if (v.size() >= kRecordLimit) v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(kRecordLimit / 2));
  if (v.capacity() == 0) v.reserve(kRecordReserve);
  v.push_back(p);
}

// A game buzzes a handful of patterns: each is stored once, and a pulse points at it.
const std::vector<long>* keptPattern(const std::vector<long>& timings) {
  // Set nodes do not move and nothing is erased here, so a returned address stays good for the
  // pulses that hold it.
  static std::set<std::vector<long>> patterns;
  return &*patterns.insert(timings).first;
}
}  // namespace

void Vibration::vibrate(long milliseconds) {
  if (!hasVibrator()) return;
  if (milliseconds <= 0) {
    Debug::logWarning("vibrate: the duration must be positive, got " + std::to_string(milliseconds) + " ms");
    return;
  }
  double now = Time::unscaledTime();
  push(*pulses_, {VibrationPulse::Kind::OneShot, milliseconds, nullptr, -1, now});
  busyUntil_ = now + static_cast<double>(milliseconds) / 1000.0;
  repeating_ = false;
}

void Vibration::vibratePattern(const std::vector<long>& timings, int repeat) {
  if (!hasVibrator()) return;
  if (timings.empty()) {
    Debug::logWarning("vibratePattern: the pattern is empty");
    return;
  }
  if (std::any_of(timings.begin(), timings.end(), [](long t) { return t < 0; })) {
    Debug::logError("vibratePattern: pattern timings must not be negative");
    return;
  }
  if (repeat < -1 || repeat >= static_cast<int>(timings.size())) {
    Debug::logError("vibratePattern: repeat index " + std::to_string(repeat) + " is outside the pattern of " +
                    std::to_string(timings.size()) + " entries (use -1 for no repeat)");
    return;
  }
  // Off and on times both count: {0, 100, 50, 200} gives 350, so the end lies 0.35 s ahead.
  long total = std::accumulate(timings.begin(), timings.end(), 0L);
  double now = Time::unscaledTime();
  push(*pulses_, {VibrationPulse::Kind::Pattern, total, keptPattern(timings), repeat, now});
  busyUntil_ = now + static_cast<double>(total) / 1000.0;
  repeating_ = repeat >= 0;
}

void Vibration::cancel() {
  if (!hasVibrator()) return;
  push(*pulses_, {VibrationPulse::Kind::Cancel, 0, nullptr, -1, Time::unscaledTime()});
  busyUntil_ = 0;
  repeating_ = false;
}

bool Vibration::isVibrating() { return *repeating_ || Time::unscaledTime() < *busyUntil_; }

int Vibration::pulseCount() {
  return static_cast<int>(std::count_if(pulses_->begin(), pulses_->end(),
                                        [](const VibrationPulse& p) { return p.kind != VibrationPulse::Kind::Cancel; }));
}

}  // namespace eng
