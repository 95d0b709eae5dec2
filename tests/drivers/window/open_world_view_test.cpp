// The open world in the window: what it draws and the stick under the mouse.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "content/scene_objects.h"
#include "content/shape_visual.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_rect.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "game/interact/collectable.h"
#include "game/openworld/ai_movement.h"
#include "tests/drivers/window/window_fixture.h"

namespace window_test {
namespace {

// Returns null while no reference manager exists, so it can be polled during a scene change. It
// looks the character up afresh on each call.
VANTORIX::CharacterController3::CharacterController* character() {
  game::ReferenceManager* hub = game::ReferenceManager::Instance();
  return hub ? hub->characterController.get() : nullptr;
}

class OpenWorldViewTest : public WindowTest {
 protected:
  // Plays from the home screen into the open world. A failed ASSERT only leaves this function, so
  // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
  void toOpenWorld() {
    open(1);
    ASSERT_TRUE(playUntil(
        [&] {
          eng::GameObject* tap = eng::GameObject::find(content::objects::kTapToPlayButton);
          return tap && tap->activeInHierarchy() && game->loop().view().state != "Loading";
        },
        20));
    frames(20);
    game->setAutopilot(true);
    ASSERT_TRUE(game->tapWidget(content::objects::kTapToPlayButton));
    // The start time stays negative until play has begun.
    ASSERT_TRUE(playUntil([&] { return game->playStartedAt() >= 0; }, 5));
    std::string error;
    ASSERT_TRUE(game->playOnToOpenWorld(error)) << error;
    ASSERT_TRUE(playUntil([] { return character() && character()->openWorldCheck; }, 10));
    frames(4 * 60);  // the wanderers drop in
  }
  // Pixels within `radius` of a world point's place in the picture whose colour, at any
  // brightness, is `colour`.
  int shadedPixels(eng::Color colour, eng::Vec3 world, int radius) const {
    eng::Vec2 px;
    if (!game->drawList().project(world, px)) return 0;
    // Projected y counts up from the bottom edge while picture rows count down from the top. The
    // extra 1 keeps y = 0 on the last row instead of one past it.
    const int cx = static_cast<int>(px.x), cy = height - 1 - static_cast<int>(px.y);
    return shadedAround(colour, cx, cy, radius, 0.1f);
  }
  // Queues a mouse event as SDL would deliver it. The motion and button parts of SDL_Event share
  // memory, so only the part that fits the type is filled in.
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(game->window().sdlWindow());
      // Motion events carry the buttons held at the time; without the left one this would be a
      // hover and not a drag.
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(game->window().sdlWindow());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    // SDL copies the event into its queue, so the local may go. It has no effect until a later
    // frame reads the queue.
    SDL_PushEvent(&e);
  }
};

TEST_F(OpenWorldViewTest, WanderersShowWithTheirCirclesAndTheMouseWorksTheStick) {
  ASSERT_NO_FATAL_FAILURE(toOpenWorld());
  // No frames are stepped between this picture and the pixel checks, so the positions still match
  // what was drawn.
  shoot();
  EXPECT_GT(game->view().stats().circles, 0) << "detection circles on the ground";
  // The wanderers in sight show in their models' colours where they stand.
  int inSight = 0, seen = 0;
  std::vector<game::AiMovement*> walkers;
  character()->openWorldCharacters->getComponentsInChildren(walkers, false);
  ASSERT_FALSE(walkers.empty());
  for (game::AiMovement* w : walkers) {
    const auto* body = w->getComponent<VANTORIX::InteractSyetem::Collectable>()->antData.get();
    const auto* look = body ? body->getComponent<content::ShapeVisual>() : nullptr;
    eng::Vec2 px;
    if (!look || !game->drawList().project(body->transform().position(), px)) continue;
    // The margin of 20 is wider than the search radius of 12, so the searched area lies wholly
    // inside the picture.
    if (px.x < 20 || px.y < 20 || px.x > kWidth - 20 || px.y > kHeight - 20) continue;
    ++inSight;
    // Adds one if more than three pixels match, however many there are.
    seen += shadedPixels({look->colour.r, look->colour.g, look->colour.b, 1}, body->transform().position(), 12) > 3;
  }
  // With none in sight the next check would read 0 >= 0 and pass without testing anything.
  ASSERT_GT(inSight, 0) << "the camera over the insect sees some wanderers";
  // At least half must be seen. Doubling avoids integer division: 3 of 6 passes, 2 of 5 does not.
  EXPECT_GE(seen * 2, inSight) << seen << " of " << inSight << " wanderers in sight drawn";

  // A mouse drag upwards on the lower screen: the floating stick comes to the press and the
  // insect runs up the screen (north).
  eng::Joystick* stick = character()->insectJoystick.get();
  const eng::Vec3 before = character()->transform().position();
  // The press is 30 pixels off centre and the check below allows 3, so a base that stayed in the
  // middle would fail.
  const int x = kWidth / 2 + 30, y = kHeight * 3 / 4;
  mouse(SDL_MOUSEBUTTONDOWN, x, y);
  frames(2);
  EXPECT_TRUE(stick->pressed());
  const eng::Vec2 base = stick->background->screenRect().center();
  EXPECT_NEAR(base.x, static_cast<float>(x), 3.0f) << "the base is drawn where the press went down";
  // Mouse y counts from the top, the interface's y from the bottom.
  EXPECT_NEAR(base.y, static_cast<float>(kHeight - y), 3.0f);
  for (int i = 1; i <= 60; ++i) {
    // Rises 4 pixels a frame, reaches 50 on the 13th and holds there, giving the insect time to
    // cover the distance checked below.
    mouse(SDL_MOUSEMOTION, x, y - std::min(i * 4, 50));
    frames(1);
  }
  EXPECT_GT(stick->vertical(), 0.3f);
  EXPECT_GT(character()->transform().position().z - before.z, 1.0f);
  mouse(SDL_MOUSEBUTTONUP, x, y - 50);
  frames(2);
  EXPECT_FALSE(stick->pressed());
}

}  // namespace
}  // namespace window_test
