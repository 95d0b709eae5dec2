/*
 * Registers templates and builders under exact names in a static registry and checks what loading
 * them gives back. The fixture runs on a live engine and can redirect error logs into a list, so
 * failed loads are judged by both their null answer and their log entry. Destroyed templates are
 * followed by an engine step before the registry is asked again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_fixture.h"
#include "engine/resources/resources.h"

using namespace eng;

namespace {

class ResourcesTest : public EngineTest {
 protected:
  void TearDown() override {
    // The sink from captureErrors holds a pointer to this fixture, so it is dropped before the
    // fixture goes away.
    Debug::setSink({});
    EngineTest::TearDown();
  }
  void captureErrors() {
    Debug::setSink([this](LogLevel l, std::string_view s) {
      if (l == LogLevel::Error) errors.emplace_back(s);
    });
  }
  std::vector<std::string> errors;
};

TEST_F(ResourcesTest, TemplatesLoadByNameAndInstantiate) {
  GameObject* crate = GameObject::createTemplate("Crate");
  GameObject::create("Lid", &crate->transform());
  Resources::registerTemplate("Props/Crate", crate);
  EXPECT_TRUE(Resources::has("Props/Crate"));
  EXPECT_FALSE(Resources::has("Props/crate"));  // names are exact
  GameObject* t = Resources::load("Props/Crate");
  ASSERT_EQ(t, crate);
  GameObject* copy = GameObject::instantiate(*t);
  EXPECT_TRUE(copy->isLive());
  EXPECT_NE(copy->transform().find("Lid"), nullptr);
}

TEST_F(ResourcesTest, BuilderRunsOnFirstLoadAndAgainOnlyWhenItsTemplateIsGone) {
  int builds = 0;
  for (int i : {0, 1, 2})
    Resources::registerBuilder("Stage" + std::to_string(i), [&builds, i] {
      ++builds;
      return GameObject::createTemplate("stage-geometry-" + std::to_string(i));
    });
  EXPECT_EQ(builds, 0);
  // Name and number are joined into one key, "Stage" and 2 giving "Stage2", so the load by full
  // name below returns the same template without a second build.
  GameObject* s2 = Resources::load("Stage", 2);
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->name(), "stage-geometry-2");
  EXPECT_EQ(Resources::load("Stage2"), s2);
  EXPECT_EQ(builds, 1);

  destroy(s2);
  engine().step(0.1);
  GameObject* again = Resources::load("Stage", 2);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name(), "stage-geometry-2");
  EXPECT_EQ(builds, 2);
}

TEST_F(ResourcesTest, UnknownNamesAndLostTemplatesLogAndAnswerNull) {
  captureErrors();
  EXPECT_FALSE(Resources::has("Stage9"));
  EXPECT_EQ(Resources::load("Stage", 9), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Stage9"), std::string::npos);

  GameObject* t = GameObject::createTemplate("Once");
  Resources::registerTemplate("Once", t);
  destroy(t);
  engine().step(0.1);
  EXPECT_FALSE(Resources::has("Once"));
  EXPECT_EQ(Resources::load("Once"), nullptr);

  Resources::registerBuilder("Empty", [] { return static_cast<GameObject*>(nullptr); });
  EXPECT_EQ(Resources::load("Empty"), nullptr);
  // One error for each failed load: Stage9 was never registered, Once lost its template, and Empty
  // has a builder that returned null. The has() calls add none.
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(ResourcesTest, EngineResetEmptiesTheRegistry) {
  Resources::registerTemplate("A", GameObject::createTemplate("A"));
  Resources::registerBuilder("B", [] { return GameObject::createTemplate("B"); });
  engine().reset();
  EXPECT_FALSE(Resources::has("A"));
  EXPECT_FALSE(Resources::has("B"));
  EXPECT_TRUE(Resources::names().empty());
}

}  // namespace
