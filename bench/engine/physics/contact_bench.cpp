// Contact pass per step: N trigger spheres (radius 1..3, each on a kinematic body) spread over a
// plane so that each touches about 3 others; every step a fresh random 20% move up to 0.1 per axis.
// Two scenes: `retrace` replays a cycle whose second half undoes the first, `walk` draws fresh
// moves for ever, so the spheres drift away from where they started and never come back. The walk
// stays inside the scene's slab (a move that would leave it goes the other way): the crowding,
// and so the work of a step, is the same whichever step is timed, and a side that runs more steps
// in its timing does not get a sparser scene than the other.
// A step applies the moves, finds the touching pairs exactly and produces every enter, stay and
// exit. Compared, when available, with the same scene through a dynamic-tree broad phase from the
// Bullet library (fat bounds with a 0.5 margin kept by the caller, exact sphere test on its pair
// cache). Both sides must report the same events before anything is timed. The walk's moves are
// drawn in blocks outside the timed steps (drawing them cost about a fifth of a 1k step), so the
// times are of applying the moves and finding the contacts. Also reported: heap allocations per
// step once running; the contact pass fails the run if it allocates at all, on either scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "../../support/alloc_counter.h"
#include "engine/physics/contact_pass.h"

#if defined(INSECTS_HAVE_BULLET)
#include <btBulletCollisionCommon.h>
#endif

namespace {

using eng::Vec3;
using namespace eng::physics;

struct Move {
  uint32_t index;
  Vec3 delta;
};

struct Scene {
  Vec3 lo, hi;  // the slab the walk stays in
  std::vector<Vec3> start;
  std::vector<float> radius;
  std::vector<std::vector<Move>> schedule;  // replayed in a cycle
};

// Mean touching count k = n / area * pi * E[(ra + rb)^2] on the plane, E = 16 + 2/3 for radii in [1, 3].
Scene makeScene(int n, uint32_t seed, bool walk) {
  Scene s;
  std::mt19937 rng(seed);
  const double side = std::sqrt(n * eng::kPi * (16.0 + 2.0 / 3.0) / 3.0);
  std::uniform_real_distribution<float> pos(0, static_cast<float>(side)), rad(1, 3), step(-0.1f, 0.1f);
  for (int i = 0; i < n; ++i) {
    s.start.push_back({pos(rng), 0, pos(rng)});
    s.radius.push_back(rad(rng));
  }
  s.lo = {0, -1, 0};
  s.hi = {static_cast<float>(side), 1, static_cast<float>(side)};
  // The walk starts spread through its slab's depth as it would be after a long walk, so its
  // crowding is the same from the first step on.
  if (walk) {
    std::mt19937 depthRng(seed + 1);
    std::uniform_real_distribution<float> depth(s.lo.y, s.hi.y);
    for (Vec3& p : s.start) p.y = depth(depthRng);
  }
  std::vector<uint32_t> order(n);
  for (int i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
  const int movers = n / 5;
  // The second half of the cycle retraces the first backwards, so replaying it never drifts the
  // spheres apart; each step still moves a fresh random fifth of them.
  const int half = 64;
  s.schedule.resize(2 * half);
  for (int k = 0; k < half; ++k) {
    // Partial shuffle: the first `movers` entries are a fresh random subset.
    for (int i = 0; i < movers; ++i) std::swap(order[i], order[i + rng() % (n - i)]);
    for (int i = 0; i < movers; ++i) s.schedule[k].push_back({order[i], {step(rng), step(rng), step(rng)}});
  }
  for (int k = 0; k < half; ++k)
    for (const Move& m : s.schedule[half - 1 - k]) s.schedule[half + k].push_back({m.index, -m.delta});
  return s;
}

// The moves of one step: replayed from the scene's cycle, or drawn afresh (the random walk). Both
// sides draw the same walk from the same seed, kBlock steps at a time (refill() when empty()).
class Moves {
 public:
  static constexpr size_t kBlock = 32;

  Moves(const Scene& s, bool walk)
      : scene_(s), walk_(walk), rng_(777), order_(s.start.size()), at_(s.start), block_(kBlock) {
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
    for (auto& b : block_) b.reserve(order_.size() / 5 + 1);
    if (walk_) refill();
  }
  [[nodiscard]] bool empty() const { return walk_ && used_ == block_.size(); }
  void refill() {
    std::uniform_real_distribution<float> step(-0.1f, 0.1f);
    const size_t n = order_.size(), movers = n / 5;
    for (auto& buf : block_) {
      buf.clear();
      for (size_t i = 0; i < movers; ++i) std::swap(order_[i], order_[i + rng_() % (n - i)]);
      for (size_t i = 0; i < movers; ++i) {
        Vec3& p = at_[order_[i]];
        const Vec3 d = {inside(p.x, step(rng_), scene_.lo.x, scene_.hi.x), inside(p.y, step(rng_), scene_.lo.y, scene_.hi.y),
                        inside(p.z, step(rng_), scene_.lo.z, scene_.hi.z)};
        p += d;
        buf.push_back({order_[i], d});
      }
    }
    used_ = 0;
  }
  const std::vector<Move>& next() {
    if (!walk_) {
      const auto& m = scene_.schedule[cursor_];
      cursor_ = (cursor_ + 1) % scene_.schedule.size();
      return m;
    }
    if (empty()) refill();
    return block_[used_++];
  }

 private:
  // The step along one axis, turned back when it would leave [lo, hi].
  static float inside(float at, float d, float lo, float hi) { return at + d < lo || at + d > hi ? -d : d; }

  const Scene& scene_;
  bool walk_;
  std::mt19937 rng_;
  std::vector<uint32_t> order_;
  std::vector<Vec3> at_;  // where the walk has taken each sphere (the sides add the same moves)
  std::vector<std::vector<Move>> block_;
  size_t used_ = 0;
  size_t cursor_ = 0;
};

// One (pair key, phase) per event; phase 0 enter, 1 stay, 2 exit.
using EventList = std::vector<std::pair<uint64_t, uint8_t>>;

class OurSide {
 public:
  OurSide(const Scene& s, bool walk) : scene_(s), moves_(s, walk), pos_(s.start) {
    for (size_t i = 0; i < pos_.size(); ++i) {
      ShapeDesc d;
      d.placement = Placement::sphere(pos_[i], s.radius[i]);
      d.isTrigger = true;
      d.hasBody = true;
      ids_.push_back(world_.add(d));
    }
  }
  void step() {
    for (const Move& m : moves_.next()) {
      pos_[m.index] += m.delta;
      world_.setPlacement(ids_[m.index], Placement::sphere(pos_[m.index], scene_.radius[m.index]));
    }
    world_.step();
  }
  void events(EventList& out) const {
    out.clear();
    for (const auto& e : world_.events())
      out.push_back({(uint64_t{e.a.index} << 32) | e.b.index, static_cast<uint8_t>(e.phase)});
    std::sort(out.begin(), out.end());
  }
  size_t eventCount() const { return world_.events().size(); }
  Moves& moves() { return moves_; }
  size_t touchingPairs() const {
    size_t c = 0;
    for (const auto& e : world_.events()) c += e.phase != ContactPhase::Exit;
    return c;
  }
  const ContactWorld& world() const { return world_; }
  // The pairs in contact after this step are exactly the touching pairs found by testing all pairs.
  bool matchesAllPairs() const {
    std::vector<uint64_t> expected, got;
    std::vector<bool> trig;
    world_.bruteForcePairs(expected, trig);
    for (const auto& e : world_.events())
      if (e.phase != ContactPhase::Exit) got.push_back(ContactWorld::pairKey(e.a.index, e.b.index));
    return got == expected;
  }

 private:
  const Scene& scene_;
  Moves moves_;
  std::vector<Vec3> pos_;
  std::vector<ShapeId> ids_;
  ContactWorld world_;
};

#if defined(INSECTS_HAVE_BULLET)
class BulletSide {
 public:
  static constexpr float kMargin = 0.5f;

  BulletSide(const Scene& s, bool walk) : scene_(s), moves_(s, walk), pos_(s.start), dispatcher_(&config_) {
    const size_t n = pos_.size();
    fatLo_.resize(n);
    fatHi_.resize(n);
    moved_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
      fatten(i);
      proxies_.push_back(broadphase_.createProxy(fatLo_[i], fatHi_[i], SPHERE_SHAPE_PROXYTYPE,
                                                 reinterpret_cast<void*>(i), 1, -1, &dispatcher_));
    }
    broadphase_.calculateOverlappingPairs(&dispatcher_);
  }
  void step() {
    ++stamp_;
    for (const Move& m : moves_.next()) {
      const uint32_t i = m.index;
      pos_[i] += m.delta;
      moved_[i] = stamp_;
      const float r = scene_.radius[i];
      const Vec3& p = pos_[i];
      // Only a sphere that left its fat bounds is handed to the tree again.
      if (p.x - r < fatLo_[i].x() || p.y - r < fatLo_[i].y() || p.z - r < fatLo_[i].z() ||
          p.x + r > fatHi_[i].x() || p.y + r > fatHi_[i].y() || p.z + r > fatHi_[i].z()) {
        fatten(i);
        broadphase_.setAabb(proxies_[i], fatLo_[i], fatHi_[i], &dispatcher_);
      }
    }
    broadphase_.calculateOverlappingPairs(&dispatcher_);
    events_.clear();
    btBroadphasePairArray& pairs = broadphase_.getOverlappingPairCache()->getOverlappingPairArray();
    for (int k = 0; k < pairs.size(); ++k) {
      btBroadphasePair& pair = pairs[k];
      const auto a = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pair.m_pProxy0->m_clientObject));
      const auto b = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pair.m_pProxy1->m_clientObject));
      // Pair state: 0 new (never tested), 1 apart, 2 touching.
      const bool was = pair.m_internalTmpValue == 2;
      bool now = was;
      if (pair.m_internalTmpValue == 0 || moved_[a] == stamp_ || moved_[b] == stamp_) {
        const float r = scene_.radius[a] + scene_.radius[b];
        now = (pos_[a] - pos_[b]).sqrMagnitude() <= r * r;
      }
      pair.m_internalTmpValue = now ? 2 : 1;
      if (now || was) {
        const uint64_t key = a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
        events_.push_back({key, static_cast<uint8_t>(now ? (was ? 1 : 0) : 2)});
      }
    }
  }
  void events(EventList& out) const {
    out = events_;
    std::sort(out.begin(), out.end());
  }
  size_t eventCount() const { return events_.size(); }
  Moves& moves() { return moves_; }
  size_t touchingPairs() const {
    size_t c = 0;
    for (const auto& e : events_) c += e.second != 2;
    return c;
  }

 private:
  void fatten(size_t i) {
    const float r = scene_.radius[i] + kMargin;
    const Vec3& p = pos_[i];
    fatLo_[i] = btVector3(p.x - r, p.y - r, p.z - r);
    fatHi_[i] = btVector3(p.x + r, p.y + r, p.z + r);
  }

  // Bullet's allocations go through the counted allocator, set before any of its objects exist.
  struct HookAllocator {
    HookAllocator() { btAlignedAllocSetCustom(bench::countedMalloc, bench::countedFree); }
  };
  const Scene& scene_;
  Moves moves_;
  std::vector<Vec3> pos_;
  HookAllocator hook_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  std::vector<btBroadphaseProxy*> proxies_;
  std::vector<btVector3> fatLo_, fatHi_;
  std::vector<uint32_t> moved_;
  uint32_t stamp_ = 0;
  EventList events_;
};
#endif

const Scene& sceneFor(int n, bool walk) {
  static std::map<std::pair<int, bool>, Scene> scenes;
  auto it = scenes.find({n, walk});
  if (it == scenes.end()) it = scenes.emplace(std::pair{n, walk}, makeScene(n, 1234u + static_cast<uint32_t>(n), walk)).first;
  return it->second;
}

// Empty when both sides agree over the first steps (and the pass agrees with all pairs at the start).
std::string disagreement(int n, bool walk) {
  static std::map<std::pair<int, bool>, std::string> verdicts;
  auto it = verdicts.find({n, walk});
  if (it != verdicts.end()) return it->second;
  std::string verdict;
  const Scene& s = sceneFor(n, walk);
  OurSide ours(s, walk);
  EventList a, b;
  ours.step();
  // Testing every pair is quadratic: done up to 10k spheres (the two sides agreeing covers the rest).
  const bool bruteForce = n <= 10000;
  if (bruteForce && !ours.matchesAllPairs()) verdict = "contact pass misses or invents pairs at the first step";
#if defined(INSECTS_HAVE_BULLET)
  BulletSide bullet(s, walk);
  bullet.step();
  for (int k = 0; k < 200 && verdict.empty(); ++k) {
    if (k > 0) {
      ours.step();
      bullet.step();
    }
    ours.events(a);
    bullet.events(b);
    if (a != b)
      verdict = "contact pass and the reference disagree at step " + std::to_string(k) + " (" +
                std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " events)";
  }
#endif
  if (verdict.empty() && bruteForce && !ours.matchesAllPairs()) verdict = "contact pass misses or invents pairs after moving";
  verdicts[{n, walk}] = verdict;
  return verdict;
}


// range(0): spheres; range(1): 1 for the random walk, 0 for the retracing cycle.
template <class Side>
void runSteps(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool walk = state.range(1) != 0;
  if (std::string why = disagreement(n, walk); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  const Scene& s = sceneFor(n, walk);
  Side side(s, walk);
  for (int k = 0; k < 200; ++k) side.step();  // settle: first contacts entered, buffers grown
  size_t events = 0;
  const uint64_t allocsBefore = bench::allocationCount();
  for (auto _ : state) {
    if (side.moves().empty()) {
      state.PauseTiming();
      side.moves().refill();
      state.ResumeTiming();
    }
    side.step();
    events += side.eventCount();
  }
  // Drawing the walk's moves allocates nothing (its buffers keep their room).
  const uint64_t allocs = bench::allocationCount() - allocsBefore;
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocs) / steps);
  // On the walk too: the spheres keep spreading into new cells, and the grid has room for them.
  if (std::is_same_v<Side, OurSide> && allocs > 0)
    state.SkipWithError("the contact pass allocates in its steady steps");
  state.counters["events/step"] = benchmark::Counter(static_cast<double>(events) / steps);
  state.counters["touching/sphere"] = benchmark::Counter(2.0 * side.touchingPairs() / n);
  if constexpr (std::is_same_v<Side, OurSide>) {
    state.counters["reorders"] = benchmark::Counter(static_cast<double>(side.world().reorders()));
    state.counters["cached/sphere"] = benchmark::Counter(2.0 * side.world().cachedPairs() / n);
  }
  // Seconds per sphere per step (printed with an SI prefix: "n" is nanoseconds).
  state.counters["time/sphere"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
}

void contactArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"spheres", "walk"});
  for (int walk : {0, 1})
    for (int n : {1000, 10000, 100000}) b->Args({n, walk});
  b->Unit(benchmark::kMicrosecond);
}

void BM_ContactPass(benchmark::State& state) { runSteps<OurSide>(state); }
BENCHMARK(BM_ContactPass)->Apply(contactArgs);

#if defined(INSECTS_HAVE_BULLET)
void BM_ContactBulletDbvt(benchmark::State& state) { runSteps<BulletSide>(state); }
BENCHMARK(BM_ContactBulletDbvt)->Apply(contactArgs);
#endif

}  // namespace
