/*
 * Checks how a requested game state is stored and announced, and who hears it across scene loads.
 * A probe in the scene subscribes to the announcements and writes each one to a journal that
 * outlives the scene, labelled with the number of the load. Tests load the scene, run a frame so
 * that Home is announced, then send requests through changeGameState and compare the journal and
 * the stored state.
 */
#include "game/flow/game_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {
namespace {

using Journal = std::vector<std::string>;

// Subscribes to all six announcements on creation and writes "<label>:<state>" for each.
// `ownerless` subscribes plain callbacks not tied to its lifetime, as a careless subscriber
// would: only the controller's clearing keeps them from being called after a reload.
class StateProbe : public eng::Component {
 public:
  ENG_COMPONENT(StateProbe)
  Journal* journal = nullptr;
  std::string label;
  bool ownerless = false;

  // Must run after the builder has set the fields, because the callbacks take copies of the
  // journal pointer and the label here.
  void awake() override {
    // Captures copies and not the probe itself, so an ownerless callback could still write to the
    // journal after its probe is destroyed, and the label would show which load it came from.
    auto note = [j = journal, l = label](const char* what) { return [j, l, what] { j->push_back(l + ":" + what); }; };
    if (ownerless) {
      GameController::onHome.subscribe(note("Home"));
      GameController::onGameplay.subscribe(note("Gameplay"));
      return;
    }
    // Passing the probe as owner ties these subscriptions to its lifetime.
    GameController::onHome.subscribe(this, note("Home"));
    GameController::onGameplay.subscribe(this, note("Gameplay"));
    GameController::onLevelComplete.subscribe(this, note("Complete"));
    GameController::onCompleteOpenWorldLevel.subscribe(this, note("CompleteOpenWorld"));
    GameController::onLevelFail.subscribe(this, note("Fail"));
    GameController::OnRevive.subscribe(this, note("Revive"));
  }
};

class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    loads_ = 0;
    journal_.clear();
    eng::SceneManager::registerScene(1, "InsectScene", [this] {
      // Numbers the loads so that entries read "load1:Home" or "load2:Home", which tells old
      // subscribers from new ones.
      ++loads_;
      // The controller comes first in the hierarchy, so its creation runs before the
      // subscribers exist: Home must wait for its start.
      eng::GameObject::create("GameController")->addComponent<GameController>();
      auto* probe = eng::GameObject::create("Probe")->addComponent<StateProbe>();
      probe->journal = &journal_;
      probe->label = "load" + std::to_string(loads_);
      probe->ownerless = ownerless_;
    });
  }
  void TearDown() override { eng::engine().reset(); }

  // The extra frame runs the controller's start, so the journal already holds Home when this
  // returns.
  void loadAndStart() {
    eng::SceneManager::loadSceneNow(1);
    eng::engine().step(1.0 / 60);
  }

  Journal journal_;
  int loads_ = 0;
  // Read by the builder, so a test must set it before loading.
  bool ownerless_ = false;
};

TEST_F(GameControllerTest, LoadingTheSceneAnnouncesHomeOnceAfterEverySubscriberExists) {
  GameController::gameState = GameState::Fail;  // left over from an earlier scene
  eng::SceneManager::loadSceneNow(1);
  EXPECT_TRUE(journal_.empty()) << "Home is announced by the controller's start, not its creation";
  // Runs several frames to show that Home is not announced again. The stale Fail state must be
  // replaced as well.
  eng::engine().runFrames(5);
  EXPECT_EQ(journal_, Journal{"load1:Home"});
  EXPECT_EQ(GameController::gameState.get(), GameState::Home);
}

TEST_F(GameControllerTest, EachRequestAnnouncesItsOwnEventWithoutGuardingRepeats) {
  struct Case {
    const char* name;
    std::vector<GameState> requests;
    Journal announced;
    GameState stored;
  };
  const std::vector<Case> cases = {
      {"gameplay twice", {GameState::Gameplay, GameState::Gameplay}, {"load1:Gameplay", "load1:Gameplay"},
       GameState::Gameplay},
      {"fail then revive", {GameState::Fail, GameState::Revive}, {"load1:Fail", "load1:Revive"}, GameState::Revive},
      {"complete then open world", {GameState::Complete, GameState::CompleteOpenWorld},
       {"load1:Complete", "load1:CompleteOpenWorld"}, GameState::CompleteOpenWorld},
      {"home again", {GameState::Home}, {"load1:Home"}, GameState::Home},
      {"undefined value", {static_cast<GameState>(9)}, {}, static_cast<GameState>(9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case afresh. Resetting the load counter keeps the expected label at "load1" for
    // all cases.
    SetUp();
    loadAndStart();
    journal_.clear();
    // Repeats are announced again, and a value outside the enum, 9, is stored but announces
    // nothing.
    for (GameState s : c.requests) GameController::changeGameState.invoke(s);
    EXPECT_EQ(journal_, c.announced);
    EXPECT_EQ(GameController::gameState.get(), c.stored);
  }
}

TEST_F(GameControllerTest, ARequestMadeDuringAnAnnouncementCompletesBeforeTheOuterOneGoesOn) {
  loadAndStart();
  journal_.clear();
  auto* go = eng::GameObject::create("Reviver");
  // Subscribed after the probe: the probe hears Fail first, then this handler asks for Revive.
  GameController::onLevelFail.subscribe(go, [] { GameController::changeGameState.invoke(GameState::Revive); });
  GameController::onLevelFail.subscribe(go, [this] { journal_.push_back("after:Fail"); });
  GameController::changeGameState.invoke(GameState::Fail);
  // The nested Revive runs in full inside the Fail announcement, then the remaining Fail
  // subscriber is called. The state stays Revive because the outer request does not write it again
  // afterwards.
  EXPECT_EQ(journal_, (Journal{"load1:Fail", "load1:Revive", "after:Fail"}));
  EXPECT_EQ(GameController::gameState.get(), GameState::Revive);
}

TEST_F(GameControllerTest, AfterAReloadOnlyTheNewScenesSubscribersAreReached) {
  ownerless_ = true;
  loadAndStart();
  // The reload happens while the following frames run. A leftover callback from the first scene
  // would add "load1" entries after "load2:Home" or beside it, and the expected journal has none.
  eng::SceneManager::loadScene(1);
  eng::engine().runFrames(2);
  GameController::changeGameState.invoke(GameState::Gameplay);
  EXPECT_EQ(journal_, (Journal{"load1:Home", "load2:Home", "load2:Gameplay"}));
}

TEST_F(GameControllerTest, WithoutAControllerARequestChangesNothing) {
  loadAndStart();
  for (auto* c : eng::findObjectsOfType<GameController>()) eng::destroy(&c->gameObject());
  // Gives the destruction a frame to take effect. The request then has no controller to handle it,
  // so even the stored state stays Home.
  eng::engine().step(1.0 / 60);
  journal_.clear();
  GameController::changeGameState.invoke(GameState::Fail);
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ(GameController::gameState.get(), GameState::Home);
}

}  // namespace
}  // namespace game
