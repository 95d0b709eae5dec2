// Image, canvas groups and the operable widgets: small value rules (clamping, notify on change).
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace eng {
namespace {
// NaN is tested first because it compares false with both bounds, so std::clamp would hand it
// back.
float clamp01OrZero(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void Image::setFillAmount(float v) { fill_ = clamp01OrZero(v); }

// ---------------------------------------------------------------- canvas group

template <class F>
static void forEachGroup(const GameObject& go, F&& fn) {
  // Walks from the object itself to the root. A disabled group is skipped whole, its
  // ignoreParentGroups included; an enabled one is visited before that flag ends the walk.
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    auto* g = t->gameObject().getComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!fn(*g) || g->ignoreParentGroups) return;
  }
}

float CanvasGroup::effectiveAlpha(const GameObject& go) {
  float a = 1;
  forEachGroup(go, [&](const CanvasGroup& g) {
    // Alpha 0.5 under a parent group of 0.8 gives 0.4, or 0.5 if the inner group ignores its
    // parents.
    a *= clamp01OrZero(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& go) {
  bool ok = true;
  // The assignment is intended: its value is both the answer and the signal to go on, so the first
  // group that refuses ends the walk. With no group the answer stays true.
  forEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& go) {
  bool ok = true;
  forEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

// ---------------------------------------------------------------- selectables

void Selectable::awake() { UIEventSystem::ensureRegistered(); }

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

bool Button::click() {
  if (!isInteractable()) return false;
  ++clicks_;
  onClick.invoke();
  return true;
}

void Toggle::setIsOn(bool on) {
  if (on_ == on) return;
  // Stored before the listeners run, so isOn() already gives them the new value.
  on_ = on;
  onValueChanged.invoke(on_);
}

bool Toggle::click() {
  if (!isInteractable()) return false;
  setIsOn(!on_);
  return true;
}

float Slider::clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  // Rounding comes before the clamp so that it can't carry the result past a bound.
  if (wholeNumbers) v = std::round(v);
  return std::clamp(v, lo, hi);
}

// Clamped again on reading, since the public bounds may have changed after value_ was stored.
float Slider::value() const { return clamp(value_); }

void Slider::setValueWithoutNotify(float v) { value_ = clamp(v); }

void Slider::setValue(float v) {
  // Compares against the value as read, so a stored value that only the bounds have cut down
  // doesn't count as a change.
  float before = value();
  value_ = clamp(v);
  if (value_ != before) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  return hi > lo ? (value() - lo) / (hi - lo) : 0.0f;
}

void Slider::setNormalizedValue(float t) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // With bounds 10 and 20, t = 0.25 gives 12.5, which becomes 13 when wholeNumbers is set.
  setValue(lo + (hi - lo) * clamp01OrZero(t));
}

void Slider::dragTo(Vec2 pixels) {
  if (!isInteractable()) return;
  auto* r = getComponent<UIRect>();
  if (!r) return;
  ScreenRect s = r->screenRect();
  float w = s.xMax - s.xMin;
  if (w <= 0) return;
  // A rectangle starting at 100 and 200 wide turns pixel 150 into 0.25; drags past either edge end
  // at that bound.
  setNormalizedValue((pixels.x - s.xMin) / w);
}

// ---------------------------------------------------------------- scrolling

void Scrollbar::setValueWithoutNotify(float v) { value_ = clamp01OrZero(v); }

void Scrollbar::setValue(float v) {
  // Cleaned before the comparison: a raw NaN equals nothing and would notify on each call.
  float nv = clamp01OrZero(v);
  if (nv == value_) return;
  value_ = nv;
  onValueChanged.invoke(value_);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  float nv = clamp01OrZero(v);
  if (nv == pos_.y) return;
  pos_.y = nv;
  changed();
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
  float nv = clamp01OrZero(v);
  if (nv == pos_.x) return;
  pos_.x = nv;
  changed();
}

void ScrollRect::changed() {
  // The quiet setter keeps the scrollbar's listeners from running, so one that sets this view's
  // position can't loop back here.
  if (verticalScrollbar) verticalScrollbar->setValueWithoutNotify(pos_.y);
  // Content larger than the view moves by the hidden share: 1 = top edge shown, 0 = bottom.
  if (UIRect* c = content.get()) {
    if (auto* view = getComponent<UIRect>()) {
      Vec2 excess = c->rectSize() - view->rectSize();
      Vec2 p = c->anchoredPosition();
      // Content 500 high in a view of 300 hides 200: position 1 gives 0, 0.25 gives 150 and 0
      // gives 200. Content that fits stays at 0, and an axis that is switched off keeps its
      // current place.
      if (vertical) p.y = (1 - pos_.y) * std::max(0.0f, excess.y);
      if (horizontal) p.x = -pos_.x * std::max(0.0f, excess.x);
      c->setAnchoredPosition(p);
    }
  }
  onValueChanged.invoke(pos_);
}

}  // namespace eng
