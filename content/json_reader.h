#pragma once
// Strict reading of a designer's JSON file. Every value is reached through a Node that knows its
// file and its place (a JSON pointer such as /stages/2/path/0), so any complaint names both.
// A complaint ends the read (ContentError); the loader turns it into its failure message.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Deeper nesting than any content file needs is refused before parsing, so no later walk of the
// document can run out of stack.
inline constexpr size_t kMaxNesting = 64;

// Parses `text` as the file `file`. A syntax error, a number out of range or nesting past
// kMaxNesting names the line and column.
[[nodiscard]] nlohmann::json parseJson(std::string_view file, std::string_view text);

class Node {
 public:
  Node(const nlohmann::json& value, std::string file, std::string place = "");

  [[nodiscard]] const std::string& file() const { return file_; }
  // The JSON pointer of this value; "/" for the document itself.
  [[nodiscard]] std::string place() const { return place_.empty() ? "/" : place_; }

  // An object whose keys are all in `allowed`; a key outside it is an unknown field.
  const Node& expectObject(std::initializer_list<std::string_view> allowed) const;
  [[nodiscard]] bool has(std::string_view key) const;
  // A required field of an object.
  [[nodiscard]] Node at(std::string_view key) const;
  // The elements of an array.
  [[nodiscard]] std::vector<Node> items() const;

  [[nodiscard]] int asInt() const;
  [[nodiscard]] float asFloat() const;
  [[nodiscard]] std::string asString() const;
  [[nodiscard]] bool asBool() const;

  // The field's value, or `fallback` when the object has no such field.
  [[nodiscard]] int intOr(std::string_view key, int fallback) const;
  [[nodiscard]] float floatOr(std::string_view key, float fallback) const;
  [[nodiscard]] std::string stringOr(std::string_view key, std::string fallback) const;

  [[noreturn]] void fail(std::string_view what) const;

 private:
  [[noreturn]] void wrongType(std::string_view expected) const;
  const nlohmann::json* value_;
  std::string file_;
  std::string place_;
};

}  // namespace content
