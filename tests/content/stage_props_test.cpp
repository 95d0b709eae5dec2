// The props as a designer writes them into stages.json and as a stage copy carries them: what
// a bad entry is told, which shipped stages use them, and that the volumes on the path run the
// copy's own props.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "content/level_templates.h"
#include "content/scene_event_zone.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "support/shipped_content.h"
#include "engine/resources/resources.h"
#include "game/interact/bullet_spawner.h"
#include "game/interact/hurdle_wave.h"
#include "game/interact/stage_enemy.h"

namespace {

using nlohmann::json;

// Loads the shipped files with one edit made to stages.json. The name "data" is the folder that
// error messages put before the file name.
content::LoadResult loadWith(const std::function<void(json&)>& edit) {
  return content::loadContentFiles(shippedFilesEdited("stages.json", edit), "data");
}

TEST(StageProps, BadEntriesAreNamedWithTheirPlace) {
  // The expected text is looked for anywhere in the message, so a case may leave out the
  // beginning; only the first one spells out the file name.
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* expected;
  };
  // Both entries are valid as they stand, so whatever the loader refuses in a case comes from the
  // one field that case changes.
  const json wave = {{"at", 40}, {"spacing", 4}, {"speed", 0.3}, {"sides", {-1, 1}}};
  const json thrower = {{"at", 40}, {"side", 5}, {"landAt", 50}, {"landSide", 0}, {"speed", 8}, {"height", 3}};
  // A list of one entry: `base` with one field changed.
  auto one = [](json base, const char* key, json v) {
    base[key] = std::move(v);
    return json::array({base});
  };
  // Each edit breaks one rule by its numbers: a stone thrown from 40 lands at 30, or slow motion
  // runs from 50 to 40. The edits hold references to wave, thrower and one, which live until the
  // test ends.
  const Case cases[] = {
      {"empty wave", [&](json& j) { j["stages"][0]["waves"] = one(wave, "sides", json::array()); },
       "data/stages.json: /stages/0/waves/0/sides: a wave needs at least one hurdle"},
      {"wave past the end", [&](json& j) { j["stages"][0]["waves"] = one(wave, "spacing", 200); },
       "/stages/0/waves/0/sides: the wave's last hurdle would stand past the end of the path"},
      {"wave hurdle off the lane", [&](json& j) { j["stages"][0]["waves"] = one(wave, "sides", json::array({0, 4})); },
       "/stages/0/waves/0/sides/1: 4 is outside the insect's lane"},
      {"two throwers", [&](json& j) { j["stages"][1]["throwers"] = json::array({thrower, thrower}); },
       "/stages/1/throwers: a stage has at most one thrower"},
      {"stone landing behind", [&](json& j) { j["stages"][1]["throwers"] = one(thrower, "landAt", 30); },
       "/stages/1/throwers/0/landAt: the stone lands ahead of the thrower"},
      {"turret never firing",
       [](json& j) {
         // The outer braces make the list, the next ones its single object, and the innermost
         // pairs the fields of that object.
         j["stages"][0]["turrets"] = {{{"at", 50}, {"side", 0}, {"interval", 0}, {"bulletSpeed", 9}, {"range", 10}}};
       },
       "/stages/0/turrets/0/interval: must be greater than 0"},
      {"unknown enemy",
       [](json& j) {
         j["stages"][0]["enemies"] = {{{"kind", "flyer"}, {"at", 50}, {"side", 0}, {"reach", 10}, {"run", 2}}};
       },
       "/stages/0/enemies/0/kind: unknown enemy kind \"flyer\" (expected runner or jumper)"},
      {"slow motion backwards", [](json& j) { j["stages"][0]["slowMotion"] = {{{"from", 50}, {"to", 40}}}; },
       "/stages/0/slowMotion/0/to: slow motion ends after it starts"},
      {"unknown prop field", [&](json& j) { j["stages"][0]["waves"] = one(wave, "count", 3); },
       "/stages/0/waves/0/count: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = loadWith(c.edit);
    // Failures here are not fatal, so one wrong message does not hide the results of the remaining
    // cases.
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << "message: " << r.error;
  }
}

TEST(StageProps, ShippedStagesUseEveryKindOfProp) {
  auto r = content::loadContentDir(INSECTS_DATA_DIR);
  ASSERT_TRUE(r.ok()) << r.error;
  int stagesWithProps = 0, waves = 0, turrets = 0, throwers = 0, runners = 0, jumpers = 0, slow = 0;
  // The lizard stages are counted together with the ordinary ones, so a kind of prop used only
  // there still satisfies the checks.
  for (const auto* list : {&r.content->stages, &r.content->lizardStages})
    for (const auto& s : *list) {
      const auto& p = s.props;
      // Adds at most 1 per stage, however many props it has. Slow motion alone does not make a
      // stage count here.
      stagesWithProps += !p.waves.empty() || !p.turrets.empty() || !p.throwers.empty() || !p.enemies.empty();
      waves += static_cast<int>(p.waves.size());
      turrets += static_cast<int>(p.turrets.size());
      throwers += static_cast<int>(p.throwers.size());
      // Every enemy that is not a jumper is counted as a runner, so a third kind would need its
      // own branch.
      for (const auto& e : p.enemies) (e.kind == content::EnemyKind::Jumper ? jumpers : runners)++;
      slow += static_cast<int>(p.slowMotion.size());
    }
  EXPECT_GE(stagesWithProps, 3);
  EXPECT_GT(waves, 0);
  EXPECT_GT(turrets, 0);
  EXPECT_GT(throwers, 0);
  EXPECT_GT(runners, 0);
  EXPECT_GT(jumpers, 0);
  EXPECT_GT(slow, 0);
}

// A stage is a template copied into the scene: the volumes of the copy must raise the copy's
// wave and start the copy's turret, and leave the template's alone.
TEST(StageProps, TheVolumesOfAStageCopyRunThatCopysProps) {
  // There is no fixture here, so the test clears the engine itself, before its first object and
  // again at the end.
  eng::engine().reset();
  // The lists of stage 0 are replaced whole, so the names ending in _01 below refer to exactly
  // these props, whatever the shipped stage holds.
  auto r = loadWith([](json& j) {
    json& s = j["stages"][0];
    s["waves"] = {{{"at", 40}, {"spacing", 4}, {"speed", 0.3}, {"sides", {-1, 1}}}};
    s["turrets"] = {{{"at", 70}, {"side", 1}, {"interval", 0.5}, {"bulletSpeed", 9}, {"range", 10}}};
  });
  ASSERT_TRUE(r.ok()) << r.error;
  auto data = std::make_shared<content::Content>(*r.content);
  const content::SceneFlavour flavour = content::flavourFor(*data, false);
  content::registerLevelTemplates(data, flavour);
  // The template itself, kept so that its props can be compared with those of the copy.
  eng::GameObject* original = eng::Resources::load(flavour.stagePrefix + "0");
  ASSERT_NE(original, nullptr);
  eng::GameObject* stage = eng::GameObject::instantiate(*original);
  // Looks up a path below the given root, so the same path can be asked of the copy and of the
  // template. The path must exist, as the result is dereferenced right after the check.
  auto part = [](eng::GameObject* root, const char* path) -> eng::GameObject& {
    eng::Transform* t = root->transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  };
  auto* player = eng::GameObject::create("Player");
  player->setTag("Player");
  player->addComponent<eng::SphereCollider>()->radius = 0.35f;
  player->addComponent<eng::Rigidbody>()->isKinematic = true;
  // Puts the player in the middle of the zone and runs three frames of 0.05 s, so that physics can
  // report the contact and the volume can act on it.
  auto walkTo = [&](const char* zone) {
    player->transform().setPosition(part(stage, zone).transform().position());
    eng::engine().runFrames(3, 0.05);
  };

  // The wave must be off before the walk, or the check after it would prove nothing.
  EXPECT_FALSE(part(stage, "Props/HurdleWave_01").activeSelf());
  walkTo("Props/WaveZone_01");
  EXPECT_TRUE(part(stage, "Props/HurdleWave_01").activeSelf());
  EXPECT_FALSE(part(original, "Props/HurdleWave_01").activeSelf());

  auto* copyTurret = part(stage, "Props/Turret_01").getComponent<game::BulletSpawner>();
  auto* originalTurret = part(original, "Props/Turret_01").getComponent<game::BulletSpawner>();
  walkTo("Props/TurretStart_01");
  // Only 0.15 s have passed and the interval is 0.5 s, so this shot is the one fired on starting,
  // without a wait.
  EXPECT_GT(copyTurret->fired(), 0);
  EXPECT_TRUE(copyTurret->spawning());
  EXPECT_EQ(originalTurret->fired(), 0);
  walkTo("Props/TurretStop_01");
  // The shot count never goes back, so stopping is read from spawning().
  EXPECT_FALSE(copyTurret->spawning());
  eng::engine().reset();
}

}  // namespace
