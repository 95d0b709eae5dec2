/*
 * Gathers the area's markers, wanderers and indicators once in awake, then works from those lists
 * every frame. Markers and manager share a small protocol: a marker's slot_ is its index in
 * shown_, or -1 when it is not listed, and adopt, addShown and removeShown keep the two in step.
 * Arrows follow currentHudIndex, which start reads from the preferences and ObjectTurnedOff
 * advances and saves.
 */
#include "game/openworld/look_at_manager.h"

#include "engine/camera/camera.h"
#include "engine/prefs/prefs.h"
#include "game/character/character_controller.h"
#include "game/flow/pref_keys.h"
#include "game/flow/reference_manager.h"
#include "game/openworld/ai_movement.h"
#include "game/openworld/target_indicator.h"

namespace game {

namespace {
// The list is emptied first, so entries it held before the call are replaced, not added to.
template <class T, class Out>
void collect(const eng::GameObject& root, Out& out) {
  std::vector<T*> found;
  root.getComponentsInChildren(found, true);
  out.clear();
  for (T* c : found) out.emplace_back(c);
}
}  // namespace

void FacingMarker::onEnable() {
  shown_ = true;
  if (LookAtManager* m = manager_.get()) m->addShown(*this);
}

void FacingMarker::onDisable() {
  shown_ = false;
  if (LookAtManager* m = manager_.get()) m->removeShown(*this);
}

// A marker enabled before it had a manager could report to nobody, so one that is already shown is
// listed here. It leaves a former manager's list first, while slot_ still indexes that list.
void LookAtManager::adopt(FacingMarker& m) {
  if (LookAtManager* before = m.manager_.get(); before && before != this) before->removeShown(m);
  m.manager_ = this;
  if (m.shown_) addShown(m);
}

void LookAtManager::addShown(FacingMarker& m) {
  // Both adopt and onEnable can report the same marker; a slot of 0 or more means it is already
  // listed.
  if (m.slot_ >= 0) return;
  m.slot_ = static_cast<int>(shown_.size());
  shown_.push_back({&m, &m.transform()});
}

void LookAtManager::removeShown(FacingMarker& m) {
  if (m.slot_ < 0) return;
  const auto at = static_cast<size_t>(m.slot_);
  // Removal without shifting: the last entry fills the gap and its marker learns the new slot.
  // With four shown, removing slot 1 moves the entry of slot 3 to slot 1; removing slot 3 only
  // pops it.
  if (at + 1 < shown_.size()) {
    shown_[at] = shown_.back();
    if (FacingMarker* moved = shown_[at].marker.get()) moved->slot_ = static_cast<int>(at);
  }
  shown_.pop_back();
  m.slot_ = -1;
}

void LookAtManager::awake() {
  collect<LookAtCamera>(gameObject(), filler);
  collect<CanvasLook>(gameObject(), canvas);
  // Room for every gathered marker shown at once: showing a bar never grows the list in play.
  shown_.reserve(filler.size() + canvas.size());
  turning_.reserve(shown_.capacity());
  for (const auto& f : filler) adopt(*f.get());
  for (const auto& c : canvas) adopt(*c.get());
  collect<AiMovement>(gameObject(), aiMovements);
  // Indicators wired in the editor stay as they are.
  if (!hud.empty()) return;
  std::vector<TargetIndicator*> indicators;
  gameObject().getComponentsInChildren(indicators, true);
  for (TargetIndicator* i : indicators) hud.emplace_back(&i->gameObject());
}

void LookAtManager::start() {
  HideAllArrows();
  if (eng::Prefs::hasKey(PrefKeys::CurrentHudIndex)) currentHudIndex = eng::Prefs::getInt(PrefKeys::CurrentHudIndex);
  ShowNextArrows();
}

void LookAtManager::update() {
  if (eng::Camera* cam = eng::Camera::main()) {
    turning_.clear();
    for (const Shown& s : shown_)
      if (eng::Transform* t = s.transform.get()) turning_.push_back(t);
    eng::Transform::lookAtEach(turning_, cam->transform().position());
  }
  // Many insects spread over the heap: what an entry a few places on reads is asked for early.
  const size_t n = aiMovements.size();
  // The lookahead is staged because each step reads what an earlier one fetched: the component
  // eight places ahead, then its object at four, then its transform at two.
  for (size_t k = 0; k < n; ++k) {
    if (k + 8 < n) __builtin_prefetch(aiMovements[k + 8].get());
    if (k + 4 < n)
      if (const AiMovement* a = aiMovements[k + 4].get()) __builtin_prefetch(&a->gameObject());
    if (k + 2 < n)
      if (const AiMovement* a = aiMovements[k + 2].get()) __builtin_prefetch(&a->transform());
    AiMovement* a = aiMovements[k].get();
    if (a && a->isActiveAndEnabled() && a->gameStarted && a->canMove) a->RandomWalk();
  }
}

void LookAtManager::GetColliders(eng::Vec3 SizeVariable) {
  ReferenceManager* hub = ReferenceManager::Instance();
  auto* c = hub ? hub->characterController.get() : nullptr;
  eng::GameObject* area = c ? c->openWorldCharacters.get() : nullptr;
  sphereColliders.clear();
  if (!area) return;
  area->getComponentsInChildren(scratch_, true);
  for (eng::SphereCollider* s : scratch_) {
    sphereColliders.emplace_back(s);
    s->radius = SizeVariable.x;
  }
  // The raw pointers are dropped once the radii are set; clearing keeps the storage for the next
  // call.
  scratch_.clear();
}

// The index may run past the end: with three indicators, going from 2 to 3 shows nothing, and the
// saved 3 keeps it so after the next start.
void LookAtManager::ObjectTurnedOff() {
  HideArrow(currentHudIndex);
  ++currentHudIndex;
  eng::Prefs::setInt(PrefKeys::CurrentHudIndex, currentHudIndex);
  ShowNextArrows();
}

void LookAtManager::HideAllArrows() {
  for (int i = 0; i < static_cast<int>(hud.size()); ++i) HideArrow(i);
}

void LookAtManager::ShowNextArrows() { ShowArrow(currentHudIndex); }

void LookAtManager::ShowArrow(int index) {
  if (index < 0 || index >= static_cast<int>(hud.size())) return;
  if (eng::GameObject* g = hud[static_cast<size_t>(index)].get()) g->setActive(true);
}

void LookAtManager::HideArrow(int index) {
  if (index < 0 || index >= static_cast<int>(hud.size())) return;
  if (eng::GameObject* g = hud[static_cast<size_t>(index)].get()) g->setActive(false);
}

}  // namespace game
