#pragma once
// One feed of what the power-ups do: an advertisement asked for, the reward granted, the effect
// over. The power-ups raise it; the session transcript and the terminal view listen. Raising it
// allocates nothing.
#include <string_view>

#include "engine/event/event.h"
#include "engine/math/vec.h"

namespace VANTORIX::CharacterController3 {

enum class PowerUpKind { SpeedBoost, GateUpgrade, Invisibility, DetectArea, OpenWorldUpgrade };
enum class PowerUpStep {
  Offered,    // an offer panel opened (the detect-area offer)
  Refused,    // the offer was declined
  Requested,  // a rewarded video was asked for
  Granted,    // the reward callback ran: the improvement happened
  Ended,      // a timed improvement wore off
};

struct PowerUpEvent {
  PowerUpKind kind = PowerUpKind::SpeedBoost;
  PowerUpStep step = PowerUpStep::Requested;
  eng::Vec3 at{};    // where the power-up stands
  float value = 0;   // speed after the change, new level, new catch-area scale, seconds unseen
  float before = 0;  // the same before the change (where the power-up tells it)
};

class PowerUpEvents {
 public:
  static inline eng::Event<const PowerUpEvent&> onEvent;
  static void Raise(PowerUpKind kind, PowerUpStep step, eng::Vec3 at, float value = 0, float before = 0) {
    onEvent.invoke(PowerUpEvent{kind, step, at, value, before});
  }
  [[nodiscard]] static std::string_view Name(PowerUpKind kind) {
    switch (kind) {
      case PowerUpKind::SpeedBoost: return "speed boost";
      case PowerUpKind::GateUpgrade: return "upgrade gate";
      case PowerUpKind::Invisibility: return "invisibility";
      case PowerUpKind::DetectArea: return "catch-area upgrade";
      case PowerUpKind::OpenWorldUpgrade: return "open-world level-up";
    }
    return "power-up";
  }
};

}  // namespace VANTORIX::CharacterController3
