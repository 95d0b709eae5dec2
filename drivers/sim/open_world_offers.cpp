/*
 * Keeps a list of the open world's power-up points and of the panels two kinds of them open, and
 * plays both by position and by button clicks. gather() fills the lists and has to come first;
 * without it next() gives null and stopped() false. Between frames the caller asks stopped() and
 * next() where to go. After each frame afterFrame() marks the points reached and passes each open
 * panel to answer(), whose timing lives in the offer itself.
 */
#include "drivers/sim/open_world_offers.h"

#include <cmath>
#include <limits>

#include "content/scene_objects.h"
#include "drivers/simulated_ads.h"
#include "engine/physics/physics.h"
#include "engine/ui/button.h"
#include "game/character/character_controller.h"
#include "game/character/player_invisible.h"
#include "game/character/upgrade_char_detect_area.h"
#include "game/character/upgrade_char_open_world.h"
#include "game/flow/reference_manager.h"

namespace drivers::sim {
namespace {

namespace objects = content::objects;
using VANTORIX::CharacterController3::PlayerInvisible;
using VANTORIX::CharacterController3::UpgradeCharDetectArea;
using VANTORIX::CharacterController3::UpgradeCharOpenWorld;

// A video that pays has paid by then (real seconds after the offer opened).
constexpr double kAnswerAfter = kRewardSeconds + 1.0;

// Drops the height, so reach is measured on the ground: a point 3 across and 4 up counts as 3
// away, not 5.
eng::Vec3 flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

// The offer's button by name, if a person could press it now.
eng::Button* shownButton(eng::GameObject& panel, const char* name) {
  eng::Transform* t = panel.transform().find(name);
  eng::Button* b = t ? t->gameObject().getComponent<eng::Button>() : nullptr;
  return b && t->gameObject().activeInHierarchy() && b->isInteractable() ? b : nullptr;
}

}  // namespace

void OpenWorldOffers::gather() {
  points_.clear();
  offers_.clear();
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  auto* c = hub ? hub->characterController.get() : nullptr;
  eng::GameObject* area = c ? c->openWorldEnv.get() : nullptr;
  // With no area both lists stay empty, and the run goes on without points or offers.
  if (!area) return;
  auto add = [&](eng::Behaviour& b, const char* what) {
    auto* sphere = b.getComponent<eng::SphereCollider>();
    // The reach is the collider's own radius, without the transform's scale, or 1 when there is no
    // sphere.
    points_.push_back(Point{&b.transform(), what, sphere ? sphere->radius : 1, false});
  };
  std::vector<PlayerInvisible*> hide;
  area->getComponentsInChildren(hide, true);
  for (auto* p : hide) add(*p, "the invisibility point");
  std::vector<UpgradeCharDetectArea*> catchArea;
  area->getComponentsInChildren(catchArea, true);
  for (auto* p : catchArea) {
    add(*p, "the catch-area point");
    if (p->upgradeCharDetectAreaPanel) offers_.push_back(Offer{p->upgradeCharDetectAreaPanel, true});
  }
  std::vector<UpgradeCharOpenWorld*> levelUp;
  area->getComponentsInChildren(levelUp, true);
  for (auto* p : levelUp) {
    add(*p, "the level-up point");
    if (p->upgradeCharPanel) offers_.push_back(Offer{p->upgradeCharPanel, false});
  }
}

// `name` is written only when a point is returned. It points into points_, so it holds until the
// next gather().
eng::Transform* OpenWorldOffers::next(eng::Vec3 me, const std::string*& name) const {
  eng::Transform* best = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const Point& p : points_) {
    eng::Transform* t = p.at.get();
    if (p.visited || !t || !t->gameObject().activeInHierarchy()) continue;
    const float d = flat(t->position() - me).magnitude();
    if (d < nearest) {
      nearest = d;
      best = t;
      name = &p.name;
    }
  }
  return best;
}

bool OpenWorldOffers::stopped() const {
  for (const Offer& o : offers_)
    if (eng::GameObject* panel = o.panel.get(); o.catchArea && panel && panel->activeInHierarchy()) return true;
  return false;
}

// Needs an open panel; afterFrame() checks that. A catch-area offer opened at 100 and answered yes
// at 102 gets its no thanks from 102 + kAnswerAfter on, a level-up offer from 100 + kAnswerAfter.
void OpenWorldOffers::answer(Offer& o) {
  eng::GameObject* panel = o.panel.get();
  const double now = eng::Time::unscaledTime();
  if (o.seenAt < 0) o.seenAt = now;
  if (o.catchArea && !o.answeredYes) {
    if (eng::Button* yes = shownButton(*panel, objects::kCatchAreaYesButton)) {
      say_("catch-area offer: presses yes (a rewarded video)");
      o.answeredYes = true;
      // The wait starts over here, so the video gets its full time however late yes became
      // pressable.
      o.seenAt = now;
      yes->click();
    }
    return;
  }
  if (now - o.seenAt < kAnswerAfter) return;
  if (eng::Button* no =
          shownButton(*panel, o.catchArea ? objects::kCatchAreaNoButton : objects::kLevelUpNoThanksButton)) {
    say_(std::string(o.catchArea ? "catch-area" : "level-up") + " offer: no reward came, presses no thanks");
    no->click();
  }
}

void OpenWorldOffers::afterFrame(eng::Vec3 me) {
  for (Point& p : points_)
    if (eng::Transform* t = p.at.get(); t && !p.visited && flat(t->position() - me).magnitude() < p.radius)
      p.visited = true;
  for (Offer& o : offers_) {
    eng::GameObject* panel = o.panel.get();
    if (!panel || !panel->activeInHierarchy()) {
      // A hidden panel forgets its answer, so the same offer opened again is timed and answered
      // from the start.
      o.seenAt = -1;
      o.answeredYes = false;
      continue;
    }
    answer(o);
  }
}

}  // namespace drivers::sim
