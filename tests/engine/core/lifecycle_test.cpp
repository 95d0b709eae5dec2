#include "engine_fixture.h"

using namespace eng;

namespace {
// Checks, in its start hook, that every object of the scene already exists.
class SeesSiblings : public Behaviour {
 public:
  ENG_COMPONENT(SeesSiblings)
  bool sawLast = false;
  void start() override { sawLast = GameObject::find("last") != nullptr; }
};
}  // namespace

using Lifecycle = EngineTest;

TEST_F(Lifecycle, SceneLoadRunsCreationAndEnablePerComponentThenStartsBeforeFirstUpdate) {
  std::vector<std::string> j;
  SceneManager::registerScene(1, "S", [&] {
    auto* a = GameObject::create("a")->addComponent<Recorder>();
    a->journal = &j;
    a->tag = "A";
    auto* b = GameObject::create("b")->addComponent<Recorder>();
    b->journal = &j;
    b->tag = "B";
    auto* off = GameObject::create("off");
    off->setActive(false);
    auto* c = off->addComponent<Recorder>();
    c->journal = &j;
    c->tag = "C";
  });
  SceneManager::loadSceneNow(1);
  EXPECT_EQ(j, (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable"}));
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable", "A:start", "B:start"}));
  GameObject::find("a")->getComponent<Recorder>();
  auto* rec = GameObject::find("a")->getComponent<Recorder>();
  EXPECT_EQ(rec->updates, 1);
  EXPECT_EQ(rec->lateUpdates, 1);
}

TEST_F(Lifecycle, StartSeesEveryObjectOfTheScene) {
  SceneManager::registerScene(1, "S", [] {
    GameObject::create("first")->addComponent<SeesSiblings>();
    GameObject::create("last");
  });
  SceneManager::loadSceneNow(1);
  frames(1);
  EXPECT_TRUE(GameObject::find("first")->getComponent<SeesSiblings>()->sawLast);
}

TEST_F(Lifecycle, DisabledBehaviourIsCreatedButNotEnabledOrStarted) {
  std::vector<std::string> j;
  auto* go = GameObject::create("x");
  go->setActive(false);
  auto* r = go->addComponent<Recorder>();
  r->journal = &j;
  r->tag = "R";
  r->setEnabled(false);
  go->setActive(true);
  frames(2);
  EXPECT_EQ(j, std::vector<std::string>{"R:awake"});
  EXPECT_EQ(r->updates, 0);
  r->setEnabled(true);
  frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"R:awake", "R:enable", "R:start"}));
  EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, DeactivatingRunsDisableOnDescendantsAndStopsTheirUpdates) {
  std::vector<std::string> j;
  auto* parent = GameObject::create("p");
  auto* child = GameObject::create("c", &parent->transform());
  auto* r = child->addComponent<Recorder>();
  r->journal = &j;
  r->tag = "C";
  frames(1);
  parent->setActive(false);
  int before = r->updates;
  frames(3);
  EXPECT_EQ(r->updates, before);
  EXPECT_EQ(j.back(), "C:disable");
  parent->setActive(true);
  EXPECT_EQ(j.back(), "C:enable");
  frames(1);
  EXPECT_EQ(r->updates, before + 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "C:start"), 1);  // start runs once only
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithDisableThenDestroy) {
  std::vector<std::string> j;
  auto* parent = GameObject::create("p");
  auto* pr = parent->addComponent<Recorder>();
  pr->journal = &j;
  pr->tag = "P";
  auto* child = GameObject::create("c", &parent->transform());
  auto* cr = child->addComponent<Recorder>();
  cr->journal = &j;
  cr->tag = "C";
  Ref<GameObject> hp(parent), hc(child);
  Ref<Recorder> hr(cr);
  frames(1);
  j.clear();
  destroy(parent);
  EXPECT_TRUE(hp);  // still there until the frame ends
  frames(1);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_EQ(j, (std::vector<std::string>{"P:disable", "P:destroy", "C:disable", "C:destroy"}));
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
  Ref<GameObject> h(GameObject::create("x"));
  destroy(h.get(), 0.5);
  frames(4);  // 0.4 s
  EXPECT_TRUE(h);
  frames(1);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, ComponentAddedToLiveObjectRunsCreationAndEnableAtOnce) {
  std::vector<std::string> j;
  auto* go = GameObject::create("x");
  auto* r = go->addComponent<Recorder>();
  r->journal = &j;  // set after the hooks ran: check through flags instead
  EXPECT_TRUE(r->isActiveAndEnabled());
  EXPECT_FALSE(r->hasStarted());
  frames(1);
  EXPECT_TRUE(r->hasStarted());
  EXPECT_EQ(r->updates, 1);
}

namespace {
// Notes where its object stands when its creation and enable hooks run.
class NotesPlacement : public Behaviour {
 public:
  ENG_COMPONENT(NotesPlacement)
  Vec3 atAwake{-1, -1, -1}, atEnable{-1, -1, -1};
  void awake() override { atAwake = transform().position(); }
  void onEnable() override { atEnable = transform().position(); }
};

// Runs `action` from the hook named by `when` ("awake", "disable" or "destroy").
class HierarchyChanger : public Behaviour {
 public:
  ENG_COMPONENT(HierarchyChanger)
  std::string when;
  std::function<void(HierarchyChanger&)> action;
  void awake() override { run("awake"); }
  void onDisable() override { run("disable"); }
  void onDestroy() override { run("destroy"); }

 private:
  void run(const char* hook) {
    if (when == hook && action) action(*this);
  }
};

// Spawns an object from its destroy hook (as an effect left behind would).
class SpawnsOnDestroy : public Behaviour {
 public:
  ENG_COMPONENT(SpawnsOnDestroy)
  static inline Ref<GameObject> spawned;
  void onDestroy() override { spawned = GameObject::create("spawned"); }
};

void detachSelf(HierarchyChanger& h) { h.transform().setParent(nullptr); }
void detachSibling(HierarchyChanger& h) { h.transform().parent()->getChild(1)->setParent(nullptr); }
void reorderSibling(HierarchyChanger& h) { h.transform().parent()->getChild(1)->setAsFirstSibling(); }
}  // namespace

TEST_F(Lifecycle, InstantiateAtAPlacementPlacesTheCopyBeforeItsCreationHooks) {
  auto* parent = GameObject::create("parent");
  parent->transform().setPosition({10, 0, 0});
  auto* tpl = GameObject::createTemplate("tpl");
  tpl->addComponent<NotesPlacement>();
  for (Transform* p : {static_cast<Transform*>(nullptr), &parent->transform()}) {
    auto* copy = GameObject::instantiate(*tpl, Vec3{1, 2, 3}, Quat::euler(0, 90, 0), p);
    auto* n = copy->getComponent<NotesPlacement>();
    EXPECT_EQ(n->atAwake, (Vec3{1, 2, 3}));
    EXPECT_EQ(n->atEnable, (Vec3{1, 2, 3}));
    EXPECT_NEAR(copy->transform().position().x, 1, 1e-5);
  }
}

// A child that moves itself out during the walk must not make the walk skip its next sibling.
TEST_F(Lifecycle, HookThatReparentsDuringSceneLoadOrDeactivationSkipsNoSibling) {
  for (const char* when : {"awake", "disable"}) {
    engine().reset();
    std::vector<std::string> j;
    SceneManager::registerScene(0, "S", [&] {
      auto* p = GameObject::create("p");
      auto* a = GameObject::create("a", &p->transform())->addComponent<HierarchyChanger>();
      a->when = when;
      a->action = detachSelf;
      auto* b = GameObject::create("b", &p->transform())->addComponent<Recorder>();
      b->journal = &j;
      b->tag = "B";
    });
    SceneManager::loadSceneNow(0);
    EXPECT_EQ(j, (std::vector<std::string>{"B:awake", "B:enable"})) << when;
    frames(1);
    GameObject::find("p")->setActive(false);
    EXPECT_EQ(j.back(), "B:disable") << when;
  }
}

// The subtree being destroyed cannot change shape: every object in it gets its hooks and goes,
// and nothing deleted stays in the frame lists.
TEST_F(Lifecycle, DestroyWhoseHooksChangeTheHierarchyTearsDownTheWholeSubtree) {
  using Action = void (*)(HierarchyChanger&);
  for (Action action : {detachSelf, detachSibling, reorderSibling}) {
    for (const char* when : {"disable", "destroy"}) {
      engine().reset();
      Debug::setEnabled(false);  // the refused changes are reported
      std::vector<std::string> j;
      auto* p = GameObject::create("p");
      auto* a = GameObject::create("a", &p->transform())->addComponent<HierarchyChanger>();
      a->when = when;
      a->action = action;
      auto* b = GameObject::create("b", &p->transform())->addComponent<Recorder>();
      b->journal = &j;
      b->tag = "B";
      Ref<GameObject> ha(&a->gameObject()), hb(&b->gameObject());
      frames(1);
      destroy(p);
      frames(2);
      EXPECT_FALSE(ha) << when;
      EXPECT_FALSE(hb) << when;
      EXPECT_EQ(j, (std::vector<std::string>{"B:start", "B:disable", "B:destroy"})) << when;
    }
  }
}

TEST_F(Lifecycle, ObjectSpawnedByADestroyHookDuringASceneChangeGoesWithTheOldScene) {
  SceneManager::registerScene(0, "A", [] { GameObject::create("a")->addComponent<SpawnsOnDestroy>(); });
  SceneManager::registerScene(1, "B", [] { GameObject::create("b"); });
  SceneManager::loadSceneNow(0);
  SceneManager::loadScene(1);
  frames(1);
  EXPECT_FALSE(SpawnsOnDestroy::spawned);
  EXPECT_NE(GameObject::find("b"), nullptr);
}

// The end of a frame finishes its destroys before a requested load builds the next scene: a
// component destroyed in that frame (on a kept object, or in a scene that stays beside an
// additive load) has gone through its hooks before the new scene's objects are created.
TEST_F(Lifecycle, DestroysOfTheFrameFinishBeforeARequestedLoadBuildsTheNextScene) {
  for (const LoadSceneMode mode : {LoadSceneMode::Single, LoadSceneMode::Additive}) {
    SCOPED_TRACE(mode == LoadSceneMode::Single ? "single" : "additive");
    engine().reset();
    std::vector<std::string> j;
    SceneManager::registerScene(1, "First", [] { GameObject::create("first"); });
    SceneManager::registerScene(2, "Second", [&] {
      auto* r = GameObject::create("second")->addComponent<Recorder>();
      r->journal = &j;
      r->tag = "Second";
    });
    SceneManager::loadSceneNow(1);
    GameObject* kept = GameObject::create("kept");
    if (mode == LoadSceneMode::Single) dontDestroyOnLoad(kept);
    auto* r = kept->addComponent<Recorder>();
    r->journal = &j;
    r->tag = "Kept";
    frames(1);
    j.clear();

    destroy(r);
    SceneManager::loadScene(2, mode);
    frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"Kept:disable", "Kept:destroy", "Second:awake", "Second:enable"}));
    EXPECT_NE(GameObject::find("kept"), nullptr);
  }
}

namespace {
// Behaviours with and without per-frame hooks of their own.
class Quiet : public Behaviour {
 public:
  ENG_COMPONENT(Quiet)
};
class Ticking : public Behaviour {
 public:
  ENG_COMPONENT(Ticking)
  int ticks = 0;
  void lateUpdate() override { ++ticks; }
};
class TickingHeir : public Ticking {  // its hook comes from its base
 public:
  ENG_COMPONENT(TickingHeir)
};
}  // namespace

// Only behaviours with a per-frame hook (their own or a base's) are called each frame: a frame of
// many quiet ones costs nothing for them.
TEST_F(Lifecycle, OnlyBehavioursWithAFrameHookAreCalledEachFrame) {
  frames(1);
  const int before = engine().frameListSize();
  GameObject* go = GameObject::create("mixed");
  go->addComponent<Quiet>();
  auto* ticking = go->addComponent<Ticking>();
  auto* heir = go->addComponent<TickingHeir>();
  frames(2);
  EXPECT_EQ(engine().frameListSize(), before + 2);
  EXPECT_EQ(ticking->ticks, 2);
  EXPECT_EQ(heir->ticks, 2);
}
