#pragma once
// Components belong to one scene object. Their hooks run only while the object is active in the
// hierarchy and the component is enabled (creation runs regardless of the enabled flag).
// Only behaviours take part in the per-frame hooks (fixed step, update, late update).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
class Engine;

// Declares the copy used when a template is instantiated. Every concrete component needs it.
// It also gives the type a key of its own, so a look-up of a final component type compares keys
// instead of casting, and tells whether the type has a stay contact hook or a per-frame hook (a
// class derived from it without a declaration of its own is taken to have both).
#define ENG_COMPONENT(Type)                                                                          \
  std::unique_ptr<::eng::Component> clone() const override { return std::make_unique<Type>(*this); } \
  using EngComponentSelf = Type;                                                                     \
  static const void* engTypeKey() {                                                                  \
    static const char key = 0;                                                                       \
    return &key;                                                                                     \
  }                                                                                                  \
  const void* typeKey() const override { return engTypeKey(); }                                      \
  bool receivesContactStay() const override {                                                        \
    return typeid(*this) != typeid(Type) || ::eng::detail::overridesContactStay<Type>();             \
  }                                                                                                  \
  bool hasFrameHooks() const override {                                                              \
    return typeid(*this) != typeid(Type) || ::eng::detail::overridesFrameHooks<Type>();              \
  }

class PointerHandler;
class Component;

namespace detail {
// Whether T (or a class between it and Component) overrides one of the stay contact hooks: the
// member named through T then belongs to that class rather than to Component.
template <class T>
constexpr bool overridesContactStay() {
  return !std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)> ||
         !std::is_same_v<decltype(&T::onCollisionStay), void (Component::*)(const Collision&)> ||
         !std::is_same_v<decltype(&T::onTriggerStay2D), void (Component::*)(Collider2D&)>;
}
// The same for the per-frame hooks (fixed step, update, late update).
template <class T>
constexpr bool overridesFrameHooks() {
  return !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()> ||
         !std::is_same_v<decltype(&T::update), void (Component::*)()> ||
         !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
}
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  // A copy carries the fields but none of the lifecycle state, routines, delayed calls or handlers.
  Component(const Component& o);
  ~Component() override = default;

  [[nodiscard]] GameObject& gameObject() const { return *go_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] bool compareTag(std::string_view tag) const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  [[nodiscard]] bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Contact hooks, delivered after the physics step.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter2D(Collider2D&) {}
  virtual void onTriggerStay2D(Collider2D&) {}
  virtual void onTriggerExit2D(Collider2D&) {}

  virtual std::unique_ptr<Component> clone() const { return nullptr; }
  // The key of the concrete type when it declares ENG_COMPONENT (null otherwise).
  [[nodiscard]] virtual const void* typeKey() const { return nullptr; }
  // Whether a stay contact hook of this component may do something. Contacts that stay touching
  // are delivered every step; the physics skips objects where no component has such a hook.
  // Without ENG_COMPONENT a type is taken to have one.
  [[nodiscard]] virtual bool receivesContactStay() const { return true; }
  // Whether a per-frame hook of this behaviour may do something: one that has none is left out
  // of the frame's calls (with many such objects those calls cost more than the frame's work).
  // Without ENG_COMPONENT a type is taken to have one.
  [[nodiscard]] virtual bool hasFrameHooks() const { return true; }

  // Routines run while the object is active; disabling only this component does not stop them.
  RoutineHandle startCoroutine(Routine r);
  void stopCoroutine(RoutineHandle h);
  void stopAllCoroutines();

  // Delayed calls by name: they go on while the object is inactive and end when it is destroyed.
  void invoke(std::string name, double delaySeconds, std::function<void()> fn);
  void invokeRepeating(std::string name, double delaySeconds, double rate, std::function<void()> fn);
  void invokeRealtime(std::string name, double delaySeconds, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  [[nodiscard]] bool isInvoking(std::string_view name) const;

  // Named messages (host messages, sendMessage) reach only handlers registered here.
  void registerMessage(std::string name, std::function<void(std::string_view)> handler);
  bool receiveMessage(std::string_view name, std::string_view arg);

  [[nodiscard]] bool receivesFrameHooks() const { return receivesFrames_; }
  // Set by an engine service's base class (0 for every other component), so the service can
  // recognise its own components on an object without a dynamic cast.
  [[nodiscard]] uint8_t serviceKind() const { return serviceKind_; }

  // Used by the engine's own classes: the pointer dispatch's cast of this component to a pointer
  // handler, made once (a copy starts without it: its own address differs).
  mutable PointerHandler* pointerHandler_ = nullptr;
  mutable bool pointerHandlerKnown_ = false;
  [[nodiscard]] bool hasStarted() const { return started_; }

 protected:
  bool receivesFrames_ = false;
  uint8_t serviceKind_ = 0;

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* go_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool hooked_ = false;  // onEnable ran and onDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  int frameSlot_ = -1;
  std::vector<std::pair<std::string, std::function<void(std::string_view)>>> messages_;
};

namespace detail {
// The casts to T met so far, by the component's dynamic type: where its T part sits, or that it
// has none. A look-up over many objects meets few types, and a failed dynamic cast compares type
// names all the way up the hierarchy. Fixed size, so a type first met mid-play allocates nothing;
// once full, further types are cast each time.
template <class T>
class CastCache {
 public:
  static T* cast(Component* c) {
    const std::type_info* type = &typeid(*c);
    size_t i = slotOf(type);
    for (size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
      const Entry& e = table_[i];
      if (e.type == type) return e.offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
      if (e.type == nullptr) break;
    }
    T* t = dynamic_cast<T*>(c);
    if (used_ < kSlots / 2) {
      ++used_;
      table_[i] = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA};
    }
    return t;
  }

 private:
  static constexpr size_t kSlots = 64;
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  struct Entry {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  static size_t slotOf(const std::type_info* type) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 58);
  }
  static inline Entry table_[kSlots] = {};
  static inline size_t used_ = 0;
};

// `c` as a T, or null. A final T that declares ENG_COMPONENT itself is recognised by its type key.
template <class T>
T* componentAs(Component* c) {
  if constexpr (std::is_final_v<T> && requires { typename T::EngComponentSelf; }) {
    if constexpr (std::is_same_v<typename T::EngComponentSelf, T>)
      return c->typeKey() == T::engTypeKey() ? static_cast<T*>(c) : nullptr;
    else
      return CastCache<T>::cast(c);
  } else {
    return CastCache<T>::cast(c);
  }
}
// `c`, whose type key is `key`, added to `out` when it is a T.
template <class T>
void collectKeyed(Component* c, const void* key, std::vector<T*>& out) {
  if constexpr (std::is_final_v<T> && requires { typename T::EngComponentSelf; }) {
    if constexpr (std::is_same_v<typename T::EngComponentSelf, T>) {
      if (key == T::engTypeKey()) out.push_back(static_cast<T*>(c));
      return;
    }
  }
  if (auto* t = CastCache<T>::cast(c)) out.push_back(t);
}
}  // namespace detail

// A component with per-frame hooks.
class Behaviour : public Component {
 public:
  Behaviour() { receivesFrames_ = true; }
};

}  // namespace eng
