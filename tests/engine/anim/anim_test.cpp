/*
 * Checks the animation components through what they report: parameters, current state, history and
 * play counts. An Animator answers as soon as a value or trigger is set, so those cases never step
 * the engine. Clips and particle effects run on engine time, so their cases step frames of 0.1
 * seconds past a set length and then ask what is still playing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/engine.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

using Anim = EngineTest;

using Kind = Animator::Record::Kind;

TEST_F(Anim, AnimatorKeepsParametersByNameAndKind) {
  auto* a = GameObject::create("a")->addComponent<Animator>();
  a->setFloat("Speed", 2.5f);
  a->setBool("Run", true);
  a->setInteger("Level", 3);
  EXPECT_EQ(a->getFloat("Speed"), 2.5f);
  EXPECT_TRUE(a->getBool("Run"));
  EXPECT_EQ(a->getInteger("Level"), 3);
  // Reading a name that was never set gives 0 or false and needs no prior declaration.
  EXPECT_EQ(a->getFloat("Missing"), 0.0f);
  EXPECT_FALSE(a->getBool("Speed"));  // a float named Speed is not a bool
  EXPECT_TRUE(a->hasParameter("Run"));
  a->setFloat("Speed", 0);
  EXPECT_EQ(a->getFloat("Speed"), 0.0f);
}

TEST_F(Anim, AnimatorRecordsTriggersPlaysAndChangesInOrder) {
  auto* a = GameObject::create("a")->addComponent<Animator>();
  a->setTrigger("Jump");
  EXPECT_TRUE(a->isTriggerSet("Jump"));
  a->setBool("Fight", true);
  a->setBool("Fight", true);  // no change: not recorded again
  a->play("Run");
  a->setFloat("Blend", 0.3f);  // floats are values, not history
  // Resetting clears the trigger but not its record, so the count below is 2 for the two times it
  // was set.
  a->resetTrigger("Jump");
  a->setTrigger("Jump");
  EXPECT_EQ(a->currentState(), "Run");
  std::vector<std::pair<Kind, std::string>> got;
  for (auto& r : a->history()) got.emplace_back(r.kind, r.name);
  std::vector<std::pair<Kind, std::string>> want = {{Kind::Trigger, "Jump"}, {Kind::Bool, "Fight"},
                                                    {Kind::Play, "Run"},     {Kind::ResetTrigger, "Jump"},
                                                    {Kind::Trigger, "Jump"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(a->triggerCount("Jump"), 2);
  EXPECT_EQ(a->playCount("Run"), 1);
}

TEST_F(Anim, ATriggerTransitionEntersItsStateAndConsumesTheTrigger) {
  auto* a = GameObject::create("a")->addComponent<Animator>();
  a->defaultState = "Idle";
  // The transition names no source state, and it is taken inside setTrigger() itself, without a
  // frame in between.
  a->addTriggerTransition("Attack", "Attack01");
  EXPECT_EQ(a->currentState(), "Idle");
  a->setTrigger("Attack");
  EXPECT_EQ(a->currentState(), "Attack01");
  EXPECT_FALSE(a->isTriggerSet("Attack"));
}

TEST_F(Anim, AnimatorHistoryStaysBounded) {
  auto* a = GameObject::create("a")->addComponent<Animator>();
  // Three times the limit forces old records out; the newest must survive.
  for (size_t i = 0; i < Animator::kHistoryLimit * 3; ++i) a->setTrigger("Hit");
  EXPECT_LE(a->history().size(), Animator::kHistoryLimit);
  EXPECT_EQ(a->history().back().name, "Hit");
}

TEST_F(Anim, ClipAnimationPlaysDefaultOrNamedClipsForTheirLength) {
  auto* c = GameObject::create("c")->addComponent<ClipAnimation>();
  c->clip = "Open";
  // Each clip is a name, a length in seconds and whether it loops.
  c->clips = {{"Open", 0.5f, false}, {"Spin", 1, true}};
  EXPECT_TRUE(c->play());
  EXPECT_EQ(c->lastPlayed(), "Open");
  EXPECT_TRUE(c->isPlaying("Open"));
  // 6 steps of 0.1 make 0.6 seconds, just past the 0.5 of Open.
  engine().runFrames(6, 0.1);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_TRUE(c->play("Spin"));
  engine().runFrames(30, 0.1);
  EXPECT_TRUE(c->isPlaying("Spin"));  // loops until stopped
  c->stop();
  EXPECT_FALSE(c->isPlaying());
  // An unknown clip is refused with one log line and leaves lastPlayed() alone. Refused plays are
  // not counted either, so the final count is 2: Open and Spin.
  EXPECT_FALSE(c->play("Close"));
  EXPECT_EQ(c->lastPlayed(), "Spin");
  EXPECT_EQ(logLines.size(), 1u);
  c->gameObject().setActive(false);
  EXPECT_FALSE(c->play("Open"));
  EXPECT_EQ(c->playCount(), 2);
}

TEST_F(Anim, ParticleEffectsPlayAndStopWithTheirChildren) {
  auto* root = GameObject::create("fx");
  auto* p = root->addComponent<ParticleEffect>();
  p->duration = 0.5f;
  auto* child = GameObject::create("sparks", &root->transform())->addComponent<ParticleEffect>();
  // Looping lets the child outlast the parent's 0.5 seconds, which shows that only stop() on the
  // parent ends it.
  child->loop = true;
  p->play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  engine().runFrames(6, 0.1);
  EXPECT_FALSE(p->isPlaying());  // ran its duration
  EXPECT_TRUE(child->isPlaying());
  p->stop();
  EXPECT_FALSE(child->isPlaying());
  // With false the children are left out, so only the parent's count rises to 2.
  p->play(false);
  EXPECT_EQ(p->playCount(), 2);
  EXPECT_EQ(child->playCount(), 1);
  root->setActive(false);
  EXPECT_FALSE(p->isPlaying());
}

}  // namespace
