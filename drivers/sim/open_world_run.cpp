/*
 * Plays one visit to the open world by reading the game's state and feeding it a scripted finger
 * and button clicks. play() waits for the world to open, gathers insects, skulls and points, then
 * loops: heading() picks a direction, steer() turns it into a stick drag, frame() lets the game
 * run, and report() compares the new state with the remembered one. The loop ends when the game
 * state says the open world is complete, and finishPanel() then settles the coins; running out of
 * time leaves by the back button instead. Input goes in before the frame, and changes are read
 * after it.
 */
#include "drivers/sim/open_world_run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "content/scene_objects.h"
#include "drivers/simulated_ads.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "game/character/character_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/player_pref_manager.h"
#include "game/flow/reference_manager.h"
#include "game/interact/collectable.h"
#include "game/interact/skull.h"
#include "game/openworld/ai_movement.h"
#include "game/openworld/arrow_detector.h"
#include "game/openworld/player_detection.h"

namespace drivers::sim {
namespace {

namespace objects = content::objects;
// waitFor() counts time in steps of this length and not by a clock, so a patience of 10 is about
// 600 frames however fast they run.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kPatience = 10;
// Skulls this close are picked up on the way.
constexpr float kSkullReach = 10;
// The stick is pulled this far out of its base radius (past the dead zone, short of the rim).
constexpr float kPull = 0.9f;

// Looked up anew at each use, not kept across frames; null while there is no hub or no character.
VANTORIX::CharacterController3::CharacterController* character() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}
eng::GameObject* shownObject(const char* name) {
  eng::GameObject* go = eng::GameObject::find(name);
  return go && go->activeInHierarchy() ? go : nullptr;
}
// True only when the click itself reports success; a missing, hidden or disabled button gives
// false, which callers turn into an error or a fallback.
bool press(const char* name) {
  eng::GameObject* go = shownObject(name);
  eng::Button* b = go ? go->getComponent<eng::Button>() : nullptr;
  return b && b->isInteractable() && b->click();
}
eng::Vec3 flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

// True in the gap between the back button being switched on and openWorldCheck being set. play()
// then waits for that same flag.
bool OpenWorldRun::starting() {
  auto* c = character();
  return c && c->openWorldBackButton && c->openWorldBackButton->gameObject().activeSelf() && !c->openWorldCheck;
}

// Runs frames until `done` holds. It is asked before each frame, so a condition already true costs
// none, and once more after the last. With a test that is never true it is a plain delay: 3.6 s is
// about 216 frames. Nothing is steered or reported meanwhile.
template <class F>
bool OpenWorldRun::waitFor(F done, double seconds) {
  for (double t = 0; t < seconds; t += kFrame) {
    if (done()) return true;
    frame();
  }
  return done();
}

void OpenWorldRun::frame() {
  const auto t0 = std::chrono::steady_clock::now();
  frame_();
  timing_.frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++timing_.frames;
}

// Takes the state report() later compares against, so it has to run once the world is open and
// before the first report().
void OpenWorldRun::gather() {
  auto* c = character();
  wanderers_.clear();
  skulls_.clear();
  if (!c || !c->openWorldCharacters) return;
  // Starting from the present total keeps report() quiet about older coins: with 3 at the start,
  // the first message comes when the total changes, say to 4.
  gathered_ = c->totallCollection;  // the level's own skulls count too
  std::vector<game::AiMovement*> walkers;
  c->openWorldCharacters->getComponentsInChildren(walkers, true);
  for (game::AiMovement* w : walkers) {
    Wanderer x;
    x.walker = w;
    x.detection = w->gameObject().getComponentInChildren<game::PlayerDetection>(true);
    x.name = w->gameObject().name();
    auto* col = w->getComponent<VANTORIX::InteractSyetem::Collectable>();
    x.level = col ? col->levelCount : 0;
    x.shown = w->gameObject().activeSelf();  // an insect caught in an earlier play is gone already
    wanderers_.push_back(std::move(x));
  }
  if (c->openWorldEnv) {
    std::vector<VANTORIX::InteractSyetem::Skull*> skulls;
    c->openWorldEnv->getComponentsInChildren(skulls, true);
    for (auto* s : skulls) skulls_.emplace_back(&s->gameObject());
  }
}

// What changed since the last frame: captures started and done, coins picked up.
void OpenWorldRun::report() {
  auto* c = character();
  char buf[160];
  for (Wanderer& w : wanderers_) {
    game::PlayerDetection* d = w.detection.get();
    // `capturing` stays set once the line appears, so a capture is announced once and the insect's
    // later vanishing can be credited to the player.
    if (d && d->isLineGenrated && !w.capturing) {
      w.capturing = true;
      std::snprintf(buf, sizeof buf, "capture of %s (level %d) begins: its bar drains", w.name.c_str(), w.level);
      say_(buf);
    }
    game::AiMovement* a = w.walker.get();
    // An insect whose object is gone counts as hidden, the same as one switched off.
    const bool shown = a && a->gameObject().activeSelf();
    // Only a drained insect is the player's catch; a bigger wanderer may eat one too.
    if (w.shown && !shown && w.capturing) {
      ++caught_;
      std::snprintf(buf, sizeof buf, "caught %s (level %d): %d caught", w.name.c_str(), w.level, caught_);
      say_(buf);
    }
    // Stored after the comparison, so the step from shown to hidden is seen in one frame only and
    // a catch is counted once.
    w.shown = shown;
  }
  if (c && c->totallCollection != gathered_) {
    gathered_ = c->totallCollection;
    std::snprintf(buf, sizeof buf, "skull picked up: %d coin%s gathered in all", gathered_,
                  gathered_ == 1 ? "" : "s");
    say_(buf);
  }
}

// Settles on one goal by rank and adds a push away from stronger insects. A zero result means
// stand still, and steer() lifts the finger for it. Own level counts as catchable: at level 3
// insects of level 3 are prey and those of level 4 are avoided.
eng::Vec3 OpenWorldRun::heading(bool hunting) {
  auto* c = character();
  if (!c) return {};
  const eng::Vec3 me = c->transform().position();
  const int n = c->currentLevelCount;
  // The goal's name is put together only when it changes (it is said once then).
  static const std::string kSkull = "a skull";
  eng::Transform* goal = nullptr;
  const std::string* goalName = nullptr;
  const char* goalSuffix = "";
  float best = std::numeric_limits<float>::max();
  // Keeps the nearest candidate so far. Only the name's address is stored, so the string passed in
  // has to outlive the call, as the wanderers' names and the static kSkull do.
  auto consider = [&](eng::Transform& t, const std::string& name) {
    const float d = flat(t.position() - me).magnitude();
    if (d < best) {
      best = d;
      goal = &t;
      goalName = &name;
      goalSuffix = "";
    }
  };
  eng::Vec3 away{};
  // The catch-area offer on the screen: it stands and answers it.
  if (offers_.stopped()) return away;
  // A capture under way: it stands and lets the bar drain.
  for (const Wanderer& w : wanderers_)
    if (hunting && w.capturing && w.shown) return away;
  if (hunting) {
    // The arrow's insect first, then the nearest weaker one; skulls close by on the way.
    game::ArrowDetector* arrow = game::ArrowDetector::Instance();
    eng::Transform* pointed = arrow && arrow->gameObject().activeInHierarchy() ? arrow->target.get() : nullptr;
    auto* col = pointed && pointed->gameObject().activeInHierarchy()
                    ? pointed->gameObject().getComponent<VANTORIX::InteractSyetem::Collectable>()
                    : nullptr;
    if (col && col->levelCount <= n) {
      goal = pointed;
      goalName = &pointed->gameObject().name();
      goalSuffix = ", the arrow's target";
      // The distance is kept so that a nearer skull can still win: with the insect 12 away and a
      // skull 7 away, the skull is fetched first.
      best = flat(pointed->position() - me).magnitude();
    }
    for (const Wanderer& w : wanderers_) {
      // With the arrow's insect to go for, the weaker ones do not matter.
      if (col && w.level <= n) continue;
      game::AiMovement* a = w.walker.get();
      if (!a || !a->gameObject().activeInHierarchy()) continue;
      const eng::Vec3 to = flat(a->transform().position() - me);
      const float d = to.magnitude();
      if (w.level > n) {
        // The push grows from 0 at the edge of avoidRadius to nearly 1 close up: with a radius of
        // 9, an insect 3 away gives (9 - 3) / 9 = 0.67. Pushes from several insects add up. The
        // lower bound on d avoids a division by zero.
        if (d < opts_.avoidRadius && d > 1e-3f) away -= to / d * ((opts_.avoidRadius - d) / opts_.avoidRadius);
      } else {
        consider(a->transform(), w.name);
      }
    }
    for (const auto& r : skulls_) {
      eng::GameObject* s = r.get();
      if (s && s->activeInHierarchy() && flat(s->transform().position() - me).magnitude() < kSkullReach)
        consider(s->transform(), kSkull);
    }
  } else {
    // When giving itself up it looks for the nearest stronger insect and adds no push, which would
    // hold it off its goal.
    for (const Wanderer& w : wanderers_) {
      game::AiMovement* a = w.walker.get();
      if (a && a->gameObject().activeInHierarchy() && w.level > n) consider(a->transform(), w.name);
    }
  }
  // The power-up points come first, each once.
  const std::string* pointName = nullptr;
  // Replaces whatever goal was found, however near, but leaves the push in place, so stronger
  // insects are still avoided on the way to a point.
  if (eng::Transform* point = hunting ? offers_.next(me, pointName) : nullptr) {
    goal = point;
    goalName = pointName;
    goalSuffix = "";
  }
  // With nothing to go for only the push remains, which is zero when no stronger insect is close.
  if (!goal) return away;
  const std::string_view suffix(goalSuffix);
  // Compares without building a string each frame. The matching length makes the start and end
  // tests together mean full equality.
  const bool same = lastTarget_.size() == goalName->size() + suffix.size() &&
                    std::string_view(lastTarget_).starts_with(*goalName) &&
                    std::string_view(lastTarget_).ends_with(suffix);
  if (!same) {
    lastTarget_ = *goalName;
    lastTarget_ += suffix;
    say_(std::string(hunting ? "heads for " : "gives itself up to ") + lastTarget_);
  }
  // The pull has length 1, so a push of 0.67 straight against it (times 1.5) cancels it; a closer
  // insect turns the player back. steer() uses only the direction of the sum.
  return flat(goal->position() - me).normalized() + away * 1.5f;
}

// Turns a ground direction into a finger drag, x to screen x and z to screen y. The length of
// `way` matters only for the near-zero test; any other drag has full pull.
void OpenWorldRun::steer(eng::Vec3 way) {
  auto* c = character();
  eng::Joystick* stick = c ? c->insectJoystick.get() : nullptr;
  if (!stick || !stick->gameObject().activeInHierarchy() || way.magnitude() < 1e-3f) {
    release();
    return;
  }
  const eng::UIRect* area = stick->getComponent<eng::UIRect>();
  const eng::UIRect* base = stick->background.get();
  if (!area || !base) return;
  // The press gets a frame of its own; dragging begins on the next call, measured from the spot
  // pressed here.
  if (!held_) {
    pressAt_ = area->screenRect().center();
    eng::Input::scripted().press(pressAt_);
    held_ = true;
    return;
  }
  // Half the base's width is its radius: a base 200 pixels wide is dragged 100 * 0.9 = 90 pixels
  // from the press.
  const float radius = base->screenRect().size().x * 0.5f;
  const eng::Vec3 d = way.normalized();
  eng::Input::scripted().dragTo(pressAt_ + eng::Vec2{d.x, d.z} * (radius * kPull));
}

// Does nothing when the stick is not held, so it can be called on every way out.
void OpenWorldRun::release() {
  if (!held_) return;
  eng::Input::scripted().release();
  held_ = false;
}

bool OpenWorldRun::play(std::string& error) {
  say_("walks through the portal into the open world");
  auto ready = [] {
    auto* c = character();
    return c && c->openWorldCheck;
  };
  if (!waitFor(ready, kPatience)) {
    error = "the open world never opened after the portal";
    return false;
  }
  gather();
  offers_.gather();
  // The wanderers drop in 3.5 s into the set-up; the catch ring is sized after 2.
  waitFor([] { return false; }, 3.6);
  auto* c = character();
  char buf[200];
  int weaker = 0;
  // Adds 1 for each insect at or below the player's level, the same rule heading() hunts by: at
  // level 3, levels 2, 3 and 5 count as 2 weaker.
  for (const Wanderer& w : wanderers_) weaker += w.level <= c->currentLevelCount;
  std::snprintf(buf, sizeof buf, "roams the open world at level %d among %zu insects (%d weaker), %zu skulls",
                c->currentLevelCount, wanderers_.size(), weaker, skulls_.size());
  say_(buf);
  if (c->detectAreaParticleSystem) {
    std::snprintf(buf, sizeof buf, "catch ring at scale %.3f",
                  static_cast<double>(c->detectAreaParticleSystem->transform().localScale().x));
    say_(buf);
  }
  // Both limits count game time from here, after the set-up wait. With the defaults it hunts for
  // 40 s, then seeks a stronger insect until 180 s.
  const double start = eng::Time::time();
  bool gaveUp = false;
  while (game::GameController::gameState.get() != game::GameState::CompleteOpenWorld) {
    const double t = eng::Time::time() - start;
    if (t > opts_.timeLimit) {
      // The finger leaves the stick before the button is clicked. This way out returns without
      // finishPanel(), so no end panel is awaited.
      release();
      say_("nothing caught the insect in time: it leaves the open world");
      if (!press(objects::kOpenWorldBackButton)) {
        error = "the open world's back button could not be pressed";
        return false;
      }
      return true;
    }
    const bool hunting = t < opts_.roamSeconds;
    if (!hunting && !gaveUp) {
      gaveUp = true;
      say_("done hunting: it walks up to a stronger insect");
    }
    const auto looked = std::chrono::steady_clock::now();
    steer(heading(hunting));
    // Only the pilot's own work is added here and after the reports; frame() times the game's
    // share between them.
    timing_.pilotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - looked).count();
    frame();
    const auto framed = std::chrono::steady_clock::now();
    report();
    // Uses the position after the frame, so a point entered during it is marked at once and next()
    // moves on.
    if (auto* me = character()) offers_.afterFrame(me->transform().position());
    timing_.pilotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - framed).count();
  }
  release();
  c = character();
  // The one that caught it: the nearest stronger insect still about.
  std::string by = "a stronger insect";
  float best = std::numeric_limits<float>::max();
  for (const Wanderer& w : wanderers_)
    if (game::AiMovement* a = w.walker.get(); a && c && w.level > 0) {
      const float d = flat(a->transform().position() - c->transform().position()).magnitude();
      // Switched-off insects are passed over; if none is left, the message keeps its general
      // wording.
      if (d < best && a->gameObject().activeSelf()) {
        best = d;
        by = w.name + " (level " + std::to_string(w.level) + ")";
      }
    }
  std::snprintf(buf, sizeof buf, "caught by %s after %.1f s: %d insect%s caught, %d coin%s gathered", by.c_str(),
                eng::Time::time() - start, caught_, caught_ == 1 ? "" : "s", gathered_, gathered_ == 1 ? "" : "s");
  say_(buf);
  return finishPanel(error);
}

// Either the end panel or the special offer may come first, so it waits for both and declines the
// offer before waiting for the panel alone.
bool OpenWorldRun::finishPanel(std::string& error) {
  auto panel = [] { return shownObject(objects::kOpenWorldCompletePanel) != nullptr; };
  auto offer = [] { return shownObject(objects::kSpecialOfferNoThanks) != nullptr; };
  if (!waitFor([&] { return panel() || offer(); }, kPatience)) {
    error = "the open world's end panel never came up";
    return false;
  }
  if (!panel()) {
    say_("special item offer after the third open world: no thanks");
    press(objects::kSpecialOfferNoThanks);
    if (!waitFor(panel, kPatience)) {
      error = "the open world's end panel never came up after the offer";
      return false;
    }
  }
  // Read before the button is pressed, because a changed balance is the only sign that the video
  // paid.
  const int before = game::PlayerPrefManager::Coins();
  char buf[160];
  // With no coins gathered, or when the button cannot be pressed, it falls through to the next
  // button.
  if (opts_.doubleByAdvert && gathered_ > 0 && press(objects::kOpenWorldDoubleButton)) {
    say_("presses double (a rewarded video)");
    auto paid = [&] { return game::PlayerPrefManager::Coins() != before; };
    if (waitFor(paid, kRewardSeconds + 1)) {
      std::snprintf(buf, sizeof buf, "the video paid: %d coins doubled, %+d coins", gathered_,
                    game::PlayerPrefManager::Coins() - before);
      say_(buf);
      // The reward reloads the main scene a second later; the session waits for it.
      return true;
    }
    say_("no reward came: the coins stay as they are");
  }
  std::snprintf(buf, sizeof buf, "keeps the %d coin%s gathered: next", gathered_, gathered_ == 1 ? "" : "s");
  say_(buf);
  if (!press(objects::kOpenWorldNextButton)) {
    error = "the open world's next button could not be pressed";
    return false;
  }
  return true;
}

}  // namespace drivers::sim
