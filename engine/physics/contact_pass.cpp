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

void ContactWorld::mark(uint32_t i, uint8_t bits) {
  uint8_t& m = hot_[i].marks;
  if (!(m & kListed)) {
    marked_.push_back(i);
    bits |= kListed;
  }
  m |= bits;
}

void ContactWorld::place(uint32_t i, const Placement& p) {
  Geom& g = slots_[i].geom = makeGeom(p);
  float r = 0;
  switch (p.kind) {
    case ShapeKind::Sphere:
      r = g.r;
      break;
    case ShapeKind::Box:
    case ShapeKind::Box2D:
      r = g.he.magnitude();
      break;
    case ShapeKind::Capsule:
      r = g.he.x + g.r;
      break;
  }
  ball_[i] = {g.c, r};
  hot_[i].kind = p.kind;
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
    ball_.emplace_back();
    slots_.emplace_back();
    edges_.emplace_back();
  }
  slots_[i].desc = desc;
  slots_[i].desc.layer &= 31;
  Hot& h = hot_[i];
  h.flags = static_cast<uint8_t>(kLive | (desc.enabled ? kEnabled : 0) | (desc.hasBody ? kBody : 0) |
                                 (desc.isTrigger ? kTrig : 0));
  place(i, desc.placement);
  mark(i, desc.enabled ? kDirty | kNeedsGrid : kDirty);
  ++live_;
  return {i, h.gen};
}

void ContactWorld::remove(ShapeId id) {
  if (!valid(id)) return;
  uint32_t i = id.index;
  grid_.erase(i);
  dropEdges(i);
  mark(i, kDirty);
  Hot& h = hot_[i];
  h.marks &= static_cast<uint8_t>(~(kNeedsGrid | kRebinned));
  h.flags = 0;
  if (++h.gen == 0) h.gen = 1;
  free_.push_back(i);
  --live_;
}

const ShapeDesc& ContactWorld::desc(ShapeId id) const {
  assert(valid(id) && "ContactWorld::desc needs a live shape id");
  return slots_[id.index].desc;
}

void ContactWorld::setPlacement(ShapeId id, const Placement& p) {
  if (!valid(id)) return;
  uint32_t i = id.index;
  Slot& s = slots_[i];
  bool kindChanged = s.desc.placement.kind != p.kind;
  s.desc.placement = p;
  place(i, p);
  uint8_t bits = kDirty;
  if (s.desc.enabled) {
    if (kindChanged || !inGrid(i)) {
      bits |= kNeedsGrid;
    } else {
      // Re-bin when the shape leaves its fat bounds, or when they have become far too loose.
      const Aabb t = bounds(p.kind, s.geom);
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
  uint32_t i = id.index;
  ShapeDesc& d = slots_[i].desc;
  if (d.enabled == on) return;
  d.enabled = on;
  setFlag(i, kEnabled, on);
  if (on) {
    mark(i, kDirty | kNeedsGrid);
  } else {
    grid_.erase(i);
    dropEdges(i);
    mark(i, kDirty);
    hot_[i].marks &= static_cast<uint8_t>(~(kNeedsGrid | kRebinned));
  }
}

void ContactWorld::setTrigger(ShapeId id, bool on) {
  if (!valid(id) || slots_[id.index].desc.isTrigger == on) return;
  slots_[id.index].desc.isTrigger = on;
  setFlag(id.index, kTrig, on);
  mark(id.index, kDirty);
}

void ContactWorld::setLayer(ShapeId id, uint8_t layer) {
  if (valid(id)) slots_[id.index].desc.layer = layer & 31;
}

void ContactWorld::setHasBody(ShapeId id, bool on) {
  if (!valid(id) || slots_[id.index].desc.hasBody == on) return;
  ShapeDesc& d = slots_[id.index].desc;
  d.hasBody = on;
  setFlag(id.index, kBody, on);
  // Pairs with bodiless shapes were never cached: gaining a body has to look for them.
  mark(id.index, on && d.enabled ? kDirty | kNeedsGrid : kDirty);
}

void ContactWorld::setUserId(ShapeId id, uint64_t user) {
  if (valid(id)) slots_[id.index].desc.userId = user;
}

void ContactWorld::rebin(uint32_t i) {
  Slot& s = slots_[i];
  const Aabb t = bounds(hot_[i].kind, s.geom);
  float ext = std::max({t.hi.x - t.lo.x, t.hi.y - t.lo.y, t.hi.z - t.lo.z});
  float m = std::clamp(ext * cfg_.marginFraction, cfg_.minMargin, cfg_.maxMargin);
  s.fat = t.grown(m);
  grid_.insert(i, s.fat, hot_[i].kind == ShapeKind::Box2D);
  hot_[i].marks |= kRebinned;
}

void ContactWorld::syncGrid() {
  for (uint32_t i : marked_) {
    Hot& h = hot_[i];
    if (!(h.marks & kNeedsGrid)) continue;
    h.marks &= static_cast<uint8_t>(~kNeedsGrid);
    if ((h.flags & (kLive | kEnabled)) == (kLive | kEnabled)) rebin(i);
  }
}

void ContactWorld::addEdge(uint32_t a, uint32_t b, uint8_t state) {
  auto& ea = edges_[a];
  auto& eb = edges_[b];
  ea.push_back({b, static_cast<uint32_t>(eb.size()), state});
  eb.push_back({a, static_cast<uint32_t>(ea.size() - 1), state});
  ++edgeCount_;
}

void ContactWorld::removeEdge(uint32_t a, uint32_t at) {
  auto unlink = [&](uint32_t x, uint32_t pos) {
    auto& ex = edges_[x];
    if (pos + 1 < ex.size()) {
      const Edge last = ex.back();
      ex[pos] = last;
      edges_[last.other][last.back].back = pos;
    }
    ex.pop_back();
  };
  const Edge e = edges_[a][at];
  unlink(a, at);
  unlink(e.other, e.back);
  --edgeCount_;
}

void ContactWorld::dropEdges(uint32_t i) {
  auto& ei = edges_[i];
  while (!ei.empty()) {
    const Edge& e = ei.back();
    if (e.state & kTouching) ended_.push_back(pairKey(i, e.other));
    removeEdge(i, static_cast<uint32_t>(ei.size() - 1));
  }
}

bool ContactWorld::adjacent(uint32_t a, uint32_t b) const {
  const auto& ea = edges_[a];
  const auto& eb = edges_[b];
  const auto& shorter = ea.size() <= eb.size() ? ea : eb;
  const uint32_t want = ea.size() <= eb.size() ? b : a;
  for (const Edge& e : shorter)
    if (e.other == want) return true;
  return false;
}

void ContactWorld::noteChange(uint32_t a, uint32_t b, uint8_t from, uint8_t to) {
  const bool was = from & kTouching, now = to & kTouching;
  if (was == now && (!now || ((from ^ to) & kTriggerPair) == 0)) return;
  if (a > b) std::swap(a, b);
  changes_.push_back({pairKey(a, b), hot_[a].gen, hot_[b].gen, from, to});
}

void ContactWorld::step() {
  syncGrid();
  changes_.clear();

  // 1. Edges of changed shapes: test again. An edge with both sides changed is tested from both;
  //    the second test finds the state already updated. Ball-ball is decided without a branch on
  //    the outcome, which the shapes' scatter would make unpredictable.
  for (uint32_t i : marked_) {
    const Hot hi = hot_[i];
    if (!(hi.marks & kDirty) || (hi.flags & (kLive | kEnabled)) != (kLive | kEnabled)) continue;
    const Ball bi = ball_[i];
    auto& ei = edges_[i];
    for (size_t p = 0; p < ei.size();) {
      const Edge e = ei[p];
      const Hot ho = hot_[e.other];
      const uint8_t fl = hi.flags | ho.flags;
      if (!(fl & kBody) || ((hi.flags ^ ho.flags) & kFlat)) {  // lost its body or changed plane
        noteChange(i, e.other, e.state, 0);
        removeEdge(i, static_cast<uint32_t>(p));
        continue;
      }
      const Ball bo = ball_[e.other];
      const float rr = bi.r + bo.r;
      bool t = (bi.c - bo.c).sqrMagnitude() <= rr * rr;
      if (((static_cast<uint8_t>(hi.kind) | static_cast<uint8_t>(ho.kind)) != 0) & t)
        t = overlap(hi.kind, slots_[i].geom, ho.kind, slots_[e.other].geom);
      const uint8_t to = static_cast<uint8_t>((t ? kTouching : 0) | ((fl & kTrig) ? kTriggerPair : 0));
      if (to != e.state) {
        noteChange(i, e.other, e.state, to);
        ei[p].state = to;
        edges_[e.other][e.back].state = to;
      }
      ++p;
    }
  }

  // 2. Re-binned shapes: drop edges whose fat bounds parted (never touching ones: fat bounds hold
  //    the shapes), then add the new neighbours.
  for (uint32_t i : marked_) {
    if (!(hot_[i].marks & kRebinned) || !inGrid(i)) continue;
    const Aabb& fi = grid_.fat(i);
    auto& ei = edges_[i];
    for (size_t p = ei.size(); p-- > 0;)
      if (!(ei[p].state & kTouching) && !fi.overlaps(grid_.fat(ei[p].other))) removeEdge(i, static_cast<uint32_t>(p));
    grid_.query(fi, hot_[i].kind == ShapeKind::Box2D, [&](uint32_t o) {
      if (o == i || !eligible(i, o) || !fi.overlaps(grid_.fat(o)) || adjacent(i, o)) return;
      const uint8_t to = stateOf(i, o);
      addEdge(i, o, to);
      noteChange(i, o, 0, to);
    });
  }

  // 3. Merge last step's touching pairs with the changes, both sorted by key.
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
  constexpr uint64_t kEnd = ~0ull;  // no real pair has this key: its two indices would be equal
  for (;;) {
    while (i < np && prev[i].phase == ContactPhase::Exit) ++i;
    const uint64_t kp = i < np ? keyOf(prev[i]) : kEnd;
    const uint64_t kc = j < nc ? changes_[j].key : kEnd;
    if (kp == kEnd && kc == kEnd) break;
    if (kp < kc) {
      // Unchanged: still touching, unless a side was disabled or removed.
      if (nd == 0 || !ended(kp)) {
        out[w] = prev[i];
        out[w].phase = ContactPhase::Stay;
        ++w;
      }
      ++i;
      continue;
    }
    const Change& c = changes_[j];
    const ShapeId a{static_cast<uint32_t>(c.key >> 32), c.genA}, b{static_cast<uint32_t>(c.key), c.genB};
    if (kp == kc) {
      // Touching last step and changed now, unless it ended silently and this pair started afresh.
      if (nd == 0 || !ended(kp)) out[w++] = {prev[i].a, prev[i].b, ContactPhase::Exit, prev[i].trigger};
      ++i;
    }
    if (c.to & kTouching) out[w++] = {a, b, ContactPhase::Enter, (c.to & kTriggerPair) != 0};
    ++j;
  }
  eventCount_[cur_] = w;
  ended_.clear();

  for (uint32_t m : marked_) hot_[m].marks = 0;
  marked_.clear();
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

size_t ContactWorld::overlapWith(ShapeKind kind, const Geom& g, uint32_t layerMask, bool ignoreTriggers,
                                 std::vector<ShapeId>& out) {
  out.clear();
  syncGrid();
  Aabb box = bounds(kind, g);
  grid_.query(box, false, [&](uint32_t i) {
    if (!queryable(i, layerMask, ignoreTriggers) || !grid_.fat(i).overlaps(box)) return;
    if (overlap(hot_[i].kind, slots_[i].geom, kind, g)) out.push_back({i, hot_[i].gen});
  });
  std::sort(out.begin(), out.end(), [](ShapeId x, ShapeId y) { return x.index < y.index; });
  return out.size();
}

size_t ContactWorld::overlapSphere(Vec3 centre, float radius, uint32_t layerMask, bool ignoreTriggers,
                                   std::vector<ShapeId>& out) {
  return overlapWith(ShapeKind::Sphere, makeGeom(Placement::sphere(centre, radius)), layerMask, ignoreTriggers,
                     out);
}

size_t ContactWorld::overlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, uint32_t layerMask,
                                bool ignoreTriggers, std::vector<ShapeId>& out) {
  return overlapWith(ShapeKind::Box, makeGeom(Placement::box(centre, halfExtents, rotation)), layerMask,
                     ignoreTriggers, out);
}

}  // namespace eng::physics
