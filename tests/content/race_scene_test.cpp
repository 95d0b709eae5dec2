// The shipped race scene: every track built from race.json can be raced to the podium.
#include "content/scene_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/race_objects.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/race/ai_update_text.h"
#include "game/race/path_follower.h"
#include "game/race/player_update_text.h"
#include "game/race/race_game_controller.h"
#include "game/race/race_hurdle.h"
#include "game/race/race_insect.h"
#include "game/race/race_levels_manager.h"
#include "support/shipped_content.h"
#include "support/engine_test.h"

namespace {

namespace ro = content::race_objects;
using game::GameStateRace;

// Loads the race scene for a chosen track and insect, and presses its buttons by name the way a
// player would.
class RaceSceneTest : public EngineTest {
 protected:
  void load(int savedRace, int insect) {
    // Both values are written before the load, since the scene reads them while it is set up. The
    // race number counts from 0, like the list of tracks.
    eng::Prefs::setInt("_CurrentRaceLevel", savedRace);
    eng::Prefs::setInt("LevelOfCharaInsectScene", insect);
    auto content = std::make_shared<content::Content>(shipped());
    content::registerScenes(content);
    eng::SceneManager::loadSceneNow(ro::kRaceSceneIndex);
    frames(1, 1.0 / 60);
  }
  // Returns false when the object is not found, is hidden by itself or a parent, or its button
  // refuses the click. The tests of && run in that order, so a null object is never touched. The
  // named object must have a Button.
  static bool press(const char* name) {
    eng::GameObject* go = eng::GameObject::find(name);
    return go && go->activeInHierarchy() && go->getComponent<eng::Button>()->click();
  }
};

TEST_F(RaceSceneTest, EveryTrackRunsToThePodiumWhenNothingStopsThePlayer) {
  const auto& tracks = shipped().race.tracks;
  for (size_t i = 0; i < tracks.size(); ++i) {
    SCOPED_TRACE(tracks[i].name);
    // The fixture is set up once per test, not once per track, so each pass clears the previous
    // race itself.
    eng::engine().reset();
    load(static_cast<int>(i), 5);
    auto* levels = game::RaceLevelsManager::Instance();
    ASSERT_EQ(levels->levels.size(), tracks.size());
    EXPECT_EQ(levels->raceLevelNo, static_cast<int>(i));
    auto* standings = game::AIUpdateText::Instance();
    ASSERT_NE(standings, nullptr);
    EXPECT_EQ(standings->ai.size(), tracks[i].racers.size());
    EXPECT_EQ(game::RaceInsect::Instance()->PlayerInsect()->transform().parent(), standings->racePlayer.get());
    // Out of the player's way: this checks the course, not the steering.
    std::vector<game::RaceHurdle*> hurdles;
    // Searched under the shown level only, so the count is that of this track and not of all
    // tracks together.
    levels->ShownLevel()->getComponentsInChildren(hurdles);
    EXPECT_EQ(hurdles.size(), tracks[i].hurdles.size());
    for (auto* h : hurdles) h->gameObject().setActive(false);

    auto* podium = levels->ShownLevel()->getComponentInChildren<game::PlayerUpdateText>();
    ASSERT_NE(podium, nullptr);
    ASSERT_TRUE(press(ro::kTapToStartButton));
    EXPECT_EQ(game::RaceGameController::gameStateRace.get(), GameStateRace::GameplayRace);
    // Gives up after 90 * 60 = 5400 frames, 90 seconds of race time. A race that never ends
    // therefore fails at the next check and does not hang the test.
    for (int s = 0; s < 90 * 60 && game::RaceGameController::gameStateRace.get() == GameStateRace::GameplayRace; ++s)
      frames(1, 1.0 / 60);
    EXPECT_EQ(game::RaceGameController::gameStateRace.get(), GameStateRace::CompleteRace);
    EXPECT_EQ(podium->updateCompleteCount, 3);
    // Finishing saves the next track: after track 0 the stored number is 1.
    EXPECT_EQ(eng::Prefs::getInt("_CurrentRaceLevel"), static_cast<int>(i) + 1);
    // 120 frames are two seconds, time for the panel to appear after the finish.
    frames(120, 1.0 / 60);
    EXPECT_NE(eng::GameObject::find(ro::kCompletePanel), nullptr);
  }
}

TEST_F(RaceSceneTest, TheRaceRunsOnAfterNextRaceAndLeavesThroughHome) {
  load(0, 3);
  ASSERT_TRUE(press(ro::kTapToStartButton));
  // The state change is raised directly, so the flow of panels is tested without driving a race.
  game::RaceGameController::changeGameStateRace.invoke(GameStateRace::CompleteRace);
  frames(120, 1.0 / 60);
  ASSERT_TRUE(press(ro::kNextRaceButton));
  frames(2, 1.0 / 60);
  EXPECT_EQ(game::RaceLevelsManager::Instance()->raceLevelNo, 1);
  EXPECT_EQ(game::RaceGameController::gameStateRace.get(), GameStateRace::HomeRace);
  ASSERT_TRUE(press(ro::kTapToStartButton));
  game::RaceGameController::changeGameStateRace.invoke(GameStateRace::FailRace);
  frames(150, 1.0 / 60);
  ASSERT_TRUE(press(ro::kFailHomeButton));
  // Checked before another frame runs, because the two frames that follow already replace the
  // scene.
  EXPECT_TRUE(eng::GameObject::find(ro::kLoading)->activeSelf());
  frames(2, 1.0 / 60);
  EXPECT_EQ(eng::SceneManager::activeScene().name, "InsectScene");
  // Still 1: winning moved the saved race on from 0, and failing the next one did not.
  EXPECT_EQ(eng::Prefs::getInt("_CurrentRaceLevel"), 1);
}

}  // namespace
