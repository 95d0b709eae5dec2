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
std::size_t classWideHeldEntries() {
  std::size_t n = 0;
  for (const Resettable* r : all()) n += r->heldEntries();
  return n;
}

std::size_t classWideLiveEntries() {
  std::size_t n = 0;
  for (const Resettable* r : all()) n += r->liveEntries();
  return n;
}

void resetAllClassWide() {
  // Copy: a reset may not add or remove entries, but be safe about it.
  std::vector<Resettable*> snapshot = all();
  for (Resettable* r : snapshot) r->resetToInitial();
}

}  // namespace eng::detail
