#pragma once
// The identity of one hunted open-world insect. A caught insect stays caught for good: its
// state is saved under "Insect_" + index + "_Selected".
#include "engine/engine.h"

namespace game {

class InsectID : public eng::Component {
 public:
  ENG_COMPONENT(InsectID)

  // Its index among the hunted insects; -1 while it has none.
  int insectID = -1;

  // Records the catch (written through to storage at once) and takes the insect out of the world.
  void SelectInsect();
};

}  // namespace game
