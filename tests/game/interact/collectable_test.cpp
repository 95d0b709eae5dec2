/*
 * Calls the trigger handler of a collectable directly with a collider and checks what follows on
 * the player, the progression bar, the wallet, the heard sounds and the saved prefs. Objects are
 * built inside the callback passed to load, because levels, labels and indicators are already in
 * their starting state when load returns. Expectations placed right after a touch cover the
 * immediate part of a reaction; those after settle or runSeconds cover tweens and delayed steps.
 * The number given to load is the player's starting level, and the comparison of a food's level
 * with it decides most outcomes.
 */
#include "game/interact/collectable.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/economy/insect_id.h"
#include "game/economy/insect_id_manager.h"
#include "game/openworld/arrow_detector.h"
#include "game/openworld/look_at_manager.h"
#include "interact_scene.h"

namespace interact_test {
namespace {

using Type = Collectable::CollectionType;

class CollectableTest : public InteractScene {
 protected:
  // Skips the physics pass, so the number of contacts is exactly the number of calls and the
  // food's position does not matter.
  void touch(Collectable* c) { c->onTriggerEnter(*playerCollider); }
};

TEST_F(CollectableTest, EqualLevelOnTheGroundIsEatenAndFeedsTheBar) {
  Collectable* apple = nullptr;
  load(3, [&] { apple = food("Apple", 3, {0, 0, 5}); });
  // Taken before the touch, so the tween count below belongs to the model that did the eating even
  // if the player swaps models.
  eng::GameObject* model = player->currentInsect.get();

  // The game runs slowed down: the walk still resumes 0.4 s of real time later.
  eng::Time::setTimeScale(0.1f);
  // Baseline for the checks below, which then measure just the Walk triggers fired after the
  // touch.
  const int walks = player->currentInsectAnimator->triggerCount("Walk");
  touch(apple);
  EXPECT_FALSE(apple->gameObject().activeSelf());
  EXPECT_EQ(heard("eatInsect"), 1);
  EXPECT_EQ(player->currentInsectAnimator->triggerCount("Eat"), 1);
  EXPECT_EQ(player->collectionParticle->playCount(), 1);
  EXPECT_EQ(tweenPlays(model, "Pop"), 1);
  // The two runs stop at 0.3 s and 0.45 s, either side of the 0.4 s mark. At a time scale of 0.1 a
  // scaled clock would have moved by only 0.045 s, so a delay counted in scaled time would fail
  // the second check.
  eng::engine().runSeconds(0.3, 1.0 / 60);
  EXPECT_EQ(player->currentInsectAnimator->triggerCount("Walk"), walks);
  eng::engine().runSeconds(0.15, 1.0 / 60);
  EXPECT_EQ(player->currentInsectAnimator->triggerCount("Walk"), walks + 1);

  eng::Time::setTimeScale(1);
  settle();
  // One meal is worth a quarter of the bar, which is not enough to change the level.
  EXPECT_FLOAT_EQ(bar(), 0.25f);
  EXPECT_EQ(player->currentLevelCount, 3);
}

TEST_F(CollectableTest, FourMealsRaiseTheLevel) {
  std::vector<Collectable*> meals;
  load(2, [&] {
    // Level 1 fruit is edible for a level 2 player. Four meals of 0.25 fill the bar to 1, which
    // raises the level from 2 to 3 and starts the bar again at 0.
    for (int i = 0; i < 4; ++i) meals.push_back(food("Fruit" + std::to_string(i), 1, {0, 0, 5.0f * i}));
  });
  for (auto* m : meals) {
    // Settling between meals lets one bar change finish before the next one starts.
    touch(m);
    settle();
  }
  EXPECT_EQ(player->currentLevelCount, 3);
  EXPECT_EQ(player->currentInsect->name(), "Insect3");
  EXPECT_FLOAT_EQ(bar(), 0);
}

TEST_F(CollectableTest, BiggerGroundFoodCostsAQuarterOnceAndStaysInPlace) {
  Collectable* beetle = nullptr;
  load(3, [&] { beetle = food("Beetle", 4, {0, 0, 5}); });
  // Starts high enough to tell one penalty from two: a single loss leaves 0.75 - 0.25 = 0.5, while
  // a second one would leave 0.25.
  player->uIManager->progressionBar->setFillAmount(0.75f);
  eng::GameObject* model = player->currentInsect.get();

  touch(beetle);
  // The repeat contact must change nothing, because the first one has already set the triggered
  // flag even though the beetle stays active.
  touch(beetle);
  settle();
  EXPECT_FLOAT_EQ(bar(), 0.5f);
  EXPECT_EQ(heard("hitBiggerInsect"), 1);
  EXPECT_EQ(tweenPlays(model, "Hit"), 1);
  EXPECT_EQ(heard("eatInsect"), 0);
  EXPECT_TRUE(beetle->gameObject().activeSelf());
  EXPECT_TRUE(beetle->triggered);
  EXPECT_EQ(player->currentLevelCount, 3);
}

TEST_F(CollectableTest, LizardSceneBumpsAreHarmlessAndMealsLeaveTheBar) {
  Collectable *big = nullptr, *labelled = nullptr;
  eng::Text* label = nullptr;
  load(1, [&] {
    big = food("Big", 5, {0, 0, 5});
    labelled = food("Labelled", 7, {0, 0, 10});
    label = eng::GameObject::create("Label", &labelled->transform())->addComponent<eng::Text>();
    labelled->levelNumberText = label;
    // The flag has to be set before load finishes, since the level override and the label text are
    // both in place by the time it returns.
    for (auto* c : {big, labelled}) c->isLizardScene = true;
  });
  player->uIManager->progressionBar->setFillAmount(0.5f);

  // Every lizard-scene collectable counts as level 1, but its label keeps the designed number.
  EXPECT_EQ(label->text, "07");
  EXPECT_EQ(labelled->levelCount, 1);
  EXPECT_EQ(big->levelCount, 1);

  // The designed levels 5 and 7 would beat a level 1 player. Counted as 1 they are equal to it, so
  // both are eaten, yet the bar stays at 0.5 in this kind of scene.
  touch(big);
  touch(labelled);
  settle();
  EXPECT_FLOAT_EQ(bar(), 0.5f);
  EXPECT_EQ(heard("hitBiggerInsect"), 0);
  EXPECT_EQ(heard("eatInsect"), 2);
  EXPECT_FALSE(labelled->gameObject().activeSelf());
}

TEST_F(CollectableTest, LizardBiggerStepNeverEndsTheLevel) {
  Collectable* step = nullptr;
  load(1, [&] {
    // Level 9 against a level 1 player would complete the run if the designed number were used.
    step = food("Step", 9, {0, 0, 5}, Type::onEndPoint);
    step->isLizardScene = true;
  });
  // Counted as level 1 there, so the step is eaten rather than ending the run.
  touch(step);
  EXPECT_EQ(wallet->Coins(), 1);
  EXPECT_NE(state(), game::GameState::Complete);
}

// Pairs a designed level with its expected label: one digit is padded, so 7 gives 07 and 0 gives
// 00, while two digits stay as they are.
struct LabelCase {
  int levelCount;
  const char* shown;
};

TEST_F(CollectableTest, LabelShowsTwoDigitsAndColoursFollowTheCharacter) {
  const LabelCase cases[] = {{7, "07"}, {12, "12"}, {0, "00"}, {35, "35"}};
  std::vector<std::pair<Collectable*, eng::Text*>> made;
  load(3, [&] {
    for (const auto& c : cases) {
      auto* f = food("Food" + std::to_string(c.levelCount), c.levelCount, {});
      auto* number = eng::GameObject::create("Number", &f->transform())->addComponent<eng::Text>();
      auto* caption = eng::GameObject::create("Caption", &f->transform())->addComponent<eng::Text>();
      f->levelNumberText = number;
      f->levelText = caption;
      made.emplace_back(f, number);
    }
  });
  // Foods were added in the order of the table, so the same index picks a food's label and its
  // expected text.
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i].second->text, cases[i].shown);

  // A model change announces the new level to every collectable.
  player->UpgardeLevelOfCharacter(7);
  for (auto& [f, number] : made) {
    SCOPED_TRACE(f->levelCount);
    // Red needs a strictly bigger food. With the character at 7, the foods of level 12 and 35 turn
    // red, while 0 and the equal 7 turn green.
    const eng::Color want = 7 < f->levelCount ? eng::Color::red() : eng::Color::green();
    EXPECT_EQ(number->color, want);
    EXPECT_EQ(f->levelText->color, want);
  }
}

TEST_F(CollectableTest, DestroyedCollectableHearsNoMoreLevelChanges) {
  Collectable* f = nullptr;
  Collectable* kept = nullptr;
  load(3, [&] {
    f = food("Food", 5, {});
    kept = food("Kept", 5, {});
    kept->levelText = eng::GameObject::create("Caption", &kept->transform())->addComponent<eng::Text>();
  });
  // Counted once load has finished, so the listeners of both foods are already included.
  const size_t listening = CharacterController::onCharacterUpdate.count();
  eng::destroy(&f->gameObject());
  // A frame passes before the count is read, so the destroyed food has had its chance to
  // unsubscribe.
  eng::engine().step(1.0 / 60);
  EXPECT_EQ(CharacterController::onCharacterUpdate.count(), listening - 1);
  player->UpgardeLevelOfCharacter(6);
  // The survivor still reacts: its level 5 is below the new 6, so its caption turns green. This
  // also shows that the announcement runs through after a listener has gone.
  EXPECT_EQ(kept->levelText->color, eng::Color::green());
}

TEST_F(CollectableTest, EndPointStepOfEqualLevelPaysOneCoinAndJumpsAway) {
  Collectable* step = nullptr;
  eng::GameObject *x1 = nullptr, *x2 = nullptr;
  load(4, [&] {
    auto* stairs = eng::GameObject::create("Stairs");
    step = food("Step4", 4, {0, 0, 30}, Type::onEndPoint, &stairs->transform());
    x1 = eng::GameObject::create("x1");
    x2 = eng::GameObject::create("x2");
    // Both markers carry a Pop tween, so a step that plays one on each brings the sum below to 2.
    for (auto* m : {x1, x2}) m->addComponent<eng::DesignedTween>()->id = "Pop";
    step->x1Point = x1;
    step->x2Point = x2;
  });
  touch(step);
  EXPECT_EQ(wallet->Coins(), 1);
  EXPECT_EQ(wallet->idleCoins(), 5);  // one icon in flight
  EXPECT_EQ(heard("eatInsect"), 1);
  EXPECT_EQ(tweenPlays(x1, "Pop") + tweenPlays(x2, "Pop"), 2);
  EXPECT_NE(state(), game::GameState::Complete);

  // Long enough for both the jump and the coin's flight to finish, so the step is inactive and the
  // icon is back among the six idle ones.
  eng::engine().runSeconds(0.8, 1.0 / 60);
  EXPECT_FALSE(step->gameObject().activeSelf());
  // The jump lands within the designed box beside the staircase.
  const eng::Vec3 p = step->transform().localPosition();
  EXPECT_GE(p.x, -3);
  EXPECT_LE(p.x, 3);
  EXPECT_GE(p.y, 6);
  // The upper limit of y is exclusive, while the x and z limits are inclusive.
  EXPECT_LT(p.y, 11);
  EXPECT_GE(p.z, -5);
  EXPECT_LE(p.z, -2);
  EXPECT_EQ(wallet->idleCoins(), 6);
}

TEST_F(CollectableTest, StaircasePaysOneCoinPerSmallerStepAndCompletesAtTheFirstBiggerOne) {
  std::vector<Collectable*> steps;
  load(3, [&] {
    // Levels 1 to 5 against a level 3 player: steps 1, 2 and 3 pay a coin, the equal one included,
    // and step 4 at index 3 is the first bigger one.
    for (int level = 1; level <= 5; ++level)
      steps.push_back(food("Step" + std::to_string(level), level, {0, 0, 30.0f + level}, Type::onEndPoint));
  });
  eng::GameObject* model = player->currentInsect.get();
  std::vector<game::GameState> announced;
  // Stores the game state seen inside the announcement, which proves that the state is already
  // Complete when listeners run. The size of the list also shows how often it was announced.
  game::GameController::onLevelComplete.subscribe([&] { announced.push_back(state()); });

  for (int i = 0; i < 3; ++i) {
    touch(steps[static_cast<size_t>(i)]);
    EXPECT_EQ(wallet->Coins(), i + 1);
    EXPECT_TRUE(announced.empty());
  }
  // The bigger step pays nothing, so the wallet stays at 3, and the step remains standing.
  touch(steps[3]);
  EXPECT_EQ(wallet->Coins(), 3);
  EXPECT_EQ(announced, std::vector<game::GameState>{game::GameState::Complete});
  EXPECT_EQ(tweenPlays(model, "Hit"), 1);
  EXPECT_EQ(player->hitOnHigerlevelParticle->playCount(), 1);
  EXPECT_TRUE(steps[3]->gameObject().activeSelf());

  // The checks fall at 0.3 s and 0.5 s, on both sides of the 0.4 s delay.
  eng::engine().runSeconds(0.3, 1.0 / 60);
  EXPECT_TRUE(model->activeSelf());
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_FALSE(model->activeSelf());  // the insect is gone 0.4 s after the hit
}

TEST_F(CollectableTest, ConfettiIsClearedASecondAfterAStepIsEaten) {
  Collectable* step = nullptr;
  eng::ParticleEffect* confetti = nullptr;
  load(2, [&] {
    step = food("Step", 1, {}, Type::onEndPoint);
    // Created as an object of its own and not under the step, so it can outlive the step that
    // refers to it.
    confetti = eng::GameObject::create("Confetti")->addComponent<eng::ParticleEffect>();
    step->Conff = confetti;
  });
  // The handle turns false once its object is destroyed, so it can be tested where the raw pointer
  // could not be used any more.
  eng::Ref<eng::ParticleEffect> handle(confetti);
  touch(step);
  EXPECT_EQ(confetti->playCount(), 1);
  // Stops at 0.9 s and then at 1.1 s, so the removal is pinned to the second in between.
  eng::engine().runSeconds(0.9, 1.0 / 60);
  EXPECT_TRUE(handle);  // still there after the step itself is gone
  eng::engine().runSeconds(0.2, 1.0 / 60);
  EXPECT_FALSE(handle);
}

TEST_F(CollectableTest, BurstCopyAppearsWhereTheFoodWasAndVanishes) {
  Collectable* apple = nullptr;
  load(2, [&] {
    apple = food("Apple", 1, {2, 0, 8});
    auto* burst = eng::GameObject::createTemplate("Burst");
    // The turn on the template must carry over to the copy, while the copy's position comes from
    // the food.
    burst->transform().setEulerAngles({0, 45, 0});
    apple->spider = burst;
  });
  touch(apple);
  // The copy is looked up by the template's own name. The final lookup expects null although the
  // test never destroys the template, so templates must not be found this way.
  eng::GameObject* copy = eng::GameObject::find("Burst");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), (eng::Vec3{2, 0, 8}));
  EXPECT_NEAR(copy->transform().eulerAngles().y, 45, 1e-3);
  eng::engine().runSeconds(1.6, 1.0 / 60);
  EXPECT_EQ(eng::GameObject::find("Burst"), nullptr);
}

TEST_F(CollectableTest, GrabbedByLegsTheFoodShrinksOntoTheLimbAndIsDestroyed) {
  Collectable* step = nullptr;
  eng::Collider* legs = nullptr;
  eng::DesignedTween* grab = nullptr;
  load(1, [&] {
    // Far bigger than the level 1 player, to show that a grab by a limb does not compare levels.
    step = food("Step", 9, {4, 0, 12}, Type::onEndPoint);
    // The limb hangs under the player, so the search for an effect container climbs from the limb
    // to the player, and the tag marks the contact as a grab.
    auto* limb = eng::GameObject::create("Legs", &player->transform());
    limb->setTag("Legs");
    legs = limb->addComponent<eng::SphereCollider>();
    grab = player->gameObject().addComponent<eng::DesignedTween>();
    grab->id = "L_P";
  });
  eng::Ref<eng::GameObject> handle(&step->gameObject());
  // Passes the limb's collider, because touch would pass the player's own and lead to the ordinary
  // size check.
  step->onTriggerEnter(*legs);

  EXPECT_EQ(&step->transform().parent()->gameObject(), &legs->gameObject());
  EXPECT_EQ(step->transform().localPosition(), eng::Vec3::zero());
  EXPECT_EQ(grab->timesPlayed(), 1);
  EXPECT_EQ(wallet->Coins(), 1);  // an end-point step pays its coin whatever its size
  EXPECT_NE(state(), game::GameState::Complete);
  // The collider is gone within a frame, well before the food itself, so the shrinking food can
  // make no further contacts.
  eng::engine().step(1.0 / 60);
  EXPECT_EQ(step->getComponent<eng::Collider>(), nullptr);

  eng::engine().runSeconds(1.1, 1.0 / 60);
  EXPECT_FALSE(handle);
  EXPECT_EQ(player->lizardCollection->playCount(), 1);
  EXPECT_EQ(heard("eatInsect"), 1);
}

TEST_F(CollectableTest, OpenWorldBiggerWandererEndsTheOpenWorldPlay) {
  Collectable* wolf = nullptr;
  load(3, [&] { wolf = food("Wolf", 6, {}); });
  player->openWorldCheck = true;
  player->uIManager->progressionBar->setFillAmount(0.5f);
  // A level 6 wanderer against level 3 takes the open-world path: the level count drops to 0 at
  // once with no hit sound, and the change of game state is checked after settling.
  touch(wolf);
  EXPECT_EQ(player->currentLevelCount, 0);
  EXPECT_EQ(heard("hitBiggerInsect"), 0);
  settle();
  EXPECT_EQ(state(), game::GameState::CompleteOpenWorld);
  EXPECT_FALSE(player->checkOpenWorldCompleteState);
  EXPECT_FALSE(player->openWorldCheck);
}

TEST_F(CollectableTest, OpenWorldCatchRecordsTheInsectAndMovesTheArrowOn) {
  Collectable* prey = nullptr;
  game::LookAtManager* area = nullptr;
  game::ArrowDetector* arrow = nullptr;
  std::vector<eng::GameObject*> indicators;
  load(5, [&] {
    auto* root = eng::GameObject::create("Area");
    area = root->addComponent<game::LookAtManager>();
    for (int i = 0; i < 2; ++i) {
      indicators.push_back(eng::GameObject::create("Hud" + std::to_string(i), &root->transform()));
      area->hud.emplace_back(indicators.back());
    }
    // The prey is the fifth hunted insect of the area's manager: its index is 4.
    auto* hunted = eng::GameObject::create("Hunted", &root->transform());
    hunted->addComponent<game::InsectIdManager>();
    // These four come first under the manager, which gives them the indexes 0 to 3 and leaves 4
    // for the prey added next.
    for (int i = 0; i < 4; ++i)
      eng::GameObject::create("Other" + std::to_string(i), &hunted->transform())->addComponent<game::InsectID>();
    prey = food("Prey", 2, {}, Type::onGround, &hunted->transform());
    prey->gameObject().addComponent<game::InsectID>();
    arrow = eng::GameObject::create("Arrow")->addComponent<game::ArrowDetector>();
  });
  player->openWorldCheck = true;
  // load leaves the first indicator shown and the second hidden, so the swap after the catch is a
  // real change.
  EXPECT_TRUE(indicators[0]->activeSelf());
  EXPECT_FALSE(indicators[1]->activeSelf());

  touch(prey);
  EXPECT_EQ(heard("eatInsect"), 1);
  // The prey's index becomes part of the saved key, and the same number ends up in the player's
  // id.
  EXPECT_EQ(eng::Prefs::getInt("Insect_4_Selected"), 1);
  EXPECT_EQ(player->id, 4);
  EXPECT_FALSE(indicators[0]->activeSelf());
  EXPECT_TRUE(indicators[1]->activeSelf());
  EXPECT_EQ(eng::Prefs::getInt("CurrentHudIndex"), 1);
  EXPECT_FALSE(arrow->gameObject().activeSelf());
  EXPECT_FALSE(prey->gameObject().activeSelf());
  settle();
  EXPECT_FLOAT_EQ(bar(), 0);  // catches in the open world do not feed the bar
}

TEST_F(CollectableTest, ToucherThatIsNotThePlayerOnlyLatchesIt) {
  Collectable* apple = nullptr;
  eng::Collider* pet = nullptr;
  load(3, [&] {
    apple = food("Apple", 1, {});
    // As a child of the player the pet leads to the player's container, so the contact counts and
    // latches the food. Its collider is not the player's own, so nothing is eaten.
    auto* petGo = eng::GameObject::create("Pet", &player->transform());
    pet = petGo->addComponent<eng::SphereCollider>();
  });
  apple->onTriggerEnter(*pet);
  EXPECT_TRUE(apple->triggered);
  EXPECT_TRUE(apple->gameObject().activeSelf());
  // The real player comes too late: the latch set by the pet makes this contact do nothing.
  touch(apple);
  EXPECT_EQ(heard("eatInsect"), 0);
}

}  // namespace
}  // namespace interact_test
