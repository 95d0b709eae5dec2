/*
 * Counts timers down frame by frame and recycles their parts. `Create` goes through `make`, which
 * takes an object from the pool or builds one and ties a timer to its hook; the hook then calls
 * `Update` or `UpdateImage` until the time drops below zero. The action runs first and
 * `DestroySelf` after it, which gives the object back and takes the timer off the list, so an
 * action can still stop its own timer by name.
 */
#include "game/util/function_timer.h"

#include <algorithm>

namespace MergeSystem {

void FunctionTimer::InitObjNeeded() {
  if (initObject.get()) return;
  initObject = eng::Ref<eng::GameObject>(eng::GameObject::create("FunctionTimer_InitObject"));
  activeTimerList = std::vector<std::shared_ptr<FunctionTimer>>{};
}

namespace {
constexpr std::string_view kPrefix = "FunctionTimer_";

// Compares without building the full name, which could allocate on each reuse. The length test
// makes prefix and suffix fill the name exactly: 14 plus 15 characters for "TutorialTextBox", so a
// 30-character name fails.
bool namedFor(const std::string& objectName, const std::string& timerName) {
  if (timerName.empty()) return objectName == "FunctionTimer";
  return objectName.size() == kPrefix.size() + timerName.size() && objectName.starts_with(kPrefix) &&
         objectName.ends_with(timerName);
}
}  // namespace

std::shared_ptr<FunctionTimer> FunctionTimer::make(std::function<void()> action, float timer, std::string timerName,
                                                   bool fill) {
  InitObjNeeded();
  eng::GameObject* go = pool->take();
  TimerHook* hook = nullptr;
  if (go) {
    if (!namedFor(go->name(), timerName))
      go->setName(timerName.empty() ? "FunctionTimer" : std::string(kPrefix) + timerName);
    hook = go->getComponent<TimerHook>();
  } else {
    go = eng::GameObject::create(timerName.empty() ? "FunctionTimer" : std::string(kPrefix) + timerName);
  }
  if (!hook) hook = go->addComponent<TimerHook>();
  // The last timer of this object is taken again unless someone still holds it.
  std::shared_ptr<FunctionTimer> t = hook->timer;
  // Two owners are expected here, the hook and `t`; a third means that someone else still holds
  // the old timer, which must not change under them.
  if (!t || t.use_count() > 2) t = std::make_shared<FunctionTimer>();
  hook->timer = nullptr;
  t->action = std::move(action);
  t->image = {};
  t->timer = timer;
  t->totalTime = 0;
  t->timerName = std::move(timerName);
  t->obj = eng::Ref<eng::GameObject>(go);
  t->antiClock = false;
  // A reused timer still carries true from its last end and would never count down.
  t->isDestroySelf = false;
  t->hold = false;
  t->fill = fill;
  hook->timer = t;
  return t;
}

std::shared_ptr<FunctionTimer> FunctionTimer::Create(std::function<void()> action, float timer,
                                                     std::string timerName) {
  auto t = make(std::move(action), timer, std::move(timerName), false);
  activeTimerList->push_back(t);
  return t;
}

std::shared_ptr<FunctionTimer> FunctionTimer::Create(std::function<void()> action, eng::Ref<eng::Image> image,
                                                     float timer, std::string timerName, bool antiClock, bool hold) {
  auto t = make(std::move(action), timer, std::move(timerName), true);
  t->image = image;
  t->totalTime = timer;
  t->antiClock = antiClock;
  t->hold = hold;
  if (eng::Image* img = t->image.get()) img->setFillAmount(antiClock ? 1.0f : 0.0f);
  activeTimerList->push_back(t);
  return t;
}

void FunctionTimer::Update() {
  if (isDestroySelf) return;
  timer -= eng::Time::deltaTime();
  // Strictly below zero: 0.5 seconds at 0.25 a frame leaves 0 after two frames, and the action
  // runs in the third.
  if (timer < 0) {
    if (action) action();
    DestroySelf();
  }
}

void FunctionTimer::UpdateImage() {
  if (isDestroySelf) return;
  const float dt = eng::Time::deltaTime();
  timer -= dt;
  eng::Image* img = image.get();
  if (timer < 0) {
    if (action) action();
    if ((img = image.get()) != nullptr) img->setFillAmount(1.0f);  // the action may have removed it
    DestroySelf();
    return;
  }
  // A zero duration ends by the countdown alone and is kept out of the division below; with a
  // `totalTime` of 2, a frame of 0.5 moves the fill by 0.25.
  if (img == nullptr || totalTime <= 0) return;
  const float change = dt / totalTime;
  img->setFillAmount(img->fillAmount() + (antiClock ? -change : change));
}

void FunctionTimer::DestroySelf() {
  // The action may already have stopped this timer by name.
  if (isDestroySelf) return;
  isDestroySelf = true;
  auto keep = shared_from_this();  // the list may hold the last owner
  pool->giveBack(obj.get());
  obj = nullptr;
  RemoveTmer(this);
}

void FunctionTimer::RemoveTmer(const FunctionTimer* timer) {
  InitObjNeeded();
  auto& list = *activeTimerList;
  auto it = std::find_if(list.begin(), list.end(), [timer](const auto& p) { return p.get() == timer; });
  if (it != list.end()) list.erase(it);
}

void FunctionTimer::StopeTimer(std::string_view timerName) {
  // Ending a timer removes it from the list, so the same index then holds the next one. The list
  // is read afresh at every step: ending a timer may replace it (see RemoveTmer).
  for (size_t i = 0; i < activeTimerList->size();) {
    std::shared_ptr<FunctionTimer> t = (*activeTimerList)[i];
    if (t->timerName != timerName) {
      ++i;
      continue;
    }
    t->DestroySelf();
    // A timer already marked as ended may stay where it is, and without this step the loop would
    // meet it forever.
    if (i < activeTimerList->size() && (*activeTimerList)[i] == t) ++i;  // not removed: move on
  }
}

}  // namespace MergeSystem
