/*
 * Feeds the objects, and after them the saved values, through one running hash, so the result
 * depends on the order of the visits as well as on the values.
 */
#include "drivers/sim/state_hash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"

namespace drivers::sim {
namespace {

// FNV-1a over the bytes of each value, so equal states give equal hashes on any run.
class Fnv {
 public:
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 1099511628211ull;
    }
  }
  void text(std::string_view s) {
    // The length goes in ahead of the characters, so "ab" then "c" gives different bytes from "a"
    // then "bc".
    const uint64_t n = s.size();
    bytes(&n, sizeof n);
    bytes(s.data(), s.size());
  }
  void number(float f) {
    uint32_t bits;
    // The exact bits are hashed, without rounding: 0.0 and -0.0 count as different.
    std::memcpy(&bits, &f, sizeof bits);
    bytes(&bits, sizeof bits);
  }
  void number(int32_t i) { bytes(&i, sizeof i); }
  void vec(eng::Vec3 v) {
    number(v.x);
    number(v.y);
    number(v.z);
  }
  [[nodiscard]] uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

uint64_t stateHash() {
  Fnv f;
  eng::forEachObject(
      [&](eng::GameObject& go) {
        f.text(go.name());
        const unsigned char active = go.activeSelf() ? 1 : 0;
        f.bytes(&active, 1);
        const eng::Transform& t = go.transform();
        f.vec(t.localPosition());
        const eng::Quat q = t.localRotation();
        f.number(q.x);
        f.number(q.y);
        f.number(q.z);
        f.number(q.w);
        f.vec(t.localScale());
      },
      true);
  // A null pointer adds nothing, so an entry contributes its key and whichever value it has.
  eng::Prefs::store().forEachValue([&](const std::string& key, const int32_t* asInt, const float* asFloat) {
    f.text(key);
    if (asInt) f.number(*asInt);
    if (asFloat) f.number(*asFloat);
  });
  return f.value();
}

std::string stateHashText(uint64_t hash) {
  char buf[20];
  // Leading zeros are kept: 255 becomes 00000000000000ff. Sixteen digits and the terminator fit in
  // the 20 bytes.
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace drivers::sim
