/*
 * Sizes and places a screen-space root canvas from the current screen size, and finds the root by
 * walking up the parents. Layout is refreshed on awake and on enable; it uses the size at that
 * moment, so it must run again when the screen changes.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace eng {

void Canvas::awake() {
  UIEventSystem::ensureRegistered();
  refreshLayout();
}

void Canvas::onEnable() { refreshLayout(); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) return false;
  return true;
}

// Keeps climbing past each canvas found, so the topmost one wins over the nearest.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>()) root = c;
  return root;
}

float Canvas::effectiveScaleFactor() const {
  if (scaleMode == UIScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Blend in log space so that halving one side and doubling the other cancel out.
  float lw = std::log2(static_cast<float>(Input::screenWidth()) / referenceResolution.x);
  // For a 1080x1920 reference on a 2160x1920 screen, lw is 1 and lh is 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  float lh = std::log2(static_cast<float>(Input::screenHeight()) / referenceResolution.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::size() const {
  if (isScreenSpace() && isRootCanvas()) {
    float s = effectiveScaleFactor();
    return {static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
  }
  if (auto* r = getComponent<UIRect>()) return r->sizeDelta;
  return {};
}

void Canvas::refreshLayout() {
  // A nested or world-space canvas keeps its own transform.
  if (!isScreenSpace() || !isRootCanvas()) return;
  float s = effectiveScaleFactor();
  Transform& t = transform();
  t.setRotation(Quat::identity());
  t.setPosition({static_cast<float>(Input::screenWidth()) * 0.5f, static_cast<float>(Input::screenHeight()) * 0.5f, 0});
  t.setLocalScale({s, s, s});
}

}  // namespace eng
