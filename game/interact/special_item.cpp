/*
 * Hides every item before showing the chosen one: with three items, index 3 shows items[2]; empty
 * entries are skipped.
 */
#include "game/interact/special_item.h"

namespace game {

void SpecialItem::SetItemOnCHaracter(int index) {
  for (auto& item : items)
    if (item) item->setActive(false);
  if (index > 0 && index <= static_cast<int>(items.size())) {
    if (auto& item = items[static_cast<size_t>(index - 1)]) item->setActive(true);
  }
}

}  // namespace game
