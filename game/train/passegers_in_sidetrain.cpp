/*
 * Operates one car's compartment for the train code: seats, door clips, shape animations and the
 * wreck. Seat figures are reached in two ways, by child order in setSeat and seatedCount, and
 * through the Child1 to Child12 references in RagDollActivate. Absent objects and components are
 * skipped without a message.
 */
#include "game/train/passegers_in_sidetrain.h"

#include <algorithm>

#include "engine/anim/clip_animation.h"
#include "engine/physics/physics.h"

namespace game {

namespace {
// Both tables pair with Blend by index: Blend[4] plays "TrainBlend 5" to expand and "Blast6" to
// blow up. Clips are looked up by these exact strings, so the spelling and the gaps in the
// numbering must match the assets.
constexpr const char* kExpandClips[6] = {"TrainBlend", "TrainBlend 1", "TrainBlend 2",
                                         "TrainBlend 3", "TrainBlend 5", "TrianExpand"};
constexpr const char* kBlastClips[6] = {"Blast1", "Blast2", "Blast3", "Blast4", "Blast6", "Blast"};

void playOn(const eng::Ref<eng::GameObject>& go, const char* clip) {
  if (auto* g = go.get())
    if (auto* anim = g->getComponent<eng::ClipAnimation>()) anim->play(clip);
}
void show(const eng::Ref<eng::GameObject>& go, bool on) {
  if (auto* g = go.get()) g->setActive(on);
}
}  // namespace

void PassegersInSidetrain::start() {
  // SnakeMovement::AddTail names cars "TrainBox" plus a running number, so this holds for a car
  // numbered 1. The name is read once, and a later rename has no effect.
  const eng::Transform* parent = transform().parent();
  IsComplete = parent != nullptr && parent->gameObject().name() == "TrainBox1";
}

void PassegersInSidetrain::DoorAnim() { playOn(Door5, "DoorAnim"); }
void PassegersInSidetrain::DoorClose() { playOn(Door5, "DoorAnimClose"); }

void PassegersInSidetrain::Enginedes() {
  show(Engine, false);
  show(TrainBodyDestroy, true);
}

eng::Ref<eng::GameObject> PassegersInSidetrain::seatFigure(int i) const {
  const eng::Ref<eng::GameObject>* figures[kSeats] = {&Child1, &Child2, &Child3, &Child4,  &Child5,  &Child6,
                                                      &Child7, &Child8, &Child9, &Child10, &Child11, &Child12};
  // An index outside 0 to 11 gives an empty reference, which the caller has to test.
  return i >= 0 && i < kSeats ? *figures[i] : eng::Ref<eng::GameObject>();
}

// The figures tumble out: gravity on and solid capsules.
void PassegersInSidetrain::RagDollActivate() {
  for (int i = 0; i < kSeats; ++i) {
    auto* figure = seatFigure(i).get();
    if (!figure) continue;
    if (auto* body = figure->getComponent<eng::Rigidbody>()) body->useGravity = true;
    if (auto* capsule = figure->getComponent<eng::CapsuleCollider>()) capsule->isTrigger = false;
  }
}

void PassegersInSidetrain::playBlend(const char* const* clips) {
  // The cap keeps i inside the six-entry clip table, and a shorter Blend simply plays fewer.
  // IsThis is set even if nothing played.
  const size_t n = std::min<size_t>(Blend.size(), 6);
  for (size_t i = 0; i < n; ++i) playOn(Blend[i], clips[i]);
  IsThis = true;
}

void PassegersInSidetrain::LoopOnBlend() { playBlend(kExpandClips); }
void PassegersInSidetrain::LoopOnBlendDestory() { playBlend(kBlastClips); }

bool PassegersInSidetrain::setSeat(int index, bool shown) {
  // The bound is the number of children, not kSeats, so an index of 12 or more reaches the
  // dressing objects behind the seats.
  if (index < 0 || index >= transform().childCount()) return false;
  transform().getChild(index)->gameObject().setActive(shown);
  return true;
}

int PassegersInSidetrain::seatedCount() const {
  int n = 0;
  const int seats = std::min(kSeats, transform().childCount());
  for (int i = 0; i < seats; ++i)
    if (transform().getChild(i)->gameObject().activeSelf()) ++n;
  return n;
}

}  // namespace game
