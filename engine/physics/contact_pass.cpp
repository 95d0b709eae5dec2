#include "engine/physics/contact_pass.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace eng::physics {

namespace {

// Unit direction, or zero. A direction that is already unit is kept bit for bit.
Vec3 unitOf(Vec3 d) {
  float m2 = d.sqrMagnitude();
  if (std::fabs(m2 - 1.0f) <= 1e-6f) return d;
  return d.normalized();
}
}  // namespace

ContactWorld::ContactWorld() : ContactWorld(Config{}) {}

ContactWorld::ContactWorld(const Config& cfg) : cfg_(cfg), grid_(cfg.baseCell) {}

void ContactWorld::place(uint32_t i, const Placement& p) {
  Geom& g = slots_[i].geom = makeGeom(p);
  Hot& h = hot_[i];
  h.c = g.c;
  switch (p.kind) {
    case ShapeKind::Sphere:
      h.r = g.r;
      break;
    case ShapeKind::Box:
    case ShapeKind::Box2D:
      h.r = g.he.magnitude();
      break;
    case ShapeKind::Capsule:
      h.r = g.he.x + g.r;
      break;
  }
  h.kind = p.kind;
  setFlag(i, kFlat, p.kind == ShapeKind::Box2D);
}

ShapeId ContactWorld::add(const ShapeDesc& desc) {
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<uint32_t>(hot_.size());
    hot_.emplace_back();
    slots_.emplace_back();
    cold_.emplace_back();
    // Room for a typical crowd from the start: a shape's first neighbours then arrive without
    // allocating mid-frame (the list keeps its storage when the slot is reused).
    spans_.push_back({takeSpan(0), 0, 0});
    if (marked_.size() * 64 < hot_.size()) {
      marked_.push_back(0);
      if (markedWords_.capacity() < marked_.capacity()) markedWords_.reserve(marked_.capacity());
    }
    // Room to free every slot, so removing shapes mid-frame never allocates.
    if (free_.capacity() < hot_.capacity()) free_.reserve(hot_.capacity());
  }
  cold_[i] = {static_cast<uint8_t>(desc.layer & 31), desc.userId};
  Hot& h = hot_[i];
  h.flags = static_cast<uint8_t>(kLive | (desc.enabled ? kEnabled : 0) | (desc.hasBody ? kBody : 0) |
                                 (desc.isTrigger ? kTrig : 0));
  place(i, desc.placement);
  mark(i, desc.enabled ? kDirty | kNeedsGrid : kDirty);
  if (desc.hasBody) bodiedStale_ = true;
  ++live_;
  return {i, h.gen};
}

void ContactWorld::remove(ShapeId id) {
  if (!valid(id)) return;
  uint32_t i = id.index;
  unbin(i);
  dropEdges(i);
  Hot& h = hot_[i];
  if (h.flags & kBody) bodiedStale_ = true;
  h.flags = 0;
  h.marks &= static_cast<uint8_t>(~(kNeedsGrid | kRebinned));
  if (++h.gen == 0) h.gen = 1;
  free_.push_back(i);
  --live_;
}

ShapeInfo ContactWorld::info(ShapeId id) const {
  assert(valid(id) && "ContactWorld::info needs a live shape id");
  const Hot& h = hot_[id.index];
  return {h.kind, cold_[id.index].layer, (h.flags & kTrig) != 0, (h.flags & kEnabled) != 0,
          (h.flags & kBody) != 0, cold_[id.index].userId};
}

void ContactWorld::setPlacement(ShapeId id, const Placement& p) {
  if (!valid(id)) return;
  const uint32_t i = id.index;
  Hot& h = hot_[i];
  Slot& s = slots_[i];
  const bool kindChanged = h.kind != p.kind;
  Aabb t;
  if (p.kind == ShapeKind::Sphere && !kindChanged) {
    // The common move, kept short.
    const float r = std::fabs(p.radius);
    s.geom.c = h.c = p.centre;
    s.geom.r = h.r = r;
    t = {p.centre - Vec3{r, r, r}, p.centre + Vec3{r, r, r}};
  } else {
    place(i, p);
    t = bounds(p.kind, s.geom);
  }
  uint8_t bits = kDirty;
  const uint8_t flags = h.flags;
  if (flags & kEnabled) {
    if (kindChanged || !(flags & kInGrid)) {
      bits |= kNeedsGrid;
    } else {
      // Re-bin when the shape leaves its fat bounds, or when they have become far too loose.
      const Aabb& f = s.fat;
      if (!f.contains(t)) {
        bits |= kNeedsGrid;
      } else {
        const Vec3 fe = f.hi - f.lo, te = t.hi - t.lo;
        const float slack = std::max(std::max(fe.x - te.x, fe.y - te.y), fe.z - te.z);
        const float ext = std::max(std::max(te.x, te.y), te.z);
        if (slack > 4.0f * std::clamp(ext * cfg_.marginFraction, cfg_.minMargin, cfg_.maxMargin) + 1e-4f)
          bits |= kNeedsGrid;
      }
    }
  }
  mark(i, bits);
}

void ContactWorld::setEnabled(ShapeId id, bool on) {
  if (!valid(id)) return;
  const uint32_t i = id.index;
  if (((hot_[i].flags & kEnabled) != 0) == on) return;
  setFlag(i, kEnabled, on);
  if (on) {
    mark(i, kDirty | kNeedsGrid);
  } else {
    unbin(i);
    dropEdges(i);
    hot_[i].marks &= static_cast<uint8_t>(~(kNeedsGrid | kRebinned));
  }
}

void ContactWorld::setTrigger(ShapeId id, bool on) {
  if (!valid(id) || ((hot_[id.index].flags & kTrig) != 0) == on) return;
  setFlag(id.index, kTrig, on);
  mark(id.index, kDirty);
}

void ContactWorld::setLayer(ShapeId id, uint8_t layer) {
  if (valid(id)) cold_[id.index].layer = layer & 31;
}

void ContactWorld::setHasBody(ShapeId id, bool on) {
  if (!valid(id) || ((hot_[id.index].flags & kBody) != 0) == on) return;
  setFlag(id.index, kBody, on);
  bodiedStale_ = true;
  // Pairs with bodiless shapes were never cached: gaining a body has to look for them.
  mark(id.index, on && (hot_[id.index].flags & kEnabled) ? kDirty | kNeedsGrid : kDirty);
}

void ContactWorld::setUserId(ShapeId id, uint64_t user) {
  if (valid(id)) cold_[id.index].userId = user;
}

void ContactWorld::rebin(uint32_t i) {
  Slot& s = slots_[i];
  const Aabb t = bounds(hot_[i].kind, s.geom);
  const float ext = std::max({t.hi.x - t.lo.x, t.hi.y - t.lo.y, t.hi.z - t.lo.z});
  const float m = std::clamp(ext * cfg_.marginFraction, cfg_.minMargin, cfg_.maxMargin);
  s.fat = t.grown(m);
  grid_.insert(i, s.fat, hot_[i].kind == ShapeKind::Box2D);
  hot_[i].flags |= kInGrid;
  hot_[i].marks |= kRebinned;
}

void ContactWorld::unbin(uint32_t i) {
  grid_.erase(i);
  hot_[i].flags &= static_cast<uint8_t>(~kInGrid);
}

void ContactWorld::syncGrid() {
  forEachMarked([&](uint32_t i) {
    Hot& h = hot_[i];
    if (!(h.marks & kNeedsGrid)) return;
    h.marks &= static_cast<uint8_t>(~kNeedsGrid);
    if ((h.flags & (kLive | kEnabled)) == (kLive | kEnabled)) rebin(i);
  });
}

// A free span's first entry links it to the next free span of its class.
uint32_t ContactWorld::takeSpan(int cls) {
  if (const uint32_t off = freeSpan_[cls]; off != kNoSpan) {
    freeSpan_[cls] = arena_[off].other;
    return off;
  }
  const size_t off = arena_.size();
  arena_.resize(off + (kEdgeReserve << cls));
  return static_cast<uint32_t>(off);
}

void ContactWorld::freeSpan(int cls, uint32_t off) {
  arena_[off].other = freeSpan_[cls];
  freeSpan_[cls] = off;
}

void ContactWorld::moveSpan(uint32_t a, int cls, uint32_t off) {
  EdgeSpan& s = spans_[a];
  std::copy_n(arena_.data() + s.off, s.size, arena_.data() + off);
  freeSpan(s.cls, s.off);
  s.off = off;
  s.cls = static_cast<uint8_t>(cls);
}

void ContactWorld::growEdges(uint32_t a) {
  if (spans_[a].size < capOf(a)) return;
  const int cls = spans_[a].cls + 1;
  assert(cls < kEdgeClasses && "a neighbour list outgrew the largest span");
  moveSpan(a, cls, takeSpan(cls));
}

void ContactWorld::shrinkEdges(uint32_t a) {
  const EdgeSpan& s = spans_[a];
  if (s.cls == 0 || size_t{s.size} * 4 > capOf(a)) return;
  // Only into a span already free: shrinking never grows the arena.
  const int cls = s.cls - 1;
  if (freeSpan_[cls] == kNoSpan) return;
  moveSpan(a, cls, takeSpan(cls));
}

void ContactWorld::addEdge(uint32_t a, uint32_t b, uint8_t state) {
  growEdges(a);
  growEdges(b);
  EdgeSpan& sa = spans_[a];
  EdgeSpan& sb = spans_[b];
  arena_[sa.off + sa.size] = {b, sb.size, state};
  arena_[sb.off + sb.size] = {a, sa.size, state};
  ++sa.size;
  ++sb.size;
  ++edgeCount_;
  // A step notes at most a change per cached pair and ends at most every touching one.
  if (changes_.capacity() < 2 * edgeCount_) changes_.reserve(4 * edgeCount_);
  if (ended_.capacity() < edgeCount_) ended_.reserve(2 * edgeCount_);
}

void ContactWorld::removeEdge(uint32_t a, uint32_t at) {
  auto unlink = [&](uint32_t x, uint32_t pos) {
    EdgeSpan& sx = spans_[x];
    Edge* ex = arena_.data() + sx.off;
    if (pos + 1 < sx.size) {
      const Edge last = ex[sx.size - 1];
      ex[pos] = last;
      edgesOf(last.other)[last.back].back = pos;
    }
    --sx.size;
    shrinkEdges(x);
  };
  const Edge e = edgesOf(a)[at];
  unlink(a, at);
  unlink(e.other, e.back);
  --edgeCount_;
}

void ContactWorld::dropEdges(uint32_t i) {
  while (spans_[i].size > 0) {
    const Edge& last = edgesOf(i)[spans_[i].size - 1];
    if (last.state & kTouching) ended_.push_back(pairKey(i, last.other));
    removeEdge(i, spans_[i].size - 1);
  }
}

bool ContactWorld::adjacent(uint32_t a, uint32_t b) const {
  const bool aShorter = spans_[a].size <= spans_[b].size;
  const uint32_t from = aShorter ? a : b;
  const uint32_t want = aShorter ? b : a;
  const Edge* list = edgesOf(from);
  for (uint32_t k = 0, n = spans_[from].size; k < n; ++k)
    if (list[k].other == want) return true;
  return false;
}

void ContactWorld::noteChange(uint32_t a, uint32_t b, uint8_t from, uint8_t to) {
  const bool was = from & kTouching, now = to & kTouching;
  if (was == now && (!now || ((from ^ to) & kTriggerPair) == 0)) return;
  if (a > b) std::swap(a, b);
  changes_.push_back({pairKey(a, b), hot_[a].gen, hot_[b].gen, from, to});
}

// Tests every edge of i again. An edge with both sides changed is tested from both; the second
// test finds the state already updated. Ball against ball is decided without a branch on the
// outcome, which the scatter of the shapes would make unpredictable.
void ContactWorld::retest(uint32_t i) {
  const Hot hi = hot_[i];
  Edge* ei = edgesOf(i);
  size_t n = spans_[i].size;
  for (size_t p = 0; p < n; ++p) {
    const Edge e = ei[p];
    const Hot& ho = hot_[e.other];
    const uint8_t fl = hi.flags | ho.flags;
    if (__builtin_expect(!(fl & kBody) || ((hi.flags ^ ho.flags) & kFlat), 0)) {
      // Lost its body or changed plane: the edge goes.
      noteChange(i, e.other, e.state, 0);
      removeEdge(i, static_cast<uint32_t>(p));
      ei = edgesOf(i);
      n = spans_[i].size;
      --p;
      continue;
    }
    const float rr = hi.r + ho.r;
    bool t = (hi.c - ho.c).sqrMagnitude() <= rr * rr;
    if (((static_cast<uint8_t>(hi.kind) | static_cast<uint8_t>(ho.kind)) != 0) & t)
      t = overlap(hi.kind, slots_[i].geom, ho.kind, slots_[e.other].geom);
    const uint8_t to = static_cast<uint8_t>((t ? kTouching : 0) | ((fl & kTrig) ? kTriggerPair : 0));
    if (__builtin_expect(to != e.state, 0)) {
      noteChange(i, e.other, e.state, to);
      ei[p].state = to;
      edgesOf(e.other)[e.back].state = to;
    }
  }
}

// After re-binning i: drops the edges whose fat bounds parted (never touching ones: fat bounds
// hold the shapes), then adds the new neighbours.
void ContactWorld::findNeighbours(uint32_t i) {
  const Aabb& fi = slots_[i].fat;
  for (uint32_t p = spans_[i].size; p-- > 0;) {
    const Edge& e = edgesOf(i)[p];
    if (!(e.state & kTouching) && !fi.overlaps(slots_[e.other].fat)) removeEdge(i, p);
  }
  auto found = [&](uint32_t o) {
    if (o == i || !eligible(i, o) || adjacent(i, o)) return;
    const uint8_t to = stateOf(i, o);
    addEdge(i, o, to);
    noteChange(i, o, 0, to);
  };
  if (!(hot_[i].flags & kBody)) {
    if (bodiedStale_) rebuildBodied();
    if (bodied_.size() <= kBodiedScan) {
      for (uint32_t o : bodied_)
        if ((hot_[o].flags & kInGrid) && fi.overlaps(slots_[o].fat)) found(o);
      return;
    }
  }
  grid_.query(fi, hot_[i].kind == ShapeKind::Box2D, found);
}

void ContactWorld::rebuildBodied() {
  // Room for every shape: a rebuild mid-frame never allocates.
  if (bodied_.capacity() < hot_.capacity()) bodied_.reserve(hot_.capacity());
  bodied_.clear();
  for (uint32_t k = 0; k < static_cast<uint32_t>(hot_.size()); ++k)
    if ((hot_[k].flags & (kLive | kBody)) == (kLive | kBody)) bodied_.push_back(k);
  bodiedStale_ = false;
}

// Last step's touching pairs and this step's changes, both sorted by key, give this step's events.
void ContactWorld::mergeEvents() {
  std::sort(changes_.begin(), changes_.end(), [](const Change& x, const Change& y) { return x.key < y.key; });
  std::sort(ended_.begin(), ended_.end());
  const int prevBuf = cur_;
  cur_ = 1 - cur_;
  const ContactEvent* prev = events_[prevBuf].data();
  const size_t np = eventCount_[prevBuf], nc = changes_.size(), nd = ended_.size();
  auto& outBuf = events_[cur_];
  if (outBuf.size() < np + 2 * nc) outBuf.resize(np + 2 * nc);
  ContactEvent* out = outBuf.data();
  size_t w = 0, i = 0, j = 0, k = 0;
  auto keyOf = [](const ContactEvent& e) { return (static_cast<uint64_t>(e.a.index) << 32) | e.b.index; };
  auto ended = [&](uint64_t key) {
    while (k < nd && ended_[k] < key) ++k;
    return k < nd && ended_[k] == key;
  };
  constexpr uint64_t kEnd = ~0ull;  // no pair has this key: its two indices would be equal
  for (;;) {
    const uint64_t kc = j < nc ? changes_[j].key : kEnd;
    // The run of unchanged pairs before the next change: each still touches (an exit last step
    // is left behind), unless a side was disabled or removed.
    if (nd == 0) {
      for (; i < np; ++i) {
        const ContactEvent& e = prev[i];
        if (keyOf(e) >= kc) break;
        out[w] = e;
        out[w].phase = ContactPhase::Stay;
        w += e.phase != ContactPhase::Exit;
      }
    } else {
      for (; i < np; ++i) {
        const ContactEvent& e = prev[i];
        const uint64_t kp = keyOf(e);
        if (kp >= kc) break;
        if (e.phase == ContactPhase::Exit || ended(kp)) continue;
        out[w] = e;
        out[w].phase = ContactPhase::Stay;
        ++w;
      }
    }
    if (j == nc) break;
    const Change& c = changes_[j++];
    while (i < np && keyOf(prev[i]) == kc && prev[i].phase == ContactPhase::Exit) ++i;
    if (i < np && keyOf(prev[i]) == kc) {
      // Touching last step and changed now, unless it ended silently and this pair started afresh.
      if (nd == 0 || !ended(kc)) out[w++] = {prev[i].a, prev[i].b, ContactPhase::Exit, prev[i].trigger};
      ++i;
    }
    if (c.to & kTouching)
      out[w++] = {{static_cast<uint32_t>(c.key >> 32), c.genA}, {static_cast<uint32_t>(c.key), c.genB},
                  ContactPhase::Enter, (c.to & kTriggerPair) != 0};
  }
  eventCount_[cur_] = w;
}

void ContactWorld::step() {
  changes_.clear();
  // 1. Re-bin what left its fat bounds, and test again the edges of everything that changed.
  //    The tests are bound by memory latency: the neighbour lists two shapes ahead and the
  //    neighbours of the next shape are fetched early.
  dirty_.clear();
  forEachMarked([&](uint32_t i) {
    Hot& h = hot_[i];
    if ((h.flags & (kLive | kEnabled)) != (kLive | kEnabled)) return;
    if (h.marks & kNeedsGrid) {
      h.marks &= static_cast<uint8_t>(~kNeedsGrid);
      rebin(i);
    }
    if ((h.marks & kDirty) && spans_[i].size > 0) dirty_.push_back(i);
  });
  const size_t nd = dirty_.size();
  for (size_t k = 0; k < nd; ++k) {
    if (k + 2 < nd) __builtin_prefetch(edgesOf(dirty_[k + 2]));
    if (k + 1 < nd) {
      const Edge* next = edgesOf(dirty_[k + 1]);
      for (uint32_t p = 0, m = spans_[dirty_[k + 1]].size; p < m; ++p) __builtin_prefetch(&hot_[next[p].other]);
    }
    retest(dirty_[k]);
  }
  // 2. New neighbours of the re-binned shapes (all of them are in the grid by now).
  forEachMarked([&](uint32_t i) {
    if (hot_[i].marks & kRebinned) findNeighbours(i);
  });
  // 3. Events.
  mergeEvents();
  ended_.clear();
  forEachMarked([&](uint32_t i) { hot_[i].marks = 0; });
  for (uint32_t w : markedWords_) marked_[w] = 0;
  markedWords_.clear();
}

void ContactWorld::bruteForcePairs(std::vector<uint64_t>& keysOut, std::vector<bool>& triggerOut) const {
  keysOut.clear();
  triggerOut.clear();
  const uint32_t n = static_cast<uint32_t>(hot_.size());
  auto on = [&](uint32_t i) { return (hot_[i].flags & (kLive | kEnabled)) == (kLive | kEnabled); };
  for (uint32_t a = 0; a < n; ++a) {
    if (!on(a)) continue;
    for (uint32_t b = a + 1; b < n; ++b) {
      if (!on(b)) continue;
      if (eligible(a, b) && overlap(hot_[a].kind, slots_[a].geom, hot_[b].kind, slots_[b].geom)) {
        keysOut.push_back(pairKey(a, b));
        triggerOut.push_back(((hot_[a].flags | hot_[b].flags) & kTrig) != 0);
      }
    }
  }
}

bool ContactWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           bool ignoreTriggers, RayHit& hit) {
  Vec3 d = unitOf(direction);
  if (d == Vec3::zero() || !(maxDistance > 0)) return false;
  syncGrid();
  float best = maxDistance;
  bool found = false;
  grid_.raycast(origin, d, best, 0.0f, [&](uint32_t i, float& bestT) {
    if (!queryable(i, layerMask, ignoreTriggers)) return;
    ShapeKind k = hot_[i].kind;
    float t;
    Vec3 n;
    if (!rayShape(k, slots_[i].geom, origin, d, bestT, t, n)) return;
    if (found && (t > bestT || (t == bestT && i > hit.shape.index))) return;
    bestT = t;
    found = true;
    hit = {origin + d * t, n, t, {i, hot_[i].gen}};
  });
  return found;
}

bool ContactWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, uint32_t layerMask,
                              bool ignoreTriggers, RayHit& hit) {
  Vec3 d = unitOf(direction);
  radius = std::fabs(radius);
  if (d == Vec3::zero() || !(maxDistance > 0)) return false;
  syncGrid();
  float best = maxDistance;
  bool found = false;
  grid_.raycast(origin, d, best, radius, [&](uint32_t i, float& bestT) {
    if (!queryable(i, layerMask, ignoreTriggers)) return;
    ShapeKind k = hot_[i].kind;
    float t;
    Vec3 p, n;
    if (!sweepSphere(k, slots_[i].geom, origin, radius, d, bestT, t, p, n)) return;
    if (found && (t > bestT || (t == bestT && i > hit.shape.index))) return;
    bestT = t;
    found = true;
    hit = {p, n, t, {i, hot_[i].gen}};
  });
  return found;
}

size_t ContactWorld::overlapShape(ShapeKind kind, const Geom& g, uint32_t layerMask, bool ignoreTriggers,
                                 std::vector<ShapeId>& out) {
  out.clear();
  syncGrid();
  Aabb box = bounds(kind, g);
  grid_.query(box, false, [&](uint32_t i) {
    if (!queryable(i, layerMask, ignoreTriggers)) return;
    if (overlap(hot_[i].kind, slots_[i].geom, kind, g)) out.push_back({i, hot_[i].gen});
  });
  std::sort(out.begin(), out.end(), [](ShapeId x, ShapeId y) { return x.index < y.index; });
  return out.size();
}

size_t ContactWorld::overlapSphere(Vec3 centre, float radius, uint32_t layerMask, bool ignoreTriggers,
                                   std::vector<ShapeId>& out) {
  return overlapShape(ShapeKind::Sphere, makeGeom(Placement::sphere(centre, radius)), layerMask, ignoreTriggers,
                     out);
}

size_t ContactWorld::overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, uint32_t layerMask,
                                bool ignoreTriggers, std::vector<ShapeId>& out) {
  return overlapShape(ShapeKind::Box, makeGeom(Placement::box(centre, halfExtents, rotation)), layerMask,
                     ignoreTriggers, out);
}

}  // namespace eng::physics
