#pragma once
// Marks a step of the finishing staircase for the scene builder and level tools.
#include "engine/engine.h"

namespace game {

class EndPointCollectable : public eng::Component {
 public:
  ENG_COMPONENT(EndPointCollectable)
};

}  // namespace game
