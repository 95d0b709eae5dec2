/*
 * Builds readable text by testing the value's kinds in turn.
 */
#include "engine/host/host_value.h"

#include <cstdio>

namespace eng {

std::string HostValue::toString() const {
  if (isBool()) return std::get<bool>(v_) ? "true" : "false";
  if (isInt()) return std::to_string(std::get<int>(v_));
  if (isFloat()) {
    char buf[32];
    // Six significant digits are kept, so 1234567 reads as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::get<float>(v_)));
    return buf;
  }
  if (isString()) return "\"" + std::get<std::string>(v_) + "\"";
  return "none";
}

}  // namespace eng
