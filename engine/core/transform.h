#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and
// the ordered list of children. World values come from one cached world matrix per transform,
// recomputed on demand only after this transform or an ancestor changed. A transform can be
// watched (a service that mirrors world placements, such as the physics world): each change of
// its world placement then queues it once in the engine's list of changed transforms.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quat.h"

namespace eng {

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& o);
  ENG_COMPONENT(Transform)

  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) {
    if (p == localPos_) return;
    localPos_ = p;
    worldChanged();
  }
  void setLocalRotation(Quat q) { assignLocalRotation(q.normalized()); }
  void setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    worldChanged();
  }
  Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { assignLocalRotation(Quat::euler(e)); }

  // A stale transform's position, rotation and scale are composed from its parent's world values
  // alone (as a refresh would), without rebuilding its own matrix: most are read once a change.
  Vec3 position() const { return worldStale_ ? stalePosition() : world_.pos; }
  Quat rotation() const { return worldStale_ ? staleRotation() : world_.rot; }
  Vec3 lossyScale() const { return worldStale_ ? staleScale() : world_.scale; }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void setForward(Vec3 f) { setRotation(Quat::lookRotation(f)); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  void translate(Vec3 delta, bool worldSpace = false);
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());
  void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { lookAt(target.position(), worldUp); }
  // lookAt(worldPoint, worldUp) for each in order, to the same bits; eight at a time side by side
  // (as long as none of a group is another's ancestor), so their long arithmetic chains overlap.
  static void lookAtEach(std::span<Transform* const> ts, Vec3 worldPoint, Vec3 worldUp = Vec3::up());

  // Hierarchy. Pointers are valid for the current frame only; keep Refs across frames.
  Transform* parent() const { return parent_; }
  void setParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* getChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& other) const;
  int getSiblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(1 << 30); }
  void detachChildren();

  // Watching (see the top of this file). Counted: each watcher adds one and removes it again.
  // A watched transform is always either up to date or queued, so a change below a stale
  // ancestor (whose walk stops early) can never go unseen.
  void addWatcher() {
    ++watchers_;
    (void)world();
  }
  void removeWatcher() {
    if (watchers_ > 0) --watchers_;
  }
  [[nodiscard]] bool watched() const { return watchers_ > 0; }
  [[nodiscard]] uint32_t watcherCount() const { return watchers_; }
  // A number kept here for the watcher (such as the first of its records for this transform), so
  // it finds them from the changed list without a search. -1 until the watcher sets it.
  [[nodiscard]] int32_t watchLink() const { return watchLink_; }
  void setWatchLink(int32_t link) { watchLink_ = link; }
  // Queues this transform for its watchers without a change of placement (for example when its
  // object's layer changed). Called by the engine's own classes.
  void notifyWatchers();
  // Called by the consumer of the changed list for each entry it takes; brings the world values
  // up to date, so the next change queues it again.
  void clearQueued() {
    queued_ = false;
    (void)world();
  }

 private:
  friend class Engine;
  friend class GameObject;
  std::vector<Transform*>* siblingList();
  // True while this object or an ancestor is being destroyed: its hierarchy is then fixed.
  bool inDestroyedSubtree() const;
  bool refuseChangeWhileDestroyed(const char* what, const Transform* other) const;
  // World placement: linear part (columns) and translation, with the rotation and lossy scale
  // composed alongside so neither is extracted from a possibly sheared matrix.
  struct World {
    Vec3 col[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 pos;
    Quat rot;
    Vec3 scale{1, 1, 1};
  };
  const World& world() const {
    if (worldStale_) refreshWorld();
    return world_;
  }
  void refreshWorld() const;
  Vec3 stalePosition() const;
  Quat staleRotation() const;
  Vec3 staleScale() const;
  // The local placement changed: this subtree's world values are stale. A stale transform's
  // descendants are always stale too (a refresh goes from the root down), so the walk stops at
  // a child that is stale already.
  void worldChanged();
  void assignLocalRotation(Quat q) {
    if (q == localRot_) return;
    localRot_ = q;
    worldChanged();
  }

  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_{1, 1, 1};
  // What a change's walk down the hierarchy reads sits together.
  Transform* parent_ = nullptr;
  mutable bool worldStale_ = true;
  bool queued_ = false;  // in the engine's changed list
  uint32_t watchers_ = 0;
  int32_t watchLink_ = -1;
  std::vector<Transform*> children_;
  mutable World world_;
};

}  // namespace eng
