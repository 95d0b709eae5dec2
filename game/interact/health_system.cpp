/*
 * Applies hits, heals, death and revival to one health value and notifies the subscribers of each.
 */
#include "game/interact/health_system.h"

#include <algorithm>

namespace GameDevUtils::HealthSystem {

void HealthSystem::TakeDamage(float damageAmount, eng::Vec3 hitPoint) {
  if (!isAlive_) return;
  currentHealth_ -= damageAmount;
  if (currentHealth_ <= 0) {
    // Cleared before the event, so a listener that calls Death() or TakeDamage() here returns at
    // once.
    isAlive_ = false;
    OnDeath.invoke();
  }
  OnTakeDamage.invoke(damageAmount, hitPoint);
}

void HealthSystem::HealDamage(float amount) {
  if (!isAlive_) return;
  // Raised before the change, so listeners still read the old health.
  OnHealDamage.invoke(amount);
  currentHealth_ = std::min(m_MaxHealth, currentHealth_ + amount);
}

void HealthSystem::Revive() {
  isAlive_ = true;
  currentHealth_ = m_MaxHealth;
  OnRevive.invoke();
}

void HealthSystem::Death() {
  if (!isAlive_) return;
  currentHealth_ = 0;
  isAlive_ = false;
  OnDeath.invoke();
}

}  // namespace GameDevUtils::HealthSystem
