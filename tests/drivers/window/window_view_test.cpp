// What a person sees in the window, checked on rendered frames with tolerances.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli.h"

#include "content/scene_objects.h"
#include "content/shape_visual.h"
#include "drivers/window/look.h"
#include "engine/camera/camera.h"
#include "engine/haptics/vibration.h"
#include "engine/input/input.h"
#include "engine/path/waypoint_path.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/character/character_controller.h"
#include "game/flow/game_controller.h"
#include "game/interact/gate.h"
#include "tests/drivers/window/window_fixture.h"

namespace window_test {
namespace {

using content::objects::kPlayer;
using content::objects::kTapToPlayButton;
using VANTORIX::CharacterController3::CharacterController;

// Looks the player up again on each call, so no pointer outlives a reload. The result is null when
// the object or its controller is absent. playerModel() passes that null on, but code reading
// currentLevelCount needs a loaded stage.
CharacterController* character() {
  eng::GameObject* p = eng::GameObject::find(kPlayer);
  return p ? p->getComponent<CharacterController>() : nullptr;
}

// The shown model of the player's insect and its colour.
const content::ShapeVisual* playerModel() {
  // Read anew for each use because evolving swaps the model: a pointer taken before the swap
  // describes the earlier insect, not the one on screen.
  CharacterController* c = character();
  eng::GameObject* m = c ? c->currentInsect.get() : nullptr;
  return m ? m->getComponent<content::ShapeVisual>() : nullptr;
}

// Alpha is fixed at 1 because the pixel checks compare only red, green and blue.
eng::Color colourOf(const content::Colour& c) { return {c.r, c.g, c.b, 1}; }

// False both for an object that is not found and for one that is inactive itself or through a
// parent.
bool shown(const char* name) {
  eng::GameObject* go = eng::GameObject::find(name);
  return go && go->activeInHierarchy();
}

// The insect's offset to the right of its path.
float side() {
  // Projects the gap between the player and the nearest path point onto the path's right direction
  // there, so bends in the path do not count as steering. Standing 1.5 units to the right gives
  // 1.5, to the left -1.5. It needs the player and at least one path, since front() on an empty
  // list is undefined.
  eng::GameObject* p = eng::GameObject::find(kPlayer);
  const auto* path = eng::findObjectsOfType<eng::WaypointPath>().front();
  const eng::Vec3 pos = p->transform().position();
  const float at = path->closestDistance(pos);
  return eng::Vec3::dot(pos - path->pointAt(at), path->rotationAt(at) * eng::Vec3::right());
}

// Drives the game to a known screen, then turns world points and widget rectangles into pixel
// boxes and counts colours in them. Projection and rectangles measure y from the bottom while the
// pixels are stored from the top, so each helper flips y. Counts come from the last shoot(), so it
// has to run after the frames of interest and before any of the pixel helpers.
class WindowViewTest : public WindowTest {
 protected:
  // A failed ASSERT in this helper returns from the helper only; the calling test still runs its
  // next line.
  void toHome(int stage = 0) {
    open(stage);
    // The home screen is up once the loading screens are gone and tap to play shows.
    ASSERT_TRUE(playUntil([&] { return shown(kTapToPlayButton) && game->loop().view().state != "Loading"; }, 20))
        << "no home screen";
    // A further third of a second (20 frames of 1/60) passes before a test looks at the home
    // screen.
    frames(20);
  }
  void toGameplay() {
    // Switched on before the tap so that it is already steering when play begins. Tests that
    // measure steering of their own start play without this helper.
    game->setAutopilot(true);
    ASSERT_TRUE(game->tapWidget(kTapToPlayButton));
    ASSERT_TRUE(playUntil([] { return game::GameController::gameState.get() == game::GameState::Gameplay; }, 2));
  }
  // Where a world point shows in the picture (from the top left).
  bool pictureAt(eng::Vec3 world, int& x, int& y) const {
    // Width and height are filled by shoot(), so before the first one no point counts as inside.
    // With a height of 480, a projected y of 0 becomes row 479. On false, x and y may still have
    // been overwritten with a position outside the picture.
    eng::Vec2 px;
    if (!game->drawList().project(world, px)) return false;
    x = static_cast<int>(px.x);
    y = height - 1 - static_cast<int>(px.y);
    return x >= 0 && y >= 0 && x < width && y < height;
  }
  // Pixels around a world point that show `colour` at some brightness (lighting and fog shade it).
  int shadedPixels(eng::Color colour, eng::Vec3 world, int radius) const {
    // A point outside the picture counts as 0 pixels, so a "more than" check fails there. The
    // searched box is a square of twice the radius, cut off at the picture's edges.
    int cx = 0, cy = 0;
    if (!pictureAt(world, cx, cy)) return 0;
    return shadedAround(colour, cx, cy, radius, 0.12f);
  }
  // Light text pixels inside a widget's rectangle.
  int lightPixelsIn(const char* objectName) const {
    // The result 0 stands both for a missing widget and for one with no near-white pixels.
    eng::GameObject* go = eng::GameObject::find(objectName);
    if (!go) return 0;
    const eng::ScreenRect r = go->getComponent<eng::UIRect>()->screenRect();
    const int x0 = std::max(0, static_cast<int>(r.xMin)), x1 = std::min(width, static_cast<int>(r.xMax));
    // The rectangle's top edge becomes the first row: with a height of 480, yMax 470 and yMin 440
    // give rows 10 up to but not including 40. The clamps matter because countNear() indexes the
    // pixels without checking bounds.
    const int y0 = std::max(0, height - static_cast<int>(r.yMax)), y1 = std::min(height, height - static_cast<int>(r.yMin));
    return countNear(eng::Color::white(), 0.08f, x0, y0, x1, y1);
  }
  // Compares raw channels with no allowance for brightness, which suits flat interface colours.
  // Lit models in the world go through shadedPixels() instead.
  int pixelsOfWidget(const char* objectName, eng::Color c, float tolerance) const {
    eng::GameObject* go = eng::GameObject::find(objectName);
    if (!go) return 0;
    const eng::ScreenRect r = go->getComponent<eng::UIRect>()->screenRect();
    const int x0 = std::max(0, static_cast<int>(r.xMin)), x1 = std::min(width, static_cast<int>(r.xMax));
    const int y0 = std::max(0, height - static_cast<int>(r.yMax)), y1 = std::min(height, height - static_cast<int>(r.yMin));
    return countNear(c, tolerance, x0, y0, x1, y1);
  }
};

TEST_F(WindowViewTest, TheSkyIsAtTheTopAndTheFogTowardsTheHorizon) {
  // Each pass opens its own game, so the loop body ends by tearing the current one down. The test
  // framework calls TearDown() once more at the end, when the game pointer is already empty.
  for (int stage : {1, 5}) {
    SCOPED_TRACE(stage);
    toHome(stage);
    shoot();
    const eng::Color fog = eng::RenderSettings::fogColor();
    const eng::Color top = window_driver::skyTopColour(eng::RenderSettings::skybox(), fog);
    // Stages are numbered from 1 but stored from 0, so stage 5 reads stages[4].
    const auto& def = shipped().stages[static_cast<size_t>(stage - 1)];
    EXPECT_NEAR(fog.r, def.fogColor.r, 1e-3f);  // the stage's own fog
    // The top rows are sky: nearer the stage's zenith colour than the horizon's.
    const Rgb sky = mean(0, 0, width, 4);
    EXPECT_LT(distance(sky, top), distance(sky, fog)) << sky.r << " " << sky.g << " " << sky.b;
    // The distance adds up the differences of all three channels, so 0.35 allows roughly 0.12 on
    // each.
    EXPECT_LT(distance(sky, top), 0.35f);
    // Just below the horizon the far ground has faded into the fog colour.
    const eng::DrawList& list = game->drawList();
    // The view looks along its negative z axis, hence the minus signs. Dropping y keeps the
    // direction level even when the camera is pitched down.
    const eng::Vec3 ahead{-list.view.at(2, 0), 0, -list.view.at(2, 2)};
    int hx = 0, hy = 0;
    // Taking the eye's height off puts the point on the plane y = 0, 400 units in front of the
    // camera, which lands just under the horizon line.
    ASSERT_TRUE(pictureAt(list.eye + ahead.normalized() * 400 - eng::Vec3{0, list.eye.y, 0}, hx, hy));
    // Most of the band there shows the fog (buttons and far objects may stand in front of it).
    const int y1 = std::min(height, hy + 4);
    // The band is at most the three rows hy + 1 to hy + 3. In a picture 270 wide, more than 270 *
    // 3 / 2 = 405 of its 810 pixels must be fog. A horizon on the last row leaves no band, and 0 >
    // 0 fails.
    EXPECT_GT(countNear(fog, 0.06f, 0, hy + 1, width, y1), width * (y1 - hy - 1) / 2);
    TearDown();
  }
}

TEST_F(WindowViewTest, TheInsectShowsInItsModelColourAndGrowsWhenItEvolves) {
  toHome();
  toGameplay();
  frames(30);
  shoot();
  const content::ShapeVisual* first = playerModel();
  ASSERT_NE(first, nullptr);
  // Level and pixel count are taken now because both change once the insect evolves.
  const int level = character()->currentLevelCount;
  const eng::Vec3 at = first->transform().position();
  int x = 0, y = 0;
  ASSERT_TRUE(pictureAt(at, x, y));
  EXPECT_GT(y, height / 2) << "the insect runs in the lower half of the view";
  // For a width of 270 the insect may stand up to 54 pixels either side of column 135, which
  // leaves room for the autopilot's steering.
  EXPECT_NEAR(x, width / 2, width / 5);
  const int before = shadedPixels(colourOf(first->colour), at, 40);
  EXPECT_GT(before, 30);

  // The autopilot eats its way to the next evolution level.
  ASSERT_TRUE(playUntil([&] { return character()->currentLevelCount > level; }, 60));
  frames(40);  // the swap pops in
  shoot();
  const content::ShapeVisual* evolved = playerModel();
  ASSERT_NE(evolved, nullptr);
  // Each model is counted in its own colour, since evolving may change it. The wider radius keeps
  // a larger insect from being cut off by the box, which would hide its growth.
  const int after = shadedPixels(colourOf(evolved->colour), evolved->transform().position(), 60);
  // At least 15% more pixels are needed: from 200 before, the count must pass 230.
  EXPECT_GT(after, before * 1.15) << before << " -> " << after;
}

TEST_F(WindowViewTest, AGateShowsItsColourWhereItStands) {
  toHome();
  toGameplay();
  // The first gate ahead, once it is near.
  eng::GameObject* gate = nullptr;
  ASSERT_TRUE(playUntil(
      [&] {
        const eng::Vec3 me = eng::GameObject::find(kPlayer)->transform().position();
        // Cleared on each frame so that a gate which has left the range is not carried over from
        // an earlier search.
        gate = nullptr;
        for (game::Gate* g : eng::findObjectsOfType<game::Gate>()) {
          const eng::Vec3 d = g->transform().position() - me;
          // The range keeps the gate large enough to measure but not yet reached. When several
          // qualify, the last one in the list is kept.
          if (d.magnitude() < 9 && d.magnitude() > 5 && !g->triggered) gate = &g->gameObject();
        }
        return gate != nullptr;
      },
      90));
  shoot();
  // The colour sits on the child named Frame, not on the gate object itself. shoot() draws without
  // stepping the game, so the gate is still where the search found it.
  eng::GameObject* frame = gate->transform().find("Frame") ? &gate->transform().find("Frame")->gameObject() : nullptr;
  ASSERT_NE(frame, nullptr);
  const auto* look = frame->getComponent<content::ShapeVisual>();
  // The box is 20 by 20 pixels, so over 60 of its 400 must show the colour.
  EXPECT_GT(shadedPixels(colourOf(look->colour), frame->transform().position(), 10), 60);
}

TEST_F(WindowViewTest, TheHomePanelGivesWayToTheLevelLabelAndTheCompletePanelEndsTheStage) {
  toHome();
  shoot();
  // The expected colour is taken from the same look table that styles the button, so restyling it
  // does not break this check.
  const eng::Color button = window_driver::spriteLook("ButtonBackground", "").tint;
  EXPECT_GT(pixelsOfWidget(kTapToPlayButton, button, 0.06f), 2000);
  EXPECT_EQ(lightPixelsIn("LevelNoText"), 0);

  toGameplay();
  frames(10);
  shoot();
  EXPECT_FALSE(shown(kTapToPlayButton));
  eng::GameObject* label = eng::GameObject::find("LevelNoText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getComponent<eng::Text>()->text, "Level 01");
  EXPECT_GT(lightPixelsIn("LevelNoText"), 80);

  // The autopilot set by toGameplay() plays the whole stage here. The 240 seconds are counted on
  // the game's clock, not in real time.
  ASSERT_TRUE(playUntil([] { return shown(content::objects::kCompletePanel); }, 240))
      << "the stage did not complete: state " << static_cast<int>(game::GameController::gameState.get());
  frames(30);
  shoot();
  EXPECT_EQ(game::GameController::gameState.get(), game::GameState::Complete);
  // Searching below the panel, not by name across the scene, rules out a Title that belongs to
  // some other panel.
  eng::GameObject* title = eng::GameObject::find(content::objects::kCompletePanel)->transform().find("Title") ?
      &eng::GameObject::find(content::objects::kCompletePanel)->transform().find("Title")->gameObject() : nullptr;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getComponent<eng::Text>()->text, "Level complete");
  const eng::ScreenRect r = title->getComponent<eng::UIRect>()->screenRect();
  // The rectangle is flipped by hand and not clamped, so the title has to lie wholly inside the
  // picture.
  EXPECT_GT(countNear(eng::Color::white(), 0.08f, static_cast<int>(r.xMin), height - static_cast<int>(r.yMax),
                      static_cast<int>(r.xMax), height - static_cast<int>(r.yMin)), 150);
}

TEST_F(WindowViewTest, ADragOnTheWindowMovesTheInsectSideways) {
  toHome();
  // Play starts without toGameplay() because the autopilot would steer as well and blur what the
  // drag did.
  game->tapWidget(kTapToPlayButton);
  ASSERT_TRUE(playUntil([] { return game::GameController::gameState.get() == game::GameState::Gameplay; }, 2));
  frames(10);
  const float start = side();
  // A mouse drag to the right, as SDL delivers it to the window.
  Uint32 id = SDL_GetWindowID(game->window().sdlWindow());
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = kWidth / 2;
  e.button.y = kHeight * 3 / 4;
  SDL_PushEvent(&e);
  // Twenty moves of 6 pixels take the pointer from 135 to 255, still inside the 270 wide window. A
  // frame after each move lets the game see a drag in steps and not one jump.
  for (int i = 1; i <= 20; ++i) {
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.windowID = id;
    m.motion.state = SDL_BUTTON_LMASK;
    m.motion.x = kWidth / 2 + i * 6;
    m.motion.y = kHeight * 3 / 4;
    SDL_PushEvent(&m);
    frames(1);
  }
  // The button stays down while the insect catches up, and the offset is read before the release.
  frames(20);
  EXPECT_GT(side(), start + 0.2f);
  // The press event is reused, so window, button and position carry over and only the type and
  // state change.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  frames(2);
  EXPECT_FALSE(eng::Input::pointerHeld());
}

TEST_F(WindowViewTest, HeldArrowKeysSteerAndAHapticPulseShakesTheView) {
  toHome();
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&k);
  ASSERT_TRUE(playUntil([] { return game::GameController::gameState.get() == game::GameState::Gameplay; }, 3));
  const float start = side();
  // Still a key-down event: only the key differs from the Space press that started play.
  k.key.keysym.sym = SDLK_LEFT;
  SDL_PushEvent(&k);
  frames(40);
  // The release keeps SDLK_LEFT in the event, so it ends the key that was held for the 40 frames.
  k.type = SDL_KEYUP;
  SDL_PushEvent(&k);
  EXPECT_LT(side(), start - 0.2f);

  // No frame is stepped between the two draws, so the world stands still and a moved eye can only
  // come from the shake.
  game->draw();
  EXPECT_EQ(game->view().shake(), 0.0f);
  const eng::Vec3 still = game->drawList().eye;
  eng::Vibration::vibrate(200);
  game->draw();
  EXPECT_GT(game->view().shake(), 0.0f);
  EXPECT_GT(eng::Vec3::distance(game->drawList().eye, still), 1e-4f);
}

// Runs the command line as a whole, without the window fixture. With no TearDown() to rely on, the
// engine is reset by hand at the end.
TEST(WindowShot, WritesAPngPerTimeAndReportsItsStats) {
  // The process id keeps test runs at the same time apart, and clearing the folder first means a
  // leftover image cannot satisfy the checks.
  const auto dir = std::filesystem::temp_directory_path() / ("insects_shot_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string out = (dir / "frame.png").string();
  std::vector<std::string> args{"insects", "shot", "--stage", "2", "--time", "0,3", "--size", "180x320",
                                "--stats", "--out", out};
  // These pointers reach into the strings of args, so args must not change or go away before
  // runCli() returns.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream o, e;
  ASSERT_EQ(insects_app::runCli(static_cast<int>(argv.size()), argv.data(), o, e), 0) << e.str();
  for (const char* name : {"frame-0s.png", "frame-3s.png"}) {
    std::ifstream f(dir / name, std::ios::binary);
    ASSERT_TRUE(f) << name;
    // A PNG starts with an 8-byte signature, then a 4-byte length and the 4-byte name IHDR. Width
    // follows at byte 16 and height at byte 20, so 24 bytes are enough.
    char head[24] = {};
    f.read(head, sizeof head);
    EXPECT_EQ(std::string(head + 1, 3), "PNG");
    // IHDR: big-endian width and height.
    auto be = [&](int at) {
      // The cast comes before the shift because char may be signed: the byte for 180 would
      // otherwise read as -76. A height of 320 is stored as 0, 0, 1, 64, which gives 256 + 64.
      return (static_cast<uint8_t>(head[at]) << 24) | (static_cast<uint8_t>(head[at + 1]) << 16) |
             (static_cast<uint8_t>(head[at + 2]) << 8) | static_cast<uint8_t>(head[at + 3]);
    };
    EXPECT_EQ(be(16), 180);
    EXPECT_EQ(be(20), 320);
  }
  EXPECT_NE(o.str().find("Home"), std::string::npos) << o.str();
  EXPECT_NE(o.str().find("Gameplay"), std::string::npos) << o.str();
  EXPECT_NE(o.str().find("draw calls"), std::string::npos) << o.str();
  eng::engine().reset();
}

}  // namespace
}  // namespace window_test
