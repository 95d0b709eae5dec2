/*
 * Builds scene objects and passes their lifecycle changes to the engine singleton, which owns the
 * scenes, the name index and the deferred destroys. Creation gives an object its transform first
 * and only then registers it, so the engine always receives an object that has one. Later
 * components, active flag changes and destroys update local state or check the request here, then
 * hand over to the engine, which may run hooks before returning.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace eng {

namespace {
// Most objects get a few components after their transform: room for them from the start saves
// the list's regrowth as they are added.
constexpr size_t kComponentRoom = 4;
}  // namespace

GameObject::GameObject(std::string name, int scene) : name_(std::move(name)), scene_(scene) {
  engine().indexName(this);
}
GameObject::~GameObject() { engine().unindexName(this); }

void GameObject::setName(std::string n) {
  if (n == name_) return;
  // The index files objects by name, so this one must leave under its old name before name_
  // changes.
  engine().unindexName(this);
  name_ = std::move(n);
  engine().indexName(this);
}

GameObject* GameObject::create(std::string name, Transform* parent) {
  Engine& e = engine();
  auto* go = new GameObject(std::move(name), parent ? parent->gameObject().scene_ : e.creationScene());
  go->components_.reserve(kComponentRoom);
  auto t = std::make_unique<Transform>();
  go->transform_ = t.get();
  t->go_ = go;
  // Pushed directly because attach() refuses transforms; this also keeps the transform at index 0.
  go->components_.push_back(std::move(t));
  e.registerObject(go, parent);
  return go;
}

GameObject* GameObject::createTemplate(std::string name) {
  Engine& e = engine();
  auto* go = new GameObject(std::move(name), -1);
  auto t = std::make_unique<Transform>();
  go->transform_ = t.get();
  t->go_ = go;
  go->components_.push_back(std::move(t));
  go->scene_ = -2;  // resolved to the template store by registerObject
  e.registerObject(go, nullptr);
  return go;
}

GameObject* GameObject::instantiate(const GameObject& original, Transform* parent) {
  return engine().instantiate(original, parent);
}

GameObject* GameObject::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  // Placed before creation hooks run, as the hooks may read the placement.
  Engine::Placement at{position, rotation};
  return engine().instantiate(original, parent, &at);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  if (detail::componentAs<Transform>(c.get())) {
    Debug::logError("addComponent: an object has exactly one transform");
    return;
  }
  Component* raw = c.get();
  raw->go_ = this;
  // Counted before the engine is told, since hooks run from onComponentAdded may already ask for
  // receivesContactStay().
  countReceiver(*raw, 1);
  components_.push_back(std::move(c));
  engine().onComponentAdded(raw);
}

void GameObject::refreshActive() const {
  bool on = true;
  // Stops at the first inactive link: with self on, parent off and grandparent on, it reads two
  // flags and caches false.
  for (const Transform* t = transform_; t && on; t = t->parent()) on = t->gameObject().activeSelf_;
  activeCached_ = on;
  activeEpoch_ = hierarchyEpoch_;
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  // Must be read before the flag changes. Under an inactive parent it is false, and the object
  // stays inactive in the hierarchy whichever way its own flag goes.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  hierarchyChanged();
  engine().onActiveChanged(this, was);
}

bool GameObject::isLive() const {
  if (destroying_) return false;
  auto* s = engine().scene(scene_);
  return s && s->live && s->handle != engine().buildingScene();
}

bool GameObject::isTemplate() const {
  auto* s = engine().scene(scene_);
  return s && !s->live;
}

bool GameObject::sendMessage(std::string_view message, std::string_view arg) {
  bool any = false;
  // Goes by index and rereads the size because a handler may add components, which could
  // invalidate iterators.
  for (size_t i = 0; i < components_.size(); ++i) {
    Ref<Component> c(components_[i].get());
    // The call stands on the right of |=, so later components still get the message after one has
    // handled it.
    if (c && !c->destroying_) any |= c->receiveMessage(message, arg);
  }
  return any;
}

GameObject* GameObject::find(std::string_view name) { return engine().findByName(name); }

GameObject* GameObject::findWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  engine().forEach(
      [&](GameObject& g) {
        // The callback cannot end the walk, so !found keeps the first match while the remaining
        // objects are passed over.
        if (!found && g.tag_ == tag && !g.destroying_) found = &g;
      },
      false);
  return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  engine().forEach(
      [&](GameObject& g) {
        if (g.tag_ == tag && !g.destroying_) out.push_back(&g);
      },
      false);
  return out;
}

void destroy(GameObject* go, double delay) {
  if (go) engine().requestDestroy(go, delay);
}
void destroy(Component* c, double delay) {
  if (!c) return;
  if (detail::componentAs<Transform>(c)) {
    Debug::logError("destroy: a transform goes with its object; destroy the object instead");
    return;
  }
  engine().requestDestroy(c, delay);
}
void dontDestroyOnLoad(GameObject* go) {
  if (go) engine().keepAcrossLoads(go);
}
void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  engine().forEach(fn, includeInactive);
}

}  // namespace eng
