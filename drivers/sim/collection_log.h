#pragma once
// Lines for the transcript about the power-ups and the open world's hunted insects and flags:
// every advertisement a power-up asks for, every reward it grants and every timed effect
// wearing off, every catch saved and every flag that turns. It only listens to the game's
// feeds; the session hands each line its game time.
#include <functional>
#include <string>

#include "engine/engine.h"

namespace drivers::sim {

class CollectionLog {
 public:
  using Say = std::function<void(const std::string&)>;
  // Where a power-up stands, in words ("at 50.0" along the stage path); empty when unknown.
  using Where = std::function<std::string(eng::Vec3)>;

  CollectionLog(Say say, Where where) : say_(std::move(say)), where_(std::move(where)) {}
  ~CollectionLog() { detach(); }
  CollectionLog(const CollectionLog&) = delete;
  CollectionLog& operator=(const CollectionLog&) = delete;

  // Listens to the feeds (again: a second call replaces the first).
  void attach();
  void detach();

  [[nodiscard]] int granted() const { return granted_; }

 private:
  Say say_;
  Where where_;
  int granted_ = 0;
  eng::EventToken powerUps_ = 0, caught_ = 0, flags_ = 0;
};

}  // namespace drivers::sim
