// UI pointer dispatch: a system registered after the input system, so it sees this frame's
// pointer state. Looking for the target goes through the registered widget rectangles, only on
// a press or a release.
#include "engine/ui/pointer_events.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace eng {
namespace {

// A component's dynamic type never changes: the cast is made once and kept on it.
PointerHandler* pointerHandlerOf(Component* c) {
  if (!c->pointerHandlerKnown_) {
    c->pointerHandler_ = dynamic_cast<PointerHandler*>(c);
    c->pointerHandlerKnown_ = true;
  }
  return c->pointerHandler_;
}

bool isRaycastTarget(const GameObject& g) {
  for (auto& c : g.components()) {
    if (!c->enabled()) continue;
    if (c->serviceKind() == Graphic::kServiceKind && static_cast<const Graphic*>(c.get())->raycastTarget) return true;
    if (pointerHandlerOf(c.get())) return true;
  }
  return false;
}

// The nearest enabled handler on `hit` or its ancestors, up to its root canvas.
Component* handlerFor(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    GameObject& g = t->gameObject();
    for (auto& c : g.components())
      if (c->enabled() && pointerHandlerOf(c.get())) return c.get();
    if (auto* cv = g.getComponent<Canvas>(); cv && cv->isRootCanvas()) break;
  }
  return nullptr;
}

// Sibling indices from the scene down to `g`: ordered like the hierarchy walk (scenes by handle,
// then depth first, a parent before its children).
void hierarchyPath(const GameObject& g, std::vector<int>& out) {
  out.clear();
  for (const Transform* t = &g.transform(); t; t = t->parent()) out.push_back(t->getSiblingIndex());
  out.push_back(g.sceneHandle());
  std::reverse(out.begin(), out.end());
}

bool laterInHierarchy(const GameObject& a, const GameObject& b) {
  static std::vector<int> pa, pb;  // reused: no allocation once grown
  hierarchyPath(a, pa);
  hierarchyPath(b, pb);
  return std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end());
}

bool inLiveScene(const GameObject& g) {
  auto* s = engine().scene(g.sceneHandle());
  return s && s->live;
}

PointerHandler* asHandler(Component* c) {
  return c && c->isActiveAndEnabled() ? pointerHandlerOf(c) : nullptr;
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
    rects_.clear();  // their objects are gone without hooks
  }

  Ref<Component> press_;
  std::vector<Ref<UIRect>> rects_;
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

void UIEventSystem::addRect(UIRect& r) {
  if (r.raySlot_ >= 0) return;
  auto& list = dispatch().rects_;
  r.raySlot_ = static_cast<int>(list.size());
  list.emplace_back(&r);
}

void UIEventSystem::removeRect(UIRect& r) {
  if (r.raySlot_ < 0) return;
  auto& list = dispatch().rects_;
  const size_t at = static_cast<size_t>(r.raySlot_);
  if (at < list.size()) {
    list[at] = list.back();
    if (UIRect* moved = list[at].get()) moved->raySlot_ = static_cast<int>(at);
    list.pop_back();
  }
  r.raySlot_ = -1;
}

GameObject* UIEventSystem::raycast(Vec2 pixels) {
  GameObject* best = nullptr;
  int bestOrder = INT_MIN;
  for (const Ref<UIRect>& ref : dispatch().rects_) {
    UIRect* r = ref.get();
    if (!r) continue;
    GameObject& g = r->gameObject();
    if (g.isDestroying() || !g.activeInHierarchy() || !inLiveScene(g) || !isRaycastTarget(g)) continue;
    Canvas* c = r->canvas();
    if (!c) continue;
    Canvas* root = c->rootCanvas();
    if (!root->isScreenSpace() || !CanvasGroup::allowsRaycasts(g)) continue;
    if (!r->containsScreenPoint(pixels)) continue;
    // Hierarchy order is drawing order: a later object at the same sorting order is on top.
    if (root->sortingOrder > bestOrder || (root->sortingOrder == bestOrder && laterInHierarchy(g, *best))) {
      bestOrder = root->sortingOrder;
      best = &g;
    }
  }
  return best;
}

bool UIEventSystem::isPointerOverUI() { return raycast(Input::pointerPosition()) != nullptr; }

Component* UIEventSystem::pressTarget() { return dispatch().press_.get(); }

}  // namespace eng
