/*
 * Runs timed value changes from a pool of reusable slots, which callers reach through index and
 * generation handles. A factory takes a slot and fills in accessors and an end value, and the
 * setters adjust it before it starts. Each frame updateTweens passes live slots to advance, which
 * waits out the delay, captures the start value once, then eases the time and has apply write the
 * result. Ended slots are parked until the active list has been purged, and only then become free
 * again. All of it shares one pool without locks, so calls must come from one thread.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/random/random.h"

namespace eng {
namespace {

// Selects how apply turns the eased weight into a value; Quaternion and Shake also get their own
// treatment in capture.
enum class Kind : uint8_t { Values, Quaternion, Euler, Jump, Shake, Text, Delay };

struct Data {
  // Starts at 1 because 0 marks an empty handle; release raises it, so older handles stop
  // matching.
  uint32_t gen = 1;
  bool live = false;
  Kind kind = Kind::Values;
  ObjectId target;
  bool hasTarget = false;
  int dims = 1;
  // For a relative tween, amount keeps the given end while capture overwrites to with start +
  // amount.
  Values from{}, to{}, amount{};
  bool relative = false;
  std::function<Values()> get;
  std::function<void(const Values&)> set;
  // toFloat / toVec3 keep the caller's accessors as given: wrapping them in a Values accessor
  // would put a std::function inside another one, which never fits the inline buffer.
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Vec3()> getVec3;
  std::function<void(Vec3)> setVec3;
  std::function<void(const std::string&)> setText;
  std::string text;
  std::string shown;  // the part of text shown; its room is kept when the slot is used again
  // SIZE_MAX matches no real count, so the first update calls setText even when zero characters
  // show.
  size_t textChars = 0, shownChars = SIZE_MAX;
  // rotate: the amount as Euler angles, so a relative rotation ends at start + amount
  bool eulerAmount = false;
  Vec3 euler{};
  double duration = 0, delay = 0, elapsed = 0, delayElapsed = 0;
  bool started = false;
  bool updating = false;  // inside its own update: its callbacks stay alive until it returns
  Ease ease = Ease::OutQuad;
  bool ignoreTimeScale = false;
  int loops = 1, loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  std::function<void()> complete, onUpdate;
  // The frame of creation; updateTweens skips the tween until a later frame.
  uint64_t sinceFrame = 0;
  std::string id;
  // jump
  float power = 0;
  int jumps = 1;
  // shake
  Vec3 strength{};
  float vibrato = 10, randomness = 90;
  bool fadeOut = true;
  std::vector<Vec3> offsets;
};

// An index goes from free to active, on release also to released, and back to free at the end of
// updateTweens. Slots are held by pointer, so a Data* stays valid when a callback creates tweens
// and the slots vector grows.
struct Pool {
  std::vector<std::unique_ptr<Data>> slots;
  std::vector<uint32_t> free;
  // Released slots wait here until the active list no longer names them.
  std::vector<uint32_t> released;
  std::vector<uint32_t> active;  // in creation order
};

constexpr uint32_t kStock = 64;  // slots made at the start: tweens begin mid-play without allocating
// Room for a line or two of text in every slot, kept when the slot is used again, so a text
// tween (a typed message) begins and types without allocating.
constexpr size_t kTextRoom = 256;

std::unique_ptr<Data> newSlot() {
  auto d = std::make_unique<Data>();
  d->text.reserve(kTextRoom);
  d->shown.reserve(kTextRoom);
  return d;
}

Pool& pool() {
  // Created on first use and never deleted, so handles used during program shutdown still find a
  // pool.
  static Pool* p = [] {
    auto* made = new Pool();
    made->slots.reserve(4 * kStock);
    made->free.reserve(4 * kStock);
    made->released.reserve(4 * kStock);
    made->active.reserve(4 * kStock);
    for (uint32_t i = 0; i < kStock; ++i) made->slots.push_back(newSlot());
    // Handed out from index 0 up, as fresh slots would be.
    for (uint32_t i = kStock; i-- > 0;) made->free.push_back(i);
    return made;
  }();
  return *p;
}

// Resolves a handle to its slot, or null when it is empty, out of range or stale. A slot reused
// for a newer tween has another generation, so an old handle cannot touch the newcomer.
Data* data(const Tween& t) {
  auto& p = pool();
  if (t.gen == 0 || t.index >= p.slots.size()) return nullptr;
  Data* d = p.slots[t.index].get();
  return d->live && d->gen == t.gen ? d : nullptr;
}

Tween make(Kind kind, Ref<Object> target, double duration) {
  auto& p = pool();
  uint32_t idx;
  if (!p.free.empty()) {
    idx = p.free.back();
    p.free.pop_back();
  } else {
    idx = static_cast<uint32_t>(p.slots.size());
    p.slots.push_back(newSlot());
  }
  Data* d = p.slots[idx].get();
  // The generation and both string buffers must be taken out before the slot is reset: losing the
  // generation would revive old handles, and losing the buffers would make the next text allocate
  // again.
  uint32_t gen = d->gen;
  std::string text = std::move(d->text);
  std::string shown = std::move(d->shown);
  *d = Data{};
  d->gen = gen;
  d->text = std::move(text);
  d->text.clear();
  d->shown = std::move(shown);
  d->shown.clear();
  d->live = true;
  d->kind = kind;
  d->target = target.id();
  // Generation 0 means no target was given, which targetAlive treats as always alive.
  d->hasTarget = target.id().gen != 0;
  d->duration = std::max(0.0, duration);
  d->sinceFrame = engine().time.frame;
  p.active.push_back(idx);
  Tween t;
  t.index = idx;
  t.gen = gen;
  return t;
}

void dropCallbacks(Data* d) {
  d->get = {};
  d->set = {};
  d->getFloat = {};
  d->setFloat = {};
  d->getVec3 = {};
  d->setVec3 = {};
  d->setText = {};
  d->complete = {};
  d->onUpdate = {};
}

// A tween killed from one of its own callbacks is released once, here; its callbacks are dropped
// when its update returns, not while one of them is running.
void release(Data* d, uint32_t idx) {
  if (!d->live) return;
  d->live = false;
  // On wraparound 0 is skipped, since data() rejects it and the slot's next tween could never be
  // reached.
  if (++d->gen == 0) d->gen = 1;
  if (!d->updating) dropCallbacks(d);
  // Not put straight into free: the active list still names this index, and a new tween in the
  // slot would list it twice and be advanced twice per frame.
  pool().released.push_back(idx);
}

size_t countChars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;  // not a UTF-8 continuation byte
  return n;
}
// Byte length of the first `chars` characters.
size_t prefixBytes(const std::string& s, size_t chars) {
  // Stops at the first byte of the character after the wanted ones, so no character is split. For
  // "aéb" and 2 characters, a takes byte 0, é bytes 1 and 2, and b at index 3 ends the loop: the
  // result is 3. Asking for more than there are gives the full size.
  size_t i = 0;
  for (; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars-- == 0) break;
  return i;
}

// The target is looked up by id, so the check never dereferences a pointer to a destroyed object.
bool targetAlive(const Data& d) { return !d.hasTarget || detail::registry().resolve(d.target) != nullptr; }

// Reads the start value through whichever getter is set, then works out what depends on it: the
// relative end and the shake offsets. Text and Delay have no getter and keep a zero start.
void capture(Data& d) {
  if (d.get)
    d.from = d.get();
  else if (d.getFloat)
    d.from = {d.getFloat(), 0, 0, 0};
  else if (d.getVec3) {
    const Vec3 v = d.getVec3();
    d.from = {v.x, v.y, v.z, 0};
  }
  // Rotations can't be added component by component. An Euler amount is added to the start's
  // angles, while a quaternion amount is multiplied on the right, so it turns in the start's own
  // frame.
  if (d.relative && d.kind == Kind::Quaternion) {
    Quat from{d.from[0], d.from[1], d.from[2], d.from[3]};
    Quat to = d.eulerAmount ? Quat::euler(from.eulerAngles() + d.euler)
                            : from * Quat{d.amount[0], d.amount[1], d.amount[2], d.amount[3]};
    to = to.normalized();
    d.to = {to.x, to.y, to.z, to.w};
  } else if (d.relative) {
    // From 5 with an amount of 3, the end becomes 8.
    for (int i = 0; i < 4; ++i) d.to[i] = d.from[i] + d.amount[i];
  }
  if (d.kind == Kind::Shake) {
    // Offsets from the original value; the last one returns to it.
    int n = std::max(2, static_cast<int>(std::lround(d.vibrato * d.duration)));
    // One extra entry stays zero, so the last segment leads back to the start. A vibrato of 10
    // over 0.5 s gives n = 5 and six entries; with fadeOut the five offsets are scaled by 1, 0.8,
    // 0.6, 0.4 and 0.2.
    d.offsets.assign(static_cast<size_t>(n + 1), Vec3{});
    Vec3 dir = Random::onUnitSphere();
    for (int k = 0; k < n; ++k) {
      float fade = d.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
      Quat turn = Quat::euler(Random::range(-d.randomness, d.randomness), Random::range(-d.randomness, d.randomness),
                              Random::range(-d.randomness, d.randomness));
      // Each direction is the opposite of the one before, turned by random angles, so the value
      // swings across the start instead of drifting to one side.
      dir = (turn * -dir).normalized();
      d.offsets[static_cast<size_t>(k)] = Vec3::scale(dir, d.strength) * fade;
    }
  }
}

// Computes the value for eased weight e and hands it to the one setter that is set. With atEnd the
// end is written directly, so rounding or an ease that doesn't finish exactly on 1 leaves no
// error.
void apply(Data& d, float e, bool atEnd) {
  Values v{};
  switch (d.kind) {
    case Kind::Values:
    case Kind::Euler:
      for (int i = 0; i < d.dims; ++i) v[i] = atEnd ? d.to[i] : d.from[i] + (d.to[i] - d.from[i]) * e;
      break;
    case Kind::Quaternion: {
      Quat a{d.from[0], d.from[1], d.from[2], d.from[3]}, b{d.to[0], d.to[1], d.to[2], d.to[3]};
      Quat q = atEnd ? b : Quat::slerp(a, b, e);
      v = {q.x, q.y, q.z, q.w};
      break;
    }
    case Kind::Jump: {
      for (int i = 0; i < 3; ++i) v[i] = atEnd ? d.to[i] : d.from[i] + (d.to[i] - d.from[i]) * e;
      if (!atEnd) {
        // Splits the path into equal arcs and takes the position u within the current one. With 2
        // jumps and e = 0.25, u is 0.5 and the lift is power * 4 * 0.5 * 0.5 = power, the top of
        // the first arc. The lift is added to the straight path's y.
        float u = e * static_cast<float>(d.jumps);
        u -= std::floor(u);
        v[1] += d.power * 4.0f * u * (1.0f - u);
      }
      break;
    }
    case Kind::Shake: {
      Vec3 off{};
      if (!atEnd && !d.offsets.empty()) {
        // Segments: from the original to each offset in turn, the last one back to the original.
        float s = e * static_cast<float>(d.offsets.size());
        size_t k = std::min(static_cast<size_t>(s), d.offsets.size() - 1);
        Vec3 a = k == 0 ? Vec3{} : d.offsets[k - 1];
        off = Vec3::lerp(a, d.offsets[k], s - static_cast<float>(k));
      }
      // Four dims mean the value is a rotation, so the offset is applied as Euler degrees on top
      // of the start; otherwise it is added to a position.
      if (d.dims == 4) {
        Quat base{d.from[0], d.from[1], d.from[2], d.from[3]};
        Quat q = base * Quat::euler(off);
        v = {q.x, q.y, q.z, q.w};
      } else {
        v = {d.from[0] + off.x, d.from[1] + off.y, d.from[2] + off.z, 0};
      }
      break;
    }
    case Kind::Text: {
      // Whole characters only (UTF-8), and only when one more shows.
      size_t n = atEnd ? d.textChars : static_cast<size_t>(std::floor(e * static_cast<float>(d.textChars)));
      // An overshooting ease can ask for more characters than exist.
      n = std::min(n, d.textChars);
      if (n == d.shownChars) return;
      d.shownChars = n;
      if (d.setText) {
        d.shown.assign(d.text, 0, prefixBytes(d.text, n));
        d.setText(d.shown);
      }
      return;
    }
    case Kind::Delay:
      return;
  }
  if (d.set)
    d.set(v);
  else if (d.setFloat)
    d.setFloat(v[0]);
  else if (d.setVec3)
    d.setVec3({v[0], v[1], v[2]});
}

// Runs one tween's update; returns false when it ended.
bool advance(Data& d, double dt, bool& runComplete) {
  if (!d.started) {
    d.delayElapsed += dt;
    // The small slack lets a delay end on the expected frame despite rounding in the summed frame
    // times.
    if (d.delayElapsed < d.delay - 1e-9) return true;
    // Time beyond the delay counts towards the tween: a 0.5 s delay reached at 0.52 s starts it
    // 0.02 s in.
    dt = d.delayElapsed - d.delay;
    d.started = true;
    capture(d);
    // The getter is caller code and may have killed this tween.
    if (!d.live) return false;
  }
  d.elapsed += dt;
  // Passes more than once when a long frame covers several loops. With duration 1, 3 loops and 2.5
  // s elapsed, two loops are counted off and the value is set at 0.5 of the third. Ends of loops
  // passed on the way are not written.
  for (;;) {
    bool done = d.elapsed >= d.duration - 1e-9;
    float t = d.duration > 0 ? static_cast<float>(std::min(1.0, d.elapsed / d.duration)) : 1.0f;
    if (!done) {
      apply(d, evaluateEase(d.ease, t), false);
      // The setter may have killed the tween, and then no further callback may run.
      if (d.live && d.onUpdate) d.onUpdate();
      return true;
    }
    // A negative loop count always has another loop to go.
    bool more = d.loops < 0 || d.loopsDone + 1 < d.loops;
    if (!more) {
      apply(d, 1.0f, true);
      if (d.live && d.onUpdate) d.onUpdate();
      runComplete = d.live;
      return false;
    }
    ++d.loopsDone;
    d.elapsed -= d.duration;
    // The next loop runs the other way by trading ends: 0 to 10 becomes 10 to 0.
    if (d.loopType == LoopType::Yoyo) {
      std::swap(d.from, d.to);
    } else if (d.loopType == LoopType::Incremental) {
      // The next loop starts at the old end and covers the same step: 0 to 10 becomes 10 to 20.
      for (int i = 0; i < 4; ++i) {
        float step = d.to[i] - d.from[i];
        d.from[i] = d.to[i];
        d.to[i] += step;
      }
    }
    // A zero-length loop is always done, so endless loops would never leave this for. One loop is
    // counted per update instead.
    if (d.duration <= 0) return true;
  }
}

Values vec(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Values quat(Quat q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

bool Tween::active() const { return data(*this) != nullptr; }

void Tween::kill(bool complete) {
  Data* d = data(*this);
  if (!d) return;
  std::function<void()> cb;
  if (complete && targetAlive(*d)) {
    // A tween killed before its start has no start value yet, and a relative one or a shake has no
    // real end until capture works it out.
    if (!d->started) capture(*d);
    apply(*d, 1.0f, true);
    // Moved out because release clears the slot's callbacks. It runs after the release, so the
    // callback already sees this tween as inactive.
    cb = std::move(d->complete);
  }
  release(d, index);
  if (cb) cb();
}

// Like the other setters, does nothing on an ended tween and still returns the handle, so a chain
// of calls goes on working.
Tween& Tween::setEase(Ease e) {
  if (Data* d = data(*this)) d->ease = e;
  return *this;
}
Tween& Tween::setDelay(double s) {
  if (Data* d = data(*this)) d->delay = std::max(0.0, s);
  return *this;
}
Tween& Tween::setRelative(bool on) {
  if (Data* d = data(*this)) {
    // The check on relative keeps a repeated call from copying the end again. Since only capture
    // reads the flag, it must be set before the tween starts.
    if (on && !d->relative) d->amount = d->to;
    d->relative = on;
  }
  return *this;
}
Tween& Tween::setIgnoreTimeScale(bool on) {
  if (Data* d = data(*this)) d->ignoreTimeScale = on;
  return *this;
}
Tween& Tween::setLoops(int loops, LoopType type) {
  if (Data* d = data(*this)) {
    // Zero loops would have no meaning to advance, so it counts as one.
    d->loops = loops == 0 ? 1 : loops;
    d->loopType = type;
  }
  return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
  if (Data* d = data(*this)) d->complete = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
  if (Data* d = data(*this)) d->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::setId(std::string id) {
  if (Data* d = data(*this)) d->id = std::move(id);
  return *this;
}
// Progress within the current loop, before easing: 0 during the delay, and 1 for an ended tween or
// a zero duration.
float Tween::elapsedPercentage() const {
  Data* d = data(*this);
  if (!d) return 1.0f;
  return d->duration > 0 ? static_cast<float>(std::min(1.0, d->elapsed / d->duration)) : 1.0f;
}

namespace tween {

Tween toValues(Ref<Object> target, int dims, std::function<Values()> get, std::function<void(const Values&)> set,
               Values end, double duration) {
  Tween t = make(Kind::Values, target, duration);
  Data* d = data(t);
  d->dims = dims;
  d->get = std::move(get);
  d->set = std::move(set);
  d->to = end;
  return t;
}

Tween toFloat(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float end,
              double duration) {
  // The Values accessors must stay empty, since capture and apply try them first and would pass
  // over the typed ones set below.
  Tween t = toValues(target, 1, nullptr, nullptr, {end, 0, 0, 0}, duration);
  Data* d = data(t);
  d->getFloat = std::move(get);
  d->setFloat = std::move(set);
  return t;
}

Tween toVec3(Ref<Object> target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
             double duration) {
  Tween t = toValues(target, 3, nullptr, nullptr, vec(end), duration);
  Data* d = data(t);
  d->getVec3 = std::move(get);
  d->setVec3 = std::move(set);
  return t;
}

Tween toText(Ref<Object> target, std::function<void(const std::string&)> set, std::string text, double duration) {
  Tween t = make(Kind::Text, target, duration);
  Data* d = data(t);
  d->setText = std::move(set);
  d->text = std::move(text);
  // Counted once here, as apply needs the total on each update.
  d->textChars = countChars(d->text);
  // Keeps the typing speed even, unlike the default OutQuad.
  d->ease = Ease::Linear;
  return t;
}

Tween toText(Ref<Object> target, std::function<void(const std::string&)> set, std::string_view text, double duration) {
  Tween t = make(Kind::Text, target, duration);
  Data* d = data(t);
  d->setText = std::move(set);
  d->text.assign(text);  // into the slot's room
  // Text longer than the kept room grows the shown buffer now, so later updates don't allocate
  // while typing.
  if (d->shown.capacity() < d->text.size()) d->shown.reserve(d->text.size());
  d->textChars = countChars(d->text);
  d->ease = Ease::Linear;
  return t;
}

// The accessors hold a bare pointer. Passing the transform as target as well is what protects
// them: updateTweens and kill check that it is alive before using them.
Tween move(Transform& t, Vec3 end, double duration) {
  Transform* p = &t;
  return toVec3(Ref<Object>(p), [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); }, end, duration);
}
Tween localMove(Transform& t, Vec3 end, double duration) {
  Transform* p = &t;
  return toVec3(
      Ref<Object>(p), [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, end, duration);
}
// The setter reads the whole position again and replaces y alone, so something else can move x and
// z meanwhile.
Tween moveY(Transform& t, float end, double duration) {
  Transform* p = &t;
  return toFloat(
      Ref<Object>(p), [p] { return p->position().y; },
      [p](float y) {
        Vec3 v = p->position();
        v.y = y;
        p->setPosition(v);
      },
      end, duration);
}
Tween localMoveY(Transform& t, float end, double duration) {
  Transform* p = &t;
  return toFloat(
      Ref<Object>(p), [p] { return p->localPosition().y; },
      [p](float y) {
        Vec3 v = p->localPosition();
        v.y = y;
        p->setLocalPosition(v);
      },
      end, duration);
}

// Fast blends quaternions with slerp; the other mode blends the three angles separately.
static Tween rotateImpl(Transform& t, Vec3 endEuler, double duration, RotateMode mode, bool local) {
  Transform* p = &t;
  if (mode == RotateMode::Fast) {
    Quat end = Quat::euler(endEuler);
    Tween tw = make(Kind::Quaternion, Ref<Object>(p), duration);
    Data* d = data(tw);
    d->dims = 4;
    d->get = [p, local] { return quat(local ? p->localRotation() : p->rotation()); };
    d->set = [p, local](const Values& v) {
      Quat q{v[0], v[1], v[2], v[3]};
      local ? p->setLocalRotation(q) : p->setRotation(q);
    };
    d->to = quat(end);
    // Makes a relative rotation add endEuler to the start's angles instead of multiplying by the
    // quaternion in to.
    d->eulerAmount = true;
    d->euler = endEuler;
    return tw;
  }
  // Euler angles interpolated as numbers, so a full turn (0 -> 360) spins once.
  Tween tw = make(Kind::Euler, Ref<Object>(p), duration);
  Data* d = data(tw);
  d->dims = 3;
  d->get = [p, local] { return vec(local ? p->localEulerAngles() : p->eulerAngles()); };
  d->set = [p, local](const Values& v) {
    Vec3 e{v[0], v[1], v[2]};
    local ? p->setLocalEulerAngles(e) : p->setEulerAngles(e);
  };
  d->to = vec(endEuler);
  return tw;
}

Tween rotate(Transform& t, Vec3 e, double duration, RotateMode mode) { return rotateImpl(t, e, duration, mode, false); }
Tween localRotate(Transform& t, Vec3 e, double duration, RotateMode mode) {
  return rotateImpl(t, e, duration, mode, true);
}
// Leaves eulerAmount false, so a relative end is the start multiplied by the given quaternion.
Tween rotateQuaternion(Transform& t, Quat end, double duration) {
  Transform* p = &t;
  Tween tw = make(Kind::Quaternion, Ref<Object>(p), duration);
  Data* d = data(tw);
  d->dims = 4;
  d->get = [p] { return quat(p->rotation()); };
  d->set = [p](const Values& v) { p->setRotation({v[0], v[1], v[2], v[3]}); };
  d->to = quat(end);
  return tw;
}
Tween scale(Transform& t, Vec3 end, double duration) {
  Transform* p = &t;
  return toVec3(Ref<Object>(p), [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, end, duration);
}
Tween scale(Transform& t, float end, double duration) { return scale(t, Vec3{end, end, end}, duration); }

static Tween jumpImpl(Transform& t, Vec3 end, float power, int jumps, double duration, bool local) {
  Transform* p = &t;
  Tween tw = make(Kind::Jump, Ref<Object>(p), duration);
  Data* d = data(tw);
  d->dims = 3;
  d->get = [p, local] { return vec(local ? p->localPosition() : p->position()); };
  d->set = [p, local](const Values& v) {
    Vec3 w{v[0], v[1], v[2]};
    local ? p->setLocalPosition(w) : p->setPosition(w);
  };
  d->to = vec(end);
  d->power = power;
  // At least one arc: with zero, u would stay 0 and the path would be flat.
  d->jumps = std::max(1, jumps);
  d->ease = Ease::Linear;
  return tw;
}
Tween jump(Transform& t, Vec3 end, float power, int jumps, double duration) {
  return jumpImpl(t, end, power, jumps, duration, false);
}
Tween localJump(Transform& t, Vec3 end, float power, int jumps, double duration) {
  return jumpImpl(t, end, power, jumps, duration, true);
}

// No end value is set, because apply builds a shake from the start and the offsets. The rotation
// changed is the local one.
Tween shakeRotation(Transform& t, double duration, Vec3 strength, float vibrato, float randomness, bool fadeOut) {
  Transform* p = &t;
  Tween tw = make(Kind::Shake, Ref<Object>(p), duration);
  Data* d = data(tw);
  d->dims = 4;
  d->get = [p] { return quat(p->localRotation()); };
  d->set = [p](const Values& v) { p->setLocalRotation({v[0], v[1], v[2], v[3]}); };
  d->strength = strength;
  d->vibrato = vibrato;
  d->randomness = randomness;
  d->fadeOut = fadeOut;
  d->ease = Ease::Linear;
  return tw;
}

Tween shakePosition(Transform& t, double duration, Vec3 strength, float vibrato, float randomness, bool fadeOut) {
  Transform* p = &t;
  Tween tw = make(Kind::Shake, Ref<Object>(p), duration);
  Data* d = data(tw);
  // Three dims make apply add the offsets to the local position instead of composing a rotation.
  d->dims = 3;
  d->get = [p] { return vec(p->localPosition()); };
  d->set = [p](const Values& v) { p->setLocalPosition({v[0], v[1], v[2]}); };
  d->strength = strength;
  d->vibrato = vibrato;
  d->randomness = randomness;
  d->fadeOut = fadeOut;
  d->ease = Ease::Linear;
  return tw;
}

Tween delayedCall(double delay, std::function<void()> fn, bool ignoreTimeScale) {
  // The wait is stored as the duration, not the delay. Apply writes nothing for this kind, so the
  // completion callback is the whole effect, and killing the tween without complete cancels it.
  Tween t = make(Kind::Delay, nullptr, delay);
  Data* d = data(t);
  d->complete = std::move(fn);
  d->ignoreTimeScale = ignoreTimeScale;
  d->ease = Ease::Linear;
  return t;
}

// Kills the live tweens that pass the test, through ordinary handles so that kill's rules hold.
// The loop goes by index and reads the size each time because callbacks may grow the list; a
// matching tween added that way is ended too.
template <class Pred>
static int killMatching(Pred matches, bool complete) {
  auto& p = pool();
  int n = 0;
  for (size_t i = 0; i < p.active.size(); ++i) {  // a completion callback may add tweens
    uint32_t idx = p.active[i];
    Data* d = p.slots[idx].get();
    if (d->live && matches(*d)) {
      Tween t;
      t.index = idx;
      t.gen = d->gen;
      t.kill(complete);
      ++n;
    }
  }
  return n;
}

int killAll(ObjectId target, bool complete) {
  return killMatching([&](const Data& d) { return d.hasTarget && d.target == target; }, complete);
}

int killById(std::string_view id) {
  return killMatching([&](const Data& d) { return d.id == id; }, false);
}

int countOf(ObjectId target) {
  int n = 0;
  for (uint32_t idx : pool().active) {
    Data* d = pool().slots[idx].get();
    // Killed tweens stay listed until the next update purges them, so live has to be checked.
    n += d->live && d->hasTarget && d->target == target ? 1 : 0;
  }
  return n;
}

int activeCount() {
  int n = 0;
  for (uint32_t idx : pool().active) n += pool().slots[idx]->live ? 1 : 0;
  return n;
}

}  // namespace tween

namespace detail {

void updateTweens(double dt, double unscaledDt, uint64_t frame) {
  auto& p = pool();
  // Fixed up front, so tweens created by callbacks wait for a later update.
  size_t n = p.active.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t idx = p.active[i];
    Data* d = p.slots[idx].get();
    if (!d->live || d->sinceFrame >= frame) continue;
    if (!targetAlive(*d)) {
      release(d, idx);
      continue;
    }
    bool runComplete = false;
    // While this is set, release leaves the callbacks alone, because destroying a std::function
    // that is still running would pull its captures from under it.
    d->updating = true;
    bool running = advance(*d, d->ignoreTimeScale ? unscaledDt : dt, runComplete);
    d->updating = false;
    if (!d->live) {  // killed by one of its own callbacks: already released
      dropCallbacks(d);
      continue;
    }
    if (!running) {
      // Taken out and released before the call, so the callback can start a new tween or query
      // this one as ended. The slot can't be reused yet, as its index waits in released.
      std::function<void()> cb = std::move(d->complete);
      release(d, idx);
      if (runComplete && cb) cb();
    }
  }
  // The active list is purged before released indices become free; the other order could hand out
  // a slot that is still listed.
  std::erase_if(p.active, [&](uint32_t idx) { return !p.slots[idx]->live; });
  p.free.insert(p.free.end(), p.released.begin(), p.released.end());
  p.released.clear();
}

void resetTweens() {
  auto& p = pool();
  // Releasing raises each generation, so handles from before the reset stay dead when slots are
  // reused. The lists are then rebuilt from scratch, which also drops the indices release has just
  // queued.
  for (uint32_t idx = 0; idx < p.slots.size(); ++idx)
    if (p.slots[idx]->live) release(p.slots[idx].get(), idx);
  p.active.clear();
  p.released.clear();
  p.free.clear();
  // Pushed in ascending order and taken from the back, so the highest index is handed out first
  // after a reset.
  for (uint32_t idx = 0; idx < p.slots.size(); ++idx) p.free.push_back(idx);
}

}  // namespace detail
}  // namespace eng
