#pragma once
// The in-run bar: fills as the character closes in on the stage's end point (the object tagged
// "FillerEndPoint"), measured as the share of the straight-line distance covered since the bar
// started. Its labels are the played stage's number and the next one.
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Progress_Bar : public eng::Behaviour {
 public:
  ENG_COMPONENT(Progress_Bar)

  static constexpr const char* kEndPointTag = "FillerEndPoint";

  // The published bar; reads empty once it is destroyed.
  static inline eng::ClassWide<eng::Ref<Progress_Bar>> Instance;

  eng::Ref<eng::GameObject> endPoint;
  eng::Ref<eng::Image> uiFillImage;
  eng::Ref<eng::Text> uiStartText;  // current stage number
  eng::Ref<eng::Text> uiEndText;    // next stage number
  float totalDistance = 0;          // character to end point when the bar started

  void awake() override;
  void start() override;
  void update() override;

 private:
  // The character's transform, or null when there is no character.
  [[nodiscard]] static eng::Transform* character();
};

}  // namespace game
