#pragma once
// Base of the widgets a player operates. A widget takes input only while it is interactable,
// enabled, on an active object, and no CanvasGroup above it forbids interaction.
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;

  void awake() override;
  [[nodiscard]] bool isInteractable() const;
};

}  // namespace eng
