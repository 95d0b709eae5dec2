#pragma once
// The parent of the open-world area flags, flag i belonging to hunted insect i. A catch asks
// for the flag cut-scene through DisableFlag.
#include "engine/engine.h"

namespace game {

class FlagIdManager : public eng::Component {
 public:
  ENG_COMPONENT(FlagIdManager)

  // The published manager: the first live one.
  static inline eng::ClassWide<eng::Ref<FlagIdManager>> instance;
  [[nodiscard]] static FlagIdManager* Instance() { return instance.get().get(); }

  // The flag cut-scene for the flag of the caught insect `flag`. The flags' looks and the
  // cut-scene are not built yet: the call is logged as a warning and changes nothing.
  void DisableFlag(int flag);

  void awake() override;
};

}  // namespace game
