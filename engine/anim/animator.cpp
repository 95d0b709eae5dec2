/*
 * Keeps parameters in a flat list and logs what is asked of the animator, stamped with game time.
 * Setting a trigger may enter a state through play(), so one call can leave two records. Much of
 * the code manages the history's memory: full-size blocks return to a shared pool when an animator
 * dies, and makeFullRoom() hands them out again. The pool has no lock, so animators must be built,
 * grown and destroyed on one thread.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <iterator>

#include "engine/core/time.h"

namespace eng {

namespace {
constexpr size_t kSpareRooms = 256;
// Never destroyed: animators may go after statics at exit.
std::vector<std::vector<Animator::Record>>& spareRooms() {
  static auto* rooms = [] {
    auto* r = new std::vector<std::vector<Animator::Record>>;
    r->reserve(kSpareRooms);
    return r;
  }();
  return *rooms;
}
}  // namespace

// The base starts empty so that the room is chosen before the records are copied; a plain vector
// copy need not keep the original's capacity.
Animator::History::History(const History& o) : std::vector<Record>() {
  if (o.capacity() >= kHistoryLimit)
    makeFullRoom();
  else
    reserve(std::max(kHistoryReserve, o.capacity()));
  assign(o.begin(), o.end());
}

Animator::History::~History() {
  auto& rooms = spareRooms();
  // Only full-size blocks are worth keeping. Refusing when the pool is at capacity also means the
  // push below never allocates inside a destructor.
  if (capacity() < kHistoryLimit || rooms.size() == rooms.capacity()) return;
  clear();
  rooms.push_back(std::move(static_cast<std::vector<Record>&>(*this)));
}

void Animator::History::makeFullRoom() {
  if (capacity() >= kHistoryLimit) return;
  auto& rooms = spareRooms();
  if (rooms.empty()) {
    reserve(kHistoryLimit);
    return;
  }
  std::vector<Record>& room = rooms.back();
  // Fewer than kHistoryLimit records exist here, so they fit the pooled block without allocating.
  // After the swap the pool's last slot holds the old small block, which pop_back frees.
  room.assign(std::make_move_iterator(begin()), std::make_move_iterator(end()));
  swap(room);
  rooms.pop_back();
}

// Name and type both have to match, so a float and a bool may share a name and keep separate
// values.
Animator::Param* Animator::find(std::string_view name, Type t) {
  for (auto& p : params_)
    if (p.type == t && p.name == name) return &p;
  return nullptr;
}

const Animator::Param* Animator::find(std::string_view name, Type t) const {
  for (auto& p : params_)
    if (p.type == t && p.name == name) return &p;
  return nullptr;
}

// The reference holds only until the next parameter is added, which may move the list.
Animator::Param& Animator::findOrAdd(std::string_view name, Type t) {
  if (Param* p = find(name, t)) return *p;
  params_.push_back(Param{std::string(name), t});
  return params_.back();
}

void Animator::record(Record::Kind k, std::string_view name, float v) {
  // At 512 records the oldest 256 go and the new one becomes the 257th. Erasing keeps the
  // capacity, so the block is not reallocated.
  if (history_.size() >= kHistoryLimit)
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(kHistoryLimit / 2));
  // A busy animator outgrows its first room once, straight to the limit.
  if (history_.size() == history_.capacity()) history_.makeFullRoom();
  history_.push_back(Record{k, std::string(name), v, static_cast<double>(Time::time())});
}

void Animator::setFloat(std::string_view name, float v) { findOrAdd(name, Type::Float).f = v; }

float Animator::getFloat(std::string_view name) const {
  const Param* p = find(name, Type::Float);
  return p ? p->f : 0.0f;
}

void Animator::setBool(std::string_view name, bool v) {
  // Has to be asked before findOrAdd creates the parameter. It lets a first write of false be
  // recorded although false is also the default.
  bool isNew = find(name, Type::Bool) == nullptr;
  Param& p = findOrAdd(name, Type::Bool);
  if (!isNew && p.b == v) return;  // no change, nothing to record
  p.b = v;
  record(Record::Kind::Bool, name, v ? 1.0f : 0.0f);
}

bool Animator::getBool(std::string_view name) const {
  const Param* p = find(name, Type::Bool);
  return p && p->b;
}

void Animator::setInteger(std::string_view name, int v) {
  bool isNew = find(name, Type::Integer) == nullptr;
  Param& p = findOrAdd(name, Type::Integer);
  if (!isNew && p.i == v) return;
  p.i = v;
  // Stored as a float, so the record is exact only up to 16777216 in magnitude; the parameter
  // itself keeps the full integer.
  record(Record::Kind::Integer, name, static_cast<float>(v));
}

int Animator::getInteger(std::string_view name) const {
  const Param* p = find(name, Type::Integer);
  return p ? p->i : 0;
}

void Animator::setTrigger(std::string_view name) {
  // Recorded ahead of the transition, so the history reads trigger, then play. The first
  // transition declared for a name wins.
  record(Record::Kind::Trigger, name, 1);
  for (auto& [trigger, state] : transitions_)
    if (trigger == name) {
      findOrAdd(name, Type::Trigger).b = false;  // consumed by the transition
      play(state);
      return;
    }
  findOrAdd(name, Type::Trigger).b = true;
}

void Animator::resetTrigger(std::string_view name) {
  if (Param* p = find(name, Type::Trigger)) p->b = false;
  // Recorded even if the trigger was never set, but no parameter is created for it.
  record(Record::Kind::ResetTrigger, name, 0);
}

bool Animator::isTriggerSet(std::string_view name) const {
  const Param* p = find(name, Type::Trigger);
  return p && p->b;
}

bool Animator::hasParameter(std::string_view name) const {
  return std::any_of(params_.begin(), params_.end(), [&](const Param& p) { return p.name == name; });
}

void Animator::play(std::string_view state, float normalizedTime) {
  state_.assign(state);
  record(Record::Kind::Play, state, normalizedTime);
}

void Animator::addTriggerTransition(std::string trigger, std::string state) {
  transitions_.emplace_back(std::move(trigger), std::move(state));
  // Driven by triggers all through play: its record gets its full room now, when it is built.
  history_.makeFullRoom();
}

// Counts only records still in the history, so the result can fall when old ones are dropped.
int Animator::triggerCount(std::string_view name) const {
  return static_cast<int>(std::count_if(history_.begin(), history_.end(), [&](const Record& r) {
    return r.kind == Record::Kind::Trigger && r.name == name;
  }));
}

int Animator::playCount(std::string_view state) const {
  return static_cast<int>(std::count_if(history_.begin(), history_.end(), [&](const Record& r) {
    return r.kind == Record::Kind::Play && r.name == state;
  }));
}

}  // namespace eng
