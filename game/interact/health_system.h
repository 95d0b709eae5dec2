#pragma once
// A small health model: a value with a maximum, an alive flag and four notifications. While
// dead, damage, healing and Death() are ignored and raise nothing; only Revive() brings the
// holder back. Health is not clamped below zero.
#include <functional>

#include "engine/math/vec.h"
#include "game/character/own_event.h"

namespace GameDevUtils::HealthSystem {

using Token = eng::ListenerToken;

class IHealthSystem {
 public:
  virtual ~IHealthSystem() = default;
  [[nodiscard]] virtual float maximumHealth() const = 0;
  [[nodiscard]] virtual float currentHealth() const = 0;
  [[nodiscard]] virtual bool isAlive() const = 0;
  virtual void isAlive(bool alive) = 0;

  virtual Token SubscribeOnDeath(std::function<void()> fn) = 0;
  virtual bool UnsubscribeOnDeath(Token t) = 0;
  virtual Token SubscribeOnTakeDamage(std::function<void(float, eng::Vec3)> fn) = 0;
  virtual bool UnsubscribeOnTakeDamage(Token t) = 0;
  virtual Token SubscribeOnHealDamage(std::function<void(float)> fn) = 0;
  virtual bool UnsubscribeOnHealDamage(Token t) = 0;
  virtual Token SubscribeOnRevive(std::function<void()> fn) = 0;
  virtual bool UnsubscribeOnRevive(Token t) = 0;

  virtual void TakeDamage(float damageAmount, eng::Vec3 hitPoint) = 0;
  virtual void HealDamage(float amount) = 0;
  virtual void Revive() = 0;
  virtual void Death() = 0;
};

// Anything that can be hit.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  [[nodiscard]] virtual bool IsDestroyed() const = 0;
  virtual void IsDestroyed(bool destroyed) = 0;
  virtual void Damage(float damageAmount, eng::Vec3 hitPoint) = 0;
  virtual void DestroyObject() = 0;
};

// Plain object, designed in the editor with its holder. A copy carries the values, not the
// subscribers.
class HealthSystem : public IHealthSystem {
 public:
  HealthSystem() = default;
  explicit HealthSystem(float maxHealth) : m_MaxHealth(maxHealth), currentHealth_(maxHealth) {}

  [[nodiscard]] float maximumHealth() const override { return m_MaxHealth; }
  [[nodiscard]] float currentHealth() const override { return currentHealth_; }
  [[nodiscard]] bool isAlive() const override { return isAlive_; }
  void isAlive(bool alive) override { isAlive_ = alive; }

  Token SubscribeOnDeath(std::function<void()> fn) override { return OnDeath.addListener(std::move(fn)); }
  bool UnsubscribeOnDeath(Token t) override { return OnDeath.removeListener(t); }
  Token SubscribeOnTakeDamage(std::function<void(float, eng::Vec3)> fn) override {
    return OnTakeDamage.addListener(std::move(fn));
  }
  bool UnsubscribeOnTakeDamage(Token t) override { return OnTakeDamage.removeListener(t); }
  Token SubscribeOnHealDamage(std::function<void(float)> fn) override {
    return OnHealDamage.addListener(std::move(fn));
  }
  bool UnsubscribeOnHealDamage(Token t) override { return OnHealDamage.removeListener(t); }
  Token SubscribeOnRevive(std::function<void()> fn) override { return OnRevive.addListener(std::move(fn)); }
  bool UnsubscribeOnRevive(Token t) override { return OnRevive.removeListener(t); }

  // A hit that brings health to 0 or below kills: OnDeath first, then OnTakeDamage.
  void TakeDamage(float damageAmount, eng::Vec3 hitPoint) override;
  // OnHealDamage carries the requested amount; health then stops at the maximum.
  void HealDamage(float amount) override;
  // Alive again at full health, whether or not the holder was dead.
  void Revive() override;
  void Death() override;

  float m_MaxHealth = 100;

 protected:
  float currentHealth_ = 100;
  bool isAlive_ = true;

 private:
  OwnEvent<> OnDeath;
  OwnEvent<float, eng::Vec3> OnTakeDamage;
  OwnEvent<float> OnHealDamage;
  OwnEvent<> OnRevive;
};

}  // namespace GameDevUtils::HealthSystem
