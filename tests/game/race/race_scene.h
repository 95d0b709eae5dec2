/*
 * Builds a whole race in code, so that tests can run it frame by frame without asset files. load()
 * stores the setup, registers the scenes and loads the race; build() then creates the managers,
 * the player's insects and finally the tracks, and one engine step runs the start hooks. Saved
 * values a test depends on must therefore be written before load(). Afterwards a test calls
 * tapToStart() and lets time pass with seconds() or frames(). The static accessors look objects up
 * at each call, because a reload replaces them, while ui and insects are refilled by build().
 */
#pragma once
// A small race scene for the race tests: the controller, the panels, the manager with its
// overlay and boost effect, sound, a wallet, the player's insects and `tracks` straight tracks
// along +z. Each track holds the player's racer (lane x = 0), three computer racers (lanes
// x = 8, 16, 24), the standings, a finish with three podium places and three flags, and what a
// test asks for through `extras(track index, track root)`.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/host/host_bridge.h"
#include "engine/path/bezier_path.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/mediation_manager.h"
#include "game/economy/coins_manager.h"
#include "game/flow/sound_manager.h"
#include "game/fx/check_text.h"
#include "game/race/ai_update_text.h"
#include "game/race/game_manager.h"
#include "game/race/path_follower.h"
#include "game/race/player_update_text.h"
#include "game/race/race_game_controller.h"
#include "game/race/race_insect.h"
#include "game/race/race_levels_manager.h"
#include "game/race/race_player.h"
#include "game/race/race_player_controler.h"
#include "game/race/race_ui_manager.h"
#include "game/race/third_person_user_control.h"
#include "support/engine_test.h"

namespace race_test {

using Sound = GameAssets::GameSet::GameDevUtils::Managers::SoundManager;
using game::GameStateRace;

inline constexpr int kRaceIndex = 3;
// How many insects the player can wear, named Insect1 to Insect6.
inline constexpr int kInsects = 6;
// Distance between neighbouring lanes. The racers' spheres have a radius of 0.5, so racers in
// different lanes do not touch.
inline constexpr float kLaneGap = 8;

// With the defaults the finish is at z = 180: the player gets there after about 18 s and the
// computer racers after about 36 s, so the player wins unless a test changes the speeds.
struct RaceSetup {
  int tracks = 2;
  float length = 200;          // path length; the finish sits 20 before the end
  float playerSpeed = 10;
  float aiSpeeds[3] = {5, 5, 5};
  bool mediation = false;
  // Called once for each track, after the track's own objects have been made and while it is still
  // hidden.
  std::function<void(int, eng::Transform&)> extras = nullptr;
};

// Base fixture of the race tests. The scene callbacks keep a pointer to it, so it has to live as
// long as the race can be reloaded.
class RaceScene : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::setInt("CashStartTime1", 1);  // no start grant: balances read from 0
  }

  // Registers the race (build index 3) and a stand-in main scene (build index 1), then loads the race.
  void load(const RaceSetup& setup = {}) {
    // Copied into the fixture because build() runs again on each reload, when the argument may be
    // gone.
    setup_ = setup;
    eng::SceneManager::registerScene(1, "InsectScene", [] { eng::GameObject::create("MainSceneMarker"); });
    eng::SceneManager::registerScene(kRaceIndex, "Race", [this] { build(); });
    // Lets the simulated host answer a rewarded request after 0.1 s. The target name must match
    // the "Ads" object that build() creates, or the answer finds no receiver.
    if (setup_.mediation) {
      auto& host = eng::HostBridge::simulated();
      host.addRewardedRequest("showReward");
      host.setRewardTarget("Ads");
      host.rewardAfter(0.1);
    }
    eng::SceneManager::loadSceneNow(kRaceIndex);
    eng::engine().step(1.0 / 60);  // start hooks: HomeRace, the insect under the racer
  }

  // Scene loads happen at the end of a frame; the race's objects are found again afterwards.
  static void seconds(double t) { eng::engine().runSeconds(t, 1.0 / 60.0); }
  static void frames(int n) { EngineTest::frames(n, 1.0 / 60.0); }
  static int heard(const char* clip) { return eng::AudioLog::count(clip); }
  // Read from the controller's static value, so it needs no lookup in the scene.
  [[nodiscard]] static GameStateRace state() { return game::RaceGameController::gameStateRace.get(); }
  static void tapToStart() { game::GameManager::Instance()->TapToStart(); }

  // The track the manager currently shows; the others exist too, but hidden.
  [[nodiscard]] static eng::GameObject* track() { return game::RaceLevelsManager::Instance()->ShownLevel(); }
  [[nodiscard]] static game::AIUpdateText* standings() { return game::AIUpdateText::Instance(); }
  [[nodiscard]] static eng::Transform* playerRoot() { return standings()->racePlayer.get(); }
  [[nodiscard]] static game::PathFollower1* playerFollower() { return playerRoot()->getComponent<game::PathFollower1>(); }
  [[nodiscard]] static eng::GameObject* insect() { return game::RaceInsect::Instance()->PlayerInsect(); }
  // The player's collider sits on the worn insect. The racer's root has none, unlike the computer
  // racers, which carry theirs themselves.
  [[nodiscard]] static eng::Collider* playerCollider() { return insect()->getComponent<eng::Collider>(); }
  [[nodiscard]] static eng::GameObject* ai(int i) { return standings()->ai[i].get(); }
  [[nodiscard]] static eng::Collider* aiCollider(int i) { return ai(i)->getComponent<eng::Collider>(); }
  [[nodiscard]] static game::PlayerUpdateText* podium() {
    return track()->getComponentInChildren<game::PlayerUpdateText>();
  }
  // An unset reference counts as hidden, and so does an active object below a hidden parent.
  [[nodiscard]] static bool shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }

  // A trigger box of a pad or hazard on the player's lane of a track.
  template <class T>
  static T* place(eng::Transform& trackRoot, const std::string& name, float z, float x = 0) {
    auto* go = eng::GameObject::create(name, &trackRoot);
    go->transform().setPosition({x, 0, z});
    auto* box = go->addComponent<eng::BoxCollider>();
    // A trigger reports the contact without stopping the racer.
    box->isTrigger = true;
    // Reaches one unit to each side of the given position: a pad at z = 50 spans 49 to 51.
    box->size = {2, 2, 2};
    // Added last, so the component finds its collider already in place.
    return go->addComponent<T>();
  }

  game::RaceUIManager* ui = nullptr;
  // Stays null unless the setup asks for mediation.
  game::MediationManager* ads = nullptr;
  // Insect k is at index k - 1, in the same order as in RaceInsect's own list.
  std::vector<eng::GameObject*> insects;

 private:
  // Index 0 is the player's lane and 1 to 3 belong to the computer racers; x is the index times
  // the gap, so lane 2 is at 16.
  eng::BezierPath* lane(eng::Transform& parent, int index) {
    auto* go = eng::GameObject::create("Lane" + std::to_string(index), &parent);
    auto* path = go->addComponent<eng::BezierPath>();
    const float x = kLaneGap * static_cast<float>(index);
    // Three anchors on one straight line, for a length of 200 at z = 0, 100 and 200. Distance
    // along the path thus equals z, which lets tests compare positions with speed times time.
    path->setAnchors({{x, 0, 0}, {x, 0, setup_.length * 0.5f}, {x, 0, setup_.length}});
    return path;
  }

  game::PathFollower1* follower(eng::GameObject& racer, eng::BezierPath* path, float speed) {
    auto* f = racer.addComponent<game::PathFollower1>();
    f->pathCreator = path;
    // A racer that reaches the end of its path stays there and does not start over.
    f->endOfPathInstruction = eng::EndMode::Stop;
    f->currentSpeed = speed;
    racer.transform().setPosition(path->pointAtDistance(0));
    // The follower sets the position itself; a kinematic body keeps gravity and pushes from
    // disturbing it.
    racer.addComponent<eng::Rigidbody>()->isKinematic = true;
    return f;
  }

  void buildTrack(int index, eng::Transform& root, game::RaceLevelsManager& levels) {
    auto* trackGo = eng::GameObject::create("Track" + std::to_string(index), &root);
    // Hidden before any child is added, so nothing on the track is active until the manager shows
    // it.
    trackGo->setActive(false);
    // Added in index order, so the position in this list is the number that the saved track index
    // is matched against.
    levels.levels.push_back(trackGo);
    eng::Transform& t = trackGo->transform();

    auto* standingsGo = eng::GameObject::create("Standings", &t);
    auto* st = standingsGo->addComponent<game::AIUpdateText>();
    auto* end = eng::GameObject::create("EndPoint", &t);
    // The same z as the finish box below; the two must move together or the standings would
    // measure to another line than the one crossed.
    end->transform().setPosition({0, 0, setup_.length - 20});
    st->endPoint = end;
    st->playerText = eng::GameObject::create("PlayerRank", &standingsGo->transform())->addComponent<eng::Text>();

    auto* player = eng::GameObject::create("RacePlayer", &t);
    player->addComponent<game::RacePlayer>();
    follower(*player, lane(t, 0), setup_.playerSpeed);
    player->addComponent<game::RacePlayerControler>()->ChildHSpeed = 10;
    player->addComponent<game::ThirdPersonUserControl>();
    st->racePlayer = &player->transform();
    st->raceinsectMesh = eng::GameObject::create("Placeholder", &player->transform());
    st->raceinsectCanvas = eng::GameObject::create("PlayerLabel", &t);
    st->raceinsectCanvas->addComponent<game::CheckText>();

    for (int i = 0; i < 3; ++i) {
      auto* racer = eng::GameObject::create("Ai" + std::to_string(i), &t);
      // The same tag as the player's insects, so a check of the tag alone treats both kinds of
      // racer alike.
      racer->setTag(game::kRacePlayerTag);
      follower(*racer, lane(t, i + 1), setup_.aiSpeeds[i]);
      racer->addComponent<eng::SphereCollider>()->radius = 0.5f;
      eng::GameObject::create("Model", &racer->transform())->addComponent<eng::Animator>();
      eng::GameObject::create("Label", &racer->transform())->addComponent<game::CheckText>();
      st->ai.push_back(racer);
      // Added in the same pass as the racer, so ai[i] and aiText[i] belong together.
      st->aiText.push_back(eng::GameObject::create("Rank", &standingsGo->transform())->addComponent<eng::Text>());
    }

    auto* cams = eng::GameObject::create("Cameras", &t);
    st->playerCamera = eng::GameObject::create("PlayerCam", &cams->transform())->addComponent<eng::VirtualCamera>();
    auto* stageGo = eng::GameObject::create("StageCam", &cams->transform());
    st->stageCamera = stageGo->addComponent<eng::VirtualCamera>();
    // Off at the start, which leaves the player's camera as the active one of the two.
    stageGo->setActive(false);

    auto* finish = eng::GameObject::create("Finish", &t);
    finish->transform().setPosition({12, 0, setup_.length - 20});
    auto* box = finish->addComponent<eng::BoxCollider>();
    box->isTrigger = true;
    // Centred at x = 12, the middle of the lanes from 0 to 24, a width of 40 spans -8 to 32 and so
    // crosses all four lanes.
    box->size = {40, 4, 1};
    auto* p = finish->addComponent<game::PlayerUpdateText>();
    // Places and flags are added best first. They stand left of the lanes at x = -10, -13 and -16,
    // past the finish line.
    for (int k = 0; k < 3; ++k) {
      auto* place = eng::GameObject::create("Place" + std::to_string(k + 1), &t);
      place->transform().setPosition({-10.0f - 3 * k, 1, setup_.length - 10});
      p->targetPositions.push_back(&place->transform());
      auto* flag = eng::GameObject::create("Flag" + std::to_string(k + 1), &t);
      flag->transform().setLocalPosition({-10.0f - 3 * k, 5, setup_.length - 8});
      p->endingFlag.push_back(&flag->transform());
    }
    p->raceCompleteParticle = eng::GameObject::create("Confetti", &t)->addComponent<eng::ParticleEffect>();

    // Last, so that a test can look up or change anything the track already holds.
    if (setup_.extras) setup_.extras(index, t);
  }

  // Builds one race scene from setup_. It runs at each load, so it has to set up the fixture's
  // pointers anew as well.
  void build() {
    eng::GameObject::create("RaceGameController")->addComponent<game::RaceGameController>();
    if (setup_.mediation) ads = eng::GameObject::create("Ads")->addComponent<game::MediationManager>();

    auto* sound = eng::GameObject::create("Sound");
    auto* sm = sound->addComponent<Sound>();
    auto* sfx = eng::GameObject::create("SFX", &sound->transform())->addComponent<eng::AudioSource>();
    // Keeps the source from playing by itself on load, which could disturb the counts that heard()
    // returns.
    sfx->playOnAwake = false;
    sm->sFXSoundSource = sfx;
    // Each clip is named after its field, so a test can ask heard() for that name.
    sm->bombHitClip = {"bombHitClip"};
    sm->skullcollection = {"skullcollection"};
    sm->raceCollectBooster = {"raceCollectBooster"};
    sm->raceCompleteSound = {"raceCompleteSound"};

    auto* camGo = eng::GameObject::create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform().setPosition({0, 10, -10});
    auto* camera = camGo->addComponent<eng::Camera>();

    auto* walletGo = eng::GameObject::create("Wallet");
    auto* wallet = walletGo->addComponent<game::CoinsManager>();
    wallet->mainCam = camera;
    auto* overlay = walletGo->addComponent<eng::UIRect>();
    overlay->sizeDelta = {1080, 1920};
    wallet->canvasRect = overlay;
    wallet->cashContainer = eng::GameObject::create("Cash", &walletGo->transform())->addComponent<eng::UIRect>();
    wallet->target = &eng::GameObject::create("Counter", &walletGo->transform())->transform();
    // A template to copy coins from, not a visible object of the scene.
    wallet->animatedCoinPrefab = eng::GameObject::createTemplate("CoinIcon");
    wallet->maxCoins = 4;

    auto* uiGo = eng::GameObject::create("RaceUI");
    ui = uiGo->addComponent<game::RaceUIManager>();
    ui->homeRacePanel = eng::GameObject::create("HomeRacePanel", &uiGo->transform());
    ui->raceCompletePanel = eng::GameObject::create("RaceCompletePanel", &uiGo->transform());
    ui->raceFailPanel = eng::GameObject::create("RaceFailPanel", &uiGo->transform());
    // The result panels start hidden while the home panel stays active, so a test sees them appear
    // only through the race's own flow.
    ui->raceCompletePanel->setActive(false);
    ui->raceFailPanel->setActive(false);

    auto* managerGo = eng::GameObject::create("GameManager");
    auto* manager = managerGo->addComponent<game::GameManager>();
    manager->loading = eng::GameObject::create("Loading", &managerGo->transform());
    auto* boostGo = eng::GameObject::create("Boost", &managerGo->transform());
    manager->racePlayerBoostPar = boostGo->addComponent<eng::ParticleEffect>();
    boostGo->setActive(false);

    // The insects the player can wear, all hidden; each has the tagged body the pads react to.
    auto* dressGo = eng::GameObject::create("RaceInsect");
    auto* dress = dressGo->addComponent<game::RaceInsect>();
    // Without this a reload would keep pointers to the previous scene's destroyed insects at the
    // front of the list.
    insects.clear();
    for (int k = 1; k <= kInsects; ++k) {
      auto* model = eng::GameObject::create("Insect" + std::to_string(k), &dressGo->transform());
      model->setTag(game::kRacePlayerTag);
      model->addComponent<eng::SphereCollider>()->radius = 0.5f;
      model->addComponent<eng::Animator>();
      // Hidden until RaceInsect picks the one to wear; insect() then returns that one.
      model->setActive(false);
      dress->raceInsects.push_back(model);
      insects.push_back(model);
    }
    dress->raceSplashPrefeb = eng::GameObject::createTemplate("Splash");
    dress->canvasRacePlayer = eng::GameObject::create("RacePlayerCanvas", &dressGo->transform());
    dress->canvasRacePlayerText =
        eng::GameObject::create("Count", &dress->canvasRacePlayer->transform())->addComponent<eng::Text>();

    // The tracks come after RaceInsect so its creation runs before a track's standings exist.
    auto* tracksGo = eng::GameObject::create("Tracks");
    auto* levels = tracksGo->addComponent<game::RaceLevelsManager>();
    for (int i = 0; i < setup_.tracks; ++i) buildTrack(i, tracksGo->transform(), *levels);
  }

  // The setup of the latest load(), read by build() and its helpers, so a reload repeats the same
  // race.
  RaceSetup setup_;
};

}  // namespace race_test
