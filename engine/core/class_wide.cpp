#include "engine/core/class_wide.h"

#include <algorithm>

namespace eng::detail {
namespace {
std::vector<Resettable*>& all() {
  static auto* v = new std::vector<Resettable*>();  // outlives every registered value
  return *v;
}
}  // namespace

Resettable::Resettable() { all().push_back(this); }
Resettable::~Resettable() {
  auto& v = all();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}
void resetAllClassWide() {
  // Copy: a reset may not add or remove entries, but be safe about it.
  std::vector<Resettable*> snapshot = all();
  for (Resettable* r : snapshot) r->resetToInitial();
}

}  // namespace eng::detail
