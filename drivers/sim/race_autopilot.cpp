#include "drivers/sim/race_autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/race_objects.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/bezier_path.h"
#include "engine/physics/physics.h"
#include "game/character/input_controller.h"
#include "game/race/path_follower.h"
#include "game/race/player_power_race.h"
#include "game/race/race_booster.h"
#include "game/race/race_hurdle.h"
#include "game/race/race_levels_manager.h"
#include "game/race/race_player_controler.h"
#include "game/race/race_skull.h"

namespace drivers::sim {
namespace {

namespace ro = content::race_objects;

// How far down the lane the pilot looks, and what it will cross the lane for.
constexpr float kLookAhead = 40;
constexpr float kSlideLimit = game::RacePlayerControler::kSlideLimit;
constexpr float kPickRadius = 1.5f;      // inside this distance across, a pad or skull is taken
constexpr float kHurdleClear = 2.9f;     // half a hurdle, the body and some room
constexpr float kCandidateStep = 0.25f;
constexpr float kSteerGain = 6;          // sideways speed per unit of distance to the target
constexpr float kMaxSlide = 30;          // the fastest slide the pilot asks for, units per second
constexpr float kFingerMargin = 40;      // pixels from the screen edge at which the finger re-grips
constexpr float kReachSeconds = 0.8f;    // about how long a slide across the lane takes
constexpr float kMinInput = 0.015f;      // the input panel reads less than 0.01 as no drag

float worth(RaceThingKind k) {
  switch (k) {
    case RaceThingKind::Boost: return 3;
    case RaceThingKind::Power: return 4;
    case RaceThingKind::Skull: return 1;
    case RaceThingKind::Hurdle: return 0;
  }
  return 0;
}

}  // namespace

bool RaceAutopilot::beginRace() {
  things_.clear();
  fingerDown_ = false;
  target_ = 0;
  game::RaceLevelsManager* levels = game::RaceLevelsManager::Instance();
  eng::GameObject* track = levels ? levels->ShownLevel() : nullptr;
  eng::GameObject* panel = eng::GameObject::find(ro::kInputPanel);
  if (!track || !panel) return false;
  eng::Transform* racer = track->transform().find(ro::kPlayerRacer);
  eng::Transform* centre = track->transform().find(ro::kCentrePath);
  if (!racer || !centre) return false;
  follower_ = racer->getComponent<game::PathFollower1>();
  path_ = centre->getComponent<eng::BezierPath>();
  input_ = panel->getComponent<game::InputController>();
  if (!follower_ || !path_ || !input_) return false;

  const eng::BezierPath& path = *path_;
  auto add = [&](eng::GameObject& go, RaceThingKind kind) {
    Thing t;
    t.object = &go;
    t.collider = go.getComponent<eng::Collider>();
    t.kind = kind;
    const eng::Vec3 p = go.transform().position();
    t.at = path.closestDistance(p);
    t.side = eng::Vec3::dot(p - path.pointAtDistance(t.at, eng::EndMode::Stop),
                            path.rotationAtDistance(t.at, eng::EndMode::Stop) * eng::Vec3::right());
    things_.push_back(t);
  };
  std::vector<eng::Transform*> stack{&track->transform()};
  while (!stack.empty()) {
    eng::Transform* t = stack.back();
    stack.pop_back();
    eng::GameObject& go = t->gameObject();
    if (go.getComponent<GameAssets::GameSet::GameDevUtils::Managers::RaceBooster>()) add(go, RaceThingKind::Boost);
    else if (go.getComponent<game::PlayerPowerRace>()) add(go, RaceThingKind::Power);
    else if (go.getComponent<game::RaceSkull>()) add(go, RaceThingKind::Skull);
    else if (go.getComponent<game::RaceHurdle>()) add(go, RaceThingKind::Hurdle);
    for (eng::Transform* c : t->children()) stack.push_back(c);
  }
  std::sort(things_.begin(), things_.end(), [](const Thing& a, const Thing& b) { return a.at < b.at; });
  inSight_.reserve(things_.size());  // looking allocates nothing in the race
  return true;
}

// The place across the lane with the most worth ahead, nearer things counting more. For a
// careful pilot a place is out when it meets an armed hurdle ahead, or when getting there
// would cross a hurdle's width before the insect has passed it.
float RaceAutopilot::chooseTarget(float distance, float x, float speed) const {
  const float reach = std::max(speed, 1.0f) * kReachSeconds;
  // A fast insect (a boost, the rewarded power) needs to see a hurdle before it is within reach.
  const float lookAhead = std::max(kLookAhead, 1.5f * reach);
  // What is in sight is looked at once, not again for every place across the lane.
  inSight_.clear();
  for (const Thing& t : things_) {
    const float ahead = t.at - distance;
    if (ahead < -1 || ahead > lookAhead) continue;
    if (!t.object || !t.object->activeInHierarchy()) continue;
    const float near = 1.0f - ahead / (lookAhead + 1);
    if (t.kind == RaceThingKind::Hurdle) {
      const bool armed = t.collider && t.collider->enabled();
      if (!armed || style_ == PilotStyle::Careless) continue;
      inSight_.push_back(Seen{t.side, ahead, 0, true});
    } else {
      inSight_.push_back(Seen{t.side, ahead, worth(t.kind) * near * near, false});
    }
  }
  float best = target_, bestScore = -1e9f;
  for (float p = -kSlideLimit; p <= kSlideLimit + 1e-3f; p += kCandidateStep) {
    const float lo = std::min(p, x), hi = std::max(p, x);
    float score = -0.02f * std::fabs(p - x);
    bool blocked = false;
    for (const Seen& s : inSight_) {
      const float across = std::fabs(p - s.side);
      if (s.hurdle) {
        // The nearest point of the way from x to p to the hurdle.
        const float swept = std::fabs(std::clamp(s.side, lo, hi) - s.side);
        if (across < kHurdleClear || (s.ahead < reach && swept < kHurdleClear)) {
          blocked = true;
          break;
        }
        continue;
      }
      if (across < kPickRadius) score += s.worth;
    }
    if (blocked) continue;
    if (score > bestScore) {
      bestScore = score;
      best = p;
    }
  }
  return best;
}

void RaceAutopilot::liftFinger() {
  if (!fingerDown_) return;
  eng::Input::scripted().release();
  fingerDown_ = false;
}

void RaceAutopilot::steer() {
  if (style_ == PilotStyle::Idle || !follower_ || !input_) return;
  game::RacePlayerControler* steering = game::RacePlayerControler::Instance();
  eng::Transform* model = steering ? steering->Child.get() : nullptr;
  if (!model) return;
  const float width = static_cast<float>(eng::Input::screenWidth());
  const float fingerY = static_cast<float>(eng::Input::screenHeight()) * 0.3f;
  auto& finger = eng::Input::scripted();
  if (!fingerDown_) {
    finger.press({width * 0.5f, fingerY});
    fingerDown_ = true;
    return;
  }
  const float x = model->localPosition().x;
  target_ = chooseTarget(follower_->distanceTravelled, x, follower_->currentSpeed);
  const float velocity = std::clamp(kSteerGain * (target_ - x), -kMaxSlide, kMaxSlide);
  float input = velocity / game::RacePlayerControler::kSlideRate;
  if (std::fabs(target_ - x) > 0.1f && std::fabs(input) < kMinInput) input = std::copysign(kMinInput, input);
  // The slide reads the finger's distance from its drag anchor, over the screen width.
  const float anchor = input_->Ini_Pos.x;
  const float p = anchor + input * width;
  const bool settled = std::fabs(input) < 0.005f && std::fabs(anchor - width * 0.5f) > width * 0.25f;
  if (settled || p < kFingerMargin || p > width - kFingerMargin) {
    finger.release();
    fingerDown_ = false;
    return;
  }
  finger.dragTo({p, fingerY}, 1);
}

}  // namespace drivers::sim
