#include <gtest/gtest.h>

#include <cstdlib>

#include "content/scene_objects.h"
#include "engine/window/png_writer.h"
#include "game/flow/game_controller.h"
#include "tests/drivers/window/window_fixture.h"

namespace window_test {
namespace {

TEST_F(WindowTest, DumpForLooking) {
  open(1);
  ASSERT_TRUE(playUntil([] { return eng::GameObject::find(content::objects::kTapToPlayButton) != nullptr; }, 5));
  frames(30);
  shoot();
  std::string e;
  eng::writePng("/tmp/w19_home.png", pixels, width, height, e);
  game->setAutopilot(true);
  ASSERT_TRUE(game->tapWidget(content::objects::kTapToPlayButton));
  frames(300);
  shoot();
  eng::writePng("/tmp/w19_play.png", pixels, width, height, e);
}

}  // namespace
}  // namespace window_test
#include "engine/camera/camera.h"
namespace window_test {
TEST_F(WindowTest, DebugPositions) {
  open(1);
  frames(60);
  game->setAutopilot(true);
  game->tapWidget(content::objects::kTapToPlayButton);
  frames(300);
  auto* cam = eng::Camera::allCameras().front().get(); printf("cam %p player %p\n", (void*)cam, (void*)eng::GameObject::find(content::objects::kPlayer)); if (!cam) return;
  auto* p = eng::GameObject::find(content::objects::kPlayer);
  auto cp = cam->transform().position(); auto f = cam->transform().forward();
  auto pp = p->transform().position();
  printf("cam %f %f %f fwd %f %f %f player %f %f %f\n", cp.x, cp.y, cp.z, f.x, f.y, f.z, pp.x, pp.y, pp.z);
  eng::engine().forEach([](eng::GameObject& g){ if (g.name().rfind("Insect_",0)==0) { auto q=g.transform().position(); auto s=g.transform().lossyScale(); printf("%s %f %f %f s %f\n", g.name().c_str(), q.x,q.y,q.z,s.x);} }, false);
}
}
