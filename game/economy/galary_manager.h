#pragma once
// The gallery store of the home screen. For now: its two class-wide announcements and the saved
// equipped special item.
#include <cstdint>

#include "engine/engine.h"

namespace GalarySystem {

class GalaryManager : public eng::Component {
 public:
  ENG_COMPONENT(GalaryManager)

  // An insect item was bought or picked (its index).
  static inline eng::Event<int32_t> onCharacterUpdate;
  // A special item was equipped (its index; 0 = none).
  static inline eng::Event<int32_t> onSpecialItemUpdate;

  // Saved "SpecialItemId": the equipped special item, 0 = none.
  [[nodiscard]] static int32_t SpecialItemId();
  static void SpecialItemId(int32_t id);
};

}  // namespace GalarySystem
