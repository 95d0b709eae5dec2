// The cached world placement of transforms: it follows every change of the object or an ancestor
// (moves, turns, scales, reparenting), and watched transforms are queued once per change for the
// service that mirrors them, never when nothing changed.
#include <random>

#include "engine_fixture.h"

using namespace eng;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// World values worked out from the local fields alone, walking the parents every time.
Vec3 walkPoint(const Transform& t, Vec3 p) {
  for (const Transform* c = &t; c; c = c->parent())
    p = c->localPosition() + c->localRotation() * Vec3::scale(c->localScale(), p);
  return p;
}
Quat walkRotation(const Transform& t) {
  return t.parent() ? walkRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vec3 walkScale(const Transform& t) {
  return t.parent() ? Vec3::scale(walkScale(*t.parent()), t.localScale()) : t.localScale();
}

void expectMatchesWalk(const Transform& t) {
  SCOPED_TRACE(t.gameObject().name());
  expectNear(t.position(), walkPoint(t, {}));
  expectNear(t.rotation() * Vec3{1, 2, 3}, walkRotation(t) * Vec3{1, 2, 3});
  expectNear(t.lossyScale(), walkScale(t));
  expectNear(t.transformPoint({0.5f, -1, 2}), walkPoint(t, {0.5f, -1, 2}));
}

size_t queuedCount(const Transform& t) {
  size_t n = 0;
  for (const auto& r : engine().changedTransforms()) n += r.get() == &t;
  return n;
}

void takeQueue() {
  for (auto& r : engine().changedTransforms())
    if (Transform* t = r.get()) t->clearQueued();
  engine().changedTransforms().clear();
}

}  // namespace

using TransformCache = EngineTest;

// A chain of four read after every one of a long random series of changes anywhere in it: each
// level's cached values always equal the ones walked from the local fields.
TEST_F(TransformCache, FollowsEveryChangeOfAnAncestor) {
  Transform* chain[4];
  for (int i = 0; i < 4; ++i)
    chain[i] = &GameObject::create("level" + std::to_string(i), i ? chain[i - 1] : nullptr)->transform();
  Transform* spare = &GameObject::create("spare")->transform();
  spare->setLocalPosition({5, 0, 0});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3, 3), s(0.5f, 2.0f);
  for (int k = 0; k < 400; ++k) {
    Transform& t = *chain[rng() % 4];
    switch (rng() % 7) {
      case 0: t.setLocalPosition({u(rng), u(rng), u(rng)}); break;
      case 1: t.setLocalRotation(Quat::euler(u(rng) * 60, u(rng) * 60, u(rng) * 60)); break;
      case 2: t.setLocalScale({s(rng), s(rng), s(rng)}); break;
      case 3: t.setPosition({u(rng), u(rng), u(rng)}); break;
      case 4: t.rotate({u(rng) * 10, u(rng) * 10, 0}, rng() % 2 == 0); break;
      case 5: t.translate({u(rng), 0, u(rng)}, rng() % 2 == 0); break;
      case 6:  // the top of the chain goes under the spare object and back
        chain[0]->setParent(chain[0]->parent() ? nullptr : spare, rng() % 2 == 0);
        break;
    }
    // Read a random level first, so some reads find a stale parent and some a fresh one.
    Transform& first = *chain[rng() % 4];
    // Read stale or fresh, the values carry the same bits.
    const Vec3 pos = first.position(), scale = first.lossyScale();
    const Quat rot = first.rotation();
    (void)first.transformPoint({});
    EXPECT_EQ(pos, first.position());
    EXPECT_EQ(rot, first.rotation());
    EXPECT_EQ(scale, first.lossyScale());
    expectMatchesWalk(first);
    for (Transform* c : chain) expectMatchesWalk(*c);
    if (HasFailure()) FAIL() << "after change " << k;
  }
}

TEST_F(TransformCache, ReparentingKeepsOrTakesOverTheWorldPlacement) {
  Transform& a = GameObject::create("a")->transform();
  a.setPosition({10, 0, 0});
  a.setLocalScale({2, 2, 2});
  Transform& child = GameObject::create("child")->transform();
  child.setPosition({1, 1, 1});
  (void)child.position();  // cached before the move
  child.setParent(&a, true);
  expectNear(child.position(), {1, 1, 1});
  expectNear(child.lossyScale(), {1, 1, 1});
  child.setParent(nullptr, false);
  child.setParent(&a, false);  // local values kept: now relative to a
  expectNear(child.localScale(), {0.5f, 0.5f, 0.5f});
  expectMatchesWalk(child);
  a.setPosition({0, 0, 0});
  expectMatchesWalk(child);
}

TEST_F(TransformCache, WatchedTransformsAreQueuedOncePerChangeAndOnlyWhenSomethingChanged) {
  Transform& root = GameObject::create("root")->transform();
  Transform& mid = GameObject::create("mid", &root)->transform();
  Transform& leaf = GameObject::create("leaf", &mid)->transform();
  Transform& other = GameObject::create("other")->transform();
  leaf.addWatcher();
  other.addWatcher();
  takeQueue();

  struct Case {
    const char* what;
    void (*change)(Transform& root, Transform& mid, Transform& leaf, Transform& other);
    size_t leafQueued, otherQueued;
  };
  const Case cases[] = {
      {"root moved", [](Transform& r, Transform&, Transform&, Transform&) { r.setLocalPosition({1, 0, 0}); }, 1, 0},
      {"mid turned twice", [](Transform&, Transform& m, Transform&, Transform&) {
         m.setLocalRotation(Quat::euler(0, 30, 0));
         m.setLocalRotation(Quat::euler(0, 60, 0));
       }, 1, 0},
      {"root scaled after a read", [](Transform& r, Transform&, Transform& l, Transform&) {
         (void)l.position();
         r.setLocalScale({2, 2, 2});
       }, 1, 0},
      {"same values written again", [](Transform& r, Transform& m, Transform& l, Transform&) {
         r.setLocalPosition(r.localPosition());
         m.setLocalRotation(m.localRotation());
         l.setLocalScale(l.localScale());
       }, 0, 0},
      {"unrelated object moved", [](Transform&, Transform&, Transform&, Transform& o) { o.setLocalPosition({0, 5, 0}); }, 0, 1},
      {"layer changed", [](Transform&, Transform&, Transform& l, Transform&) { l.gameObject().setLayer(3); }, 1, 0},
      {"reparented", [](Transform&, Transform&, Transform& l, Transform& o) { l.setParent(&o, true); }, 1, 0},
      {"new parent moved", [](Transform&, Transform&, Transform&, Transform& o) { o.setLocalPosition({0, 0, 9}); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(root, mid, leaf, other);
    EXPECT_EQ(queuedCount(leaf), c.leafQueued);
    EXPECT_EQ(queuedCount(other), c.otherQueued);
    EXPECT_EQ(queuedCount(mid), 0u);  // not watched
    expectMatchesWalk(leaf);
    takeQueue();
  }

  // Unwatched: no longer queued.
  leaf.removeWatcher();
  other.setLocalPosition({1, 2, 3});
  EXPECT_EQ(queuedCount(leaf), 0u);
  takeQueue();

  // A queued transform that is destroyed reads as an empty entry.
  other.setLocalPosition({4, 4, 4});
  ASSERT_EQ(engine().changedTransforms().size(), 1u);
  destroy(&other.gameObject());
  frames(1);
  for (const auto& r : engine().changedTransforms()) EXPECT_EQ(r.get(), nullptr);
}
