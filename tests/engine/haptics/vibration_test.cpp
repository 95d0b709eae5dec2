/*
 * Checks what the simulated vibrator records and how long it counts as vibrating. Each accepted
 * request adds a pulse, and stepping engine frames lets its time run out. Refused requests leave
 * no pulse but write a log line, while a missing vibrator is silent. An engine reset brings the
 * vibrator back and clears the record.
 */
#include "engine/haptics/vibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

using Haptics = EngineTest;

using PulseKind = VibrationPulse::Kind;

TEST_F(Haptics, WithoutAVibratorNothingIsRecordedOrFelt) {
  Vibration::setHasVibrator(false);
  Vibration::vibrate(40);
  Vibration::vibratePattern({0, 50, 100, 50}, 0);
  Vibration::cancel();
  EXPECT_TRUE(Vibration::pulses().empty());
  EXPECT_FALSE(Vibration::isVibrating());
  EXPECT_TRUE(logLines.empty());
}

TEST_F(Haptics, OneShotsAndPatternsAreRecordedAndLastTheirTime) {
  Vibration::vibrate(200);
  ASSERT_EQ(Vibration::pulses().size(), 1u);
  EXPECT_EQ(Vibration::pulses()[0].kind, PulseKind::OneShot);
  EXPECT_EQ(Vibration::pulses()[0].milliseconds, 200);
  EXPECT_TRUE(Vibration::isVibrating());
  engine().runFrames(3, 0.1);
  EXPECT_FALSE(Vibration::isVibrating());

  Vibration::vibratePattern({0, 30, 60, 30});
  // A pattern's length is the sum of its entries, pauses included: 0 + 30 + 60 + 30 = 120.
  EXPECT_EQ(Vibration::pulses().back().milliseconds, 120);
  EXPECT_EQ(Vibration::pulses().back().timings(), (std::vector<long>{0, 30, 60, 30}));
  Vibration::vibratePattern({0, 30}, 1);  // repeats until cancelled
  engine().runFrames(20, 0.1);
  EXPECT_TRUE(Vibration::isVibrating());
  Vibration::cancel();
  EXPECT_FALSE(Vibration::isVibrating());
  // Cancel adds no pulse of its own; the three are the one shot and the two patterns.
  EXPECT_EQ(Vibration::pulseCount(), 3);
}

TEST_F(Haptics, BadArgumentsAreReportedAndIgnored) {
  Vibration::vibrate(0);
  Vibration::vibrate(-5);
  Vibration::vibratePattern({});
  Vibration::vibratePattern({0, -10});
  // The repeat index must point into the pattern, and 2 is already past the last of two entries.
  Vibration::vibratePattern({0, 10}, 2);
  Vibration::vibratePattern({0, 10}, -2);
  EXPECT_TRUE(Vibration::pulses().empty());
  EXPECT_EQ(logLines.size(), 6u);
}

TEST_F(Haptics, ResetRestoresTheVibratorAndEmptiesTheRecord) {
  Vibration::setHasVibrator(false);
  engine().reset();
  EXPECT_TRUE(Vibration::hasVibrator());
  Vibration::vibrate(10);
  engine().reset();
  EXPECT_TRUE(Vibration::pulses().empty());
}

}  // namespace
