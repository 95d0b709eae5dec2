#pragma once
// Marks the label that rides above a racer; the podium hides it when the racer lands.
#include "engine/engine.h"

namespace game {

class CheckText final : public eng::Component {
 public:
  ENG_COMPONENT(CheckText)
};

}  // namespace game
