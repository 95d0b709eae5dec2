#include "drivers/sim/autopilot.h"

#include "drivers/sim/autopilot_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "content/content_loader.h"
#include "content/level_templates.h"
#include "content/scene_objects.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/path_mover.h"
#include "engine/path/waypoint_path.h"
#include "game/character/character_controller.h"
#include "game/character/input_controller.h"
#include "game/character/swerve_behavior.h"
#include "game/interact/collectable.h"
#include "engine/ui/button.h"
#include "game/character/character_behaviour.h"
#include "game/interact/bonus_choser.h"
#include "game/interact/boss.h"
#include "game/interact/fight.h"
#include "game/interact/gate.h"
#include "game/interact/hurdle.h"
#include "game/interact/jump_trigger.h"
#include "game/interact/skull.h"

namespace drivers::sim {
namespace {

using VANTORIX::InteractSyetem::Collectable;

// How far ahead the pilot looks, and how hard it swerves (share of the full axis).
constexpr float kLookAhead = 16;
constexpr float kMaxInput = 0.35f;
constexpr float kSteerGain = 5;  // sideways speed per unit of distance to the target
constexpr float kTouchRadius = content::kFoodRadius + content::kPlayerRadius;
constexpr float kGateHalfWidth = 0.65f + content::kPlayerRadius;
constexpr float kKeepClear = 0.2f;  // extra room kept from what must not be touched
constexpr float kAimInside = 0.4f;  // how far inside the touching distance the pilot aims
constexpr float kCandidateStep = 0.05f;
constexpr float kFingerMargin = 40;  // pixels from the screen edge at which the finger re-grips
constexpr int kFramesPerSecond = 60;
constexpr int kAimEvery = 30;  // frames a drawn aim error lasts
constexpr float kHurdleHalfWidth = 0.6f + content::kPlayerRadius;
constexpr float kSkullRadius = 0.35f + content::kPlayerRadius;
// A lane-wide obstacle: the one behind a ramp, which the hop clears.
constexpr float kLaneWide = 3;
// A bullet or a stone, and a stage enemy, with the player's body.
constexpr float kShotHalfWidth = 0.3f + content::kPlayerRadius;
constexpr float kEnemyHalfWidth = 0.5f + content::kPlayerRadius;
// A waiting enemy runs at wherever the insect is when it notices it: the pilot comes by that far
// off its line, so the run meets the insect's path well to the side of it.
constexpr float kEnemyLunge = 0.8f;
// Frames between two shots at a boss (its bar takes a second to move).
constexpr int kTapEvery = 66;

}  // namespace

bool Autopilot::beginStage() {
  things_.clear();
  fingerDown_ = false;
  target_ = 0;
  frame_ = 0;
  aimOff_ = 0;
  delay_.assign(static_cast<size_t>(std::max(1, static_cast<int>(std::lround(skill_.reaction * kFramesPerSecond)))), 0.0f);
  delayAt_ = 0;
  nextTap_ = 0;
  bestSeen_ = 0;
  boss_ = nullptr;
  bossLooked_ = false;
  // A person does not play two runs alike: some look ahead less often, some aim a little off.
  reactionFrames_ = std::uniform_int_distribution<int>(1, 3)(rng_);
  aimError_ = std::uniform_real_distribution<float>(-0.06f, 0.06f)(rng_);
  eng::GameObject* player = eng::GameObject::find(content::objects::kPlayer);
  eng::GameObject* panel = eng::GameObject::find(content::objects::kInputPanel);
  if (!player || !panel) return false;
  character_ = player->getComponent<VANTORIX::CharacterController3::CharacterController>();
  input_ = panel->getComponent<game::InputController>();
  if (!character_ || !input_ || !character_->splineMove || !character_->splineMove->path) return false;
  mover_ = character_->splineMove;
  path_ = mover_->path;
  swerveSpeed_ = 1;
  if (!character_->behaviours.empty())
    if (auto* swerve = dynamic_cast<VANTORIX::CharacterController3::SwerveBehavior*>(character_->behaviours[0].get()))
      swerveSpeed_ = std::max(0.1f, swerve->moveSpeed);

  const eng::WaypointPath& path = *path_;
  auto add = [&](eng::GameObject& go, VANTORIX::InteractSyetem::TriggerEffector* effector, ItemKind kind, int level) {
    Thing t;
    t.object = &go;
    t.effector = effector;
    t.kind = kind;
    t.level = level;
    t.judged = level;
    if (skill_.misjudge > 0 && std::uniform_real_distribution<float>(0, 1)(rng_) < skill_.misjudge)
      t.judged += std::uniform_int_distribution<int>(0, 1)(rng_) ? 1 : -1;
    t.position = go.transform().position();
    t.at = path.closestDistance(t.position);
    eng::Vec3 offset = t.position - path.pointAt(t.at);
    t.side = eng::Vec3::dot(offset, path.rotationAt(t.at) * eng::Vec3::right());
    things_.push_back(t);
  };
  // One walk over the stage for every kind the pilot looks at; they are added kind by kind, each
  // in hierarchy order, as ever.
  Found f;
  f.scan();
  for (Collectable* c : f.collectables) {
    bool step = c->collectionType == Collectable::CollectionType::onEndPoint;
    ItemKind kind = step ? ItemKind::Step : ItemKind::Insect;
    // Fruit and insects share the collectable; the catalogue a spawn came from names it.
    if (!step && c->gameObject().name().find("/Fruit/") != std::string::npos) kind = ItemKind::Fruit;
    add(c->gameObject(), c, kind, c->levelCount);
  }
  for (game::Gate* g : f.gates)
    add(g->gameObject(), g, g->gateType == game::Gates::upGradeGate ? ItemKind::UpGate : ItemKind::DownGate, 0);
  // Hazards; a lane-wide one stands behind a ramp, whose hop clears it.
  auto laneWide = [](eng::GameObject& go) {
    auto* box = go.getComponent<eng::BoxCollider>();
    return box && box->size.x > kLaneWide;
  };
  for (auto* h : f.hurdles)
    if (!laneWide(h->gameObject())) add(h->gameObject(), h, ItemKind::Hurdle, 0);
  for (auto* h : f.spikes)
    if (!laneWide(h->gameObject())) add(h->gameObject(), h, ItemKind::Spike, 0);
  for (auto* h : f.deadly)
    if (!laneWide(h->gameObject())) add(h->gameObject(), h, ItemKind::Deadly, 0);
  for (auto* k : f.skulls) add(k->gameObject(), k, ItemKind::Skull, 0);
  for (auto* r : f.ramps) add(r->gameObject(), nullptr, ItemKind::Ramp, 0);
  for (auto* x : f.fights) add(x->gameObject(), x, ItemKind::Fight, 0);
  addProps(f);
  std::sort(things_.begin(), things_.end(), [](const Thing& a, const Thing& b) { return a.at < b.at; });
  // Planning never outgrows these while the stage runs.
  events_.reserve(things_.size());
  eventThings_.reserve(things_.size());
  planInput_.reserve(5 * things_.size() + 5);
  plannedFrom_.reserve(5 * things_.size() + 5);
  return true;
}

float Autopilot::value(const Thing& t, int evolution) const {
  const bool good = style_ == PilotStyle::Good;
  switch (t.kind) {
    case ItemKind::Fruit:
    case ItemKind::Insect:
      if (evolution >= t.judged) return good ? 1.0f : 0.0f;
      return good ? -30.0f : 30.0f;
    case ItemKind::UpGate:
      return good ? 3.0f : 0.0f;
    case ItemKind::DownGate:
      if (!good) return 0;
      return evolution <= 1 ? -30.0f : -3.0f;
    case ItemKind::Hurdle:
    case ItemKind::Spike:
    case ItemKind::Shot:
    case ItemKind::Enemy:
      return good ? -10.0f : 10.0f;
    case ItemKind::Deadly:
      return good ? -100.0f : 40.0f;
    case ItemKind::Skull:
      return good ? 2.0f : 0.0f;
    case ItemKind::Step:
    case ItemKind::Ramp:
    case ItemKind::Fight:
      return 0;
  }
  return 0;
}

// Plans the best line through what lies ahead: the things are grouped into events by their
// distance along the path, and for every place across the lane the best total from each event on
// is worked out backwards, moving no faster sideways than the swerve allows between events. The
// target is where that line crosses the first event.
float Autopilot::chooseTarget(float distance, float x, float speed, int evolution) const {
  float lo = content::kLaneMin, hi = content::kLaneMax;
  if (!character_->behaviours.empty() && character_->behaviours[0]) {
    lo = character_->behaviours[0]->clampValueMin;
    hi = character_->behaviours[0]->clampValueMax;
  }
  const int n = std::max(2, static_cast<int>(std::lround((hi - lo) / kCandidateStep)) + 1);
  // The places across the lane, worked out once for the lane they were made for.
  if (places_.size() != static_cast<size_t>(n) || placesLo_ != lo || placesHi_ != hi) {
    places_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      places_[static_cast<size_t>(i)] = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n - 1);
    placesLo_ = lo;
    placesHi_ = hi;
  }
  const float* place = places_.data();
  // Sideways room per unit of path, with some slack for the steering's own lag.
  const float perUnit = swerveSpeed_ * kMaxInput * 0.7f / std::max(speed, 0.1f);

  events_.clear();
  eventThings_.clear();
  // Everything the plan below is made of: when it is what the last plan was made of, so is the
  // plan (next_), and only the pick at the end is made again.
  planInput_.clear();
  planInput_.insert(planInput_.end(), {lo, hi, static_cast<float>(n), perUnit, static_cast<float>(evolution)});
  // Things are sorted along the path: start a little before the first one not yet left behind
  // (the test below decides, as ever).
  const auto from = std::lower_bound(things_.begin(), things_.end(), distance - 1.3f,
                                     [](const Thing& t, float d) { return t.at < d; });
  for (auto it = from; it != things_.end(); ++it) {
    const Thing& t = *it;
    float ahead = t.at - distance;
    if (ahead > kLookAhead) break;
    if (ahead < -0.3f || t.kind == ItemKind::Step) continue;
    if (!t.object || !t.object->activeInHierarchy() || !t.effector || t.effector->triggered) continue;
    // Only the deadly kind is built from this hurdle (no cast per frame).
    if (t.kind == ItemKind::Deadly && static_cast<Chitterfall::Hurdle*>(t.effector.get())->isDestroy) continue;
    float v = value(t, evolution);
    if (v == 0) continue;
    if (events_.empty() || t.at - events_.back().at > 0.3f) events_.push_back(Event{t.at, eventThings_.size(), 0});
    eventThings_.push_back(&t);
    ++events_.back().count;
    planInput_.insert(planInput_.end(), {t.at, t.side, static_cast<float>(t.kind), static_cast<float>(t.judged),
                                         t.standing ? 1.0f : 0.0f});
  }
  if (events_.empty()) return target_;
  // Compared bit for bit: a plan is reused only for the very same input.
  const bool samePlan = planInput_.size() == plannedFrom_.size() &&
                        std::memcmp(planInput_.data(), plannedFrom_.data(), planInput_.size() * sizeof(float)) == 0;

  // What each event adds at each place across the lane, summed thing by thing in event order;
  // each thing only visits the places near it (the same test decides at the edges).
  const float spacing = (hi - lo) / static_cast<float>(n - 1);
  auto gains = [&](const Event& e) {
    std::fill(gain_.begin(), gain_.end(), 0.0f);
    for (size_t k = e.first; k < e.first + e.count; ++k) {
      const Thing* t = eventThings_[k];
      float v = value(*t, evolution);
      float half = kTouchRadius;
      if (t->kind == ItemKind::UpGate || t->kind == ItemKind::DownGate) half = kGateHalfWidth;
      if (t->kind == ItemKind::Hurdle || t->kind == ItemKind::Spike || t->kind == ItemKind::Deadly) half = kHurdleHalfWidth;
      if (t->kind == ItemKind::Skull) half = kSkullRadius;
      if (t->kind == ItemKind::Shot) half = kShotHalfWidth;
      if (t->kind == ItemKind::Enemy) half = kEnemyHalfWidth + (t->standing ? kEnemyLunge : 0.0f);
      // Keep well clear of what must not be touched, and aim well inside what should be.
      half += v < 0 ? kKeepClear : -kAimInside;
      if (!(half > 0)) continue;
      // Found in floats first: a thing far off the lane (or not a number) reaches no place.
      const float first = std::floor((t->side - half - lo) / spacing) - 1.0f;
      const float last = std::ceil((t->side + half - lo) / spacing) + 1.0f;
      if (!(last >= 0.0f) || !(first <= static_cast<float>(n - 1))) continue;
      const int from = first > 0.0f ? static_cast<int>(first) : 0;
      const int to = last < static_cast<float>(n - 1) ? static_cast<int>(last) : n - 1;
      for (int i = from; i <= to; ++i)
        if (std::fabs(place[i] - t->side) < half) gain_[static_cast<size_t>(i)] += v;
    }
  };

  if (!samePlan) {
    plannedFrom_.swap(planInput_);
    best_.assign(static_cast<size_t>(n), 0.0f);
    next_.assign(static_cast<size_t>(n), 0.0f);
    gain_.resize(static_cast<size_t>(n));
    for (size_t k = events_.size(); k-- > 0;) {
      const Event& e = events_[k];
      const bool last = k + 1 == events_.size();
      int radius = !last ? static_cast<int>((events_[k + 1].at - e.at) * perUnit / ((hi - lo) / static_cast<float>(n - 1)))
                         : 0;
      radius = std::max(radius, 0);
      gains(e);
      if (last) {
        for (int i = 0; i < n; ++i) best_[static_cast<size_t>(i)] = gain_[static_cast<size_t>(i)] + 0.0f;
      } else {
        // The best later total reachable from each place: the maximum of next_ over [i - radius,
        // i + radius] (a maximum is exact, so any way of finding it gives the same totals).
        const int r = std::min(radius, n - 1);
        const float* later = next_.data();
        float* out = best_.data();
        const float* gain = gain_.data();
        if (r == 0) {
          for (int i = 0; i < n; ++i) out[i] = gain[i] + later[i];
        } else if (r == n - 1) {
          // Every window holds the whole row.
          float top = later[0];
          for (int i = 1; i < n; ++i) top = std::max(top, later[i]);
          for (int i = 0; i < n; ++i) out[i] = gain[i] + top;
        } else {
          // With the row padded by r on both sides, the window of i starts at i and is w = 2r + 1
          // long, so it ends in the block of w after the one it starts in: its maximum is that of
          // the start's block suffix and the end's block prefix (van Herk, Gil and Werman).
          const int w = 2 * r + 1, m = n + 2 * r;
          if (pad_.size() < static_cast<size_t>(m)) {
            pad_.resize(static_cast<size_t>(3 * n));
            pre_.resize(static_cast<size_t>(3 * n));
            suf_.resize(static_cast<size_t>(3 * n));
          }
          constexpr float kNone = -std::numeric_limits<float>::infinity();
          float* pad = pad_.data();
          float* pre = pre_.data();
          float* suf = suf_.data();
          std::fill(pad, pad + r, kNone);
          std::copy(later, later + n, pad + r);
          std::fill(pad + r + n, pad + m, kNone);
          for (int b = 0; b < m; b += w) {
            const int end = std::min(b + w, m);
            float run = kNone;
            for (int j = b; j < end; ++j) pre[j] = run = std::max(run, pad[j]);
            run = kNone;
            for (int j = end; j-- > b;) suf[j] = run = std::max(run, pad[j]);
          }
          for (int i = 0; i < n; ++i) out[i] = gain[i] + std::max(suf[i], pre[i + 2 * r]);
        }
      }
      std::swap(best_, next_);
    }
  }
  // next_ now holds the totals from the first event on; pick the best place reachable in time.
  const float room = std::max(0.0f, events_.front().at - distance) * perUnit;
  float bestPlace = target_, bestScore = -1e9f;
  for (int i = 0; i < n; ++i) {
    const float p = place[i];
    if (std::fabs(p - x) > room + kCandidateStep) continue;
    float score = next_[static_cast<size_t>(i)] - 0.01f * std::fabs(p - target_);
    if (score > bestScore) {
      bestScore = score;
      bestPlace = p;
    }
  }
  return bestPlace;
}

void Autopilot::liftFinger() {
  if (!fingerDown_) return;
  eng::Input::scripted().release();
  fingerDown_ = false;
}

void Autopilot::holdFinger() {
  if (fingerDown_) return;
  eng::Input::scripted().press(
      {static_cast<float>(eng::Input::screenWidth()) * 0.5f, static_cast<float>(eng::Input::screenHeight()) * 0.3f});
  fingerDown_ = true;
}

void Autopilot::steer() {
  if (style_ == PilotStyle::Idle || !character_ || !mover_ || !input_) return;
  const float width = static_cast<float>(eng::Input::screenWidth());
  const float fingerY = static_cast<float>(eng::Input::screenHeight()) * 0.3f;
  auto& finger = eng::Input::scripted();
  if (!fingerDown_) {
    finger.press({width * 0.5f, fingerY});
    fingerDown_ = true;
    return;
  }
  const float x = character_->transform().localPosition().x;
  // It looks ahead only every few frames, and aims a little off where it means to go.
  if (frame_ % reactionFrames_ == 0) watchRunners();
  if (frame_ % reactionFrames_ == 0)
    target_ = std::clamp(chooseTarget(mover_->distance(), x, mover_->speed, character_->currentLevelCount) + aimError_,
                         content::kLaneMin, content::kLaneMax);
  // Its skill adds a reaction delay (it acts on what it planned a while ago) and a wandering aim.
  delay_[delayAt_] = target_;
  delayAt_ = (delayAt_ + 1) % delay_.size();
  const float planned = frame_ + 1 >= static_cast<int>(delay_.size()) ? delay_[delayAt_] : x;
  if (frame_ % kAimEvery == 0 && skill_.aim > 0) aimOff_ = std::normal_distribution<float>(0, skill_.aim)(rng_);
  ++frame_;
  const float aimed = planned + aimOff_;
  const float reach = swerveSpeed_ * kMaxInput;
  const float velocity = std::clamp(kSteerGain * (aimed - x), -reach, reach);
  const float input = velocity / swerveSpeed_;
  // The swerve reads the finger's distance from its drag anchor, over the screen width.
  const float anchor = input_->Ini_Pos.x;
  const float p = anchor + input * width;
  // Out of room, or the finger has wandered while the insect is where it should be: lift it
  // and put it down again in the middle.
  const bool settled = std::fabs(input) < 0.02f && std::fabs(anchor - width * 0.5f) > width * 0.25f;
  if (settled || p < kFingerMargin || p > width - kFingerMargin) {
    finger.release();
    fingerDown_ = false;
    return;
  }
  finger.dragTo({p, fingerY}, 1);
}

bool Autopilot::fight() {
  using VANTORIX::InteractSyetem::Fight;
  auto* c = character_.get();
  if (c == nullptr || c->behaviours.size() <= Fight::kFightSlot || !c->behaviours[Fight::kFightSlot] ||
      !c->behaviours[Fight::kFightSlot]->CanControl())
    return false;
  liftFinger();
  if (style_ == PilotStyle::Idle) return true;
  // A boss is worn down by taps; larvae are caught without help, so the pilot just waits.
  // The creature is spawned as the fight starts: looked for once then, not on every frame.
  if (!bossLooked_) {
    boss_ = eng::findObjectOfType<VANTORIX::InteractSyetem::Boss>();
    bossLooked_ = true;
  }
  auto* boss = boss_.get();
  if (boss == nullptr || !boss->isActiveAndEnabled() || boss->beaten()) return true;
  if (frame_++ >= nextTap_) {
    const float w = static_cast<float>(eng::Input::screenWidth()), h = static_cast<float>(eng::Input::screenHeight());
    eng::Input::scripted().tap({w * 0.5f, h * 0.5f});
    nextTap_ = frame_ + kTapEvery + reactionFrames_;
  }
  return true;
}

bool Autopilot::takeBonus() {
  eng::GameObject* claimObject = eng::GameObject::find(content::objects::kBonusClaimButton);
  if (claimObject == nullptr || !claimObject->activeInHierarchy()) return true;
  eng::GameObject* needleObject = eng::GameObject::find("Needle");
  auto* needle = needleObject ? needleObject->getComponent<game::BonusChoser>() : nullptr;
  if (needle == nullptr || needle->stopped()) return true;
  // It watches the needle sweep once, then stops it on the best it has seen.
  bestSeen_ = std::max(bestSeen_, needle->value);
  if (needle->value < bestSeen_ || bestSeen_ == 0 || frame_++ < 80) return false;
  auto* claim = claimObject->getComponent<eng::Button>();
  if (claim) claim->click();
  return true;
}

}  // namespace drivers::sim
