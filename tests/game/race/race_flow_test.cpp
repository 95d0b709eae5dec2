// The race's states, panels, saved track index and the way back to the main scene.
#include <gtest/gtest.h>

#include "race_scene.h"

namespace race_test {
namespace {

using game::RaceGameController;
using game::RaceLevelsManager;

// Needs the bare engine alone: the events are tested on a single controller without a race scene.
class RaceGameControllerTest : public EngineTest {};

TEST_F(RaceGameControllerTest, EachStateAnnouncesItsOwnEventAndUndefinedValuesAnnounceNothing) {
  auto* go = eng::GameObject::create("Controller");
  go->addComponent<RaceGameController>();
  std::vector<std::string> heardEvents;
  RaceGameController::onGameplayRace.subscribe([&] { heardEvents.push_back("gameplay"); });
  RaceGameController::onCompleteRaceLevel.subscribe([&] { heardEvents.push_back("complete"); });
  RaceGameController::onHomeRace.subscribe([&] { heardEvents.push_back("home"); });
  RaceGameController::onLevelFailRace.subscribe([&] { heardEvents.push_back("fail"); });
  RaceGameController::onReviveRace.subscribe([&] { heardEvents.push_back("revive"); });
  // ReviveRace comes twice in a row to show that setting the same state again is announced again.
  // The value 7 names no state: it is stored, but no event follows.
  const struct {
    GameStateRace state;
    const char* event;
  } cases[] = {
      {GameStateRace::GameplayRace, "gameplay"}, {GameStateRace::CompleteRace, "complete"},
      {GameStateRace::HomeRace, "home"},         {GameStateRace::FailRace, "fail"},
      {GameStateRace::ReviveRace, "revive"},     {GameStateRace::ReviveRace, "revive"},
      {static_cast<GameStateRace>(7), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(game::stateName(c.state));
    // Emptied for each case, so the comparison below also catches an extra event.
    heardEvents.clear();
    RaceGameController::changeGameStateRace.invoke(c.state);
    EXPECT_EQ(RaceGameController::gameStateRace.get(), c.state);
    if (c.event) {
      EXPECT_EQ(heardEvents, std::vector<std::string>{c.event});
    } else {
      EXPECT_TRUE(heardEvents.empty());
    }
  }
  // The object is gone after the next step. Its events must then be empty, including the test's
  // own subscribers, which refer to the local list and must not outlive it.
  eng::destroy(go);
  eng::engine().step(1.0 / 60);
  EXPECT_TRUE(RaceGameController::changeGameStateRace.empty());
  EXPECT_TRUE(RaceGameController::onGameplayRace.empty());
  EXPECT_TRUE(RaceGameController::onHomeRace.empty());
}

class RaceFlowTest : public RaceScene {};

TEST_F(RaceFlowTest, TheRaceOpensOnTheHomePanelWithEveryRacerStill) {
  load();
  EXPECT_EQ(state(), GameStateRace::HomeRace);
  EXPECT_TRUE(shown(ui->homeRacePanel));
  EXPECT_FALSE(shown(ui->raceCompletePanel));
  EXPECT_FALSE(shown(ui->raceFailPanel));
  EXPECT_EQ(RaceLevelsManager::Instance()->raceLevelNo, 0);
  EXPECT_TRUE(track()->activeInHierarchy());
  EXPECT_FALSE(shown(RaceLevelsManager::Instance()->levels[1]));
  EXPECT_FALSE(playerFollower()->enabled());
  EXPECT_EQ(ai(0)->getComponentInChildren<eng::Animator>()->triggerCount("Idle"), 1);
  EXPECT_FALSE(game::GameManager::Instance()->loading->activeSelf());
  const eng::Vec3 before = playerRoot()->position();
  seconds(1);
  // Exact equality, since a racer waiting for the start must not drift at all.
  EXPECT_EQ(playerRoot()->position(), before);
}

TEST_F(RaceFlowTest, TapToStartHidesThePanelsAndStartsEveryRacer) {
  load();
  tapToStart();
  EXPECT_EQ(state(), GameStateRace::GameplayRace);
  EXPECT_FALSE(shown(ui->homeRacePanel));
  EXPECT_TRUE(playerFollower()->enabled());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ai(i)->getComponent<game::PathFollower1>()->enabled());
    EXPECT_EQ(ai(i)->getComponentInChildren<eng::Animator>()->triggerCount("Walk"), 1);
  }
  seconds(1);
  // Ten units a second along the lane, in fixed steps of game time.
  EXPECT_NEAR(playerRoot()->position().z, 10, 0.25);
  // The computer racers run at 5 units a second, half the player's speed.
  EXPECT_NEAR(ai(0)->transform().position().z, 5, 0.25);
  // A second start re-enables and re-sets "Walk"; nothing else changes.
  tapToStart();
  EXPECT_EQ(ai(0)->getComponentInChildren<eng::Animator>()->triggerCount("Walk"), 2);
  // No time has passed since the second tap, so a changed position would mean that the racer was
  // put back to the start.
  EXPECT_NEAR(playerRoot()->position().z, 10, 0.25);
}

// With two tracks the index is taken modulo 2, so 5 shows track 1. For -1 the C++ remainder is -1,
// no valid index, and the manager has to bring it up to 1.
TEST_F(RaceFlowTest, TheSavedIndexPicksTheTrackInACycle) {
  const struct {
    int saved;
    int shownTrack;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {5, 1}, {-1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    eng::engine().reset();
    // Written after the reset and before load(), because the manager picks its track while the
    // scene starts.
    eng::Prefs::setInt("_CurrentRaceLevel", c.saved);
    load();
    EXPECT_EQ(RaceLevelsManager::Instance()->raceLevelNo, c.shownTrack);
    EXPECT_EQ(track()->name(), "Track" + std::to_string(c.shownTrack));
  }
}

TEST_F(RaceFlowTest, AWonRaceStoresTheNextIndexUnwrappedAndShowsTheCompletePanel) {
  eng::Prefs::setInt("_CurrentRaceLevel", 2);  // shows track 0 of two
  load({.mediation = true});
  tapToStart();
  RaceGameController::changeGameStateRace.invoke(GameStateRace::CompleteRace);
  // Stores 2 + 1 = 3 and not the wrapped 1. The wrapping happens when a track is picked, and 3
  // then shows track 1.
  EXPECT_EQ(eng::Prefs::getInt("_CurrentRaceLevel"), 3);
  EXPECT_EQ(RaceLevelsManager::Instance()->raceLevelNo, 3);
  // Just short of the panel's delay of about 1.5 s: the ad has been asked for, but the panel is
  // still hidden.
  seconds(1.45);
  EXPECT_TRUE(eng::HostBridge::simulated().wasCalled("com.insects.host.AdBridge", "ShowIntersitial"));
  EXPECT_FALSE(shown(ui->raceCompletePanel));
  seconds(0.1);
  EXPECT_TRUE(shown(ui->raceCompletePanel));
  EXPECT_FALSE(shown(ui->raceFailPanel));
  // Racing again shows the next track.
  RaceLevelsManager::Instance()->LoadNext();
  // The load happens at the end of a frame, so a second frame is needed for the new scene's start
  // hooks.
  frames(2);
  EXPECT_EQ(RaceLevelsManager::Instance()->raceLevelNo, 1);
  EXPECT_EQ(state(), GameStateRace::HomeRace);
}

TEST_F(RaceFlowTest, AFailedRaceKeepsTheIndexAndShowsTheFailPanelWithoutAds) {
  load();
  tapToStart();
  RaceGameController::changeGameStateRace.invoke(GameStateRace::FailRace);
  // The fail panel comes after about 2 s, between this check and the one 0.2 s later.
  seconds(1.9);
  EXPECT_FALSE(shown(ui->raceFailPanel));
  seconds(0.2);
  EXPECT_TRUE(shown(ui->raceFailPanel));
  EXPECT_FALSE(shown(ui->raceCompletePanel));
  EXPECT_EQ(eng::Prefs::getInt("_CurrentRaceLevel"), 0);
  game::GameManager::Instance()->Restart();
  // The overlay is up at once, before the frame that loads the scene.
  EXPECT_TRUE(game::GameManager::Instance()->loading->activeSelf());
  frames(2);
  EXPECT_EQ(RaceLevelsManager::Instance()->raceLevelNo, 0);
  EXPECT_TRUE(shown(ui->homeRacePanel));
}

TEST_F(RaceFlowTest, ReviveIsStoredAndAnnouncedButLeavesThePanels) {
  load();
  RaceGameController::changeGameStateRace.invoke(GameStateRace::ReviveRace);
  // Longer than the delays of both result panels, so either would have appeared by now.
  seconds(3);
  EXPECT_EQ(state(), GameStateRace::ReviveRace);
  EXPECT_TRUE(shown(ui->homeRacePanel));
}

TEST_F(RaceFlowTest, LeavingForTheMainSceneKeepsItsProgressAndResetsTheClock) {
  // Progress of the main scene, set to values other than the default 0 so that a reset would be
  // noticed.
  eng::Prefs::setInt("InsectScene", 5);
  eng::Prefs::setInt("LevelOfCharaInsectScene", 4);
  load();
  tapToStart();
  eng::Time::setTimeScale(1.45f);  // as after a power reward
  RaceGameController::changeGameStateRace.invoke(GameStateRace::CompleteRace);
  game::GameManager::Instance()->CompleteRestart();
  frames(2);
  EXPECT_EQ(eng::SceneManager::activeScene().buildIndex, 1);
  EXPECT_NE(eng::GameObject::find("MainSceneMarker"), nullptr);
  // The time scale is global and survives a scene change, so leaving has to put it back to 1.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  EXPECT_EQ(eng::Prefs::getInt("InsectScene"), 5);
  EXPECT_EQ(eng::Prefs::getInt("LevelOfCharaInsectScene"), 4);
  EXPECT_EQ(eng::Prefs::getInt("_CurrentRaceLevel"), 1);
  // The race's subscribers went with it.
  EXPECT_TRUE(RaceGameController::onCompleteRaceLevel.empty());
}

}  // namespace
}  // namespace race_test
