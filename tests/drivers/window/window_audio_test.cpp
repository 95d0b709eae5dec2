// The window's sound: the game's clips and music reach SDL audio through the mixer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/scene_objects.h"
#include "engine/audio/audio.h"
#include "game/flow/sound_manager.h"
#include "tests/drivers/window/window_fixture.h"

namespace window_test {
namespace {

class WindowAudioTest : public WindowTest {};

TEST_F(WindowAudioTest, TheMusicLoopsAndTheButtonSoundIsHeardOverIt) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // a sound card is not needed (CTest sets it too)
  open(0, /*audio=*/true);
  ASSERT_TRUE(game->audioOpen()) << game->audioError();  // SDL's silent driver stands in for a sound card
  ASSERT_TRUE(playUntil(
      [] {
        eng::GameObject* go = eng::GameObject::find(content::objects::kTapToPlayButton);
        return go && go->activeInHierarchy();
      },
      10));
  frames(20);
  const int music = game->mixer().activeVoices();
  EXPECT_GE(music, 1) << "the music plays from the start";
  const size_t logged = eng::AudioLog::entries().size();
  // The sound manager's button feedback, as every panel button plays it.
  ASSERT_NE(GameAssets::GameSet::GameDevUtils::Managers::SoundManager::Get(), nullptr);
  GameAssets::GameSet::GameDevUtils::Managers::SoundManager::Get()->PlayButtonSound();
  frames(1);
  ASSERT_GT(eng::AudioLog::entries().size(), logged);
  const eng::AudioLogEntry& click = eng::AudioLog::entries()[logged];
  EXPECT_TRUE(click.oneShot);
  EXPECT_EQ(click.clip, "Click");
  EXPECT_TRUE(click.audible());
  EXPECT_GT(game->mixer().activeVoices(), music) << "the click sounds over the music";
}

}  // namespace
}  // namespace window_test
