#pragma once
// The contact pass: a world of shapes and, once per step, the contacts between them.
//
// How it works. Every shape sits in a hash grid (hash_grid.h) under bounds fattened by a margin;
// a shape is re-binned only when it leaves its fat bounds. Every eligible pair whose fat bounds
// overlap is cached as an edge in both shapes' neighbour lists, with whether it touches. A step
// (1) tests again the edges of the shapes that changed and notes each change of touching, (2) drops
// the edges of re-binned shapes that drifted apart and adds their new ones, (3) merges last step's
// touching pairs (sorted by pair key) with the sorted changes into this step's events: stay for the
// unchanged, enter and exit for the changed. So a step costs about (touching pairs) + (changed
// shapes x their neighbours), and events come out sorted by pair key.
//
// Rules: a pair counts only if at least one side has a body; a trigger on either side makes it a
// trigger contact; flat boxes meet only flat boxes. A shape disabled or removed drops its
// contacts without an exit. Nothing allocates per step once the scene has settled.
//
// Layout. A shape's id names it for good; inside, its data sits in a slot of dense arrays, and
// the slots are kept in the order of their places (a Morton curve over coarse cells), so shapes
// near each other in space are near each other in memory and a step reads its neighbours from
// the cache. When enough shapes have left the cell they were sorted by, the slots, the neighbour
// lists and the grid are renumbered in a new order (the scratch for it is kept, so this too
// allocates only while the world grows).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/hash_grid.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/shape.h"

namespace eng::physics {

struct ShapeDesc {
  Placement placement;
  uint8_t layer = 0;  // 0..31
  bool isTrigger = false;
  bool enabled = true;
  bool hasBody = false;  // a body (kinematic too) sits on the shape's object or an ancestor
  uint64_t userId = 0;
};

// A shape's current settings (its placement lives on as its world form, geom()).
struct ShapeInfo {
  ShapeKind kind;
  uint8_t layer;
  bool isTrigger, enabled, hasBody;
  uint64_t userId;
};

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

// `a` has the lower index of the two.
struct ContactEvent {
  ShapeId a, b;
  ContactPhase phase;
  bool trigger;
};

struct RayHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  ShapeId shape;
};

constexpr uint32_t kAllLayers = 0xffffffffu;

class ContactWorld {
 public:
  struct Config {
    float baseCell = 0.5f;         // smallest grid cell; larger shapes use coarser levels
    float marginFraction = 0.25f;  // fat bounds grow by this share of the shape's size...
    float minMargin = 0.02f;       // ...but at least this much
    float maxMargin = 1.0f;        // ...and at most this much
    bool wide = true;              // test 8 edges at once where the processor can (else 4)
  };

  ContactWorld();
  explicit ContactWorld(const Config& cfg);

  ShapeId add(const ShapeDesc& desc);
  // Drops the shape and its contacts (no exit events). A stale id is ignored.
  void remove(ShapeId id);
  [[nodiscard]] bool valid(ShapeId id) const {
    return id.index < ids_.size() && ids_[id.index].gen == id.gen && ids_[id.index].slot != kNoSlot;
  }
  // Stale ids are ignored by the setters below.
  // Inline: a move is the call made most, once per moved shape a step.
  void setPlacement(ShapeId id, const Placement& p) {
    if (!valid(id)) return;
    const uint32_t i = slotOf(id);
    // Whether it left its fat bounds is looked at in the step (or before a query), slot by slot.
    if (p.kind == ShapeKind::Sphere && (marks_[i] & kBall)) {
      // The common move, kept short: it only writes the slot's Hot, never reads it, so a move
      // does not wait for that line (the marks sit in their own, denser array).
      Hot& h = hot_[i];
      h.c = p.centre;
      h.r = std::fabs(p.radius);
      marks_[i] = static_cast<uint8_t>((marks_[i] & ~kFatChecked) | kGeomStale);
      mark(i, kDirty);
      return;
    }
    const bool kindChanged = hot_[i].kind != p.kind;
    place(i, p);
    marks_[i] &= static_cast<uint8_t>(~kFatChecked);
    mark(i, kindChanged && (hot_[i].flags & kEnabled) ? kDirty | kNeedsGrid : kDirty);
  }
  // The same for a solid box or capsule whose placement differs from the one last set only in its
  // centre: the world form keeps its axes and size.
  void moveCentre(ShapeId id, Vec3 centre);
  void setEnabled(ShapeId id, bool on);
  void setTrigger(ShapeId id, bool on);
  void setLayer(ShapeId id, uint8_t layer);
  void setHasBody(ShapeId id, bool on);
  void setUserId(ShapeId id, uint64_t user);

  // These need a valid id.
  [[nodiscard]] ShapeInfo info(ShapeId id) const;
  [[nodiscard]] const Geom& geom(ShapeId id) const {
    const uint32_t i = ids_[id.index].slot;
    freshen(i);
    return geom_[i];
  }
  [[nodiscard]] uint64_t userId(ShapeId id) const { return cold_[id.index].userId; }
  [[nodiscard]] size_t shapeCount() const { return live_; }

  // Finds this step's contacts; the events stay readable until the next step.
  void step();
  [[nodiscard]] std::span<const ContactEvent> events() const {
    return {events_[cur_].data(), eventCount_[cur_]};
  }
  [[nodiscard]] size_t cachedPairs() const { return edgeCount_; }
  // Times the slots were put in order again (for tests and benchmarks).
  [[nodiscard]] size_t reorders() const { return reorders_; }

  // Queries see the placements as last set, stepped or not. Disabled shapes and flat boxes are not
  // seen. A ray (or sphere) that starts inside a shape does not hit that shape.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, bool ignoreTriggers,
               RayHit& hit);
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t layerMask,
                  bool ignoreTriggers, RayHit& hit);
  // Ids overlapping the volume, by ascending index, into `out` (cleared first); returns the count.
  size_t overlapSphere(Vec3 centre, float radius, uint32_t layerMask, bool ignoreTriggers,
                       std::vector<ShapeId>& out);
  size_t overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, uint32_t layerMask, bool ignoreTriggers,
                    std::vector<ShapeId>& out);
  // The same for any solid shape in world form.
  size_t overlapShape(ShapeKind kind, const Geom& g, uint32_t layerMask, bool ignoreTriggers,
                      std::vector<ShapeId>& out);
  // For a solid volume tested again and again as it moves a little (a body pushed out of what it
  // sank into): the solid shapes without a body whose fat bounds meet `room`, by ascending index,
  // found once. For a volume inside `room`, overlapShape with triggers ignored would report of
  // these exactly those meets() accepts, and no other shape without a body.
  size_t solidsNear(const Aabb& room, uint32_t layerMask, std::vector<ShapeId>& out);
  [[nodiscard]] bool meets(ShapeId id, ShapeKind kind, const Geom& g, const Aabb& box) const;
  // What every query does first: the grid catches up with the placements set since the last one.
  void catchUp() { syncGrid(); }

  // Pairs of live shapes that touch right now by the contact rules, found by testing every pair
  // (for tests and checks; O(n^2)).
  void bruteForcePairs(std::vector<uint64_t>& keysOut, std::vector<bool>& triggerOut) const;

  static uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
  }

 private:
  // What the step reads for every neighbour it tests, in 32 bytes: the bounding ball (exact for
  // spheres), kind, flags, the cell the slot was ordered by and where its neighbour list sits
  // (so a moved shape's list is found from the line the move wrote).
  struct alignas(32) Hot {
    Vec3 c;
    float r = 0;
    ShapeKind kind = ShapeKind::Sphere;
    uint8_t flags = 0;
    uint8_t cls = 0;    // the neighbour list: its span's class, offset in the arena and length
    uint32_t home = 0;  // a digest of the order key when the slots were last ordered
    uint32_t off = 0, size = 0;
  };
  static_assert(sizeof(Hot) == 32);
  // kFull: its trigger flag changed, so its next retest takes the full pass (the ball pass leaves
  // an edge's trigger bit to the side whose flag changed).
  enum : uint8_t { kLive = 1, kEnabled = 2, kBody = 4, kTrig = 8, kFlat = 16, kInGrid = 32, kAway = 64, kFull = 128 };
  static constexpr uint32_t kNoSlot = ~0u;
  static constexpr uint32_t kNoId = ~0u;
  // An id's slot (kNoSlot once removed) and its generation.
  struct IdEntry {
    uint32_t slot = kNoSlot;
    uint32_t gen = 1;
  };
  // Marks, by slot, cleared at the end of each step (all but kKept).
  enum : uint8_t {
    kDirty = 1,      // placement or flags changed: test its edges again
    kNeedsGrid = 2,  // has to be (re)inserted into the grid
    kRebinned = 4,   // was (re)inserted this step: look for new neighbours, drop parted ones
    kFatChecked = 8,  // its placement since the last move was held against its fat bounds
    kGeomStale = 16,  // a ball moved: its world form is behind its Hot (kept over steps, see freshen())
    kQueued = 32,     // listed in sinceSync_
    kBall = 64,       // the shape is a ball (a copy of Hot::kind's, for the short move)
  };
  static constexpr uint8_t kKept = kGeomStale | kBall;  // marks that outlive the step
  // A moved ball writes only its Hot (the world form is one more cache line a move); the form
  // catches up only when it is read: the ball pass reads Hot alone, so a ball that only moves
  // and meets balls never writes it.
  void freshen(uint32_t i) const {
    if (marks_[i] & kGeomStale) {
      geom_[i].c = hot_[i].c;
      geom_[i].r = hot_[i].r;
    }
  }
  // Edge states. kExactPair: a side is not a ball, so the bounding balls only rule touching out
  // (kept up to date when a shape changes kind).
  enum : uint8_t { kTouching = 1, kTriggerPair = 2, kExactPair = 4 };
  struct Cold {
    uint8_t layer = 0;
    uint64_t userId = 0;
  };
  // One cached pair as seen from one side: the other shape, where the reverse entry sits in the
  // other shape's list, and the pair's state (kept equal on both sides).
  // Eight bytes, so a list of eight edges (the room a list starts with) fills one cache line.
  struct Edge {
    uint32_t other;
    uint32_t back : 24;  // lists stay far below 16M edges
    uint32_t state : 8;
  };
  struct Change {
    uint64_t key;
    uint32_t genA, genB;
    uint8_t from, to;
  };

  [[nodiscard]] uint32_t slotOf(ShapeId id) const { return ids_[id.index].slot; }
  [[nodiscard]] ShapeId idAt(uint32_t slot) const {
    const uint32_t id = idOf_[slot];
    return {id, ids_[id].gen};
  }
  [[gnu::always_inline]] void mark(uint32_t i, uint8_t bits) {
    if (!(marks_[i] & kQueued)) sinceSync_.push_back(i);
    marks_[i] |= bits | kQueued;
    uint64_t& word = marked_[i >> 6];
    if (word == 0) {
      markedWords_.push_back(i >> 6);
      wordsSorted_ = false;
    }
    word |= uint64_t{1} << (i & 63);
  }
  // By ascending index; visits only the words that hold marks, so a step over a world of
  // standing shapes costs nothing per shape.
  template <class F>
  void forEachMarked(F&& f) {
    auto visit = [&](uint32_t w) {
      for (uint64_t bits = marked_[w]; bits; bits &= bits - 1)
        f(static_cast<uint32_t>(w * 64 + static_cast<uint32_t>(__builtin_ctzll(bits))));
    };
    // Once marks are spread over many words, reading all of them beats sorting the list.
    if (markedWords_.size() * 16 > marked_.size()) {
      for (uint32_t w = 0, n = static_cast<uint32_t>(marked_.size()); w < n; ++w)
        if (marked_[w]) visit(w);
      return;
    }
    if (!wordsSorted_) {
      std::sort(markedWords_.begin(), markedWords_.end());
      wordsSorted_ = true;
    }
    for (uint32_t w : markedWords_) visit(w);
  }
  void setFlag(uint32_t i, uint8_t flag, bool on) {
    hot_[i].flags = static_cast<uint8_t>(on ? hot_[i].flags | flag : hot_[i].flags & ~flag);
  }
  void place(uint32_t i, const Placement& p);
  void syncGrid();
  void checkFat(uint32_t i);
  void rebin(uint32_t i);
  void unbin(uint32_t i);
  [[nodiscard]] bool eligible(uint32_t a, uint32_t b) const {
    uint8_t fa = hot_[a].flags, fb = hot_[b].flags;
    return ((fa | fb) & kBody) && !((fa ^ fb) & kFlat);
  }
  [[nodiscard]] bool touching(uint32_t a, uint32_t b) const {
    const Hot& x = hot_[a];
    const Hot& y = hot_[b];
    float r = x.r + y.r;
    if ((x.c - y.c).sqrMagnitude() > r * r) return false;
    if (x.kind == ShapeKind::Sphere && y.kind == ShapeKind::Sphere) return true;
    freshen(a);
    freshen(b);
    return overlap(x.kind, geom_[a], y.kind, geom_[b]);
  }
  [[nodiscard]] uint8_t stateOf(uint32_t a, uint32_t b) const {
    const bool t = eligible(a, b) && touching(a, b);
    return static_cast<uint8_t>((t ? kTouching : 0) |
                                (((hot_[a].flags | hot_[b].flags) & kTrig) ? kTriggerPair : 0) |
                                (exactPair(a, b) ? kExactPair : 0));
  }
  [[nodiscard]] bool exactPair(uint32_t a, uint32_t b) const {
    return (static_cast<uint8_t>(hot_[a].kind) | static_cast<uint8_t>(hot_[b].kind)) != 0;
  }
  void addEdge(uint32_t a, uint32_t b, uint8_t state);
  // Neighbour lists are spans of one arena, sized kEdgeReserve << class. A list grows (and, once
  // mostly empty, shrinks) by moving to a free span of the next class; a span it leaves is kept
  // for the next list of its class. The arena grows by doubling, so lists that swell and thin
  // out as shapes drift allocate only at those rare doublings.
  [[nodiscard]] Edge* edgesOf(uint32_t i) { return arena_.data() + hot_[i].off; }
  [[nodiscard]] const Edge* edgesOf(uint32_t i) const { return arena_.data() + hot_[i].off; }
  [[nodiscard]] size_t capOf(uint32_t i) const { return kEdgeReserve << hot_[i].cls; }
  uint32_t takeSpan(int cls);
  void freeSpan(int cls, uint32_t off);
  void moveSpan(uint32_t a, int cls, uint32_t off);
  void growEdges(uint32_t a);
  void shrinkEdges(uint32_t a);
  void removeEdge(uint32_t a, uint32_t at);  // edge `at` of a's list, and its reverse
  void dropEdges(uint32_t i);                // every edge of i; touching ones end silently
  [[nodiscard]] bool adjacent(uint32_t a, uint32_t b) const;
  [[gnu::noinline]] void noteChange(uint32_t a, uint32_t b, uint8_t from, uint8_t to);
  // The ball pass over a run of edges, 4 or 8 at a time (see retest()).
  struct BallGroups4 {
    const Hot* hot;
    [[gnu::always_inline]] inline uint64_t operator()(const Hot& hi, const Edge* e, uint32_t m,
                                                      uint32_t& odd) const;
  };
  struct BallGroups8 {
    const Hot* hot;
    uint64_t operator()(const Hot& hi, const Edge* e, uint32_t m,
                                                      uint32_t& odd) const;
  };
  template <class Groups>
  void retest(uint32_t i, Groups groups);
  template <class Groups>
  void retestDirty(Groups groups);
  void retestDirtyWide();
  bool wide_ = false;  // 256-bit registers there
  [[gnu::noinline]] void retestFull(uint32_t i);
  void findNeighbours(uint32_t i);
  void mergeEvents();

  [[nodiscard]] bool queryable(uint32_t i, uint32_t layerMask, bool ignoreTriggers) const {
    return (layerMask >> cold_[idOf_[i]].layer & 1u) && !(ignoreTriggers && (hot_[i].flags & kTrig));
  }
  // Where a slot belongs in the order, and the digest of it kept in Hot::home.
  [[nodiscard]] uint64_t orderKey(Vec3 c) const;
  static uint32_t digest(uint64_t key) { return static_cast<uint32_t>(key ^ (key >> 32)); }
  void noteHome(uint32_t i);
  void reorder();

  Config cfg_;
  float invOrderCell_ = 1;
  // By slot: what the step reads, the world form, the fat bounds the shape was binned with (a
  // copy of the grid's), the marks, and which id sits there (kNoId when free).
  std::vector<Hot> hot_;
  mutable std::vector<Geom> geom_;  // see freshen()
  std::vector<Aabb> fat_;
  std::vector<uint8_t> marks_;
  std::vector<uint32_t> idOf_;
  std::vector<uint32_t> genOf_;  // the generation of that id (events name both; read by slot, near)
  // By id.
  std::vector<IdEntry> ids_;
  std::vector<Cold> cold_;
  std::vector<uint32_t> freeIds_;
  std::vector<uint64_t> marked_;  // bit per slot with marks
  std::vector<uint32_t> markedWords_;  // the words of marked_ that are not zero
  bool wordsSorted_ = true;
  std::vector<uint32_t> dirty_;   // this step's changed shapes with neighbours
  std::vector<uint32_t> rebinned_;  // and those re-binned, in slot order
  // Marked since the grid was last brought up to date: a query looks at these only, so many
  // queries between two steps cost nothing per moved shape after the first.
  std::vector<uint32_t> sinceSync_;
  std::vector<uint32_t> free_;    // free slots
  size_t live_ = 0;
  size_t away_ = 0;  // live slots whose shape has left the cell it was ordered by (kAway)
  static constexpr size_t kReorderMin = 32;
  static constexpr size_t kPrefetchFrom = 32768;  // slots: about where Hot outgrows a core's cache
  static constexpr size_t kEdgesAhead = 16, kHotAhead = 6;
  size_t reorders_ = 0;
  // Scratch of the renumbering, kept with the room of the arrays it replaces.
  std::vector<std::pair<uint64_t, uint32_t>> orderScratch_;
  std::vector<uint32_t> newOf_;
  std::vector<Hot> hotScratch_;
  std::vector<Geom> geomScratch_;
  std::vector<Aabb> fatScratch_;
  std::vector<uint8_t> marksScratch_;
  std::vector<uint32_t> idScratch_;
  std::vector<uint32_t> genScratch_;
  HashGrid grid_;
  size_t gridRoom_ = 0;  // shapes the grid has room for

  static constexpr size_t kEdgeReserve = 8;  // a fresh list's room: a typical crowd
  static constexpr int kEdgeClasses = 24;    // capacities kEdgeReserve << 0 .. 23
  static constexpr uint32_t kNoSpan = ~0u;
  std::vector<Edge> arena_;
  std::vector<Edge> arenaScratch_;
  uint32_t freeSpan_[kEdgeClasses] = {kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan,
                                      kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan,
                                      kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan, kNoSpan};
  // The shapes with a body, rebuilt when one gains or loses it. A shape without a body pairs only
  // with these, so while they are few its new neighbours are found among them, not in the grid
  // (where large bodiless triggers crowd many cells).
  static constexpr size_t kBodiedScan = 128;
  std::vector<uint32_t> bodied_;
  bool bodiedStale_ = true;
  void rebuildBodied();
  size_t edgeCount_ = 0;  // pairs, each counted once
  std::vector<Change> changes_;
  std::vector<uint64_t> ended_;  // touching pairs ended silently this step
  // This step's events are events_[cur_]; last step's, in the other buffer, give the touching
  // pairs. Buffers only grow.
  std::vector<ContactEvent> events_[2];
  std::vector<uint32_t> notable_[2];  // where the enters and exits sit in each buffer
  size_t eventCount_[2] = {0, 0};
  int cur_ = 0;
};

}  // namespace eng::physics
