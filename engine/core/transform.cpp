#include "engine/core/transform.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"

namespace eng {
namespace {
Vec3 safeDiv(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return std::fabs(y) < 1e-12f ? 0.0f : x / y; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Transform::Transform(const Transform& o)
    : Component(o), localPos_(o.localPos_), localRot_(o.localRot_), localScale_(o.localScale_) {}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPos_) : localPos_; }
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRot_ : localRot_; }
Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 p) const {
  // Walk up once, applying each level's scale, rotation and offset.
  for (const Transform* t = this; t; t = t->parent_) p = t->localPos_ + t->localRot_ * Vec3::scale(t->localScale_, p);
  return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 w) const {
  Vec3 local = parent_ ? parent_->inverseTransformPoint(w) : w;
  return safeDiv(localRot_.inverse() * (local - localPos_), localScale_);
}

void Transform::setPosition(Vec3 p) { localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p; }
void Transform::setRotation(Quat q) {
  localRot_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
}

void Transform::translate(Vec3 d, bool worldSpace) {
  setPosition(position() + (worldSpace ? d : rotation() * d));
}
void Transform::rotate(Vec3 e, bool worldSpace) {
  if (worldSpace)
    setRotation(Quat::euler(e) * rotation());
  else
    localRot_ = (localRot_ * Quat::euler(e)).normalized();
}
void Transform::lookAt(Vec3 p, Vec3 up) {
  Vec3 d = p - position();
  if (d.sqrMagnitude() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

Transform* Transform::getChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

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
  Vec3 wp = position(), ws = lossyScale();
  Quat wr = rotation();
  if (auto* list = siblingList()) std::erase(*list, this);
  parent_ = np;
  int newScene = np ? np->gameObject().sceneHandle() : go.sceneHandle();
  engine().moveRootTo(&go, newScene);  // records the scene on the whole subtree
  if (np)
    np->children_.push_back(this);
  else if (auto* s = engine().scene(newScene))
    s->roots.push_back(this);
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    localScale_ = np ? safeDiv(ws, np->lossyScale()) : ws;
  }
  engine().onActiveChanged(&go, wasActive);
}

void Transform::detachChildren() {
  if (refuseChangeWhileDestroyed("detachChildren", nullptr)) return;
  while (!children_.empty()) children_.back()->setParent(nullptr, true);
}

}  // namespace eng
