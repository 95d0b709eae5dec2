#pragma once
// One-shot timers that need no component on the caller: each timer gets a scene object of its
// own whose hook advances it every frame, on the scaled frame time. The plain form runs an
// action once the time is up; the fill form also drives an image's fill over that time.
// An ended timer's object (and the timer itself, when nobody else holds it) is given back to a
// pool and taken by the next timer, so timers make nothing once the pool has grown.
//
// Timers live in the active scene: a scene load destroys their objects, so they never fire, and
// the first timer created afterwards finds the holder gone and starts a fresh list.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"

namespace MergeSystem {

class FunctionTimer : public std::enable_shared_from_this<FunctionTimer> {
 public:
  // Advances its timer every frame. It shares ownership, so a timer outlives its removal from
  // the list while it steps.
  class TimerHook : public eng::Behaviour {
   public:
    ENG_COMPONENT(TimerHook)
    std::shared_ptr<FunctionTimer> timer;
    void update() override {
      if (std::shared_ptr<FunctionTimer> t = timer) t->fill ? t->UpdateImage() : t->Update();
    }
  };

  // The running timers, in creation order.
  static inline eng::ClassWide<std::vector<std::shared_ptr<FunctionTimer>>> activeTimerList;
  // Present while the list belongs to the loaded scene.
  static inline eng::ClassWide<eng::Ref<eng::GameObject>> initObject;
  // The objects of ended timers, for the next ones.
  static inline eng::ClassWide<eng::ObjectPool> pool;

  std::function<void()> action;
  eng::Ref<eng::Image> image;  // fill form only; may be empty
  float timer = 0;             // seconds left
  float totalTime = 0;         // fill form: the starting time
  std::string timerName;       // may be empty
  eng::Ref<eng::GameObject> obj;
  bool antiClock = false;      // fill form: true runs the fill from full to empty
  bool isDestroySelf = false;  // ended: does nothing more
  bool hold = false;           // kept for the fill form's callers; nothing reads it
  bool fill = false;           // the fill form

  // Plain form: `action` once, in the first frame in which more than `timer` seconds passed.
  static std::shared_ptr<FunctionTimer> Create(std::function<void()> action, float timer,
                                               std::string timerName = {});
  // Fill form: as the plain form, and the image's fill moves from 1 to 0 (antiClock) or from
  // 0 to 1 over the time; it shows 1 in the frame the action runs.
  static std::shared_ptr<FunctionTimer> Create(std::function<void()> action, eng::Ref<eng::Image> image, float timer,
                                               std::string timerName, bool antiClock, bool hold);

  // Ends every running timer with that name, without running its action.
  static void StopeTimer(std::string_view timerName);
  static void RemoveTmer(const FunctionTimer* timer);
  static void InitObjNeeded();

  // Ends this timer: its object goes, and it leaves the list.
  void DestroySelf();

  void Update();
  void UpdateImage();

 private:
  static std::shared_ptr<FunctionTimer> make(std::function<void()> action, float timer, std::string timerName,
                                             bool fill);
};

}  // namespace MergeSystem
