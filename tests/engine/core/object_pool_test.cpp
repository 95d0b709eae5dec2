// Objects kept for reuse: what is given back reads as destroyed, what is taken runs as new, and
// nothing kept outlives its pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_fixture.h"

using namespace eng;

namespace {

// Adds one to n each time it is resumed, so a count that stands still shows the routine has
// stopped. It never ends by itself, and n is held by reference, so the counter must outlive it.
Routine counting(int& n) {
  for (;;) {
    ++n;
    co_await nextFrame();
  }
}

class ObjectPoolTest : public EngineTest {
 protected:
  // A template with a child, a recorder on each.
  GameObject* shotTemplate() {
    GameObject* t = GameObject::createTemplate("Shot");
    t->addComponent<Recorder>()->tag = "shot";
    GameObject* tip = GameObject::create("Tip", &t->transform());
    tip->addComponent<Recorder>()->tag = "tip";
    return t;
  }
  // Needs a first child with a recorder, as shotTemplate builds it. The journal is attached after
  // the object is made, so the hooks of the first take are not in it.
  static void journalTo(GameObject& go, std::vector<std::string>& j) {
    go.getComponent<Recorder>()->journal = &j;
    go.transform().getChild(0)->gameObject().getComponent<Recorder>()->journal = &j;
  }
};

TEST_F(ObjectPoolTest, AGivenBackObjectReadsAsDestroyedAndComesBackAsANewOne) {
  GameObject* prefab = shotTemplate();
  ObjectPool pool;
  GameObject* shot = pool.take(*prefab, {1, 2, 3}, Quat::identity());
  frames(1);
  std::vector<std::string> j;
  journalTo(*shot, j);
  const Ref<GameObject> oldShot(shot);
  const Ref<Recorder> oldRecorder(shot->getComponent<Recorder>());
  const Ref<Transform> oldTip(shot->transform().getChild(0));
  ASSERT_EQ(GameObject::find("Shot"), shot);

  pool.giveBack(shot);
  EXPECT_EQ(j, (std::vector<std::string>{"shot:disable", "shot:destroy", "tip:disable", "tip:destroy"}));
  EXPECT_FALSE(oldShot);
  EXPECT_FALSE(oldRecorder);
  EXPECT_FALSE(oldTip);
  EXPECT_EQ(GameObject::find("Shot"), nullptr);
  // The template's own two recorders are not found either, so an empty result covers templates and
  // kept objects alike.
  EXPECT_TRUE(findObjectsOfType<Recorder>(true).empty());
  EXPECT_EQ(pool.kept(), 1u);
  // The raw pointer may still be read here because the pool holds the object; only the Refs to it
  // have gone empty.
  const int updates = shot->getComponent<Recorder>()->updates;
  frames(3);
  EXPECT_EQ(shot->getComponent<Recorder>()->updates, updates) << "a kept object runs no hooks";

  // The same object again, placed before its creation hooks, under new identities.
  j.clear();
  GameObject* again = pool.take(*prefab, {4, 5, 6}, Quat::identity());
  EXPECT_EQ(again, shot);
  EXPECT_EQ(pool.kept(), 0u);
  EXPECT_FALSE(oldShot) << "an old handle stays empty after the object is taken again";
  EXPECT_EQ(GameObject::find("Shot"), again);
  EXPECT_EQ(again->transform().position(), (Vec3{4, 5, 6}));
  // The journal set before giveBack is still attached, so the recorder's own fields survive the
  // pool. Parent hooks come before the child's, and start waits for the next frame.
  EXPECT_EQ(j, (std::vector<std::string>{"shot:awake", "shot:enable", "tip:awake", "tip:enable"}));
  frames(1);
  EXPECT_EQ(j.back(), "tip:start");
  // The update count goes on from its old value rather than from zero, so a component must reset
  // its own state in its creation hooks.
  EXPECT_EQ(again->getComponent<Recorder>()->updates, updates + 1);
}

TEST_F(ObjectPoolTest, AGivenBackObjectsRoutinesAndDelayedCallsStop) {
  GameObject* prefab = shotTemplate();
  ObjectPool pool;
  GameObject* shot = pool.take(*prefab, {}, Quat::identity());
  auto* r = shot->getComponent<Recorder>();
  int called = 0, resumed = 0;
  r->invoke("later", 0.25, [&] { ++called; });
  r->startCoroutine(counting(resumed));
  destroy(shot, 0.25);  // a destroy asked for earlier goes with the old identity
  frames(1);
  const int resumedBefore = resumed;
  pool.giveBack(shot);
  // With the frame before, 0.6 s have passed, well beyond the 0.25 s of both the delayed call and
  // the destroy.
  frames(5);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(resumed, resumedBefore);
  EXPECT_EQ(pool.kept(), 1u) << "the earlier destroy did not reach the kept object";
}

TEST_F(ObjectPoolTest, WhatIsKeptGoesWithThePoolAndWithAReset) {
  GameObject* prefab = shotTemplate();
  const size_t before = engine().objectCount();
  {
    ObjectPool pool;
    pool.giveBack(pool.take(*prefab, {}, Quat::identity()));
    // The kept object and its child still count as live objects, hence two more than before.
    EXPECT_EQ(engine().objectCount(), before + 2);
  }
  frames(1);
  EXPECT_EQ(engine().objectCount(), before);

  ObjectPool kept;
  kept.giveBack(kept.take(*prefab, {}, Quat::identity()));
  engine().reset();
  EXPECT_EQ(kept.kept(), 0u);
  // This form of take gets no template to copy, so with nothing kept it can only give null.
  EXPECT_EQ(kept.take(), nullptr);
}

TEST_F(ObjectPoolTest, ATemplateIsNotKept) {
  GameObject* prefab = shotTemplate();
  ObjectPool pool;
  pool.giveBack(prefab);
  EXPECT_EQ(pool.kept(), 0u);
  EXPECT_TRUE(prefab->isTemplate());
  EXPECT_NE(pool.take(*prefab, {}, Quat::identity()), prefab);
}

}  // namespace
