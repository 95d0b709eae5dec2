// The tutorial in the shipped main scene: the prompts of the first levels, the hold-to-move
// lesson, the saved prompt counter and the upgrade panels, played through the real input path.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "content/scene_objects.h"
#include "drivers/sim/session.h"
#include "drivers/startup.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/path/path_mover.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "game/tutorial/cage_tutorial.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/shipped_content.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class TutorialTest : public ::testing::Test {
 protected:
  void TearDown() override { eng::engine().reset(); }

  // A fresh installation on its first home screen.
  void start() {
    std::string error;
    ASSERT_TRUE(drivers::startGame(std::make_shared<content::Content>(shipped()), drivers::StartOptions{}, error))
        << error;
    frames(10);
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) eng::engine().step(kFrame);
  }
  template <class F>
  static bool until(F done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      eng::engine().step(kFrame);
    }
    return done();
  }
  static bool shown(const char* name) {
    eng::GameObject* go = eng::GameObject::find(name);
    return go && go->activeInHierarchy();
  }
  static eng::Button* button(const char* name) {
    eng::GameObject* go = eng::GameObject::find(name);
    return go && go->activeInHierarchy() ? go->getComponent<eng::Button>() : nullptr;
  }
  static game::TutorialManager& manager() { return *game::ReferenceManager::Instance()->tutorialManager; }
  static eng::PathMover& mover() {
    return *game::ReferenceManager::Instance()->characterController->splineMove;
  }
  static void tapToPlay() {
    eng::Button* b = button(content::objects::kTapToPlayButton);
    ASSERT_NE(b, nullptr);
    b->click();
  }
};

TEST_F(TutorialTest, TheHoldToMoveLessonMovesTheInsectOnlyWhileTheFingerIsDown) {
  start();
  EXPECT_FALSE(shown("CharacterUpgrade")) << "the upgrade panels wait for the tutorial";
  EXPECT_FALSE(shown("SpeedUpgrade"));
  tapToPlay();
  ASSERT_TRUE(until([] { return shown("HurdleTutorialPanel"); }, 5)) << "the first level's lesson opens";
  frames(3);
  EXPECT_EQ(mover().speed, 0);
  const float stood = mover().distance();
  frames(20);
  EXPECT_FLOAT_EQ(mover().distance(), stood) << "no finger, no move";

  auto& finger = eng::Input::scripted();
  const float w = static_cast<float>(eng::Input::screenWidth()), h = static_cast<float>(eng::Input::screenHeight());
  finger.press({w * 0.5f, h * 0.3f});
  frames(2);
  EXPECT_EQ(mover().speed, game::CageTutorial::kLessonSpeed);
  const float pressedAt = mover().distance();
  frames(12);  // held: it walks
  EXPECT_NEAR(mover().distance() - pressedAt, game::CageTutorial::kLessonSpeed * 12 * kFrame, 0.1f);
  finger.release();
  frames(2);
  EXPECT_EQ(mover().speed, 0);
  const float liftedAt = mover().distance();
  frames(20);
  EXPECT_FLOAT_EQ(mover().distance(), liftedAt) << "lifted: it stands";

  // Held to the lesson's end: the lesson goes, and its circle with it.
  finger.press({w * 0.5f, h * 0.3f});
  ASSERT_TRUE(until([] { return !shown("HurdleTutorialPanel"); }, 5));
  EXPECT_FALSE(shown("HurdleCircle"));
}

// The finger comes up just as the insect crosses the lesson's end: the lesson no longer answers the
// finger from there, so the insect must walk on instead of standing for good on the first level.
TEST_F(TutorialTest, AFingerLiftedAsTheLessonEndsDoesNotStopTheRunForGood) {
  start();
  tapToPlay();
  ASSERT_TRUE(until([] { return shown("HurdleTutorialPanel"); }, 5));
  frames(3);
  ASSERT_EQ(mover().speed, 0) << "no finger: the insect stands";
  eng::GameObject* end = eng::GameObject::find("HoldToMoveEnd_01");
  ASSERT_NE(end, nullptr);
  eng::Collider* insect = game::ReferenceManager::Instance()->characterController->Collider();
  ASSERT_NE(insect, nullptr);
  end->getComponent<game::CloseCageTutorial>()->onTriggerEnter(*insect);
  frames(2);
  EXPECT_FALSE(shown("HurdleTutorialPanel"));
  EXPECT_EQ(mover().speed, game::CageTutorial::kLessonSpeed);
  const float at = mover().distance();
  frames(30);
  EXPECT_GT(mover().distance(), at) << "the run goes on without a finger";
}

TEST_F(TutorialTest, APromptStopsTheRunTypesItsMessageAndContinueClosesItOnce) {
  start();
  tapToPlay();
  // Through the lesson with the finger held.
  auto& finger = eng::Input::scripted();
  ASSERT_TRUE(until([] { return shown("HurdleTutorialPanel"); }, 5));
  finger.release();
  frames(1);
  finger.press({eng::Input::screenWidth() * 0.5f, eng::Input::screenHeight() * 0.3f});
  ASSERT_TRUE(until([] { return shown("TutorialPanel"); }, 20)) << "the first prompt dims the screen";
  finger.release();
  game::TutorialManager& m = manager();
  EXPECT_EQ(m.idOfCurrentTutorial, 0);
  EXPECT_FALSE(mover().isMoving() && !mover().isPaused()) << "the run stands while the prompt is open";
  frames(30);
  EXPECT_FALSE(shown("TutorialTextBox")) << "the speech box comes after 0.8 s";
  frames(30);
  EXPECT_TRUE(shown("TutorialTextBox"));
  EXPECT_FALSE(shown(content::objects::kTutorialContinueButton)) << "continue waits for the typing";
  ASSERT_TRUE(until([] { return shown(content::objects::kTutorialContinueButton); }, 4));
  EXPECT_EQ(m.messageText->text, shipped().tutorial.messages[0]);
  eng::Button* next = button(content::objects::kTutorialContinueButton);
  ASSERT_NE(next, nullptr);
  next->click();
  next->click();  // a second press closes nothing more
  EXPECT_EQ(game::TutorialManager::Id(), 1);
  EXPECT_EQ(m.idOfCurrentTutorial, 1);
  EXPECT_FALSE(shown("TutorialPanel"));
  frames(5);
  EXPECT_TRUE(mover().isMoving() && !mover().isPaused()) << "play goes on";
  m.Restart();  // outside an open prompt
  EXPECT_EQ(game::TutorialManager::Id(), 1);
}

// Each prompt once per installation: the first level's three, then the upgrade lesson on the
// next home screen and the second level's prompt; the first level played again (a restart on
// the same save) shows none of them.
TEST(TutorialSession, EachPromptShowsOncePerInstallationAcrossRestarts) {
  const auto save = std::filesystem::temp_directory_path() /
                    ("insects_tutorial_" + std::to_string(::getpid()) + ".json");
  std::filesystem::remove(save);
  drivers::sim::SessionOptions o;
  o.stages = 2;
  o.saveFile = save;
  o.quiet = false;
  std::ostringstream first;
  ASSERT_TRUE(drivers::sim::runSession(shipped(), o, first).ok);
  const std::string t = first.str();
  const auto& messages = shipped().tutorial.messages;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(count(t, "tutorial prompt " + std::to_string(i) + " (message " + std::to_string(i) + "): \"" +
                           messages[static_cast<size_t>(i)] + "\""),
              1)
        << t;
  EXPECT_EQ(count(t, "tutorial prompt 4 (message 3): \"" + messages[3] + "\", the hand on the character upgrade"), 1)
      << t;
  EXPECT_EQ(count(t, "tutorial prompt 5 (message 4): \"" + messages[4] + "\""), 1) << t;
  EXPECT_EQ(count(t, "tutorial prompt"), 5);
  EXPECT_EQ(count(t, "hold-to-move lesson: finger down, the insect moves at speed 5.0"), 2) << t;
  EXPECT_EQ(count(t, "hold-to-move lesson: finger up, the insect stops (speed 0.0)"), 1) << t;
  EXPECT_NE(t.find("camera rig: Run -> End"), std::string::npos) << t;
  EXPECT_NE(t.find("camera view: HomeCam -> FollowCam"), std::string::npos) << t;
  EXPECT_EQ(eng::PrefsStore(save).getInt("Id", 0), 6);
  EXPECT_EQ(eng::PrefsStore(save).getInt("Tutorial", 0), 1);

  // Back to the first level on the same installation.
  {
    eng::PrefsStore store(save);
    store.setInt("InsectScene", 0);
    ASSERT_TRUE(store.save());
  }
  eng::engine().reset();
  o.stages = 1;
  std::ostringstream again;
  ASSERT_TRUE(drivers::sim::runSession(shipped(), o, again).ok);
  EXPECT_EQ(count(again.str(), "tutorial prompt"), 0) << again.str();
  EXPECT_EQ(count(again.str(), "hold-to-move lesson"), 0) << again.str();
  eng::engine().reset();
  std::filesystem::remove(save);
}

// The race's view: the player's camera, cut to the podium's when the player crosses the line.
TEST(CameraSession, TheRaceTranscriptShowsTheCutToThePodium) {
  drivers::sim::SessionOptions o;
  o.scene = "Race";
  o.stages = 1;
  std::ostringstream out;
  ASSERT_TRUE(drivers::sim::runSession(shipped(), o, out).ok);
  EXPECT_NE(out.str().find("camera view: - -> PlayerCamera"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("camera view: PlayerCamera -> StageCamera"), std::string::npos) << out.str();
  eng::engine().reset();
}

}  // namespace
