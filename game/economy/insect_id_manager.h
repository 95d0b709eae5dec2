#pragma once
// The parent of the open world's hunted insects. It indexes them once, on creation, in
// hierarchy order (the index is an insect's identity and part of its saved key), and aims the
// open-world arrow at the insect hunted at the character's evolution level.
#include <vector>

#include "engine/engine.h"

namespace game {

class InsectID;
class TriggerCheck;

class InsectIdManager : public eng::Behaviour {
 public:
  ENG_COMPONENT(InsectIdManager)

  // The published manager: the first live one.
  static inline eng::ClassWide<eng::Ref<InsectIdManager>> instance;
  [[nodiscard]] static InsectIdManager* Instance() { return instance.get().get(); }
  // Every InsectID under the manager, in hierarchy order.
  static inline eng::ClassWide<std::vector<eng::Ref<InsectID>>> insectIds;

  std::vector<eng::Ref<TriggerCheck>> aiCollider;
  // Entry i: the evolution level at which insect i is the arrow's target.
  std::vector<int> HaveTheseNumbers;
  int reqNumber = -1;  // the target insect; -1: none
  int id = -1;         // the last answer of ReturnID

  // Index of `insect` among insectIds (the last match); -1 when it is not there.
  int ReturnID(const InsectID* insect);
  // Aims the open-world arrow at the insect of the character's current level, or hides it when
  // there is none or that one is caught already.
  void SetNumber();
  void Try();
  // Shrinks by 1 the awareness radius of every trigger check under the manager, while the
  // character is at least as big as the first collectable under it.
  void GetSphereColliders();

  void awake() override;
};

}  // namespace game
