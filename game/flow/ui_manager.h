#pragma once
// The main scene's panels. For now: the character's evolution progress bar.
#include "engine/engine.h"
#include "engine/ui/image.h"

namespace game {

class UIManager : public eng::Component {
 public:
  ENG_COMPONENT(UIManager)

  // The character's evolution progress bar, fill 0..1 (driven by the character and eating).
  eng::Ref<eng::Image> progressionBar;
};

}  // namespace game
