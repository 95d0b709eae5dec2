/*
 * Counts a label down in physics steps, adding up time until a tick is due. InitializeTimer fills
 * the counters and must run before fixedUpdate does anything.
 */
#include "game/interact/fight_timer.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/tween/designed_tween.h"
#include "engine/ui/text.h"

namespace game {
namespace {

// The shortest text that reads back as the same float ("10", "9.5").
std::string Shortest(float v) {
  std::array<char, 32> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string();
}

}  // namespace

void FightTimer::awake() { InitializeTimer(); }

void FightTimer::InitializeTimer() {
  if (timerText) timerText->text = Shortest(maxTime);
  isFightStarted = true;
  timePassed = maxTime;
  fillerTime = maxTime;
  if (noThanks) noThanks->setActive(false);
}

void FightTimer::fixedUpdate() {
  if (!isFightStarted) return;
  timer += eng::Time::deltaTime();
  if (timer >= resetFactor) {
    timePassed -= 1;
    // Any time beyond resetFactor is dropped, not carried into the next tick.
    timer = 0;
    if (timerText) timerText->text = Shortest(timePassed);
    if (textAnimation) textAnimation->restart();
  }
  // A fractional maxTime can step past zero: 9.5 reaches -0.5 on the tenth tick, which still ends
  // the countdown.
  if (timePassed <= 0) {
    isFightStarted = false;
    if (noThanks) noThanks->setActive(true);
    if (timerText) timerText->gameObject().setActive(false);
  }
}

}  // namespace game
