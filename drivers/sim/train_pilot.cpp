#include "drivers/sim/train_pilot.h"

#include <algorithm>
#include <cmath>

#include "content/scene_objects.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/character/input_controller.h"

namespace drivers::sim {

namespace {
constexpr float kLookAhead = 40;      // units along the track
constexpr float kDodgeAhead = 18;     // how soon a hurdle in the lane makes the pilot move over
constexpr float kHurdleReach = 2.6f;  // hurdle half width + the head's radius + a margin
constexpr float kLaneLimit = 6;
// Finger offset (share of the screen width) per unit of lane error, and its limit: the head
// slides 220 units a second at full input, so small offsets are enough.
constexpr float kGain = 0.15f;
constexpr float kMaxPush = 0.3f;
constexpr float kFingerMargin = 40;  // pixels from the screen edge at which the finger re-grips
}  // namespace

bool TrainPilot::begin() {
  fingerDown_ = false;
  eng::GameObject* panel = eng::GameObject::find(content::objects::kInputPanel);
  input_ = panel ? panel->getComponent<game::InputController>() : nullptr;
  return static_cast<bool>(input_);
}

bool TrainPilot::blocked(float from, float to, float lane) const {
  for (const content::TrainItemDef& h : track_.hurdles)
    if (h.at >= from - 1 && h.at <= to && std::fabs(h.side - lane) < kHurdleReach) return true;
  return false;
}

float TrainPilot::wantedSide(float at, float side) const {
  float best = 1e9f;
  float target = side;
  auto consider = [&](float pAt, float pSide) {
    if (pAt < at || pAt > at + kLookAhead || std::fabs(pSide) > kLaneLimit) return;
    // A pickup is worth it when no hurdle stands in its lane on the way there.
    if (style_ == PilotStyle::Good && blocked(at, pAt + 2, pSide)) return;
    if (pAt < best) {
      best = pAt;
      target = pSide;
    }
  };
  for (const auto& c : track_.cylinders) consider(c.at, c.side);
  for (const auto& o : track_.oxygen) consider(o.at, o.side);
  for (const auto& r : track_.riders) consider(r.at, r.side);
  for (const auto& c : track_.coins) consider(c.at, c.side);
  if (style_ != PilotStyle::Good || !blocked(at, at + kDodgeAhead, target)) return target;
  // Round the hurdles: the free lane nearest to the head.
  float free = target;
  float nearest = 1e9f;
  for (float lane = -kLaneLimit; lane <= kLaneLimit + 0.01f; lane += 0.5f)
    if (!blocked(at, at + kDodgeAhead, lane) && std::fabs(lane - side) < nearest) {
      nearest = std::fabs(lane - side);
      free = lane;
    }
  return free;
}

void TrainPilot::steer(float at, float side) {
  auto* input = input_.get();
  if (style_ == PilotStyle::Idle || !input) return;
  const float push = std::clamp((wantedSide(at, side) - side) * kGain, -kMaxPush, kMaxPush);
  auto& finger = eng::Input::scripted();
  const float width = static_cast<float>(eng::Input::screenWidth());
  const float y = static_cast<float>(eng::Input::screenHeight()) * 0.3f;
  if (!fingerDown_) {
    if (std::fabs(push) < 0.01f) return;
    finger.press({width * (0.5f - push), y});  // room to push towards the other side
    fingerDown_ = true;
    return;
  }
  const float p = input->Ini_Pos.x + push * width;
  if (p < kFingerMargin || p > width - kFingerMargin) {
    lift();
    return;
  }
  finger.dragTo({p, y}, 1);
}

void TrainPilot::lift() {
  if (!fingerDown_) return;
  eng::Input::scripted().release();
  fingerDown_ = false;
}

}  // namespace drivers::sim
