#pragma once
// The gallery's designer data: how each item is unlocked, its price and its pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace GalarySystem {

enum class PaymentMethod : int32_t { Cash = 0, Ads = 1 };
enum class StoreItemType : int32_t { Character = 0, SpecialItem = 1 };

}  // namespace GalarySystem

namespace ThemeSystem::FIghtingSystem {

struct InsectProfile {
  GalarySystem::PaymentMethod paymentMethod = GalarySystem::PaymentMethod::Cash;
  std::string insectPicture;
  int32_t price = 0;  // coins, for Cash items
  std::string cashSprite;  // badge on a locked cash item
  std::string adSprite;    // badge on a locked advertisement item
};

// One profile per item of a gallery list, in list order.
struct GalleryInsectData {
  std::string insectPicture;
  std::vector<InsectProfile> profiles;
};

}  // namespace ThemeSystem::FIghtingSystem
