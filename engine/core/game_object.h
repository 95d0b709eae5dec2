#pragma once
// A scene object: name, tag, layer, active flag, a transform (always its first component) and an
// ordered list of components. Objects are created into the scene being built or the active
// scene; templates live outside every scene and never run hooks.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace eng {

class GameObject final : public Object {
 public:
  // New object in the scene being built, else the active scene. Runs no hooks until it has
  // components; components added to a live active object run creation and enable at once.
  static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
  // A template: kept outside every scene, never live, copied by instantiate().
  static GameObject* createTemplate(std::string name);
  // Copies `original` with its children and components. References that pointed inside the
  // original point into the copy. Creation and enable run inside the call when the copy is live.
  static GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                 Transform* parent = nullptr);

  template <class T, class... A>
  T* addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }

  const std::string& name() const { return name_; }
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    ++layerEpoch_;
    transform_->notifyWatchers();
  }
  // Moves on with every change of a layer anywhere.
  static uint64_t layerRevision() { return layerEpoch_; }

  bool activeSelf() const { return activeSelf_; }
  // Kept until an active flag or a parent changes anywhere (then the walk up runs again).
  bool activeInHierarchy() const {
    if (activeEpoch_ != hierarchyEpoch_) refreshActive();
    return activeCached_;
  }
  void setActive(bool on);
  // Moves on with every write of an active flag or a parent link anywhere: what was worked out
  // from the hierarchy under one value still holds while it stays.
  static uint64_t hierarchyRevision() { return hierarchyEpoch_; }
  // Live: in a loaded scene whose objects run hooks (not a template, not being built).
  bool isLive() const;
  bool isTemplate() const;
  bool isDestroying() const { return destroying_; }
  int sceneHandle() const { return scene_; }

  Transform& transform() const { return *transform_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Some component here has a stay contact hook (Component::receivesContactStay).
  bool receivesContactStay() const { return stayReceivers_ > 0; }
  // Moves on with every change of any object's stay contact hooks.
  static uint64_t stayRevision() { return stayEpoch_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = detail::componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
  }
  // Several kinds in one pass over the components: each list gets its kind in component order,
  // as getComponents would give it.
  template <class... T>
  void getComponentsOfEach(std::vector<T*>&... out) const {
    for (auto& c : components_)
      if (!c->destroying_) {
        const void* key = c->typeKey();
        (detail::collectKeyed(c.get(), key, out), ...);
      }
  }
  // Self first, then the parent chain (nearest first).
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      const GameObject& g = t->gameObject();
      if (!includeInactive && !g.activeInHierarchy() && &g != this) continue;
      if (auto* c = g.getComponent<T>()) return c;
    }
    return nullptr;
  }
  // Self and descendants in hierarchy order; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !isTemplate()) return nullptr;
    if (auto* c = getComponent<T>()) return c;
    for (Transform* ch : transform_->children()) {
      const GameObject& g = ch->gameObject();
      if (!includeInactive && !g.activeSelf()) continue;
      if (auto* c = g.getComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !isTemplate()) return;
    getComponents(out);
    for (Transform* ch : transform_->children()) ch->gameObject().getComponentsInChildren(out, includeInactive);
  }

  // Calls the handlers registered under `message` on this object's components.
  bool sendMessage(std::string_view message, std::string_view arg = {});

  // Look-ups across every loaded scene; only active objects unless asked.
  static GameObject* find(std::string_view name);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Transform;
  GameObject(std::string name, int scene);
  void attach(std::unique_ptr<Component> c);
  void countReceiver(const Component& c, int change) {
    if (c.receivesContactStay()) {
      stayReceivers_ += change;
      ++stayEpoch_;
    }
  }
  void refreshActive() const;
  // Every write of an active flag or a parent link moves this on.
  static void hierarchyChanged() { ++hierarchyEpoch_; }
  static inline uint64_t hierarchyEpoch_ = 1;
  static inline uint64_t layerEpoch_ = 1;
  static inline uint64_t stayEpoch_ = 1;

  std::string name_;
  std::vector<GameObject*>* nameList_ = nullptr;  // its entry in the engine's index by name
  size_t nameSlot_ = 0;                           // and where it sits in that entry
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  int stayReceivers_ = 0;  // components with a stay contact hook
  int scene_ = -1;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  mutable uint64_t activeEpoch_ = 0;  // 0: never worked out
  mutable bool activeCached_ = false;
};

// Deferred destruction at the end of the frame (or after `delay` seconds of game time).
void destroy(GameObject* go, double delaySeconds = 0);
void destroy(Component* c, double delaySeconds = 0);
template <class T>
void destroy(const Ref<T>& r, double delaySeconds = 0) {
  if (T* p = r.get()) destroy(p, delaySeconds);
}
// Keeps a root object (and its children) alive across scene loads.
void dontDestroyOnLoad(GameObject* go);

// Every object of every loaded scene, in hierarchy order.
void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive);

template <class T>
T* findObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  forEachObject(
      [&](GameObject& g) {
        if (found || g.isDestroying()) return;
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (auto& c : g.components()) {
          auto* t = detail::componentAs<T>(c.get());
          if (t && (includeInactive || c->enabled())) {
            found = t;
            return;
          }
        }
      },
      includeInactive);
  return found;
}
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  forEachObject(
      [&](GameObject& g) {
        if (g.isDestroying() || (!includeInactive && !g.activeInHierarchy())) return;
        g.getComponents(out);
      },
      includeInactive);
  return out;
}

// Component conveniences that need the full GameObject.
template <class T>
T* Component::getComponent() const {
  return go_->getComponent<T>();
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
  return go_->getComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return go_->getComponentInChildren<T>(includeInactive);
}

}  // namespace eng
