#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace eng::physics {

namespace {
constexpr float kRestingDepth = 1e-3f;
// How far a body's collider may move before the shapes around it are looked up again.
constexpr float kNearRoom = 1.0f;

// A solid box or capsule moved without turning or changing size (most moves): the world form
// needs only its new centre.
// Bit for bit (a zero's sign included), so the world form made from either is the same.
bool movedOnly(const Placement& p, const Placement& last) {
  if (p.kind != last.kind || (p.kind != ShapeKind::Box && p.kind != ShapeKind::Capsule)) return false;
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  return same(p.rotation, last.rotation) && same(p.halfExtents, last.halfExtents) && same(p.radius, last.radius) &&
         same(p.height, last.height) && p.axis == last.axis;
}

void prefetchObject(const void* p, size_t size) {
  const auto* bytes = static_cast<const char*>(p);
  for (size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at);
}
}  // namespace

PhysicsSystem& PhysicsSystem::get() {
  // Never destroyed: the engine keeps a pointer to it until the process ends.
  static PhysicsSystem* sys = new PhysicsSystem();
  return *sys;
}

PhysicsSystem::PhysicsSystem() { engine().addSystem(this); }

void PhysicsSystem::reset() {
  // The engine deletes every object without running hooks: forget them all.
  world_ = ContactWorld();
  colliders_.clear();
  shapeSlots_.clear();
  bodies_.clear();
  bodyIndex_.clear();
  bodiesChanged_ = true;
  fullSync_ = false;
  bodied_.clear();
  bodiedStale_ = true;
  syncStamp_ = ~0ull;
  gravity = {0, -9.81f, 0};
  near_.clear();
  freeNear_.clear();
  solidsChanged();
}

// ---------------------------------------------------------------- registry

void PhysicsSystem::addCollider(ColliderBase& c) {
  if (c.slot_ >= 0) return;
  if (bodiesChanged_) rebuildBodyIndex();
  Transform& t = c.transform();
  ColliderEntry e;
  e.ref = &c;
  e.transform = &t;
  e.last = c.worldPlacement();
  Rigidbody* body = bodyFor(c.gameObject());
  e.body = body;
  ShapeDesc d;
  d.placement = e.last;
  d.layer = e.layer = static_cast<uint8_t>(c.gameObject().layer() & 31);
  e.layerRev = GameObject::layerRevision();
  d.isTrigger = e.trigger = c.isTrigger;
  d.hasBody = e.hasBody = body != nullptr;
  d.userId = c.id().key();
  e.shape = c.shape_ = world_.add(d);
  c.slot_ = static_cast<int>(colliders_.size());
  e.next = t.watchLink();
  t.setWatchLink(c.slot_);
  if (shapeSlots_.size() <= e.shape.index) shapeSlots_.resize(e.shape.index + 1);
  shapeSlots_[e.shape.index] = {c.slot_, e.shape.gen, 0, false};
  colliders_.push_back(e);
  if (body) bodiedStale_ = true;
  if (solidWithoutBody(e)) solidsChanged();
  // Watched from now on; queued once so fields set right after enabling are read at the next sync.
  t.addWatcher();
  t.notifyWatchers();
}

void PhysicsSystem::unlinkEntry(size_t at) {
  Transform* t = colliders_[at].transform.get();
  if (!t) return;
  const int32_t next = colliders_[at].next;
  colliders_[at].next = -1;
  if (t->watchLink() == static_cast<int32_t>(at)) {
    t->setWatchLink(next);
    return;
  }
  for (int32_t s = t->watchLink(); s >= 0; s = colliders_[static_cast<size_t>(s)].next)
    if (colliders_[static_cast<size_t>(s)].next == static_cast<int32_t>(at)) {
      colliders_[static_cast<size_t>(s)].next = next;
      return;
    }
}

void PhysicsSystem::relinkEntry(size_t from, size_t to) {
  Transform* t = colliders_[to].transform.get();
  if (!t) return;
  if (t->watchLink() == static_cast<int32_t>(from)) {
    t->setWatchLink(static_cast<int32_t>(to));
    return;
  }
  for (int32_t s = t->watchLink(); s >= 0; s = colliders_[static_cast<size_t>(s)].next)
    if (colliders_[static_cast<size_t>(s)].next == static_cast<int32_t>(from)) {
      colliders_[static_cast<size_t>(s)].next = static_cast<int32_t>(to);
      return;
    }
}

void PhysicsSystem::eraseEntry(size_t at) {
  if (solidWithoutBody(colliders_[at])) solidsChanged();
  releaseNear(colliders_[at]);
  unlinkEntry(at);
  if (const uint32_t i = colliders_[at].shape.index; i < shapeSlots_.size()) shapeSlots_[i].entry = -1;
  const size_t last = colliders_.size() - 1;
  if (at < last) {
    colliders_[at] = colliders_[last];
    relinkEntry(last, at);
    if (const uint32_t i = colliders_[at].shape.index; i < shapeSlots_.size())
      shapeSlots_[i].entry = static_cast<int32_t>(at);
    if (ColliderBase* moved = colliders_[at].ref.get()) moved->slot_ = static_cast<int>(at);
  }
  colliders_.pop_back();
}

void PhysicsSystem::removeCollider(ColliderBase& c) {
  if (c.slot_ < 0) return;
  const size_t at = static_cast<size_t>(c.slot_);
  world_.remove(colliders_[at].shape);
  if (colliders_[at].body.id().gen != 0) bodiedStale_ = true;
  c.transform().removeWatcher();
  eraseEntry(at);
  c.slot_ = -1;
  c.shape_ = {};
}

void PhysicsSystem::addBody(Rigidbody& b) {
  if (b.slot_ >= 0) return;
  b.slot_ = static_cast<int>(bodies_.size());
  bodies_.emplace_back(&b);
  bodiesChanged_ = true;
}

void PhysicsSystem::removeBody(Rigidbody& b) {
  if (b.slot_ < 0) return;
  const size_t at = static_cast<size_t>(b.slot_);
  if (at + 1 < bodies_.size()) {
    bodies_[at] = bodies_.back();
    if (Rigidbody* moved = bodies_[at].get()) moved->slot_ = static_cast<int>(at);
  }
  bodies_.pop_back();
  b.slot_ = -1;
  bodiesChanged_ = true;
}

void PhysicsSystem::rebuildBodyIndex() {
  bodyIndex_.clear();
  for (const auto& r : bodies_)
    if (Rigidbody* b = r.get()) bodyIndex_[b->gameObject().id().key()] = b;
  ++bodyIndexRev_;
  bodiesChanged_ = false;
  fullSync_ = true;  // every collider's nearest body may have changed
}

Rigidbody* PhysicsSystem::bodyFor(const GameObject& go) const {
  if (bodyIndex_.empty()) return nullptr;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    auto it = bodyIndex_.find(t->gameObject().id().key());
    if (it != bodyIndex_.end()) return it->second;
  }
  return nullptr;
}

ColliderBase* PhysicsSystem::colliderOf(ShapeId id) const {
  if (!world_.valid(id)) return nullptr;
  const uint64_t key = world_.userId(id);
  ColliderBase* c = Ref<ColliderBase>::fromId({static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32)}).get();
  return c && c->shape_ == id ? c : nullptr;
}

// ---------------------------------------------------------------- sync

bool PhysicsSystem::syncEntry(ColliderEntry& e, const Transform* t) {
  ColliderBase* c = e.ref.get();
  if (!c) return false;
  // A move reads the collider and its transform only: its object is visited when a layer or the
  // hierarchy changed somewhere.
  Placement p = t ? c->placementIn(*t) : c->worldPlacement();
  if (!(p == e.last)) {
    if (movedOnly(p, e.last))
      world_.moveCentre(e.shape, p.centre);
    else
      world_.setPlacement(e.shape, p);
    e.last = p;
    if (solidWithoutBody(e)) solidsChanged();
  }
  // The world is told only what changed.
  if (const uint64_t layers = GameObject::layerRevision(); layers != e.layerRev) {
    e.layerRev = layers;
    if (const auto layer = static_cast<uint8_t>(c->gameObject().layer() & 31); layer != e.layer) {
      world_.setLayer(e.shape, layer);
      e.layer = layer;
      solidsChanged();
    }
  }
  if (c->isTrigger != e.trigger) {
    world_.setTrigger(e.shape, c->isTrigger);
    e.trigger = c->isTrigger;
    solidsChanged();
  }
  // The nearest body is looked up again only after a change of parents or of the bodies; without
  // either, a body found before is still registered (its removal changes the bodies).
  const uint64_t hierarchy = GameObject::hierarchyRevision();
  if (e.bodyHierarchy == hierarchy && e.bodyIndexRev == bodyIndexRev_) return true;
  e.bodyHierarchy = hierarchy;
  e.bodyIndexRev = bodyIndexRev_;
  Rigidbody* body = bodyFor(c->gameObject());
  if (!(e.body == body)) {
    e.body = body;
    bodiedStale_ = true;
    shapeSlots_[e.shape.index].stayRev = 0;
  }
  if ((body != nullptr) != e.hasBody) {
    world_.setHasBody(e.shape, body != nullptr);
    e.hasBody = body != nullptr;
    solidsChanged();
  }
  return true;
}

void PhysicsSystem::syncChangedTransforms() {
  auto& changed = engine().changedTransforms();
  // Index loop: nothing here moves a transform, but the list may be appended to by a watcher.
  for (size_t k = 0; k < changed.size(); ++k) {
    // Objects are scattered over the heap: what the entries a few places on will read is asked
    // for early, a step at a time (the transform, then its parent and its first collider).
    if (k + 8 < changed.size())
      if (const Transform* far = changed[k + 8].get()) prefetchObject(far, sizeof(Transform));
    if (k + 4 < changed.size())
      if (const Transform* near = changed[k + 4].get()) {
        if (const Transform* p = near->parent()) prefetchObject(p, sizeof(Transform));
        if (near->watchLink() >= 0) {
          const ColliderEntry& e = colliders_[static_cast<size_t>(near->watchLink())];
          prefetchObject(&e, 128);
          if (const ColliderBase* c = e.ref.get()) prefetchObject(c, sizeof(SphereCollider));
        }
      }
    Transform* t = changed[k].get();
    if (!t) continue;
    t->clearQueued();
    // The registered colliders of the transform, straight from its watch link.
    for (int32_t s = t->watchLink(); s >= 0; s = colliders_[static_cast<size_t>(s)].next)
      syncEntry(colliders_[static_cast<size_t>(s)], t);
  }
  changed.clear();
}

void PhysicsSystem::syncAll() {
  if (bodiesChanged_) rebuildBodyIndex();
  if (!fullSync_) {
    syncChangedTransforms();
    const auto& t = engine().time;
    syncStamp_ = (t.frame << 32) ^ (t.fixedCount << 1) ^ (t.inFixed ? 1u : 0u);
    return;
  }
  fullSync_ = false;
  for (auto& r : engine().changedTransforms())
    if (Transform* t = r.get()) t->clearQueued();
  engine().changedTransforms().clear();
  for (size_t i = 0; i < colliders_.size();) {
    if (syncEntry(colliders_[i], colliders_[i].transform.get())) {
      ++i;
      continue;
    }
    // Gone without its disable hook (cannot happen through the engine; kept safe anyway).
    world_.remove(colliders_[i].shape);
    eraseEntry(i);
  }
  const auto& t = engine().time;
  syncStamp_ = (t.frame << 32) ^ (t.fixedCount << 1) ^ (t.inFixed ? 1u : 0u);
}

void PhysicsSystem::syncForQuery() {
  const auto& t = engine().time;
  const uint64_t stamp = (t.frame << 32) ^ (t.fixedCount << 1) ^ (t.inFixed ? 1u : 0u);
  if (stamp != syncStamp_) syncAll();
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::integrateBodies(float dt) {
  for (const auto& r : bodies_) {
    Rigidbody* b = r.get();
    if (!b) continue;
    // Most bodies are kinematic and unmoved: their objects are not visited.
    if (b->isKinematic && !b->hasMovePos_ && !b->hasMoveRot_) {
      b->force_ = b->impulse_ = Vec3::zero();
      continue;
    }
    Transform& t = b->transform();
    if (b->hasMovePos_) t.setPosition(b->movePos_);
    if (b->hasMoveRot_) t.setRotation(b->moveRot_);
    b->hasMovePos_ = b->hasMoveRot_ = false;
    if (!b->isKinematic) {
      Vec3 v = b->velocity + b->force_ * dt + b->impulse_;
      if (b->useGravity) v += gravity * dt;
      if (b->drag > 0) v *= 1.0f / (1.0f + b->drag * dt);
      b->velocity = v;
      if (!(v == Vec3::zero())) t.setPosition(t.position() + v * dt);
      const Vec3 w = b->angularVelocity;
      const float wm = w.magnitude();
      if (!b->freezeRotation && wm > 1e-9f)
        t.setRotation(Quat::angleAxis(wm * dt * kRad2Deg, w / wm) * t.rotation());
    }
    b->force_ = b->impulse_ = Vec3::zero();
  }
}

// A dynamic body whose solid colliders overlap a solid collider without a body is pushed out along
// the contact normal and loses its velocity into the surface, so it stops on it or rests on it.
void PhysicsSystem::rebuildBodied() {
  bodied_.clear();
  for (const ColliderEntry& e : colliders_)
    if (e.body.id().gen != 0) bodied_.push_back(e.ref);
  bodiedStale_ = false;
}

const std::vector<ShapeId>& PhysicsSystem::solidsNear(ColliderEntry& e, const Aabb& box) {
  if (e.near < 0) {
    if (!freeNear_.empty()) {
      e.near = freeNear_.back();
      freeNear_.pop_back();
    } else {
      e.near = static_cast<int32_t>(near_.size());
      near_.emplace_back();
    }
  }
  NearSolids& n = near_[static_cast<size_t>(e.near)];
  if (n.rev == solidRev_ && n.room.contains(box)) {
    world_.catchUp();
    return n.ids;
  }
  n.rev = solidRev_;
  n.room = box.grown(kNearRoom);
  world_.solidsNear(n.room, kAllLayers, n.ids);
  return n.ids;
}

void PhysicsSystem::releaseNear(ColliderEntry& e) {
  if (e.near < 0) return;
  near_[static_cast<size_t>(e.near)].rev = 0;
  freeNear_.push_back(e.near);
  e.near = -1;
}

void PhysicsSystem::resolveDynamicBodies() {
  if (bodiedStale_) rebuildBodied();
  bodyColliders_.clear();
  for (const Ref<ColliderBase>& r : bodied_) {
    ColliderBase* c = r.get();
    // Triggers first: they are told apart without visiting their bodies.
    if (!c || c->slot_ < 0 || c->isTrigger) continue;
    const size_t i = static_cast<size_t>(c->slot_);
    const ColliderEntry& e = colliders_[i];
    if (e.last.kind == ShapeKind::Box2D) continue;  // the world's kind of the shape
    Rigidbody* b = e.body.get();
    if (!b || b->isKinematic || b->slot_ < 0) continue;
    bodyColliders_.emplace_back(static_cast<uint32_t>(b->slot_), static_cast<uint32_t>(i));
  }
  std::sort(bodyColliders_.begin(), bodyColliders_.end());
  for (size_t g = 0; g < bodyColliders_.size();) {
    size_t end = g;
    while (end < bodyColliders_.size() && bodyColliders_[end].first == bodyColliders_[g].first) ++end;
    Rigidbody* b = bodies_[bodyColliders_[g].first].get();
    for (int pass = 0; pass < 4 && b; ++pass) {
      bool pushed = false;
      for (size_t k = g; k < end; ++k) {
        ColliderEntry& e = colliders_[bodyColliders_[k].second];
        const ShapeId s = e.shape;
        const ShapeKind kind = e.last.kind;
        const Geom geom = world_.geom(s);
        // The solid shapes without a body that a query of the collider's volume would find.
        const Aabb box = bounds(kind, geom);
        Vec3 push;
        for (ShapeId o : solidsNear(e, box)) {
          if (!world_.meets(o, kind, geom, box)) continue;
          const ShapeInfo oi = world_.info(o);
          Vec3 n;
          float depth;
          // A body is left sunk in by a hair, so a resting contact reads as touching every step.
          if (!penetration(kind, geom, oi.kind, world_.geom(o), n, depth) || depth <= kRestingDepth) continue;
          // Deepest push per axis direction, so two overlapping floor pieces do not add up.
          Vec3 d = n * (depth - kRestingDepth);
          auto merge = [](float cur, float add) {
            if (add > 0) return std::max(cur, add);
            if (add < 0) return std::min(cur, add);
            return cur;
          };
          push = {merge(push.x, d.x), merge(push.y, d.y), merge(push.z, d.z)};
          const float into = Vec3::dot(b->velocity, n);
          if (into < 0) b->velocity -= n * into;
        }
        if (push == Vec3::zero()) continue;
        pushed = true;
        Transform& t = b->transform();
        t.setPosition(t.position() + push);
        for (size_t q = g; q < end; ++q) {
          ColliderEntry& moved = colliders_[bodyColliders_[q].second];
          syncEntry(moved, moved.transform.get());
        }
      }
      if (!pushed) break;
    }
    g = end;
  }
}

void PhysicsSystem::physicsStep() {
  const float dt = Time::fixedDeltaTime();
  if (bodiesChanged_) rebuildBodyIndex();
  integrateBodies(dt);
  syncAll();
  resolveDynamicBodies();
  world_.step();
  deliver();
}

// ---------------------------------------------------------------- contact hooks

PhysicsSystem::ShapeSlot* PhysicsSystem::shapeSlotOf(ShapeId id) {
  if (id.index >= shapeSlots_.size()) return nullptr;
  ShapeSlot& s = shapeSlots_[id.index];
  return s.entry >= 0 && s.gen == id.gen ? &s : nullptr;
}

bool PhysicsSystem::stayWanted(ShapeSlot& s) {
  const uint64_t rev = GameObject::stayRevision();
  if (s.stayRev != rev) {
    const ColliderEntry& e = colliders_[static_cast<size_t>(s.entry)];
    ColliderBase* c = e.ref.get();
    s.stay = c && receivesStay(*c, e.body.get());
    s.stayRev = rev;
  }
  return s.stay;
}

bool PhysicsSystem::receivesStay(const ColliderBase& c, const Rigidbody* body) {
  const GameObject& own = c.gameObject();
  return own.receivesContactStay() || (body && &body->gameObject() != &own && body->gameObject().receivesContactStay());
}

void PhysicsSystem::callHooks(GameObject& go, ContactPhase phase, bool flat, bool trigger, ColliderBase& other,
                              const Collision* collision) {
  if (phase == ContactPhase::Stay && !go.receivesContactStay()) return;
  // A snapshot: hooks may add or destroy components. Nested use stacks on the same buffer.
  const size_t start = receivers_.size();
  for (const auto& c : go.components()) receivers_.emplace_back(c.get());
  for (size_t k = start; k < receivers_.size(); ++k) {
    Component* c = receivers_[k].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (flat) {
      if (!trigger) continue;  // flat solid contacts have no hooks
      auto& o = static_cast<Collider2D&>(other);
      if (phase == ContactPhase::Enter)
        c->onTriggerEnter2D(o);
      else if (phase == ContactPhase::Stay)
        c->onTriggerStay2D(o);
      else
        c->onTriggerExit2D(o);
    } else if (trigger) {
      auto& o = static_cast<Collider&>(other);
      if (phase == ContactPhase::Enter)
        c->onTriggerEnter(o);
      else if (phase == ContactPhase::Stay)
        c->onTriggerStay(o);
      else
        c->onTriggerExit(o);
    } else {
      if (phase == ContactPhase::Enter)
        c->onCollisionEnter(*collision);
      else if (phase == ContactPhase::Stay)
        c->onCollisionStay(*collision);
      else
        c->onCollisionExit(*collision);
    }
  }
  receivers_.resize(start);
}

void PhysicsSystem::deliver() {
  // The event list stays put until the next step, whatever the hooks do to the world.
  const std::span<const ContactEvent> events = world_.events();
  for (const ContactEvent& e : events) {
    // Most contacts stay touching step after step; where no component on either side has a stay
    // hook there is nothing to deliver, which the registry entries know without visiting objects.
    if (e.phase == ContactPhase::Stay) {
      ShapeSlot* sa = shapeSlotOf(e.a);
      ShapeSlot* sb = shapeSlotOf(e.b);
      if (sa && sb && !stayWanted(*sa) && !stayWanted(*sb)) continue;
    }
    ColliderBase* ca = colliderOf(e.a);
    ColliderBase* cb = colliderOf(e.b);
    if (!ca || !cb) continue;
    // The nearest bodies as of this step's sync (the registry entries keep them).
    Rigidbody* ba = ca->slot_ >= 0 ? colliders_[static_cast<size_t>(ca->slot_)].body.get() : nullptr;
    Rigidbody* bb = cb->slot_ >= 0 ? colliders_[static_cast<size_t>(cb->slot_)].body.get() : nullptr;
    // Most contacts stay touching step after step; where no component on either side has a stay
    // hook there is nothing to deliver.
    if (e.phase == ContactPhase::Stay && !receivesStay(*ca, ba) && !receivesStay(*cb, bb)) continue;
    // A collider switched off by an earlier hook of this step gets nothing more.
    if (!ca->isActiveAndEnabled() || !cb->isActiveAndEnabled()) continue;
    const bool flat = ca->serviceKind() == ColliderBase::kKindFlat;
    Collision forA, forB;
    if (!flat && !e.trigger) {
      const ShapeKind ka = world_.info(e.a).kind, kb = world_.info(e.b).kind;
      const Geom& ga = world_.geom(e.a);
      const Geom& gb = world_.geom(e.b);
      Vec3 n;
      float depth;
      if (!penetration(ka, ga, kb, gb, n, depth)) n = (ga.c - gb.c).normalized();
      const Vec3 va = ba && !ba->isKinematic ? ba->velocity : Vec3::zero();
      const Vec3 vb = bb && !bb->isKinematic ? bb->velocity : Vec3::zero();
      forA = {static_cast<Collider*>(cb), bb, &cb->gameObject(), &cb->transform(), vb - va,
              closestPoint(kb, gb, ga.c), n};
      forB = {static_cast<Collider*>(ca), ba, &ca->gameObject(), &ca->transform(), va - vb,
              closestPoint(ka, ga, gb.c), -n};
    }
    // Side a: its collider's object, then its body's object when the body sits on an ancestor.
    Ref<ColliderBase> refA(ca), refB(cb);
    auto side = [&](ColliderBase& self, Rigidbody* body, ColliderBase& other, const Collision& col) {
      GameObject& own = self.gameObject();
      callHooks(own, e.phase, flat, e.trigger, other, &col);
      if (body && &body->gameObject() != &own) {
        Ref<Rigidbody> keep(body);
        if (keep) callHooks(body->gameObject(), e.phase, flat, e.trigger, other, &col);
      }
    };
    side(*ca, ba, *cb, forA);
    if (refA && refB) side(*cb, bb, *ca, forB);
  }
}

}  // namespace eng::physics
