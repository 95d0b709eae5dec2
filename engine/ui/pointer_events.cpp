// UI pointer dispatch: a system registered after the input system, so it sees this frame's
// pointer state. Looking for the target walks the scene only on a press or a release.
#include "engine/ui/pointer_events.h"

#include <climits>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace eng {
namespace {

bool isRaycastTarget(const GameObject& g) {
  for (auto& c : g.components()) {
    if (!c->enabled()) continue;
    if (auto* gr = dynamic_cast<const Graphic*>(c.get()); gr && gr->raycastTarget) return true;
    if (dynamic_cast<const PointerHandler*>(c.get())) return true;
  }
  return false;
}

// The nearest enabled handler on `hit` or its ancestors, up to its root canvas.
Component* handlerFor(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    GameObject& g = t->gameObject();
    for (auto& c : g.components())
      if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    if (auto* cv = g.getComponent<Canvas>(); cv && cv->isRootCanvas()) break;
  }
  return nullptr;
}

PointerHandler* asHandler(Component* c) {
  return c && c->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

class UIDispatch final : public System {
 public:
  void frameInput() override {
    bool down = Input::pointerDown(), up = Input::pointerUp();
    Vec2 pos = Input::pointerPosition();
    if (down) {
      press_ = handlerFor(UIEventSystem::raycast(pos));
      data_ = PointerEventData{pos, pos, {}};
      last_ = pos;
      if (auto* h = asHandler(press_.get())) h->onPointerDown(data_);
    } else if (Input::pointerHeld() && press_ && !(pos == last_)) {
      data_.position = pos;
      data_.delta = pos - last_;
      last_ = pos;
      if (auto* h = asHandler(press_.get())) h->onDrag(data_);
    }
    if (up) {
      Ref<Component> pressed = press_;
      press_ = nullptr;
      data_.delta = pos - last_;
      data_.position = pos;
      if (auto* h = asHandler(pressed.get())) {
        h->onPointerUp(data_);
        if (pressed && handlerFor(UIEventSystem::raycast(pos)) == pressed.get())
          if (auto* h2 = asHandler(pressed.get())) h2->onPointerClick(data_);
      }
    }
  }
  void reset() override {
    press_ = nullptr;
    data_ = {};
    last_ = {};
  }

  Ref<Component> press_;
  PointerEventData data_;
  Vec2 last_{};
};

UIDispatch& dispatch() {
  static UIDispatch* d = [] {
    Input::ensureRegistered();  // input first: dispatch reads the frame's sampled state
    auto* p = new UIDispatch();
    engine().addSystem(p);
    return p;
  }();
  return *d;
}

}  // namespace

void PointerArea::awake() { UIEventSystem::ensureRegistered(); }

void UIEventSystem::ensureRegistered() { (void)dispatch(); }

GameObject* UIEventSystem::raycast(Vec2 pixels) {
  GameObject* best = nullptr;
  int bestOrder = INT_MIN;
  forEachObject(
      [&](GameObject& g) {
        if (g.isDestroying() || !g.activeInHierarchy()) return;
        auto* r = g.getComponent<UIRect>();
        if (!r || !isRaycastTarget(g)) return;
        Canvas* c = r->canvas();
        if (!c) return;
        Canvas* root = c->rootCanvas();
        if (!root->isScreenSpace() || !CanvasGroup::allowsRaycasts(g)) return;
        if (!r->containsScreenPoint(pixels)) return;
        // Hierarchy order is drawing order: a later object at the same sorting order is on top.
        if (root->sortingOrder >= bestOrder) {
          bestOrder = root->sortingOrder;
          best = &g;
        }
      },
      false);
  return best;
}

bool UIEventSystem::isPointerOverUI() { return raycast(Input::pointerPosition()) != nullptr; }

Component* UIEventSystem::pressTarget() { return dispatch().press_.get(); }

}  // namespace eng
