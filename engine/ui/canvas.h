#pragma once
// The root of a UI tree. A root screen-space canvas drives its own transform so that world
// positions below it are screen pixels (origin bottom left): it sits at the screen centre,
// scaled by its scale factor, and its rectangle is the screen divided by that factor.
// With ScaleWithScreenSize the factor follows the screen against the reference resolution,
// blending width and height matches by matchWidthOrHeight (0 = width, 1 = height).
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace eng {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class UIScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
 public:
  ENG_COMPONENT(Canvas)

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  UIScaleMode scaleMode = UIScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;

  void awake() override;
  void onEnable() override;

  [[nodiscard]] bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
  [[nodiscard]] bool isRootCanvas() const;
  [[nodiscard]] float effectiveScaleFactor() const;
  // The canvas rectangle in canvas units (the screen over the scale factor for screen space).
  [[nodiscard]] Vec2 size() const;
  // Puts a root screen-space canvas's transform where the current screen wants it.
  void refreshLayout();
  // The root canvas of the tree this canvas is in.
  [[nodiscard]] Canvas* rootCanvas();
};

}  // namespace eng
