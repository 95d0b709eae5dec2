// Frames of the running insect: the character controller raising its frame and physics-step
// events, the swerve behaviour reading the axis, the path mover carrying it past hazards of every
// kind; a walker on a bezier path plus one roaming by joystick; and a fight with its larva ring
// crawling. Reports heap allocations per frame once the scene runs (expected: zero).
#include <benchmark/benchmark.h>

#include <memory>

#include "../../support/alloc_counter.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/path/bezier_path.h"
#include "engine/path/waypoint_path.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/character/character_controller.h"
#include "game/character/free_movement_behaviour.h"
#include "game/character/game_dev_behaviour.h"
#include "game/character/path_movement_behaviour.h"
#include "game/character/swerve_behavior.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_manager.h"
#include "game/interact/boss.h"
#include "game/interact/hurdle.h"
#include "game/interact/lawra.h"
#include "game/interact/skull.h"

namespace {

using namespace VANTORIX::CharacterController3;

// Hazards of every kind beside the lane every few units, so the contact pass has them all to
// look at while the insect runs past.
void PlaceHazards(int count) {
  for (int i = 0; i < count; ++i) {
    auto* go = eng::GameObject::create("Hazard");
    go->transform().setPosition({3.5f, 0, 5.0f + 2.0f * static_cast<float>(i)});
    auto* box = go->addComponent<eng::BoxCollider>();
    box->isTrigger = true;
    switch (i % 4) {
      case 0: go->addComponent<VANTORIX::InteractSyetem::Hurdle>(); break;
      case 1: go->addComponent<VANTORIX::InteractSyetem::SpikeHurdle>(); break;
      case 2: go->addComponent<Chitterfall::Hurdle>(); break;
      default: go->addComponent<VANTORIX::InteractSyetem::Skull>(); break;
    }
  }
}

void BuildRunScene() {
  eng::GameObject::create("GameController")->addComponent<game::GameController>();
  auto* canvas = eng::GameObject::create("Canvas");
  canvas->addComponent<eng::Canvas>();
  auto* ui = canvas->addComponent<game::UIManager>();
  ui->progressionBar = eng::GameObject::create("Bar", &canvas->transform())->addComponent<eng::Image>();

  auto* path = eng::GameObject::create("Path")->addComponent<eng::WaypointPath>();
  path->setWaypoints({{0, 0, 0}, {0, 0, 1e6f}});
  auto* carrier = eng::GameObject::create("Carrier");
  auto* mover = carrier->addComponent<eng::PathMover>();
  mover->path = path;
  auto* player = eng::GameObject::create("Player", &carrier->transform());
  auto* model = eng::GameObject::create("Insect1", &player->transform());
  auto* anim = model->addComponent<eng::Animator>();
  auto* c = player->addComponent<CharacterController>();
  c->insects.push_back({model, 1, anim, 1});
  c->behaviours = {std::make_shared<SwerveBehavior>(), std::make_shared<SwerveBehavior>(),
                   std::make_shared<SwerveBehavior>()};
  c->splineMove = mover;
  c->uIManager = ui;
  player->setTag("Player");
  player->addComponent<eng::CapsuleCollider>();
  player->addComponent<eng::Rigidbody>()->isKinematic = true;
  PlaceHazards(400);
  // The fight's larvae and a boss waiting for bullets.
  auto* larva = eng::GameObject::createTemplate("Larva");
  larva->addComponent<VANTORIX::InteractSyetem::Lawra>();
  larva->addComponent<eng::SphereCollider>()->isTrigger = true;
  c->larwaPrefeb = larva;
  auto* boss = eng::GameObject::create("Boss");
  boss->transform().setPosition({0, 0, -50});
  boss->addComponent<eng::BoxCollider>()->isTrigger = true;
  boss->addComponent<VANTORIX::InteractSyetem::Boss>();

  // A walker on a bezier path and a joystick roamer.
  auto* bez = eng::GameObject::create("Bezier")->addComponent<eng::BezierPath>();
  bez->setAnchors({{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}});
  auto walk = std::make_shared<PathMovementBehaviour>();
  walk->pathCreator = bez;
  walk->xRange.min = walk->xRange.max = 2;
  auto* walkerGo = eng::GameObject::create("Walker");
  auto* wb = walkerGo->addComponent<eng::Rigidbody>();
  wb->isKinematic = true;
  eng::GameObject::create("Model", &walkerGo->transform())->addComponent<eng::Animator>();
  auto* walker = walkerGo->addComponent<GameDevUtils::GameDevBehaviour>();
  walk->Init(*walker);
  auto roam = std::make_shared<FreeMovementBehaviour>();
  auto* roamerGo = eng::GameObject::create("Roamer");
  roamerGo->addComponent<eng::Rigidbody>()->useGravity = false;
  eng::GameObject::create("Model", &roamerGo->transform())->addComponent<eng::Animator>();
  auto* roamer = roamerGo->addComponent<GameDevUtils::GameDevBehaviour>();
  roam->Init(*roamer);
  // The assets live as long as the scene: hold them on a component-free holder.
  static std::shared_ptr<CharacterBehaviour> keep[2];
  keep[0] = walk;
  keep[1] = roam;
}

void BM_RunningCharacterFrame(benchmark::State& state) {
  eng::engine().reset();
  eng::SceneManager::registerScene(1, "InsectScene", [] { BuildRunScene(); });
  eng::SceneManager::loadSceneNow(1);
  eng::engine().runFrames(3);
  game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  eng::Input::setAxis("Horizontal", 0.5f);
  eng::engine().runFrames(10);
  uint64_t allocsBefore = bench::allocationCount();
  int64_t frames = 0;
  float sign = 1;
  for (auto _ : state) {
    if (frames % 60 == 0) eng::Input::setAxis("Horizontal", sign = -sign);
    eng::engine().step(1.0 / 60.0);
    ++frames;
  }
  uint64_t allocs = bench::allocationCount() - allocsBefore;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, frames));
  eng::engine().reset();
}
BENCHMARK(BM_RunningCharacterFrame)->Unit(benchmark::kMicrosecond);

// A fight in progress: the run has stopped, 22 larvae crawl towards a spot without a limb, a boss
// stands by; the character keeps raising its events among the hazards.
void BM_FightFrame(benchmark::State& state) {
  eng::engine().reset();
  eng::SceneManager::registerScene(1, "InsectScene", [] { BuildRunScene(); });
  eng::SceneManager::loadSceneNow(1);
  eng::engine().runFrames(3);
  game::GameController::changeGameState.invoke(game::GameState::Gameplay);
  auto* c = eng::findObjectOfType<CharacterController>();
  auto* target = eng::GameObject::create("LarvaTarget");
  target->transform().setPosition({0, 0, 25});
  c->splineMove->changeSpeed(0);
  c->GenrateLarwa(22, &target->transform());
  eng::engine().runSeconds(12, 1.0 / 60);  // every larva grown in and crawling, the hints gone
  uint64_t allocsBefore = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    eng::engine().step(1.0 / 60.0);
    ++frames;
  }
  uint64_t allocs = bench::allocationCount() - allocsBefore;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, frames));
  eng::engine().reset();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
