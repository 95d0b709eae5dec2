#pragma once
// A value passed to or answered by the host: nothing, a boolean, an integer, a float or a string.
#include <concepts>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class HostValue {
 public:
  using Storage = std::variant<std::monostate, bool, int, float, std::string>;

  HostValue() = default;
  HostValue(bool b) : v_(b) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  HostValue(T i) : v_(static_cast<int>(i)) {}
  template <std::floating_point T>
  HostValue(T f) : v_(static_cast<float>(f)) {}
  HostValue(const char* s) : v_(std::string(s ? s : "")) {}
  HostValue(std::string s) : v_(std::move(s)) {}
  HostValue(std::string_view s) : v_(std::string(s)) {}

  [[nodiscard]] bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
  [[nodiscard]] bool isBool() const { return std::holds_alternative<bool>(v_); }
  [[nodiscard]] bool isInt() const { return std::holds_alternative<int>(v_); }
  [[nodiscard]] bool isFloat() const { return std::holds_alternative<float>(v_); }
  [[nodiscard]] bool isString() const { return std::holds_alternative<std::string>(v_); }

  // The value as the kind asked for, or `def` when it holds another kind (an int reads as a
  // float, though).
  [[nodiscard]] bool asBool(bool def = false) const { return isBool() ? std::get<bool>(v_) : def; }
  [[nodiscard]] int asInt(int def = 0) const { return isInt() ? std::get<int>(v_) : def; }
  [[nodiscard]] float asFloat(float def = 0.0f) const {
    return isFloat() ? std::get<float>(v_) : isInt() ? static_cast<float>(std::get<int>(v_)) : def;
  }
  [[nodiscard]] std::string asString(std::string def = {}) const {
    return isString() ? std::get<std::string>(v_) : def;
  }
  // Readable form for logs and test messages: none, true, 3, 0.5, "text".
  [[nodiscard]] std::string toString() const;

  [[nodiscard]] const Storage& storage() const { return v_; }
  bool operator==(const HostValue&) const = default;

 private:
  Storage v_;
};

}  // namespace eng
