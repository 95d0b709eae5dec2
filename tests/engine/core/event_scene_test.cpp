/*
 * Exercises events and scene loading on an engine that the tests step forward with frames(n). The
 * event tests check who gets called when the subscriber list changes, even in the middle of an
 * invoke, and how a subscription ends: by token, by object and method, by clear or by an engine
 * reset. The scene tests register builder lambdas under an index and a name, then load them at
 * once, at the end of a frame or asynchronously.
 */
#include "engine_fixture.h"

using namespace eng;

namespace {
// Shared by the tests through Listener, which subscribes itself whenever it is enabled; an engine
// reset empties it.
Event<int> g_changed;
ClassWide<int> g_counter{5};

class Listener : public Behaviour {
 public:
  ENG_COMPONENT(Listener)
  std::vector<int> got;
  void onValue(int v) { got.push_back(v); }
  void onEnable() override { g_changed.subscribe(this, &Listener::onValue); }
  void onDisable() override { g_changed.unsubscribe(this, &Listener::onValue); }
};

class Counter : public Behaviour {
 public:
  ENG_COMPONENT(Counter)
  static inline int built = 0;
  // The count is static and outlives scenes, so a test has to zero it before measuring.
  void awake() override { ++built; }
};
}  // namespace

using Events = EngineTest;
using Scenes = EngineTest;

TEST_F(Events, DestroyedSubscriberIsNeverCalledAndUnsubscribeRemovesOneEntry) {
  auto* a = GameObject::create("a")->addComponent<Listener>();
  auto* b = GameObject::create("b")->addComponent<Listener>();
  // The enable hook already subscribed b inside addComponent, so this second entry makes invoke(1)
  // deliver 1 twice.
  g_changed.subscribe(b, &Listener::onValue);  // b twice
  g_changed.invoke(1);
  EXPECT_EQ(b->got, (std::vector<int>{1, 1}));
  // Takes away one of the two entries, so invoke(2) adds a single 2.
  g_changed.unsubscribe(b, &Listener::onValue);
  g_changed.invoke(2);
  EXPECT_EQ(b->got, (std::vector<int>{1, 1, 2}));
  Ref<Listener> ha(a);
  // Destroyed without its disable hook running first: the entry stays, but is skipped.
  a->gameObject().setActive(true);
  destroy(&a->gameObject());
  frames(1);
  g_changed.invoke(3);
  EXPECT_FALSE(ha);
  EXPECT_EQ(b->got.back(), 3);
}

TEST_F(Events, SubscribingDuringInvokeWaitsForTheNextInvoke) {
  std::vector<std::string> calls;
  Event<> ev;
  ev.subscribe([&] {
    calls.push_back("first");
    ev.subscribe([&] { calls.push_back("added"); });
  });
  ev.invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  // Drops "first" as well as the "added" entry it subscribed, so the next invoke leaves the size
  // at 1.
  ev.clear();
  ev.invoke();  // empty list: nothing
  EXPECT_EQ(calls.size(), 1u);
  auto token = ev.subscribe([&] { calls.push_back("t"); });
  EXPECT_TRUE(ev.unsubscribe(token));
  // A token works once: its entry is already gone, so the second attempt reports false.
  EXPECT_FALSE(ev.unsubscribe(token));
  EXPECT_TRUE(ev.empty());
}

TEST_F(Events, ResetPutsClassWideValuesBack) {
  g_counter = 9;
  g_changed.subscribe([](int) {});
  engine().reset();
  EXPECT_EQ(g_counter.get(), 5);
  EXPECT_TRUE(g_changed.empty());
}

TEST_F(Events, NamedMessagesReachOnlyRegisteredHandlers) {
  auto* go = GameObject::create("Bridge");
  auto* l = go->addComponent<Listener>();
  std::string got;
  // Assigning the view to a string copies the text, so got doesn't depend on the argument's
  // lifetime after the call.
  l->registerMessage("OnRewardEarned", [&](std::string_view arg) { got = arg; });
  EXPECT_FALSE(go->sendMessage("Other", "x"));
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(go->sendMessage("OnRewardEarned", "ok"));
  EXPECT_EQ(got, "ok");
}

TEST_F(Scenes, LoadDestroysOldObjectsAtTheEndOfTheFrameAndKeepsSurvivors) {
  SceneManager::registerScene(0, "A", [] {
    GameObject::create("fromA");
    dontDestroyOnLoad(GameObject::create("keeper"));
  });
  SceneManager::registerScene(1, "B", [] { GameObject::create("fromB")->addComponent<Counter>(); });
  SceneManager::loadSceneNow(0);
  Ref<GameObject> a(GameObject::find("fromA")), keeper(GameObject::find("keeper"));
  // Only requests the load; the switch happens when frames(1) reaches the end of its frame.
  SceneManager::loadScene("B");
  EXPECT_TRUE(a);  // not before the end of the frame
  EXPECT_EQ(SceneManager::activeScene().name, "A");
  frames(1);
  EXPECT_FALSE(a);
  EXPECT_TRUE(keeper);
  EXPECT_NE(GameObject::find("fromB"), nullptr);
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 1);
  // The first load of B has already counted one, so zeroing here makes the final 1 stand for the
  // reload alone.
  Counter::built = 0;
  SceneManager::loadScene(1);  // a reload builds a fresh copy
  frames(1);
  EXPECT_EQ(Counter::built, 1);
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::registerScene(0, "A", [] { GameObject::create("a"); });
  SceneManager::registerScene(3, "Race", [] { GameObject::create("race"); });
  SceneManager::loadSceneNow(0);
  auto op = SceneManager::loadSceneAsync(3);
  // Set before a frame runs, so the load cannot activate during the loop below.
  op->allowSceneActivation = false;
  // Starts below zero so that a first progress reading of 0 passes the check that progress never
  // falls.
  float last = -1;
  for (int i = 0; i < 10; ++i) {
    frames(1);
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::find("race"), nullptr);
  op->allowSceneActivation = true;
  frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::find("race"), nullptr);
  EXPECT_EQ(GameObject::find("a"), nullptr);
}

TEST_F(Scenes, AdditiveLoadAndUnloadByIndex) {
  SceneManager::registerScene(0, "A", [] { GameObject::create("a"); });
  SceneManager::registerScene(2, "Extra", [] { GameObject::create("extra"); });
  SceneManager::loadSceneNow(0);
  SceneManager::loadSceneAsync(2, LoadSceneMode::Additive);
  frames(5);
  EXPECT_NE(GameObject::find("a"), nullptr);
  EXPECT_NE(GameObject::find("extra"), nullptr);
  SceneManager::unloadSceneAsync(2);
  frames(1);
  EXPECT_EQ(GameObject::find("extra"), nullptr);
  EXPECT_FALSE(SceneManager::isLoaded(2));
}

TEST_F(Events, InvokeCallsTheListAsItWasWhenItBegan) {
  std::vector<std::string> calls;
  Event<> ev;
  // Declared ahead of the first lambda, which captures it by reference; the real token is filled
  // in before invoke runs.
  EventToken second = 0;
  ev.subscribe([&] {
    calls.push_back("first");
    ev.unsubscribe(second);  // still called by this invoke, by none after it
    ev.subscribe([&] { calls.push_back("added"); });
  });
  second = ev.subscribe([&] { calls.push_back("second"); });
  ev.invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  ev.invoke();
  // "second" is gone by now, and the "added" entry subscribed during this invoke has to wait for a
  // third one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(Scenes, ObjectKeptAcrossLoadsByTheSceneBuilderIsStillCreatedWithTheScene) {
  std::vector<std::string> j;
  SceneManager::registerScene(0, "A", [&] {
    auto* keeper = GameObject::create("keeper");
    auto* r = keeper->addComponent<Recorder>();
    r->journal = &j;
    r->tag = "K";
    dontDestroyOnLoad(keeper);
    GameObject::create("other");
  });
  SceneManager::loadSceneNow(0);
  // Hooks wait until the builder returns, which is why a journal and tag assigned after
  // addComponent still catch awake and enable.
  EXPECT_EQ(j, (std::vector<std::string>{"K:awake", "K:enable"}));
}

TEST_F(Scenes, ALoadOfAnUnknownSceneKeepsTheCurrentOne) {
  SceneManager::registerScene(0, "A", [] { GameObject::create("InA"); });
  SceneManager::loadSceneNow(0);
  EXPECT_FALSE(SceneManager::isRegistered(4));
  SceneManager::loadScene(4);
  // Even for an unregistered index an operation comes back, and it finishes rather than leaving a
  // waiting caller stuck.
  auto op = SceneManager::loadSceneAsync(4);
  engine().runFrames(10, 0.1);
  EXPECT_NE(GameObject::find("InA"), nullptr);
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 0);
  EXPECT_TRUE(op->isDone());
  EXPECT_LT(op->progress(), 1.0f) << "done, but nothing was loaded";
}
