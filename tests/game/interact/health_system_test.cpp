/*
 * Pins down the arithmetic and the notification order of HealthSystem without a scene or an
 * engine. Where order matters, a Journal subscribes to the system and the test compares its text,
 * so a missing, extra or misplaced notice fails the comparison.
 */
#include "game/interact/health_system.h"

#include <gtest/gtest.h>

#include <string>

namespace GameDevUtils::HealthSystem {
namespace {

// Journals the four notifications in order.
struct Journal {
  std::string log;
  // The callbacks keep a pointer to this Journal, so it must stay in place and alive while h can
  // notify. Amounts are cut to whole numbers.
  explicit Journal(HealthSystem& h) {
    h.SubscribeOnDeath([this] { log += "death;"; });
    h.SubscribeOnTakeDamage([this](float a, eng::Vec3) { log += "damage " + std::to_string(static_cast<int>(a)) + ";"; });
    h.SubscribeOnHealDamage([this](float a) { log += "heal " + std::to_string(static_cast<int>(a)) + ";"; });
    h.SubscribeOnRevive([this] { log += "revive;"; });
  }
};

TEST(HealthSystemTest, DamageOfExactlyTheHealthKillsWithDeathBeforeTheDamageNotice) {
  HealthSystem h;
  Journal j(h);
  h.TakeDamage(40, {});
  // 100 - 40 - 60 is exactly 0, which already counts as dead.
  h.TakeDamage(60, {1, 2, 3});
  EXPECT_FALSE(h.isAlive());
  EXPECT_FLOAT_EQ(h.currentHealth(), 0);
  EXPECT_EQ(j.log, "damage 40;death;damage 60;");
}

TEST(HealthSystemTest, OverkillGoesNegativeAndReviveRestoresTheMaximum) {
  HealthSystem h(50);
  h.TakeDamage(80, {});
  // Health is not clamped below: 50 - 80 = -30. Revive sets the maximum instead of adding to what
  // is left.
  EXPECT_FLOAT_EQ(h.currentHealth(), -30);
  h.Revive();
  EXPECT_TRUE(h.isAlive());
  EXPECT_FLOAT_EQ(h.currentHealth(), 50);
}

TEST(HealthSystemTest, HealingStopsAtTheMaximumButAnnouncesTheRequestedAmount) {
  HealthSystem h;
  Journal j(h);
  h.TakeDamage(10, {});
  h.HealDamage(25);
  EXPECT_FLOAT_EQ(h.currentHealth(), 100);
  // 90 + 25 would be 115, so health stops at 100, yet the notice still carries 25.
  EXPECT_EQ(j.log, "damage 10;heal 25;");
}

TEST(HealthSystemTest, WhileDeadNothingButReviveHasAnEffect) {
  HealthSystem h;
  Journal j(h);
  h.Death();
  h.Death();
  h.TakeDamage(5, {});
  h.HealDamage(5);
  EXPECT_EQ(j.log, "death;");
  EXPECT_FLOAT_EQ(h.currentHealth(), 0);
  h.Revive();
  h.Revive();  // works alive too
  EXPECT_EQ(j.log, "death;revive;revive;");
}

TEST(HealthSystemTest, ACopyCarriesTheValuesButNotTheSubscribers) {
  HealthSystem h;
  Journal j(h);
  h.TakeDamage(30, {});
  HealthSystem copy = h;
  // Had the subscribers been copied, this would add "death;" to the journal of h.
  copy.Death();
  EXPECT_FLOAT_EQ(copy.currentHealth(), 0);
  EXPECT_TRUE(h.isAlive());
  EXPECT_EQ(j.log, "damage 30;");
}

}  // namespace
}  // namespace GameDevUtils::HealthSystem
