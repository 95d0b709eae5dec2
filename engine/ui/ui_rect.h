#pragma once
// A widget's rectangle (a rect transform without rotation). The anchored position is kept in
// the object's Transform: localPosition.xy = anchor reference point + anchoredPosition, where
// the reference point is the anchor (lerped by the pivot when anchors stretch) inside the
// parent's rectangle. So moving the Transform moves the widget, and back. The Transform holds
// the truth: when a parent's size changes later (screen size, scale factor), children keep their
// local positions, not their anchored positions.
// Screen rectangles are meaningful under a screen-space canvas (world space = pixels there).
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace eng {

class Canvas;
class UIEventSystem;

struct ScreenRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  [[nodiscard]] bool contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  [[nodiscard]] Vec2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  [[nodiscard]] Vec2 size() const { return {xMax - xMin, yMax - yMin}; }
};

class UIRect final : public Component {
 public:
  ENG_COMPONENT(UIRect)
  UIRect() = default;
  // A copy is not in the ray cast list until its own enable hook runs.
  UIRect(const UIRect& o)
      : Component(o), anchorMin(o.anchorMin), anchorMax(o.anchorMax), pivot(o.pivot), sizeDelta(o.sizeDelta) {}

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  [[nodiscard]] Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  // The rectangle's size in its own units: sizeDelta plus the stretched share of the parent.
  [[nodiscard]] Vec2 rectSize() const;
  void setSize(Vec2 size);  // adjusts sizeDelta so rectSize() == size

  // Pixels, origin bottom left. Refreshes the root canvas layout first.
  [[nodiscard]] ScreenRect screenRect() const;
  [[nodiscard]] Vec2 screenPosition() const;  // the pivot, in pixels
  void setScreenPosition(Vec2 pixels);        // moves the pivot there
  [[nodiscard]] bool containsScreenPoint(Vec2 pixels) const { return screenRect().contains(pixels); }

  [[nodiscard]] Canvas* canvas() const;  // nearest canvas on self or ancestors

 private:
  friend class UIEventSystem;
  int raySlot_ = -1;  // place in the ray cast list while enabled
  Vec2 parentSize() const;
  Vec2 anchorReference() const;
};

}  // namespace eng
