#pragma once
// The physics world of the scene objects (internal; game code uses physics.h). One per process,
// registered with the engine on first use: it keeps the registered colliders and bodies, runs
// the physics step in the engine's fixed step and delivers the contact hooks after it.
//
// Invariants: registry entries hold handles (never raw pointers across calls); a collider is in
// the registry exactly while its enable hook has run and its disable hook has not; the contact
// world's user id of a shape is the id of its collider component.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/contact_pass.h"
#include "engine/physics/physics.h"

namespace eng::physics {

class PhysicsSystem final : public System {
 public:
  static PhysicsSystem& get();

  void physicsStep() override;
  void reset() override;

  void addCollider(ColliderBase& c);
  void removeCollider(ColliderBase& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);

  // Brings the contact world up to date with the transforms, at most once per fixed step or
  // frame phase (a query in the middle of a frame sees the state from the start of that phase).
  void syncForQuery();
  // Every collider re-read, changed or not.
  void syncNow() {
    fullSync_ = true;
    syncAll();
  }
  ContactWorld& world() { return world_; }
  [[nodiscard]] ColliderBase* colliderOf(ShapeId id) const;
  [[nodiscard]] Rigidbody* bodyFor(const GameObject& go) const;

  Vec3 gravity{0, -9.81f, 0};
  std::vector<ShapeId> queryIds;  // scratch for the overlap queries

 private:
  PhysicsSystem();

  // What the sync of a move reads comes first, in the entry's first two cache lines.
  struct alignas(64) ColliderEntry {
    Ref<ColliderBase> ref;
    ShapeId shape;
    int32_t next = -1;  // the next entry on the same transform (its watch link is the first)
    uint8_t layer = 0;
    bool trigger = false, hasBody = false;
    Placement last;         // as last given to the world, with the three above
    uint64_t layerRev = 0;  // the layer revision `layer` was read under
    // The hierarchy revision and body index `body` was found under (both unchanged: still right).
    uint64_t bodyHierarchy = 0, bodyIndexRev = 0;
    Ref<Transform> transform;  // the collider's own
    Ref<Rigidbody> body;       // nearest body on the object or an ancestor
    int32_t near = -1;         // its entry in near_ once it has been pushed out as a body's collider
  };
  // By shape index, dense, so most contact events are passed over without visiting an entry.
  struct ShapeSlot {
    int32_t entry = -1;  // -1 for none
    uint32_t gen = 0;    // the generation of the shape the entry has
    // Whether a stay reaches the collider's side, worked out under this stay revision (0: not
    // since the entry's body last changed).
    uint64_t stayRev = 0;
    bool stay = false;
  };
  // The solid shapes without a body around a dynamic body's collider, found with room to move,
  // so the steps it stays inside `room` (and such shapes stay as they were) ask the grid nothing.
  struct NearSolids {
    uint64_t rev = 0;  // solidRev_ when found; 0 for none
    Aabb room;
    std::vector<ShapeId> ids;
  };

  // The colliders whose transforms changed (all of them after a change of bodies or when asked).
  void syncAll();
  // `t` is the collider's own transform (null when it is gone). False when the collider is gone.
  bool syncEntry(ColliderEntry& e, const Transform* t);
  // The entries of a transform form a list from its watch link through `next`.
  void unlinkEntry(size_t at);
  void relinkEntry(size_t from, size_t to);
  void eraseEntry(size_t at);  // unlinked, and the last entry moved into its place
  ShapeSlot* shapeSlotOf(ShapeId id);
  bool stayWanted(ShapeSlot& s);
  void syncChangedTransforms();
  void rebuildBodied();
  void integrateBodies(float dt);
  void resolveDynamicBodies();
  const std::vector<ShapeId>& solidsNear(ColliderEntry& e, const Aabb& box);
  void releaseNear(ColliderEntry& e);
  // Any solid shape without a body added, removed, moved or changed.
  void solidsChanged() { ++solidRev_; }
  static bool solidWithoutBody(const ColliderEntry& e) { return !e.hasBody && !e.trigger; }
  void deliver();
  void rebuildBodyIndex();
  void callHooks(GameObject& go, ContactPhase phase, bool flat, bool trigger, ColliderBase& other,
                 const Collision* collision);
  static bool receivesStay(const ColliderBase& c, const Rigidbody* body);

  ContactWorld world_;
  std::vector<ColliderEntry> colliders_;
  std::vector<ShapeSlot> shapeSlots_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::unordered_map<uint64_t, Rigidbody*> bodyIndex_;  // object id -> body on it
  uint64_t bodyIndexRev_ = 1;                            // moves on with each rebuild
  bool bodiesChanged_ = true;
  bool fullSync_ = false;
  // Colliders with a body (nearest on the object or an ancestor), rebuilt when that set changes.
  std::vector<Ref<ColliderBase>> bodied_;
  bool bodiedStale_ = true;
  uint64_t syncStamp_ = ~0ull;
  std::vector<std::pair<uint32_t, uint32_t>> bodyColliders_;  // (body slot, collider slot)
  std::vector<Ref<Component>> receivers_;
  std::vector<NearSolids> near_;
  std::vector<int32_t> freeNear_;
  uint64_t solidRev_ = 1;
};

}  // namespace eng::physics
