#include "engine/physics/contact_pass.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

ContactWorld::ContactWorld(const Config& cfg) : cfg_(cfg), grid_(cfg.baseCell) {
#if defined(__x86_64__)
  wide_ = cfg.wide && __builtin_cpu_supports("avx2");
#endif
  // Order cells of 16 base cells: a crowd of small shapes shares one, a neighbour is a cell away.
  invOrderCell_ = 1.0f / (16.0f * (cfg_.baseCell > 0 ? cfg_.baseCell : 0.5f));
}

void ContactWorld::place(uint32_t i, const Placement& p) {
  Geom& g = geom_[i] = makeGeom(p);
  Hot& h = hot_[i];
  const bool kindChanged = h.kind != p.kind;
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
  marks_[i] = static_cast<uint8_t>((marks_[i] & ~(kGeomStale | kBall)) | (p.kind == ShapeKind::Sphere ? kBall : 0));
  setFlag(i, kFlat, p.kind == ShapeKind::Box2D);
  // Its neighbours' ball pass reads from the edge whether a side is not a ball.
  if (kindChanged) {
    Edge* es = edgesOf(i);
    for (uint32_t k = 0, n = h.size; k < n; ++k) {
      const uint8_t bit = exactPair(i, es[k].other) ? kExactPair : 0;
      es[k].state = static_cast<uint8_t>((es[k].state & ~kExactPair) | bit);
      Edge& back = edgesOf(es[k].other)[es[k].back];
      back.state = static_cast<uint8_t>((back.state & ~kExactPair) | bit);
    }
  }
}

ShapeId ContactWorld::add(const ShapeDesc& desc) {
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<uint32_t>(hot_.size());
    hot_.emplace_back();
    geom_.emplace_back();
    fat_.emplace_back();
    marks_.push_back(0);
    idOf_.push_back(kNoId);
    genOf_.push_back(0);
    // Room for a typical crowd from the start: a shape's first neighbours then arrive without
    // allocating mid-frame (the list keeps its storage when the slot is reused).
    const uint32_t off = takeSpan(0);
    hot_[i].off = off;
    if (marked_.size() * 64 < hot_.size()) {
      marked_.push_back(0);
      if (markedWords_.capacity() < marked_.capacity()) markedWords_.reserve(marked_.capacity());
    }
    // Room to free every slot, so removing shapes mid-frame never allocates.
    if (free_.capacity() < hot_.capacity()) {
      free_.reserve(hot_.capacity());
      dirty_.reserve(hot_.capacity());
      rebinned_.reserve(hot_.capacity());
      sinceSync_.reserve(hot_.capacity());
    }
    // The grid's room for the cells of as many shapes, wherever they wander.
    if (gridRoom_ < hot_.capacity()) {
      gridRoom_ = hot_.capacity();
      grid_.reserve(gridRoom_);
    }
  }
  uint32_t id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<uint32_t>(ids_.size());
    ids_.emplace_back();
    cold_.emplace_back();
    if (freeIds_.capacity() < ids_.capacity()) freeIds_.reserve(ids_.capacity());
  }
  ids_[id].slot = i;
  idOf_[i] = id;
  genOf_[i] = ids_[id].gen;
  cold_[id] = {static_cast<uint8_t>(desc.layer & 31), desc.userId};
  Hot& h = hot_[i];
  // A new shape counts as out of place until it is binned where its order key says.
  h.flags = static_cast<uint8_t>(kLive | kAway | (desc.enabled ? kEnabled : 0) | (desc.hasBody ? kBody : 0) |
                                 (desc.isTrigger ? kTrig : 0));
  ++away_;
  place(i, desc.placement);
  mark(i, desc.enabled ? kDirty | kNeedsGrid : kDirty);
  if (desc.hasBody) bodiedStale_ = true;
  ++live_;
  return {id, ids_[id].gen};
}

void ContactWorld::remove(ShapeId id) {
  if (!valid(id)) return;
  const uint32_t i = slotOf(id);
  unbin(i);
  dropEdges(i);
  Hot& h = hot_[i];
  if (h.flags & kBody) bodiedStale_ = true;
  if (h.flags & kAway) --away_;
  h.flags = 0;
  marks_[i] &= static_cast<uint8_t>(~(kNeedsGrid | kRebinned));
  IdEntry& e = ids_[id.index];
  if (++e.gen == 0) e.gen = 1;
  e.slot = kNoSlot;
  idOf_[i] = kNoId;
  free_.push_back(i);
  freeIds_.push_back(id.index);
  --live_;
}

ShapeInfo ContactWorld::info(ShapeId id) const {
  assert(valid(id) && "ContactWorld::info needs a live shape id");
  const Hot& h = hot_[slotOf(id)];
  return {h.kind, cold_[id.index].layer, (h.flags & kTrig) != 0, (h.flags & kEnabled) != 0,
          (h.flags & kBody) != 0, cold_[id.index].userId};
}

void ContactWorld::moveCentre(ShapeId id, Vec3 centre) {
  if (!valid(id)) return;
  const uint32_t i = slotOf(id);
  Hot& h = hot_[i];
  if (h.kind != ShapeKind::Box && h.kind != ShapeKind::Capsule) return;
  geom_[i].c = h.c = centre;
  marks_[i] &= static_cast<uint8_t>(~kFatChecked);
  mark(i, kDirty);
}

// Re-bin a moved shape when it has left its fat bounds, or when they have become far too loose.
[[gnu::always_inline]] inline void ContactWorld::checkFat(uint32_t i) {
  Hot& h = hot_[i];
  marks_[i] |= kFatChecked;
  if (!(h.flags & kInGrid)) {
    marks_[i] |= kNeedsGrid;
    return;
  }
  const Aabb t = h.kind == ShapeKind::Sphere ? Aabb{h.c - Vec3{h.r, h.r, h.r}, h.c + Vec3{h.r, h.r, h.r}}
                                             : bounds(h.kind, geom_[i]);
  const Aabb& f = fat_[i];
  if (!f.contains(t)) {
    marks_[i] |= kNeedsGrid;
    return;
  }
  const Vec3 fe = f.hi - f.lo, te = t.hi - t.lo;
  const float slack = std::max(std::max(fe.x - te.x, fe.y - te.y), fe.z - te.z);
  const float ext = std::max(std::max(te.x, te.y), te.z);
  if (slack > 4.0f * std::clamp(ext * cfg_.marginFraction, cfg_.minMargin, cfg_.maxMargin) + 1e-4f)
    marks_[i] |= kNeedsGrid;
}

void ContactWorld::setEnabled(ShapeId id, bool on) {
  if (!valid(id)) return;
  const uint32_t i = slotOf(id);
  if (((hot_[i].flags & kEnabled) != 0) == on) return;
  setFlag(i, kEnabled, on);
  if (on) {
    mark(i, kDirty | kNeedsGrid);
  } else {
    unbin(i);
    dropEdges(i);
    marks_[i] &= static_cast<uint8_t>(~(kNeedsGrid | kRebinned));
  }
}

void ContactWorld::setTrigger(ShapeId id, bool on) {
  if (!valid(id)) return;
  const uint32_t i = slotOf(id);
  if (((hot_[i].flags & kTrig) != 0) == on) return;
  setFlag(i, kTrig, on);
  setFlag(i, kFull, true);
  mark(i, kDirty);
}

void ContactWorld::setLayer(ShapeId id, uint8_t layer) {
  if (valid(id)) cold_[id.index].layer = layer & 31;
}

void ContactWorld::setHasBody(ShapeId id, bool on) {
  if (!valid(id)) return;
  const uint32_t i = slotOf(id);
  if (((hot_[i].flags & kBody) != 0) == on) return;
  setFlag(i, kBody, on);
  bodiedStale_ = true;
  // Pairs with bodiless shapes were never cached: gaining a body has to look for them.
  mark(i, on && (hot_[i].flags & kEnabled) ? kDirty | kNeedsGrid : kDirty);
}

void ContactWorld::setUserId(ShapeId id, uint64_t user) {
  if (valid(id)) cold_[id.index].userId = user;
}

void ContactWorld::rebin(uint32_t i) {
  freshen(i);
  const Aabb t = bounds(hot_[i].kind, geom_[i]);
  const float ext = std::max({t.hi.x - t.lo.x, t.hi.y - t.lo.y, t.hi.z - t.lo.z});
  const float m = std::clamp(ext * cfg_.marginFraction, cfg_.minMargin, cfg_.maxMargin);
  Aabb& fat = fat_[i] = t.grown(m);
  grid_.insert(i, fat, hot_[i].kind == ShapeKind::Box2D);
  hot_[i].flags |= kInGrid;
  marks_[i] |= kRebinned;
  noteHome(i);
}

// Morton code of the order cell, 21 bits an axis. Cells are centred on multiples of their size,
// as the grid's are: shapes about a ground plane at 0 share a layer of cells.
uint64_t ContactWorld::orderKey(Vec3 c) const {
  auto cell = [&](float v) {
    const float q = std::floor(v * invOrderCell_ + 0.5f) + float(1 << 20);
    // Also catches NaN.
    const uint64_t u = q > 0 ? (q < float((1 << 21) - 1) ? static_cast<uint64_t>(q) : (1u << 21) - 1) : 0;
    uint64_t x = u & 0x1fffff;
    x = (x | x << 32) & 0x1f00000000ffffull;
    x = (x | x << 16) & 0x1f0000ff0000ffull;
    x = (x | x << 8) & 0x100f00f00f00f00full;
    x = (x | x << 4) & 0x10c30c30c30c30c3ull;
    x = (x | x << 2) & 0x1249249249249249ull;
    return x;
  };
  return cell(c.x) | cell(c.y) << 1 | cell(c.z) << 2;
}

void ContactWorld::noteHome(uint32_t i) {
  Hot& h = hot_[i];
  const bool away = digest(orderKey(h.c)) != h.home;
  if (away == ((h.flags & kAway) != 0)) return;
  setFlag(i, kAway, away);
  if (away)
    ++away_;
  else
    --away_;
}

void ContactWorld::unbin(uint32_t i) {
  grid_.erase(i);
  hot_[i].flags &= static_cast<uint8_t>(~kInGrid);
}

void ContactWorld::syncGrid() {
  for (uint32_t i : sinceSync_) {
    Hot& h = hot_[i];
    freshen(i);
    marks_[i] &= static_cast<uint8_t>(~(kGeomStale | kQueued));
    if ((h.flags & (kLive | kEnabled)) != (kLive | kEnabled)) {
      marks_[i] &= static_cast<uint8_t>(~kNeedsGrid);
      continue;
    }
    if ((marks_[i] & (kDirty | kNeedsGrid | kFatChecked)) == kDirty) checkFat(i);
    if (!(marks_[i] & kNeedsGrid)) continue;
    marks_[i] &= static_cast<uint8_t>(~kNeedsGrid);
    rebin(i);
  }
  sinceSync_.clear();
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
  Hot& s = hot_[a];
  std::copy_n(arena_.data() + s.off, s.size, arena_.data() + off);
  freeSpan(s.cls, s.off);
  s.off = off;
  s.cls = static_cast<uint8_t>(cls);
}

void ContactWorld::growEdges(uint32_t a) {
  if (hot_[a].size < capOf(a)) return;
  const int cls = hot_[a].cls + 1;
  assert(cls < kEdgeClasses && "a neighbour list outgrew the largest span");
  moveSpan(a, cls, takeSpan(cls));
}

void ContactWorld::shrinkEdges(uint32_t a) {
  const Hot& s = hot_[a];
  if (s.cls == 0 || size_t{s.size} * 4 > capOf(a)) return;
  // Only into a span already free: shrinking never grows the arena.
  const int cls = s.cls - 1;
  if (freeSpan_[cls] == kNoSpan) return;
  moveSpan(a, cls, takeSpan(cls));
}

void ContactWorld::addEdge(uint32_t a, uint32_t b, uint8_t state) {
  growEdges(a);
  growEdges(b);
  Hot& sa = hot_[a];
  Hot& sb = hot_[b];
  assert(sa.size < (1u << 24) && sb.size < (1u << 24) && "a neighbour list outgrew its back links");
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
    Hot& sx = hot_[x];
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
  while (hot_[i].size > 0) {
    const Edge& last = edgesOf(i)[hot_[i].size - 1];
    if (last.state & kTouching) ended_.push_back(pairKey(idOf_[i], idOf_[last.other]));
    removeEdge(i, hot_[i].size - 1);
  }
}

bool ContactWorld::adjacent(uint32_t a, uint32_t b) const {
  // A short list of a (the shape at hand, its list in the cache) is read without looking at b's.
  if (hot_[a].size <= 32) {
    const Edge* list = edgesOf(a);
    for (uint32_t k = 0, n = hot_[a].size; k < n; ++k)
      if (list[k].other == b) return true;
    return false;
  }
  const bool aShorter = hot_[a].size <= hot_[b].size;
  const uint32_t from = aShorter ? a : b;
  const uint32_t want = aShorter ? b : a;
  const Edge* list = edgesOf(from);
  for (uint32_t k = 0, n = hot_[from].size; k < n; ++k)
    if (list[k].other == want) return true;
  return false;
}

void ContactWorld::noteChange(uint32_t a, uint32_t b, uint8_t from, uint8_t to) {
  const bool was = from & kTouching, now = to & kTouching;
  if (was == now && (!now || ((from ^ to) & kTriggerPair) == 0)) return;
  uint32_t ia = idOf_[a], ib = idOf_[b], ga = genOf_[a], gb = genOf_[b];
  if (ia > ib) {
    std::swap(ia, ib);
    std::swap(ga, gb);
  }
  changes_.push_back({pairKey(ia, ib), ga, gb, from, to});
}

// Tests every edge of i again. An edge with both sides changed is tested from both; the second
// test finds the state already updated. The common case, a ball with a body whose neighbours are
// all balls, is read in one pass that writes nothing, 64 edges at a time (4 or 8 at once in vector
// registers, with the same float steps in the same order, the last group padded with i itself and
// masked, so a short list takes no scalar tail), noting which edges changed touching; anything
// else (a bodiless ball, whose edges may have to go, a shape that is not a ball or meets one, a
// trigger flag just changed) takes the full pass. A neighbour whose trigger flag changed sets the
// pair's trigger bit in its own full pass.
template <class Groups>
[[gnu::always_inline]] inline void ContactWorld::retest(uint32_t i, Groups groups) {
  const Hot hi = hot_[i];
  if (hi.kind != ShapeKind::Sphere || (hi.flags & (kBody | kFull)) != kBody) {
    retestFull(i);
    return;
  }
  const uint32_t n = hi.size;
  const uint8_t trigAll = (hi.flags & kTrig) ? kTriggerPair : 0;
  for (uint32_t base = 0; base < n; base += 64) {
    uint32_t oddSeen = 0;
    uint64_t changed = groups(hi, edgesOf(i) + base, std::min<uint32_t>(64, n - base), oddSeen);
    if (oddSeen) {
      retestFull(i);
      return;
    }
    for (; changed; changed &= changed - 1) {
      const uint32_t p = base + static_cast<uint32_t>(__builtin_ctzll(changed));
      const Edge e = edgesOf(i)[p];
      const Hot& ho = hot_[e.other];
      const float rr = hi.r + ho.r;
      const bool t = (hi.c - ho.c).sqrMagnitude() <= rr * rr;
      // kTrig sits two bits above kTriggerPair.
      const uint8_t to = static_cast<uint8_t>((t ? kTouching : 0) | trigAll | ((ho.flags >> 2) & kTriggerPair));
      noteChange(i, e.other, e.state, to);
      edgesOf(i)[p].state = to;
      edgesOf(e.other)[e.back].state = to;
    }
  }
}

// The ball test of up to 64 edges from `e` on: bit k set where edge k's touching changed; `odd`
// gets a bit where a side is not a ball. An edge's state is the top byte of its 64-bit word, so
// shifting its bit to the word's top and taking the sign bits reads four or eight at once.
#if defined(__SSE2__)
namespace {
template <int kBit>
[[gnu::always_inline]] inline uint32_t stateBits4(const void* e) {
  const __m128i lo = _mm_loadu_si128(static_cast<const __m128i*>(e));
  const __m128i hi = _mm_loadu_si128(static_cast<const __m128i*>(e) + 1);
  return static_cast<uint32_t>(_mm_movemask_pd(_mm_castsi128_pd(_mm_slli_epi64(lo, 7 - kBit))) |
                               _mm_movemask_pd(_mm_castsi128_pd(_mm_slli_epi64(hi, 7 - kBit))) << 2);
}
}  // namespace
#endif

uint64_t ContactWorld::BallGroups4::operator()(const Hot& hi, const Edge* ei, uint32_t m,
                                               uint32_t& oddSeen) const {
  static_assert(sizeof(Edge) == 8 && std::bit_cast<uint64_t>(Edge{0, 0, 1}) == uint64_t{1} << 56,
                "the vector pass reads an edge's state from the top byte of its 64-bit word");
  uint64_t changed = 0;
#if defined(__SSE2__)
  const __m128 cx = _mm_set1_ps(hi.c.x), cy = _mm_set1_ps(hi.c.y), cz = _mm_set1_ps(hi.c.z);
  const __m128 cr = _mm_set1_ps(hi.r);
  for (uint32_t k = 0; k < m; k += 4) {
    const Edge* e = ei + k;
    const uint32_t left = m - k;
    // Past the list's end (its room is a multiple of eight) the lanes read slot 0, without a
    // branch on the length.
    const Hot& h0 = hot[e[0].other];
    const Hot& h1 = hot[e[1].other & (0u - (left > 1))];
    const Hot& h2 = hot[e[2].other & (0u - (left > 2))];
    const Hot& h3 = hot[e[3].other & (0u - (left > 3))];
    const uint32_t valid = (1u << std::min<uint32_t>(left, 4)) - 1;
    // Each Hot starts with its centre and radius: transposed into x, y, z and r of the four.
    __m128 x = _mm_load_ps(&h0.c.x), y = _mm_load_ps(&h1.c.x), z = _mm_load_ps(&h2.c.x), r = _mm_load_ps(&h3.c.x);
    _MM_TRANSPOSE4_PS(x, y, z, r);
    const __m128 dx = _mm_sub_ps(cx, x), dy = _mm_sub_ps(cy, y), dz = _mm_sub_ps(cz, z);
    const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const __m128 rr = _mm_add_ps(cr, r);
    const uint32_t t = static_cast<uint32_t>(_mm_movemask_ps(_mm_cmple_ps(d2, _mm_mul_ps(rr, rr))));
    oddSeen |= stateBits4<2>(e) & valid;
    changed |= static_cast<uint64_t>((t ^ stateBits4<0>(e)) & valid) << k;
  }
#else
  for (uint32_t k = 0; k < m; ++k) {
    const Edge e = ei[k];
    const Hot& ho = hot[e.other];
    oddSeen |= e.state & kExactPair;
    const float rr = hi.r + ho.r;
    const bool t = (hi.c - ho.c).sqrMagnitude() <= rr * rr;
    changed |= static_cast<uint64_t>(t != ((e.state & kTouching) != 0)) << k;
  }
#endif
  return changed;
}

#if defined(__x86_64__)
// The same eight at a time, where the processor has 256-bit registers.
[[gnu::target("avx2")]] uint64_t ContactWorld::BallGroups8::operator()(const Hot& hi, const Edge* ei, uint32_t m,
                                                                      uint32_t& oddSeen) const {
  uint64_t changed = 0;
  const __m256 cx = _mm256_set1_ps(hi.c.x), cy = _mm256_set1_ps(hi.c.y), cz = _mm256_set1_ps(hi.c.z);
  const __m256 cr = _mm256_set1_ps(hi.r);
  for (uint32_t k = 0; k < m; k += 8) {
    const Edge* e = ei + k;
    const uint32_t left = m - k;
    auto at = [&](uint32_t j) { return _mm_load_ps(&hot[e[j].other & (0u - (left > j))].c.x); };
    const uint32_t valid = (1u << std::min<uint32_t>(left, 8)) - 1;
    // Lanes j and j + 4 share a register, then the 4 x 4 transpose within each half.
    const __m256 a0 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(&hot[e[0].other].c.x)), at(4), 1);
    const __m256 a1 = _mm256_insertf128_ps(_mm256_castps128_ps256(at(1)), at(5), 1);
    const __m256 a2 = _mm256_insertf128_ps(_mm256_castps128_ps256(at(2)), at(6), 1);
    const __m256 a3 = _mm256_insertf128_ps(_mm256_castps128_ps256(at(3)), at(7), 1);
    const __m256 t0 = _mm256_unpacklo_ps(a0, a1), t1 = _mm256_unpacklo_ps(a2, a3);
    const __m256 t2 = _mm256_unpackhi_ps(a0, a1), t3 = _mm256_unpackhi_ps(a2, a3);
    const __m256 x = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 y = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 z = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 r = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 dx = _mm256_sub_ps(cx, x), dy = _mm256_sub_ps(cy, y), dz = _mm256_sub_ps(cz, z);
    const __m256 d2 = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(dz, dz));
    const __m256 rr = _mm256_add_ps(cr, r);
    const uint32_t t = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_cmp_ps(d2, _mm256_mul_ps(rr, rr), _CMP_LE_OQ)));
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e));
    const __m256i hi4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e) + 1);
    // Lambdas do not take the function's target: spelled out.
    const __m256d oddLo = _mm256_castsi256_pd(_mm256_slli_epi64(lo, 5));
    const __m256d oddHi = _mm256_castsi256_pd(_mm256_slli_epi64(hi4, 5));
    const __m256d wasLo = _mm256_castsi256_pd(_mm256_slli_epi64(lo, 7));
    const __m256d wasHi = _mm256_castsi256_pd(_mm256_slli_epi64(hi4, 7));
    oddSeen |= static_cast<uint32_t>(_mm256_movemask_pd(oddLo) | _mm256_movemask_pd(oddHi) << 4) & valid;
    const uint32_t was = static_cast<uint32_t>(_mm256_movemask_pd(wasLo) | _mm256_movemask_pd(wasHi) << 4);
    changed |= static_cast<uint64_t>((t ^ was) & valid) << k;
  }
  return changed;
}
#endif

// Ball against ball is decided without a branch on the outcome, which the scatter of the shapes
// would make unpredictable.
void ContactWorld::retestFull(uint32_t i) {
  const Hot hi = hot_[i];
  hot_[i].flags &= static_cast<uint8_t>(~kFull);
  Edge* ei = edgesOf(i);
  size_t n = hot_[i].size;
  for (size_t p = 0; p < n; ++p) {
    const Edge e = ei[p];
    const Hot& ho = hot_[e.other];
    const uint8_t fl = hi.flags | ho.flags;
    if (__builtin_expect(!(fl & kBody) || ((hi.flags ^ ho.flags) & kFlat), 0)) {
      // Lost its body or changed plane: the edge goes.
      noteChange(i, e.other, e.state, 0);
      removeEdge(i, static_cast<uint32_t>(p));
      ei = edgesOf(i);
      n = hot_[i].size;
      --p;
      continue;
    }
    const float rr = hi.r + ho.r;
    bool t = (hi.c - ho.c).sqrMagnitude() <= rr * rr;
    if (((static_cast<uint8_t>(hi.kind) | static_cast<uint8_t>(ho.kind)) != 0) & t) {
      freshen(i);
      freshen(e.other);
      t = overlap(hi.kind, geom_[i], ho.kind, geom_[e.other]);
    }
    const uint8_t to = static_cast<uint8_t>((t ? kTouching : 0) | ((fl & kTrig) ? kTriggerPair : 0) |
                                            (exactPair(i, e.other) ? kExactPair : 0));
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
  const Aabb& fi = fat_[i];
  for (uint32_t p = hot_[i].size; p-- > 0;) {
    const Edge& e = edgesOf(i)[p];
    if (!(e.state & kTouching) && !fi.overlaps(fat_[e.other])) removeEdge(i, p);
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
        if ((hot_[o].flags & kInGrid) && fi.overlaps(fat_[o])) found(o);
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
// Most of last step's events are stays that stay: they are copied in runs, between the changes
// and the enters and exits of last step (kept by position in notable_).
void ContactWorld::mergeEvents() {
  std::sort(changes_.begin(), changes_.end(), [](const Change& x, const Change& y) { return x.key < y.key; });
  std::sort(ended_.begin(), ended_.end());
  const int prevBuf = cur_;
  cur_ = 1 - cur_;
  const ContactEvent* prev = events_[prevBuf].data();
  const size_t np = eventCount_[prevBuf], nc = changes_.size(), nd = ended_.size();
  auto& outBuf = events_[cur_];
  if (outBuf.size() < np + 2 * nc) outBuf.resize(np + 2 * nc);
  std::vector<uint32_t>& notable = notable_[cur_];
  // Room as the buffer's own (it grows by doubling), so each new peak of events costs nothing.
  if (notable.capacity() < outBuf.size()) notable.reserve(outBuf.capacity());
  notable.clear();
  const std::vector<uint32_t>& wasNotable = notable_[prevBuf];
  size_t q = 0;  // the first of wasNotable at or after i
  ContactEvent* out = outBuf.data();
  size_t w = 0, i = 0, j = 0, k = 0;
  auto keyOf = [](const ContactEvent& e) { return (static_cast<uint64_t>(e.a.index) << 32) | e.b.index; };
  auto ended = [&](uint64_t key) {
    while (k < nd && ended_[k] < key) ++k;
    return k < nd && ended_[k] == key;
  };
  // The first event at or after `from` whose key is at least `key`: galloping, then halving.
  auto firstFrom = [&](size_t from, uint64_t key) {
    size_t lo = from, bound = 1;
    while (lo + bound <= np && keyOf(prev[lo + bound - 1]) < key) {
      lo += bound;
      bound *= 2;
    }
    const size_t hi = std::min(np, lo + bound);
    return static_cast<size_t>(
        std::lower_bound(prev + lo, prev + hi, key, [&](const ContactEvent& e, uint64_t x) { return keyOf(e) < x; }) -
        prev);
  };
  constexpr uint64_t kEnd = ~0ull;  // no pair has this key: its two indices would be equal
  for (;;) {
    const uint64_t kc = j < nc ? changes_[j].key : kEnd;
    // The run of unchanged pairs before the next change: each still touches (an exit last step
    // is left behind), unless a side was disabled or removed.
    if (nd == 0) {
      const size_t end = kc == kEnd ? np : firstFrom(i, kc);
      while (i < end) {
        while (q < wasNotable.size() && wasNotable[q] < i) ++q;
        const size_t stop = q < wasNotable.size() ? std::min<size_t>(wasNotable[q], end) : end;
        std::copy(prev + i, prev + stop, out + w);
        w += stop - i;
        i = stop;
        if (i == end) break;
        // An enter last step is a stay now; an exit is left behind.
        if (prev[i].phase == ContactPhase::Enter) {
          out[w] = prev[i];
          out[w++].phase = ContactPhase::Stay;
        }
        ++i;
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
      if (nd == 0 || !ended(kc)) {
        notable.push_back(static_cast<uint32_t>(w));
        out[w++] = {prev[i].a, prev[i].b, ContactPhase::Exit, prev[i].trigger};
      }
      ++i;
    }
    if (c.to & kTouching) {
      notable.push_back(static_cast<uint32_t>(w));
      out[w++] = {{static_cast<uint32_t>(c.key >> 32), c.genA}, {static_cast<uint32_t>(c.key), c.genB},
                  ContactPhase::Enter, (c.to & kTriggerPair) != 0};
    }
  }
  eventCount_[cur_] = w;
}

template <class Groups>
[[gnu::always_inline]] inline void ContactWorld::retestDirty(Groups groups) {
  const size_t nd = dirty_.size();
  if (hot_.size() < kPrefetchFrom) {
    for (size_t k = 0; k < nd; ++k) {
      if (k + 4 < nd) __builtin_prefetch(edgesOf(dirty_[k + 4]));
      retest(dirty_[k], groups);
    }
    return;
  }
  // Past the cache the neighbours of the next shape are fetched early too.
  for (size_t k = 0; k < nd; ++k) {
    if (k + kEdgesAhead < nd) {
      const Edge* e = edgesOf(dirty_[k + kEdgesAhead]);
      __builtin_prefetch(e);
      __builtin_prefetch(e + 5);
    }
    if (k + kHotAhead < nd) {
      const uint32_t j = dirty_[k + kHotAhead];
      const Edge* next = edgesOf(j);
      for (uint32_t p = 0, m = hot_[j].size; p < m; ++p) __builtin_prefetch(&hot_[next[p].other]);
    }
    retest(dirty_[k], groups);
  }
}

#if defined(__x86_64__)
// Flattened: the 256-bit groups inline only into a caller of their target.
[[gnu::target("avx2"), gnu::flatten]] void ContactWorld::retestDirtyWide() { retestDirty(BallGroups8{hot_.data()}); }
#endif

void ContactWorld::step() {
  changes_.clear();
  // 1. Re-bin what left its fat bounds, and test again the edges of everything that changed.
  //    The slots are in the order of their places, so the neighbours read here are mostly in the
  //    cache already; only the neighbour lists a few shapes ahead are fetched early.
  //    The marks are read and cleared in this one pass; the re-binned shapes are listed.
  dirty_.clear();
  rebinned_.clear();
  sinceSync_.clear();  // every marked shape is seen to here
  forEachMarked([&](uint32_t i) {
    Hot& h = hot_[i];
    if ((h.flags & (kLive | kEnabled)) != (kLive | kEnabled)) {
      marks_[i] &= kKept;
      return;
    }
    if ((marks_[i] & (kDirty | kNeedsGrid | kFatChecked)) == kDirty) checkFat(i);
    if (marks_[i] & kNeedsGrid) rebin(i);
    if (marks_[i] & kRebinned) rebinned_.push_back(i);
    if ((marks_[i] & kDirty) && hot_[i].size > 0) dirty_.push_back(i);
    marks_[i] &= kKept;
  });
#if defined(__x86_64__)
  if (wide_)
    retestDirtyWide();
  else
#endif
    retestDirty(BallGroups4{hot_.data()});
  // 2. New neighbours of the re-binned shapes (all of them are in the grid by now).
  for (uint32_t i : rebinned_) findNeighbours(i);
  // 3. Events.
  mergeEvents();
  ended_.clear();
  for (uint32_t w : markedWords_) marked_[w] = 0;
  markedWords_.clear();
  // 4. Order the slots again once an eighth of the shapes have left their cells (a few dozen at
  //    least: a small world stays cheap to scan in any order).
  if (away_ >= kReorderMin && away_ * 8 >= live_) reorder();
}

template <class T>
static void permuteInto(std::vector<T>& v, std::vector<T>& scratch, const std::vector<std::pair<uint64_t, uint32_t>>& order) {
  if (scratch.capacity() < v.capacity()) scratch.reserve(v.capacity());
  scratch.resize(v.size());
  for (size_t k = 0; k < order.size(); ++k) scratch[k] = v[order[k].second];
  v.swap(scratch);
}

void ContactWorld::reorder() {
  const uint32_t n = static_cast<uint32_t>(hot_.size());
  if (orderScratch_.capacity() < hot_.capacity()) orderScratch_.reserve(hot_.capacity());
  if (newOf_.capacity() < hot_.capacity()) newOf_.reserve(hot_.capacity());
  orderScratch_.clear();
  // Free slots go last; the slot number breaks ties, so the order depends on nothing else.
  for (uint32_t i = 0; i < n; ++i)
    orderScratch_.push_back({(hot_[i].flags & kLive) ? orderKey(hot_[i].c) : ~0ull, i});
  std::sort(orderScratch_.begin(), orderScratch_.end());
  newOf_.resize(n);
  for (uint32_t k = 0; k < n; ++k) newOf_[orderScratch_[k].second] = k;
  permuteInto(hot_, hotScratch_, orderScratch_);
  permuteInto(geom_, geomScratch_, orderScratch_);
  permuteInto(fat_, fatScratch_, orderScratch_);
  permuteInto(marks_, marksScratch_, orderScratch_);
  permuteInto(idOf_, idScratch_, orderScratch_);
  permuteInto(genOf_, genScratch_, orderScratch_);
  // The neighbour lists, laid out again in slot order with their room kept (the free spans go).
  if (arenaScratch_.capacity() < arena_.capacity()) arenaScratch_.reserve(arena_.capacity());
  arenaScratch_.clear();
  for (Hot& sp : hot_) {
    const uint32_t off = static_cast<uint32_t>(arenaScratch_.size());
    arenaScratch_.resize(off + (kEdgeReserve << sp.cls));
    for (uint32_t k = 0; k < sp.size; ++k) {
      const Edge& e = arena_[sp.off + k];
      arenaScratch_[off + k] = {newOf_[e.other], e.back, e.state};
    }
    sp.off = off;
  }
  arena_.swap(arenaScratch_);
  std::fill(std::begin(freeSpan_), std::end(freeSpan_), kNoSpan);
  grid_.renumber(newOf_);
  free_.clear();
  for (uint32_t k = n; k-- > 0;) {
    if (idOf_[k] == kNoId) {
      free_.push_back(k);
      continue;
    }
    ids_[idOf_[k]].slot = k;
    Hot& h = hot_[k];
    h.home = digest(orderScratch_[k].first);
    h.flags &= static_cast<uint8_t>(~kAway);
  }
  away_ = 0;
  bodiedStale_ = true;
  ++reorders_;
}

void ContactWorld::bruteForcePairs(std::vector<uint64_t>& keysOut, std::vector<bool>& triggerOut) const {
  std::vector<std::pair<uint64_t, bool>> found;
  const uint32_t n = static_cast<uint32_t>(hot_.size());
  auto on = [&](uint32_t i) { return (hot_[i].flags & (kLive | kEnabled)) == (kLive | kEnabled); };
  for (uint32_t i = 0; i < n; ++i) freshen(i);
  for (uint32_t a = 0; a < n; ++a) {
    if (!on(a)) continue;
    for (uint32_t b = a + 1; b < n; ++b) {
      if (!on(b)) continue;
      if (eligible(a, b) && overlap(hot_[a].kind, geom_[a], hot_[b].kind, geom_[b]))
        found.push_back({pairKey(idOf_[a], idOf_[b]), ((hot_[a].flags | hot_[b].flags) & kTrig) != 0});
    }
  }
  // By pair key of the ids, as the events come.
  std::sort(found.begin(), found.end());
  keysOut.clear();
  triggerOut.clear();
  for (const auto& [key, trig] : found) {
    keysOut.push_back(key);
    triggerOut.push_back(trig);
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
    freshen(i);
    if (!rayShape(k, geom_[i], origin, d, bestT, t, n)) return;
    if (found && (t > bestT || (t == bestT && idOf_[i] > hit.shape.index))) return;
    bestT = t;
    found = true;
    hit = {origin + d * t, n, t, idAt(i)};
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
    freshen(i);
    if (!sweepSphere(k, geom_[i], origin, radius, d, bestT, t, p, n)) return;
    if (found && (t > bestT || (t == bestT && idOf_[i] > hit.shape.index))) return;
    bestT = t;
    found = true;
    hit = {p, n, t, idAt(i)};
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
    freshen(i);
    if (overlap(hot_[i].kind, geom_[i], kind, g)) out.push_back(idAt(i));
  });
  std::sort(out.begin(), out.end(), [](ShapeId x, ShapeId y) { return x.index < y.index; });
  return out.size();
}

size_t ContactWorld::solidsNear(const Aabb& room, uint32_t layerMask, std::vector<ShapeId>& out) {
  out.clear();
  syncGrid();
  grid_.query(room, false, [&](uint32_t i) {
    if (queryable(i, layerMask, true) && !(hot_[i].flags & kBody)) out.push_back(idAt(i));
  });
  std::sort(out.begin(), out.end(), [](ShapeId x, ShapeId y) { return x.index < y.index; });
  return out.size();
}

// The grid reports a shape when its fat bounds meet the query's bounds: the same test here.
bool ContactWorld::meets(ShapeId id, ShapeKind kind, const Geom& g, const Aabb& box) const {
  if (!valid(id)) return false;
  const uint32_t i = slotOf(id);
  if ((hot_[i].flags & (kInGrid | kFlat | kTrig | kBody)) != kInGrid || !fat_[i].overlaps(box)) return false;
  freshen(i);
  return overlap(hot_[i].kind, geom_[i], kind, g);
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
