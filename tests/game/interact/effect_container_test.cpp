/*
 * Checks a container that maps string ids to effects and runs the matching one when an id is
 * emitted, either as a plain string or through an effector that supplies it. Effects here are
 * lambdas that leave a trace, so a test can see which ran and in what order. Error log lines are
 * collected by the fixture, because a refused registration reports itself there.
 */
#include "game/interact/effect_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/interact/action_effect.h"

using namespace VANTORIX::InteractSyetem;

namespace {

// Smallest possible effector: it supplies an id, and its effect point stays at the origin because
// these tests do not use it.
struct NamedEffector : IEffector {
  std::string name;
  explicit NamedEffector(std::string n) : name(std::move(n)) {}
  const std::string& Id() const override { return name; }
  eng::Vec3 effectPoint() const override { return {}; }
};

class EffectContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::engine().reset();
    eng::Debug::setSink([this](eng::LogLevel level, std::string_view line) {
      if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink captures the fixture, so it has to be removed before the fixture goes away.
    eng::Debug::setSink({});
    eng::engine().reset();
  }
  std::vector<std::string> errors;
  EffectContainer container;
};

TEST_F(EffectContainerTest, EmitReachesTheEffectRegisteredUnderTheEffectorsId) {
  std::vector<std::string> calls;
  ASSERT_TRUE(container.AddEffect("speed", std::make_shared<ActionEffect>([&] { calls.push_back("speed"); })));
  ASSERT_TRUE(container.AddEffect("shield", std::make_shared<ActionEffect>([&] { calls.push_back("shield"); })));

  container.EmitEffect(NamedEffector("shield"));
  container.EmitEffect(std::string("speed"));
  EXPECT_EQ(calls, (std::vector<std::string>{"shield", "speed"}));
}

TEST_F(EffectContainerTest, UnknownIdsAndEmptyEffectsDoNothing) {
  int calls = 0;
  // A null effect is accepted and takes up its id; emitting it must be a silent no-op, like an
  // effect with an empty function.
  ASSERT_TRUE(container.AddEffect("empty", nullptr));
  ASSERT_TRUE(container.AddEffect("no task", std::make_shared<ActionEffect>(std::function<void()>{})));
  container.AddEffect("counted", std::make_shared<ActionEffect>([&] { ++calls; }));

  container.EmitEffect(std::string("never added"));
  container.EmitEffect(NamedEffector("empty"));
  container.EmitEffect(std::string("no task"));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EffectContainerTest, SecondAddOfAnIdIsRefusedWithAnErrorNamingItAndKeepsTheFirst) {
  std::string got;
  ASSERT_TRUE(container.AddEffect("gate", std::make_shared<ActionEffect>([&] { got = "first"; })));
  EXPECT_FALSE(container.AddEffect("gate", std::make_shared<ActionEffect>([&] { got = "second"; })));
  ASSERT_EQ(errors.size(), 1u);
  // The id is expected in quotes inside the message.
  EXPECT_NE(errors[0].find("\"gate\""), std::string::npos);

  container.EmitEffect(std::string("gate"));
  EXPECT_EQ(got, "first");
  EXPECT_EQ(container.entries().size(), 1u);
}

}  // namespace
