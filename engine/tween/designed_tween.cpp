/*
 * Plays a tween on the object's transform from the recipe in its fields. The first play() records
 * the value the object has at that moment; each play() then kills the previous tween and builds a
 * new one. restart() and rewind() write the recorded value back, so repeated hits do not drift.
 * The functions at the end pass these two calls to the matching components of an object.
 */
#include "engine/tween/designed_tween.h"

#include "engine/core/game_object.h"

namespace eng {

void DesignedTween::start() {
  if (autoPlay) play();
}

void DesignedTween::onDestroy() { state_.tween.kill(false); }

void DesignedTween::captureStart() {
  // Later plays keep the first value, even when they interrupt a tween halfway.
  if (state_.captured) return;
  state_.captured = true;
  Transform& t = transform();
  switch (property) {
    case Property::Position: state_.startVec = t.position(); break;
    case Property::LocalPosition: state_.startVec = t.localPosition(); break;
    case Property::Rotation: state_.startRot = t.rotation(); break;
    case Property::LocalRotation:
    case Property::ShakeRotation: state_.startRot = t.localRotation(); break;
    case Property::Scale:
    case Property::PunchScale: state_.startVec = t.localScale(); break;
  }
}

void DesignedTween::applyStart() {
  Transform& t = transform();
  // Each property must be written in the same space captureStart() read it from; a local value set
  // as a world one would misplace a child object.
  switch (property) {
    case Property::Position: t.setPosition(state_.startVec); break;
    case Property::LocalPosition: t.setLocalPosition(state_.startVec); break;
    case Property::Rotation: t.setRotation(state_.startRot); break;
    case Property::LocalRotation:
    case Property::ShakeRotation: t.setLocalRotation(state_.startRot); break;
    case Property::Scale:
    case Property::PunchScale: t.setLocalScale(state_.startVec); break;
  }
}

void DesignedTween::play() {
  captureStart();
  // Must come before the handle is overwritten, or the old tween could no longer be stopped from
  // here.
  state_.tween.kill(false);
  Transform& t = transform();
  switch (property) {
    case Property::Position: state_.tween = tween::move(t, endValue, duration); break;
    case Property::LocalPosition: state_.tween = tween::localMove(t, endValue, duration); break;
    case Property::Rotation: state_.tween = tween::rotate(t, endValue, duration, RotateMode::FastBeyond360); break;
    case Property::LocalRotation: state_.tween = tween::localRotate(t, endValue, duration, RotateMode::FastBeyond360); break;
    case Property::Scale: state_.tween = tween::scale(t, endValue, duration); break;
    // The peak counts from the recorded scale: 1 with an endValue of 0.2 peaks at 1.2, even when
    // an earlier punch is cut short. A duration of 0.3 gives each way 0.15.
    case Property::PunchScale:
      // Out to start + endValue and back once.
      state_.tween = tween::scale(t, state_.startVec + endValue, duration / 2).setLoops(2, LoopType::Yoyo);
      break;
    case Property::ShakeRotation: state_.tween = tween::shakeRotation(t, duration, endValue); break;
  }
  // The punch target already contains the start scale, and a shake has no end value to offset.
  if (relative && property != Property::PunchScale && property != Property::ShakeRotation) state_.tween.setRelative(true);
  state_.tween.setEase(ease).setDelay(delay).setIgnoreTimeScale(ignoreTimeScale);
  // A punch needs its own two loops; the default loops of 1 would drop the way back.
  if (property != Property::PunchScale) state_.tween.setLoops(loops, loopType);
  ++state_.played;
}

void DesignedTween::restart() {
  // Before the first play there is nothing to put back, and play() records the current value.
  if (state_.captured) applyStart();
  play();
}

void DesignedTween::rewind() {
  // Killed first, so the tween cannot move the value again after it is put back.
  state_.tween.kill(false);
  if (state_.captured) applyStart();
}

namespace tween {
namespace {
// Walks the object's designed tweens with that id without building a list (called on every hit).
template <class F>
int forEachWithId(GameObject& go, std::string_view id, F fn) {
  // An empty id is compared like any other and so finds the tweens whose id was left unset.
  int n = 0;
  const auto& comps = go.components();
  for (size_t i = 0; i < comps.size(); ++i)
    if (auto* d = dynamic_cast<DesignedTween*>(comps[i].get()); d && d->id == id) {
      fn(*d);
      ++n;
    }
  return n;
}
}  // namespace

int restartById(GameObject& go, std::string_view id) {
  return forEachWithId(go, id, [](DesignedTween& d) { d.restart(); });
}
int rewindById(GameObject& go, std::string_view id) {
  return forEachWithId(go, id, [](DesignedTween& d) { d.rewind(); });
}
}  // namespace tween

}  // namespace eng
