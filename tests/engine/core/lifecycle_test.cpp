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
