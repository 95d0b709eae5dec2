// The contact pass: enter/stay/exit per pair, the contact rules, and the broad phase checked
// against an all-pairs model over many random steps.
#include "engine/physics/contact_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace eng::physics {
namespace {

using Ev = std::tuple<uint32_t, uint32_t, ContactPhase, bool>;  // a, b, phase, trigger

std::vector<Ev> eventsOf(const ContactWorld& w) {
  std::vector<Ev> out;
  for (const auto& e : w.events()) out.emplace_back(e.a.index, e.b.index, e.phase, e.trigger);
  return out;
}

std::vector<ContactPhase> phasesOf(const ContactWorld& w) {
  std::vector<ContactPhase> out;
  for (const auto& e : w.events()) out.push_back(e.phase);
  return out;
}

ShapeDesc ball(Vec3 c, float r, bool body, bool trigger = false) {
  ShapeDesc d;
  d.placement = Placement::sphere(c, r);
  d.hasBody = body;
  d.isTrigger = trigger;
  return d;
}

using P = ContactPhase;

TEST(ContactPass, EnterOnceThenStayWhileOverlappingThenExitOnce) {
  ContactWorld w;
  ShapeId mover = w.add(ball({-5, 0, 0}, 1, true));
  ShapeId wall = w.add(ball({0, 0, 0}, 1, false));
  w.step();
  EXPECT_TRUE(w.events().empty());

  w.setPlacement(mover, Placement::sphere({-1.5f, 0, 0}, 1));
  w.step();
  ASSERT_EQ(phasesOf(w), std::vector<P>{P::Enter});
  EXPECT_EQ(w.events()[0].a, mover);
  EXPECT_EQ(w.events()[0].b, wall);
  EXPECT_FALSE(w.events()[0].trigger);

  // Still overlapping, moved or not.
  w.step();
  EXPECT_EQ(phasesOf(w), std::vector<P>{P::Stay});
  w.setPlacement(mover, Placement::sphere({-1.2f, 0.3f, 0}, 1));
  w.step();
  EXPECT_EQ(phasesOf(w), std::vector<P>{P::Stay});

  w.setPlacement(mover, Placement::sphere({-2.5f, 0, 0}, 1));
  w.step();
  EXPECT_EQ(phasesOf(w), std::vector<P>{P::Exit});
  w.step();
  EXPECT_TRUE(w.events().empty());

  // A teleport straight through in one step never overlaps at a step: nothing at all.
  w.setPlacement(mover, Placement::sphere({5, 0, 0}, 1));
  w.step();
  EXPECT_TRUE(w.events().empty());
}

TEST(ContactPass, DisabledOrRemovedShapeEndsItsContactsWithoutExit) {
  ContactWorld w;
  ShapeId a = w.add(ball({0, 0, 0}, 1, true));
  ShapeId b = w.add(ball({1, 0, 0}, 1, false));
  ShapeId c = w.add(ball({-1, 0, 0}, 1, false, true));
  w.step();
  ASSERT_EQ(w.events().size(), 2u);

  w.setEnabled(b, false);
  w.step();
  ASSERT_EQ(eventsOf(w), (std::vector<Ev>{{a.index, c.index, P::Stay, true}}));

  // Back on while still overlapping: a new contact.
  w.setEnabled(b, true);
  w.step();
  EXPECT_EQ(eventsOf(w), (std::vector<Ev>{{a.index, b.index, P::Enter, false}, {a.index, c.index, P::Stay, true}}));

  // Off and on again between two steps still ends the old contact and starts a new one.
  w.setEnabled(b, false);
  w.setEnabled(b, true);
  w.step();
  EXPECT_EQ(eventsOf(w), (std::vector<Ev>{{a.index, b.index, P::Enter, false}, {a.index, c.index, P::Stay, true}}));

  w.remove(c);
  EXPECT_FALSE(w.valid(c));
  w.step();
  EXPECT_EQ(eventsOf(w), (std::vector<Ev>{{a.index, b.index, P::Stay, false}}));

  // The freed slot is reused by a new shape elsewhere: no exit for the old one, no contact for the new.
  ShapeId d = w.add(ball({30, 0, 0}, 1, true));
  EXPECT_EQ(d.index, c.index);
  EXPECT_NE(d, c);
  w.step();
  EXPECT_EQ(eventsOf(w), (std::vector<Ev>{{a.index, b.index, P::Stay, false}}));

  // A stale id changes nothing.
  w.setPlacement(c, Placement::sphere({0, 0, 0}, 1));
  w.setEnabled(c, false);
  w.remove(c);
  w.step();
  EXPECT_EQ(eventsOf(w), (std::vector<Ev>{{a.index, b.index, P::Stay, false}}));

  // Removed and its slot reused in the same spot between two steps: the old contact ends silently, the
  // new shape enters.
  w.remove(b);
  ShapeId e = w.add(ball({1, 0, 0}, 1, false));
  ASSERT_EQ(e.index, b.index);
  w.step();
  EXPECT_EQ(eventsOf(w), (std::vector<Ev>{{a.index, e.index, P::Enter, false}}));
}

TEST(ContactPass, PairsWithoutABodyOnEitherSideReportNothing) {
  ContactWorld w;
  ShapeId a = w.add(ball({0, 0, 0}, 1, false));
  w.add(ball({1, 0, 0}, 1, false, true));
  w.step();
  w.step();
  EXPECT_TRUE(w.events().empty());

  // A body arriving on one side starts the contact; leaving ends it with an exit.
  w.setHasBody(a, true);
  w.step();
  EXPECT_EQ(phasesOf(w), std::vector<P>{P::Enter});
  w.step();
  EXPECT_EQ(phasesOf(w), std::vector<P>{P::Stay});
  w.setHasBody(a, false);
  w.step();
  EXPECT_EQ(phasesOf(w), std::vector<P>{P::Exit});
  w.step();
  EXPECT_TRUE(w.events().empty());
}

TEST(ContactPass, TriggerOnEitherSideMakesATriggerContact) {
  struct Case {
    bool bodyA, triggerA, bodyB, triggerB;
    bool reported, trigger;
  };
  const Case cases[] = {
      {true, false, false, false, true, false}, {false, false, true, false, true, false},
      {true, true, false, false, true, true},   {true, false, false, true, true, true},
      {true, true, true, true, true, true},     {true, false, true, false, true, false},
      {false, true, false, true, false, false}, {false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    ContactWorld w;
    w.add(ball({0, 0, 0}, 1, c.bodyA, c.triggerA));
    w.add(ball({0, 1.5f, 0}, 1, c.bodyB, c.triggerB));
    w.step();
    SCOPED_TRACE(testing::Message() << "body " << c.bodyA << c.bodyB << " trigger " << c.triggerA << c.triggerB);
    ASSERT_EQ(w.events().size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(w.events()[0].trigger, c.trigger);
    }
  }
}

TEST(ContactPass, TurningIntoATriggerMidContactExitsTheSolidContactAndEntersATriggerOne) {
  ContactWorld w;
  ShapeId a = w.add(ball({0, 0, 0}, 1, true));
  w.add(ball({1, 0, 0}, 1, false));
  w.step();
  w.setTrigger(a, true);
  w.step();
  ASSERT_EQ(w.events().size(), 2u);
  EXPECT_EQ(w.events()[0].phase, P::Exit);
  EXPECT_FALSE(w.events()[0].trigger);
  EXPECT_EQ(w.events()[1].phase, P::Enter);
  EXPECT_TRUE(w.events()[1].trigger);
}

// A ball that moves reads its neighbours' changes of the same step right, whichever of the two
// the step reaches first: a neighbour that became a box (its bounding ball reaches the mover, the
// box does not) and one that became a trigger while touching.
TEST(ContactPass, AMovedBallSeesWhatItsNeighbourBecameThisStep) {
  struct Case {
    const char* name;
    bool moverFirst;  // the mover is added (and so sits) before the neighbour
    bool toBox;       // else the neighbour turns into a trigger
  };
  for (const Case& c : {Case{"box, mover first", true, true}, Case{"box, neighbour first", false, true},
                        Case{"trigger, mover first", true, false}, Case{"trigger, neighbour first", false, false}}) {
    SCOPED_TRACE(c.name);
    ContactWorld w;
    // Apart by 0.5 (but cached) for the box, touching for the trigger.
    const Vec3 at{c.toBox ? 2.5f : 1.5f, 0, 0};
    ShapeId mover, other;
    if (c.moverFirst) {
      mover = w.add(ball({0, 0, 0}, 1, true));
      other = w.add(ball(at, 1, true));
    } else {
      other = w.add(ball(at, 1, true));
      mover = w.add(ball({0, 0, 0}, 1, true));
    }
    w.step();
    ASSERT_EQ(w.events().size(), c.toBox ? 0u : 1u);
    ASSERT_EQ(w.cachedPairs(), 1u);
    if (c.toBox)
      w.setPlacement(other, Placement::box(at, {0.1f, 1.5f, 1.5f}));
    else
      w.setTrigger(other, true);
    w.setPlacement(mover, Placement::sphere({0.01f, 0, 0}, 1));
    w.step();
    const uint32_t lo = std::min(mover.index, other.index), hi = std::max(mover.index, other.index);
    if (c.toBox)
      EXPECT_TRUE(eventsOf(w).empty());
    else
      EXPECT_EQ(eventsOf(w), (std::vector<Ev>{{lo, hi, P::Exit, false}, {lo, hi, P::Enter, true}}));
  }
}

TEST(ContactPass, FlatBoxesMeetOnlyFlatBoxes) {
  ContactWorld w;
  ShapeDesc flat;
  flat.placement = Placement::box2D({0, 0}, {1, 1});
  flat.hasBody = true;
  flat.isTrigger = true;
  ShapeId a = w.add(flat);
  flat.placement = Placement::box2D({1.5f, 0.5f}, {1, 1}, 30);
  flat.hasBody = false;
  ShapeId b = w.add(flat);
  w.add(ball({0, 0, 0}, 2, true));  // same spot in 3D space
  w.step();
  EXPECT_EQ(eventsOf(w), (std::vector<Ev>{{a.index, b.index, P::Enter, true}}));
}

TEST(ContactPass, EventsComeSortedByPairAndLargeShapesMeetSmallOnes) {
  ContactWorld w;
  ShapeDesc ground;
  ground.placement = Placement::box({0, -1, 0}, {500, 1, 500});
  ShapeId g = w.add(ground);
  std::vector<ShapeId> balls;
  for (int i = 0; i < 20; ++i) balls.push_back(w.add(ball({i * 40.0f - 400, 0.2f, (i % 5) * 90.0f - 200}, 0.3f, true)));
  w.step();
  ASSERT_EQ(w.events().size(), balls.size());
  for (size_t i = 0; i < balls.size(); ++i) {
    EXPECT_EQ(w.events()[i].a, g);
    EXPECT_EQ(w.events()[i].b, balls[i]);
  }
}

// A model of the rules over all pairs, fed the same changes as the world.
struct Model {
  std::map<uint64_t, bool> touching;  // pair -> trigger
  std::set<uint32_t> purged;          // indices disabled or removed since the last step

  std::vector<Ev> step(const ContactWorld& w) {
    std::vector<uint64_t> keys;
    std::vector<bool> trig;
    w.bruteForcePairs(keys, trig);
    std::map<uint64_t, bool> now;
    for (size_t i = 0; i < keys.size(); ++i) now[keys[i]] = trig[i];
    std::vector<Ev> out;
    std::set<uint64_t> all;
    for (auto& [k, t] : touching) all.insert(k);
    for (auto& [k, t] : now) all.insert(k);
    for (uint64_t k : all) {
      uint32_t a = static_cast<uint32_t>(k >> 32), b = static_cast<uint32_t>(k);
      bool gone = purged.count(a) || purged.count(b);
      auto was = touching.find(k);
      auto is = now.find(k);
      bool had = was != touching.end() && !gone;
      if (had && is != now.end() && was->second == is->second) {
        out.emplace_back(a, b, P::Stay, is->second);
        continue;
      }
      if (had) out.emplace_back(a, b, P::Exit, was->second);
      if (is != now.end()) out.emplace_back(a, b, P::Enter, is->second);
    }
    touching = std::move(now);
    purged.clear();
    return out;
  }
};

Placement randomPlacement(std::mt19937& rng, float spread) {
  std::uniform_real_distribution<float> pos(-spread, spread), size(0.2f, 2.0f), ang(0, 360), u(0, 1);
  Vec3 c{pos(rng), pos(rng) * 0.3f, pos(rng)};
  float pick = u(rng);
  if (pick < 0.4f) return Placement::sphere(c, size(rng));
  if (pick < 0.65f) return Placement::box(c, {size(rng), size(rng), size(rng)}, Quat::euler(ang(rng), ang(rng), ang(rng)));
  if (pick < 0.9f)
    return Placement::capsule(c, size(rng) * 0.5f, size(rng) * 3, static_cast<int>(u(rng) * 3),
                              Quat::euler(ang(rng), ang(rng), ang(rng)));
  return Placement::box2D({c.x, c.z}, {size(rng), size(rng)}, ang(rng));
}

Placement nudged(std::mt19937& rng, Placement p, float by) {
  std::uniform_real_distribution<float> d(-by, by);
  p.centre += Vec3{d(rng), d(rng), d(rng)};
  if (p.kind == ShapeKind::Box2D) p.centre.z = 0;
  p.rotation = (Quat::euler(d(rng) * 10, d(rng) * 10, d(rng) * 10) * p.rotation).normalized();
  return p;
}

TEST(ContactPass, BroadPhaseMatchesAllPairsOverManyRandomSteps) {
  // Both ways of testing balls four or eight at a time (where the processor has the latter).
  for (auto [seed, wide] : {std::pair{1u, true}, std::pair{2u, true}, std::pair{3u, false}}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << (wide ? " wide" : " narrow"));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    ContactWorld::Config cfg;
    cfg.wide = wide;
    ContactWorld w(cfg);
    Model model;
    std::vector<ShapeId> ids;
    std::vector<Placement> placements;  // alongside ids
    const float spread = 14;
    auto addOne = [&] {
      ShapeDesc d;
      d.placement = randomPlacement(rng, spread);
      d.hasBody = u(rng) < 0.5f;
      d.isTrigger = u(rng) < 0.3f;
      d.enabled = u(rng) < 0.95f;
      ids.push_back(w.add(d));
      placements.push_back(d.placement);
    };
    for (int i = 0; i < 250; ++i) addOne();
    for (int step = 0; step < 120; ++step) {
      for (size_t k = 0; k < ids.size(); ++k) {
        ShapeId id = ids[k];
        ShapeInfo info = w.info(id);
        float r = u(rng);
        if (r < 0.25f) {
          placements[k] = nudged(rng, placements[k], 0.3f);
          w.setPlacement(id, placements[k]);
        } else if (r < 0.27f) {
          placements[k] = randomPlacement(rng, spread);  // teleport, maybe another kind
          w.setPlacement(id, placements[k]);
        } else if (r < 0.285f) {
          w.setEnabled(id, !info.enabled);
          if (info.enabled) model.purged.insert(id.index);
        } else if (r < 0.295f) {
          w.setTrigger(id, !info.isTrigger);
        } else if (r < 0.305f) {
          w.setHasBody(id, !info.hasBody);
        } else if (r < 0.312f) {
          if (info.enabled) model.purged.insert(id.index);
          w.remove(id);
          ids[k] = ids.back();
          ids.pop_back();
          placements[k] = placements.back();
          placements.pop_back();
          addOne();
        }
      }
      w.step();
      std::vector<Ev> expected = model.step(w);
      ASSERT_EQ(eventsOf(w), expected) << "step " << step;
    }
    // The teleports move shapes far from where their slots were ordered: the slots were
    // renumbered along the way, and the ids and events never showed it.
    EXPECT_GT(w.reorders(), 0u);
  }
}

// The short forms give what the general ones give: a centre-only move of a box or capsule the
// same contacts and world form as setting the whole placement, and the solids near a room,
// filtered by meets(), the same bodiless solids as an overlap query of a volume inside it.
TEST(ContactPass, ShortFormsAgreeWithTheGeneralOnes) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> u(0, 1);
  ContactWorld general, quick;
  std::vector<ShapeId> ids;
  std::vector<Placement> placements;
  for (int i = 0; i < 120; ++i) {
    ShapeDesc d;
    d.placement = randomPlacement(rng, 10);
    d.hasBody = u(rng) < 0.4f;
    d.isTrigger = u(rng) < 0.2f;
    ids.push_back(general.add(d));
    ASSERT_EQ(quick.add(d), ids.back());
    placements.push_back(d.placement);
  }
  std::vector<ShapeId> found, near;
  for (int step = 0; step < 60; ++step) {
    for (size_t k = 0; k < ids.size(); ++k) {
      if (u(rng) > 0.3f) continue;
      Placement p = placements[k];
      const bool turn = u(rng) < 0.3f;
      p = turn ? nudged(rng, p, 0.3f) : p;
      if (!turn) p.centre += Vec3{u(rng) - 0.5f, (u(rng) - 0.5f) * 0.2f, u(rng) - 0.5f};
      if (p.kind == ShapeKind::Box2D) p.centre.z = 0;
      placements[k] = p;
      general.setPlacement(ids[k], p);
      if (!turn && (p.kind == ShapeKind::Box || p.kind == ShapeKind::Capsule))
        quick.moveCentre(ids[k], p.centre);
      else
        quick.setPlacement(ids[k], p);
    }
    for (size_t k = 0; k < ids.size(); ++k) {
      const Geom& a = general.geom(ids[k]);
      const Geom& b = quick.geom(ids[k]);
      ASSERT_TRUE(a.c == b.c && a.r == b.r && a.he == b.he && a.ax[0] == b.ax[0] && a.ax[1] == b.ax[1] &&
                  a.ax[2] == b.ax[2])
          << "shape " << k << " step " << step;
    }
    // A solid volume somewhere, inside a room found a little off it.
    const Placement probe = u(rng) < 0.5f ? Placement::sphere({u(rng) * 16 - 8, 0, u(rng) * 16 - 8}, 0.3f + u(rng))
                                          : Placement::box({u(rng) * 16 - 8, 0, u(rng) * 16 - 8}, {1, 0.5f, 0.7f},
                                                           Quat::euler(0, u(rng) * 90, 0));
    const Geom g = makeGeom(probe);
    const Aabb box = bounds(probe.kind, g);
    general.overlapShape(probe.kind, g, kAllLayers, true, found);
    std::erase_if(found, [&](ShapeId id) { return general.info(id).hasBody; });
    quick.solidsNear(box.grown(0.2f + u(rng)), kAllLayers, near);
    std::erase_if(near, [&](ShapeId id) { return !quick.meets(id, probe.kind, g, box); });
    ASSERT_EQ(near, found) << "step " << step;
    general.step();
    quick.step();
    ASSERT_EQ(eventsOf(quick), eventsOf(general)) << "step " << step;
  }
}

// Queries between moves see every move made so far, also when a query came after some of them.
TEST(ContactPass, QueriesBetweenMovesSeeEveryMoveSoFar) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-6, 6), step(-0.4f, 0.4f);
  ContactWorld w;
  std::vector<ShapeId> ids;
  std::vector<Vec3> at;
  for (int i = 0; i < 60; ++i) {
    at.push_back({u(rng), 0, u(rng)});
    ids.push_back(w.add(ball(at.back(), 0.5f, true)));
  }
  w.step();
  std::vector<ShapeId> found;
  for (int round = 0; round < 40; ++round) {
    for (size_t k = 0; k < ids.size(); k += 3) {
      at[k] += Vec3{step(rng), 0, step(rng)};
      if (round % 7 == 0) at[k] += Vec3{3, 0, -3};  // now and then well out of its cells
      w.setPlacement(ids[k], Placement::sphere(at[k], 0.5f));
      const Vec3 probe{u(rng), 0, u(rng)};
      w.overlapSphere(probe, 1.5f, kAllLayers, false, found);
      std::vector<uint32_t> got, want;
      for (ShapeId id : found) got.push_back(id.index);
      for (size_t j = 0; j < ids.size(); ++j)
        if ((at[j] - probe).sqrMagnitude() <= 2.0f * 2.0f) want.push_back(ids[j].index);
      std::sort(want.begin(), want.end());
      ASSERT_EQ(got, want) << "round " << round << " after moving " << k;
    }
    if (round % 2) w.step();
  }
}

// A box wider than two of the coarsest cells sits on no cell: it still meets balls anywhere, is
// found by queries and rays, and leaves without an exit.
TEST(ContactPass, ShapeWiderThanTheCoarsestCellsStillMeetsAndIsFound) {
  ContactWorld w;
  ShapeDesc floor;
  floor.placement = Placement::box({0, -1, 0}, {5e6f, 1, 5e6f});
  const ShapeId big = w.add(floor);
  const ShapeId near = w.add(ball({0, 0.5f, 0}, 1, true));
  const ShapeId far = w.add(ball({3e6f, 0.5f, -3e6f}, 1, true));
  const ShapeId above = w.add(ball({10, 20, 10}, 1, true));
  w.step();
  auto touching = [&](ShapeId a) {
    for (const auto& e : w.events())
      if (e.phase != P::Exit && (e.a == a || e.b == a)) return true;
    return false;
  };
  EXPECT_TRUE(touching(near));
  EXPECT_TRUE(touching(far));
  EXPECT_FALSE(touching(above));
  std::vector<ShapeId> found;
  EXPECT_EQ(w.overlapSphere({1e6f, 0, 1e6f}, 0.5f, kAllLayers, false, found), 1u);
  EXPECT_EQ(found.front(), big);
  RayHit hit;
  ASSERT_TRUE(w.raycast({-2e6f, 5, 7}, {0, -1, 0}, 100, kAllLayers, false, hit));
  EXPECT_EQ(hit.shape, big);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  // Lifted clear of it, the ball far out leaves; shrunk onto the cells, the box is still met.
  w.setPlacement(far, Placement::sphere({3e6f, 50, -3e6f}, 1));
  w.setPlacement(big, Placement::box({0, -1, 0}, {4, 1, 4}));
  w.step();
  EXPECT_TRUE(touching(near));
  EXPECT_FALSE(touching(far));
  w.setPlacement(big, Placement::box({0, -1, 0}, {5e6f, 1, 5e6f}));
  w.step();
  EXPECT_TRUE(touching(near));
  w.remove(big);
  w.step();
  for (const auto& e : w.events()) EXPECT_NE(e.phase, P::Exit);
  EXPECT_FALSE(touching(near));
}

}  // namespace
}  // namespace eng::physics
