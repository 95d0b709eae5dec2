#pragma once
// Carries its object along a WaypointPath: each frame update it advances speed * deltaTime
// along the path, puts the object at that point and (orientToPath) turns it to face the
// direction of travel.
//  startMove(): moves on from the current progress (startDistance at first, and again after
//  an open path's end was reached), placing the object at once.
//  pause()/resume(): hold and continue from the same distance.
//  stop(): halts where it is; resume() does not undo a stop, startMove() moves on from there.
//  restart(): back to startDistance and moving. setPath(): a new path, progress back to
//  startDistance (not moving until started).
//  At the end of an open path: with loop the mover wraps back to the start and keeps going,
//  otherwise it stays at the end and stops (reachedEnd()). Either way onReachedEnd is raised,
//  once per arrival. A closed path wraps seamlessly when looping.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/local_event.h"
#include "engine/path/waypoint_path.h"

namespace eng {

class PathMover : public Behaviour {
 public:
  ENG_COMPONENT(PathMover)

  // Editor-set fields.
  Ref<WaypointPath> path;
  float speed = 5.0f;          // world units per second
  bool loop = false;
  bool orientToPath = true;
  float startDistance = 0.0f;  // where startMove() begins
  bool moveOnStart = false;    // start moving in the start hook

  void startMove();
  void pause();
  void resume();
  void stop();
  void restart();
  void setPath(WaypointPath* newPath);
  void changeSpeed(float newSpeed) { speed = newSpeed; }
  // Jumps to `d` along the path (clamped), placing the object; keeps the moving state.
  void setDistance(float d);

  [[nodiscard]] bool isMoving() const { return moving_; }
  [[nodiscard]] bool isPaused() const { return paused_; }
  [[nodiscard]] float distance() const { return distance_; }
  [[nodiscard]] bool reachedEnd() const { return reachedEnd_; }

  LocalEvent<> onReachedEnd;

  void start() override;
  void update() override;

 private:
  void place();

  bool moving_ = false;
  bool paused_ = false;
  bool reachedEnd_ = false;
  bool fresh_ = true;  // no progress yet: startMove() begins at startDistance
  float distance_ = 0.0f;
};

}  // namespace eng
