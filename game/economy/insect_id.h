#pragma once
// The identity of one hunted open-world insect: its index among the InsectIdManager's insects.
// A caught insect stays caught for good: its state is saved under "Insect_" + index +
// "_Selected", and a caught insect is taken out of the world whenever its scene starts.
#include "engine/engine.h"

namespace game {

class InsectID : public eng::Component {
 public:
  ENG_COMPONENT(InsectID)

  // Raised for every recorded catch, with the insect's index.
  static inline eng::Event<int> onSelected;

  // Its index among the hunted insects; -1 while it has none (outside every manager).
  int insectID = -1;

  // True once the insect with `index` was caught (in any earlier play).
  [[nodiscard]] static bool IsCaught(int index);

  // Records the catch (written through to storage at once) and takes the insect out of the world.
  void SelectInsect();

  void start() override;
};

}  // namespace game
