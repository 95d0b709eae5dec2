#include "engine/tween/designed_tween.h"

#include "engine/core/game_object.h"

namespace eng {

void DesignedTween::start() {
  if (autoPlay) play();
}

void DesignedTween::onDestroy() { tween_.kill(false); }

void DesignedTween::captureStart() {
  if (captured_) return;
  captured_ = true;
  Transform& t = transform();
  switch (property) {
    case Property::Position: startVec_ = t.position(); break;
    case Property::LocalPosition: startVec_ = t.localPosition(); break;
    case Property::Rotation: startRot_ = t.rotation(); break;
    case Property::LocalRotation:
    case Property::ShakeRotation: startRot_ = t.localRotation(); break;
    case Property::Scale:
    case Property::PunchScale: startVec_ = t.localScale(); break;
  }
}

void DesignedTween::applyStart() {
  Transform& t = transform();
  switch (property) {
    case Property::Position: t.setPosition(startVec_); break;
    case Property::LocalPosition: t.setLocalPosition(startVec_); break;
    case Property::Rotation: t.setRotation(startRot_); break;
    case Property::LocalRotation:
    case Property::ShakeRotation: t.setLocalRotation(startRot_); break;
    case Property::Scale:
    case Property::PunchScale: t.setLocalScale(startVec_); break;
  }
}

void DesignedTween::play() {
  captureStart();
  tween_.kill(false);
  Transform& t = transform();
  switch (property) {
    case Property::Position: tween_ = tween::move(t, endValue, duration); break;
    case Property::LocalPosition: tween_ = tween::localMove(t, endValue, duration); break;
    case Property::Rotation: tween_ = tween::rotate(t, endValue, duration, RotateMode::FastBeyond360); break;
    case Property::LocalRotation: tween_ = tween::localRotate(t, endValue, duration, RotateMode::FastBeyond360); break;
    case Property::Scale: tween_ = tween::scale(t, endValue, duration); break;
    case Property::PunchScale:
      // Out to start + endValue and back once.
      tween_ = tween::scale(t, startVec_ + endValue, duration / 2).setLoops(2, LoopType::Yoyo);
      break;
    case Property::ShakeRotation: tween_ = tween::shakeRotation(t, duration, endValue); break;
  }
  if (relative && property != Property::PunchScale && property != Property::ShakeRotation) tween_.setRelative(true);
  tween_.setEase(ease).setDelay(delay).setIgnoreTimeScale(ignoreTimeScale);
  if (property != Property::PunchScale) tween_.setLoops(loops, loopType);
  ++played_;
}

void DesignedTween::restart() {
  if (captured_) applyStart();
  play();
}

void DesignedTween::rewind() {
  tween_.kill(false);
  if (captured_) applyStart();
}

namespace tween {
int restartById(GameObject& go, std::string_view id) {
  std::vector<DesignedTween*> all;
  go.getComponents(all);
  int n = 0;
  for (auto* d : all)
    if (d->id == id) {
      d->restart();
      ++n;
    }
  return n;
}
int rewindById(GameObject& go, std::string_view id) {
  std::vector<DesignedTween*> all;
  go.getComponents(all);
  int n = 0;
  for (auto* d : all)
    if (d->id == id) {
      d->rewind();
      ++n;
    }
  return n;
}
}  // namespace tween

}  // namespace eng
