#pragma once
// Alpha and interaction for a whole subtree. Groups multiply down the hierarchy until one
// ignores its parents.
#include "engine/core/component.h"

namespace eng {

class CanvasGroup final : public Component {
 public:
  ENG_COMPONENT(CanvasGroup)

  float alpha = 1;  // read clamped to 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // For an object: the product of the alphas of the groups above it (self included).
  [[nodiscard]] static float effectiveAlpha(const GameObject& go);
  [[nodiscard]] static bool allowsInteraction(const GameObject& go);
  [[nodiscard]] static bool allowsRaycasts(const GameObject& go);
};

}  // namespace eng
