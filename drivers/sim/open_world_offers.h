#pragma once
// The open world's power-up points as the session's player plays them: it walks into each point
// once (the nearest first) before it hunts. Every offer on the screen, also one opened again by
// walking through its point on the way to something else, is answered through its buttons: the
// catch-area offer with yes (a rewarded video) and, when no reward has come a moment later, no
// thanks; the level-up offer, whose video is asked for on the touch, with no thanks when no
// reward has come. While the catch-area offer shows, the player stands and reads it; the level-up
// offer it answers on the move.
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace drivers::sim {

class OpenWorldOffers {
 public:
  explicit OpenWorldOffers(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  // The area's points, when the open world opens.
  void gather();
  // The nearest point not walked into yet (its name in `name`), or null once all were.
  [[nodiscard]] eng::Transform* next(eng::Vec3 me, const std::string*& name) const;
  // The catch-area offer is on the screen (it stops the insect until it is answered).
  [[nodiscard]] bool stopped() const;
  // Once a frame: notes the points reached and answers an open offer.
  void afterFrame(eng::Vec3 me);

 private:
  struct Point {
    eng::Ref<eng::Transform> at;
    std::string name;
    float radius = 1;
    bool visited = false;
  };
  struct Offer {
    eng::Ref<eng::GameObject> panel;
    bool catchArea = false;  // else the level-up
    double seenAt = -1;      // real time it was first seen open, or -1 while hidden
    bool answeredYes = false;
  };
  void answer(Offer& o);

  std::function<void(const std::string&)> say_;
  std::vector<Point> points_;
  std::vector<Offer> offers_;
};

}  // namespace drivers::sim
