/*
 * Stores each object's placement as local values and derives the world ones when they are read.
 * World-space setters first convert into the parent's space and then store a local value, so only
 * refreshWorld() writes the world cache. A local change runs worldChanged(), which marks the
 * subtree stale and queues watched transforms with the engine. Hierarchy edits must keep two sides
 * in step: parent_ here, and the list that holds this transform, which is the parent's children_
 * or, for a root, the scene's roots.
 */
#include "engine/core/transform.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/math/quat_lanes.h"

namespace eng {
namespace {
// Divides per axis and gives 0 where the divisor is practically zero, so an axis flattened by a
// zero scale yields 0 and not infinity or NaN.
Vec3 safeDiv(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return std::fabs(y) < 1e-12f ? 0.0f : x / y; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

// The same expressions as refreshWorld(), so either way gives the same bits.
Vec3 Transform::stalePosition() const {
  if (!parent_) return localPos_;
  const World& pw = parent_->world();
  return pw.col[0] * localPos_.x + pw.col[1] * localPos_.y + pw.col[2] * localPos_.z + pw.pos;
}
Quat Transform::staleRotation() const {
  if (!parent_) return localRot_;
  return localRot_ == Quat{} ? parent_->world().rot : parent_->world().rot * localRot_;
}
Vec3 Transform::staleScale() const { return parent_ ? Vec3::scale(parent_->world().scale, localScale_) : localScale_; }

// Only the local placement is copied. Parent, children, watchers and the queued flag start at
// their defaults, and the world cache starts stale, so the copy belongs to no hierarchy until it
// is attached.
Transform::Transform(const Transform& o)
    : Component(o), localPos_(o.localPos_), localRot_(o.localRot_), localScale_(o.localScale_) {}

void Transform::refreshWorld() const {
  // An unturned level (most of a hierarchy's inner nodes) scales its parent's columns and keeps
  // its rotation: the same values the general form gives, without its products with zero.
  const bool turned = !(localRot_ == Quat{});
  if (!parent_) {
    if (turned) {
      world_.col[0] = localRot_ * Vec3{localScale_.x, 0, 0};
      world_.col[1] = localRot_ * Vec3{0, localScale_.y, 0};
      world_.col[2] = localRot_ * Vec3{0, 0, localScale_.z};
    } else {
      world_.col[0] = {localScale_.x, 0, 0};
      world_.col[1] = {0, localScale_.y, 0};
      world_.col[2] = {0, 0, localScale_.z};
    }
    world_.pos = localPos_;
    world_.rot = localRot_;
    world_.scale = localScale_;
  } else {
    // This call refreshes stale ancestors first, up to the root if need be. Example without
    // rotation: a parent at x = 10 with scale 2 and a child at local x = 1 with scale 3 give the
    // child world x = 2 * 1 + 10 = 12 and world scale 6.
    const World& pw = parent_->world();
    auto apply = [&pw](Vec3 v) { return pw.col[0] * v.x + pw.col[1] * v.y + pw.col[2] * v.z; };
    if (turned) {
      world_.col[0] = apply(localRot_ * Vec3{localScale_.x, 0, 0});
      world_.col[1] = apply(localRot_ * Vec3{0, localScale_.y, 0});
      world_.col[2] = apply(localRot_ * Vec3{0, 0, localScale_.z});
      world_.rot = pw.rot * localRot_;
    } else {
      world_.col[0] = pw.col[0] * localScale_.x;
      world_.col[1] = pw.col[1] * localScale_.y;
      world_.col[2] = pw.col[2] * localScale_.z;
      world_.rot = pw.rot;
    }
    world_.pos = apply(localPos_) + pw.pos;
    world_.scale = Vec3::scale(pw.scale, localScale_);
  }
  worldStale_ = false;
}

void Transform::worldChanged() {
  // Comes before the early return below, so a change to a watched transform is queued even if its
  // world values were stale already.
  if (watchers_ > 0 && !queued_) notifyWatchers();
  if (worldStale_) return;
  worldStale_ = true;
  for (Transform* c : children_) c->worldChanged();
}

void Transform::notifyWatchers() {
  if (queued_ || watchers_ == 0) return;
  queued_ = true;
  engine().queueChangedTransform(*this);
}

Vec3 Transform::transformPoint(Vec3 p) const {
  const World& w = world();
  return w.col[0] * p.x + w.col[1] * p.y + w.col[2] * p.z + w.pos;
}

// Undoes one level at a time from the root down: the parent's space first, then this level's
// offset, rotation and scale. It reads local values only, so no cache is refreshed. Example
// without rotation: with a parent at x = 10, scale 2, and this at local x = 1, scale 1, world x =
// 14 becomes (14 - 10) / 2 = 2 in the parent's space and 2 - 1 = 1 here.
Vec3 Transform::inverseTransformPoint(Vec3 w) const {
  const Vec3 d = (parent_ ? parent_->inverseTransformPoint(w) : w) - localPos_;
  // An unrotated, unscaled level gives the offset back unchanged (a zero component takes the long
  // way, which decides the sign of that zero).
  if (localRot_ == Quat{} && localScale_ == Vec3{1, 1, 1} && d.x != 0 && d.y != 0 && d.z != 0) return d;
  return safeDiv(localRot_.inverse() * d, localScale_);
}

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }
// World rotation is parent * local, so the parent's inverse goes on the left to solve for local.
void Transform::setRotation(Quat q) { assignLocalRotation((parent_ ? parent_->rotation().inverse() * q : q).normalized()); }

void Transform::translate(Vec3 d, bool worldSpace) {
  // A local delta is turned by the rotation but not scaled, so its length stays in world units.
  setPosition(position() + (worldSpace ? d : rotation() * d));
}
void Transform::rotate(Vec3 e, bool worldSpace) {
  // A world turn is multiplied on the left of the world rotation; a local turn goes on the right
  // of the local one and needs no parent.
  if (worldSpace)
    setRotation(Quat::euler(e) * rotation());
  else
    assignLocalRotation((localRot_ * Quat::euler(e)).normalized());
}
void Transform::lookAt(Vec3 p, Vec3 up) {
  Vec3 d = p - position();
  // Within about 1e-6 units of the point there is no usable direction, so the rotation is left as
  // it is.
  if (d.sqrMagnitude() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

void Transform::lookAtEach(std::span<Transform* const> ts, Vec3 p, Vec3 up) {
  constexpr size_t kLanes = FacingLanes::kCount;
  const size_t n = ts.size();
  for (size_t k = 0; k < n; k += kLanes) {
    Transform* const* b = ts.data() + k;
    const size_t m = std::min(kLanes, n - k);
    // Spread over the heap: the next group is asked for early, then its parents.
    for (size_t i = 0; i < kLanes; ++i) {
      if (k + 2 * kLanes + i < n) __builtin_prefetch(b[2 * kLanes + i]);
      if (k + kLanes + i < n) __builtin_prefetch(b[kLanes + i]->parent_);
    }
    // One under an earlier one of its group would be placed by that one's new turn: one at a time.
    bool nested = false;
    // The last of the group is not checked: its turn comes after the others are done, so its
    // children cannot be affected within this group. Any child at all counts as nesting, which is
    // cheaper than looking for the child in the group and costs only the slower path.
    for (size_t i = 0; i + 1 < m; ++i) nested |= !b[i]->children_.empty();
    if (nested) {
      for (size_t i = 0; i < m; ++i) b[i]->lookAt(p, up);
      continue;
    }
    FacingLanes lanes;
    unsigned turn = 0;
    for (size_t i = 0; i < kLanes; ++i) {
      if (i >= m) {
        lanes.dir[i] = Vec3::forward();  // an unused lane
        continue;
      }
      const Transform& t = *b[i];
      const Vec3 d = p - t.position();
      lanes.dir[i] = d;
      // Same threshold as lookAt(), so a transform too close to the point keeps its rotation here
      // too.
      if (d.sqrMagnitude() > 1e-12f) turn |= 1u << i;
      if (t.parent_) {
        lanes.parentRot[i] = t.parent_->rotation();
        lanes.parented |= 1u << i;
      }
    }
    Quat local[kLanes];
    const unsigned done = facingRotations(lanes, up, local);
    for (size_t i = 0; i < m; ++i) {
      if (!(turn & (1u << i))) continue;
      // Lanes whose bit is missing from the result mask are worked out by the ordinary lookAt().
      if (done & (1u << i))
        b[i]->assignLocalRotation(local[i]);
      else
        b[i]->lookAt(p, up);
    }
  }
}

Transform* Transform::getChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

// Each step takes the first direct child with the name and never goes back: if two children are
// called "a" and only the second holds "b", "a/b" gives null. "a/b" is cut into "a" with "b" left,
// then "b" with nothing left. An empty path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Counts a transform as its own child, which setParent() relies on to refuse making an object its
// own parent.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

bool Transform::inDestroyedSubtree() const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->gameObject().isDestroying()) return true;
  return false;
}

// The teardown of a destroyed subtree walks its children in place; a move into, out of or within
// it would make that walk miss an object, which would then be deleted without its hooks.
bool Transform::refuseChangeWhileDestroyed(const char* what, const Transform* other) const {
  if (!inDestroyedSubtree() && !(other && other->inDestroyedSubtree())) return false;
  Debug::logError(std::string(what) + ": '" + gameObject().name() +
                  "' or its new parent is being destroyed; change the hierarchy before destroying it");
  return true;
}

// The answer depends on parent_, so a caller changing the parent must fetch the old list first.
// Null when this is a root and the engine has no scene for its handle.
std::vector<Transform*>* Transform::siblingList() {
  if (parent_) return &parent_->children_;
  auto* s = engine().scene(gameObject().sceneHandle());
  return s ? &s->roots : nullptr;
}

int Transform::getSiblingIndex() const {
  auto* list = const_cast<Transform*>(this)->siblingList();
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i] == this) return static_cast<int>(i);
  return 0;
}

void Transform::setSiblingIndex(int index) {
  if (refuseChangeWhileDestroyed("setSiblingIndex", nullptr)) return;
  auto* list = siblingList();
  if (!list) return;
  std::erase(*list, this);
  // Clamped after the erase, so the index refers to the list without this transform. In a list of
  // 4, 3 remain, and any index from 3 up puts it last.
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::setParent(Transform* np, bool worldPositionStays) {
  if (np == parent_) return;
  if (np && np->isChildOf(*this)) {
    Debug::logError("setParent: an object cannot become a child of itself or of its descendants");
    return;
  }
  if (refuseChangeWhileDestroyed("setParent", np)) return;
  GameObject& go = gameObject();
  bool wasActive = go.activeInHierarchy();
  // World values and the active state must be read before parent_ changes, since they come from
  // the old ancestors.
  Vec3 wp = position(), ws = lossyScale();
  Quat wr = rotation();
  if (auto* list = siblingList()) std::erase(*list, this);
  parent_ = np;
  GameObject::hierarchyChanged();
  worldChanged();
  // Without a new parent the object becomes a root of the scene it is already in.
  int newScene = np ? np->gameObject().sceneHandle() : go.sceneHandle();
  engine().moveRootTo(&go, newScene);  // records the scene on the whole subtree
  if (np)
    np->children_.push_back(this);
  else if (auto* s = engine().scene(newScene))
    s->roots.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    // Scale is restored by per-axis division: world scale 6 under a parent of 2 gives local 3.
    // Where the new parent's scale is zero the local scale becomes 0 and the old size is lost.
    setLocalScale(np ? safeDiv(ws, np->lossyScale()) : ws);
  }
  engine().onActiveChanged(&go, wasActive);
}

void Transform::detachChildren() {
  if (refuseChangeWhileDestroyed("detachChildren", nullptr)) return;
  while (!children_.empty()) children_.back()->setParent(nullptr, true);
}

}  // namespace eng
