/*
 * Works out a widget's size and place on demand from anchors, pivot, sizeDelta and parent, caching
 * no rectangle. Sizes resolve upward, parentSize() and rectSize() calling each other until a root
 * screen canvas, a missing parent or a parent without a UIRect ends the climb. Anchored positions
 * convert through anchorReference(), while the screen calls refresh the root canvas layout before
 * they touch the world transform.
 */
#include "engine/ui/ui_rect.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"

namespace eng {
namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Canvas* rootScreenCanvasOn(const GameObject& g) {
  auto* c = g.getComponent<Canvas>();
  return c && c->isScreenSpace() && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

void UIRect::awake() { UIEventSystem::ensureRegistered(); }
void UIRect::onEnable() { UIEventSystem::addRect(*this); }
void UIRect::onDisable() { UIEventSystem::removeRect(*this); }

Canvas* UIRect::canvas() const { return gameObject().getComponentInParent<Canvas>(true); }

// Zero when the parent gives no size: stretched anchors then add nothing and rectSize() is plain
// sizeDelta.
Vec2 UIRect::parentSize() const {
  Transform* p = transform().parent();
  if (!p) return {};
  if (auto* r = p->gameObject().getComponent<UIRect>()) return r->rectSize();
  if (auto* c = p->gameObject().getComponent<Canvas>()) return c->size();
  return {};
}

Vec2 UIRect::rectSize() const {
  if (Canvas* c = rootScreenCanvasOn(gameObject())) return c->size();
  return sizeDelta + mul(anchorMax - anchorMin, parentSize());
}

void UIRect::setSize(Vec2 size) { sizeDelta = size - mul(anchorMax - anchorMin, parentSize()); }

// In the parent's local space, whose origin is the parent's pivot. For a parent 200 wide with
// pivot 0.5, the left edge is at -100; anchors 0 to 1 with an own pivot of 0.25 give -100 + 0.25 *
// 200 = -50.
Vec2 UIRect::anchorReference() const {
  Transform* p = transform().parent();
  if (!p) return {};
  Vec2 ps = parentSize();
  Vec2 pp{0.5f, 0.5f};
  if (auto* r = p->gameObject().getComponent<UIRect>()) pp = r->pivot;
  Vec2 parentMin = -mul(pp, ps);
  Vec2 anchor = anchorMin + mul(anchorMax - anchorMin, pivot);
  return parentMin + mul(anchor, ps);
}

Vec2 UIRect::anchoredPosition() const {
  Vec3 lp = transform().localPosition();
  return Vec2{lp.x, lp.y} - anchorReference();
}

void UIRect::setAnchoredPosition(Vec2 p) {
  Vec3 lp = transform().localPosition();
  Vec2 ref = anchorReference();
  transform().setLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

static void refreshRoot(const UIRect& r) {
  if (Canvas* c = r.canvas()) c->rootCanvas()->refreshLayout();
}

ScreenRect UIRect::screenRect() const {
  refreshRoot(*this);
  Vec3 pos = transform().position();
  Vec3 sc = transform().lossyScale();
  Vec2 sz = rectSize();
  Vec2 world{sz.x * sc.x, sz.y * sc.y};
  ScreenRect out;
  out.xMin = pos.x - pivot.x * world.x;
  out.yMin = pos.y - pivot.y * world.y;
  out.xMax = out.xMin + world.x;
  out.yMax = out.yMin + world.y;
  // Swapping keeps min below max, which contains() relies on and which keeps size() from going
  // negative.
  if (out.xMax < out.xMin) std::swap(out.xMin, out.xMax);  // negative scale or size
  if (out.yMax < out.yMin) std::swap(out.yMin, out.yMax);
  return out;
}

Vec2 UIRect::screenPosition() const {
  refreshRoot(*this);
  Vec3 p = transform().position();
  return {p.x, p.y};
}

void UIRect::setScreenPosition(Vec2 pixels) {
  refreshRoot(*this);
  Vec3 p = transform().position();
  transform().setPosition({pixels.x, pixels.y, p.z});
}

}  // namespace eng
