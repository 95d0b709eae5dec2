/*
 * Subscribes to three static event feeds and turns each event into one line passed to say_.
 * Power-up events go through describe(), which picks the wording by step and then by kind, while
 * the other two feeds need just an index. The callbacks capture this, so the three tokens tie
 * attach() to detach(), which has to run before the object goes.
 */
#include "drivers/sim/collection_log.h"

#include <cstdio>

#include "game/character/power_up_events.h"
#include "game/economy/flag_id_manager.h"
#include "game/economy/insect_id.h"

namespace drivers::sim {

using VANTORIX::CharacterController3::PowerUpEvent;
using VANTORIX::CharacterController3::PowerUpEvents;
using VANTORIX::CharacterController3::PowerUpKind;
using VANTORIX::CharacterController3::PowerUpStep;

namespace {

// What e.value and e.before mean depends on the kind: a speed, an evolution, a level, seconds or a
// radius. The place goes into the offer, refusal and request lines; with where "at 50.0" the line
// starts with the name and " at 50.0", and an empty where adds no stray space.
std::string describe(const PowerUpEvent& e, const std::string& where) {
  const std::string name(PowerUpEvents::Name(e.kind));
  const std::string at = where.empty() ? "" : " " + where;
  char buf[160];
  switch (e.step) {
    case PowerUpStep::Offered:
      return name + at + (e.kind == PowerUpKind::DetectArea ? ": the offer opens and the insect stops" : ": the offer opens");
    case PowerUpStep::Refused: return name + at + ": refused, the insect walks on";
    case PowerUpStep::Requested: return name + at + ": asks for a rewarded video";
    case PowerUpStep::Granted:
      switch (e.kind) {
        case PowerUpKind::SpeedBoost:
          std::snprintf(buf, sizeof buf, "speed boost granted by the reward: speed %.2f, hurdles passable",
                        static_cast<double>(e.value));
          return buf;
        case PowerUpKind::GateUpgrade:
          std::snprintf(buf, sizeof buf, "%s granted by the reward: evolution %d", name.c_str(),
                        static_cast<int>(e.value));
          return buf;
        case PowerUpKind::OpenWorldUpgrade:
          std::snprintf(buf, sizeof buf, "%s granted by the reward: level %d -> %d", name.c_str(),
                        static_cast<int>(e.before), static_cast<int>(e.value));
          return buf;
        case PowerUpKind::Invisibility:
          std::snprintf(buf, sizeof buf,
                        "invisibility granted by the reward: invisible for %.0f s, the wanderers do not notice the insect",
                        static_cast<double>(e.value));
          return buf;
        case PowerUpKind::DetectArea:
          std::snprintf(buf, sizeof buf, "catch-area upgrade granted by the reward: catch radius %.3f -> %.3f",
                        static_cast<double>(e.before), static_cast<double>(e.value));
          return buf;
      }
      // Reached only by a kind without a case above; the line is then the bare name.
      break;
    case PowerUpStep::Ended:
      if (e.kind == PowerUpKind::SpeedBoost) {
        std::snprintf(buf, sizeof buf, "speed boost over: speed %.2f, hurdles solid again", static_cast<double>(e.value));
        return buf;
      }
      return name + " over: the wanderers notice the insect again";
  }
  return name;
}

}  // namespace

void CollectionLog::attach() {
  // Dropping the old tokens first keeps a second attach() from leaving two subscriptions, which
  // would report and count each event twice.
  detach();
  powerUps_ = PowerUpEvents::onEvent.subscribe([this](const PowerUpEvent& e) {
    // Grants alone are counted, and attach() does not reset the count, so it runs on across
    // repeated attaches.
    if (e.step == PowerUpStep::Granted) ++granted_;
    // An empty where_ is allowed and gives no place, since calling an empty std::function would
    // throw; say_ has no such check and must be set.
    say_(describe(e, where_ ? where_(e.at) : std::string()));
  });
  caught_ = game::InsectID::onSelected.subscribe([this](int index) {
    say_("hunted insect " + std::to_string(index) + " caught and saved for good");
  });
  flags_ = game::FlagIdManager::onFlagTurned.subscribe(
      [this](int index) { say_("flag " + std::to_string(index) + " turns to its caught look"); });
}

void CollectionLog::detach() {
  PowerUpEvents::onEvent.unsubscribe(powerUps_);
  game::InsectID::onSelected.unsubscribe(caught_);
  game::FlagIdManager::onFlagTurned.unsubscribe(flags_);
  // Zero is the value the tokens start with, so detach() may run before any attach() or twice in a
  // row.
  powerUps_ = caught_ = flags_ = 0;
}

}  // namespace drivers::sim
