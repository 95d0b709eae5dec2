#pragma once
// Accessory switch on an insect model: shows at most one of its accessory objects.
#include <vector>

#include "engine/engine.h"

namespace game {

class SpecialItem : public eng::Component {
 public:
  ENG_COMPONENT(SpecialItem)

  std::vector<eng::Ref<eng::GameObject>> items;

  // Hides every item, then shows item `index` - 1; 0 (or an index past the list) shows none.
  void SetItemOnCHaracter(int index);
};

}  // namespace game
