#pragma once
// Pointer events for UI panels. Only on a press or a release are the enabled widget rectangles
// looked through (never the whole scene). In the input step, after the frame's input is sampled:
//  - pointer went down: the topmost raycast target under the pointer is found (the later canvas
//    by sortingOrder, then the later object in hierarchy order); the down goes to the nearest
//    enabled PointerHandler on it or its ancestors (below its canvas), which becomes the press
//    target. A target without a handler still blocks what lies beneath.
//  - while held and moving: onDrag goes to the press target.
//  - went up: onPointerUp goes to the press target, then onPointerClick if the topmost handler
//    under the pointer is still that target.
// Raycast targets: active objects under a screen-space canvas with a UIRect and either an
// enabled Graphic with raycastTarget or an enabled PointerHandler component; a CanvasGroup with
// blocksRaycasts off (on self or an ancestor) hides a subtree from the pointer.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/vec.h"
#include "engine/event/local_event.h"

namespace eng {

class UIRect;

struct PointerEventData {
  Vec2 position{};       // pixels, origin bottom left
  Vec2 pressPosition{};  // where the pointer went down
  Vec2 delta{};          // movement since the previous event
};

// Implemented by components that take pointer events (next to eng::Component in the bases).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onDrag(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
  virtual void onPointerClick(const PointerEventData&) {}
};

// A panel that hands its pointer events to listeners.
class PointerArea : public Component, public PointerHandler {
 public:
  ENG_COMPONENT(PointerArea)
  void awake() override;

  UIEvent<const PointerEventData&> onDown;
  UIEvent<const PointerEventData&> onDragged;
  UIEvent<const PointerEventData&> onUp;
  UIEvent<const PointerEventData&> onClick;

  void onPointerDown(const PointerEventData& e) override { onDown.invoke(e); }
  void onDrag(const PointerEventData& e) override { onDragged.invoke(e); }
  void onPointerUp(const PointerEventData& e) override { onUp.invoke(e); }
  void onPointerClick(const PointerEventData& e) override { onClick.invoke(e); }
};

class UIEventSystem {
 public:
  // The topmost raycast target at `pixels`, or null.
  [[nodiscard]] static GameObject* raycast(Vec2 pixels);
  // A raycast target lies under the pointer now.
  [[nodiscard]] static bool isPointerOverUI();
  // The component that took the current press, or null.
  [[nodiscard]] static Component* pressTarget();
  // Makes sure UI dispatch takes part in the frame (widgets call this when created).
  static void ensureRegistered();
  // Widget rectangles take part while enabled, so a ray cast looks at them only, never at the
  // whole scene (UIRect calls these from its enable and disable hooks).
  static void addRect(UIRect& r);
  static void removeRect(UIRect& r);
};

}  // namespace eng
