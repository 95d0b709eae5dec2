/*
 * Formats through a 16-byte buffer; a 32-bit int needs at most 12 bytes, terminator included.
 */
#include "game/util/two_digits.h"

#include <cstdio>

namespace game {

std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace game
