#include "content/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {
namespace {

std::string typeName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number with a fraction";
    default: return "an unsupported value";
  }
}

// JSON pointer escaping of one key (RFC 6901).
std::string escapeKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace

nlohmann::json parseJson(std::string_view file, std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is 1-based and points just past the offending character.
    size_t at = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
    int line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // nlohmann's text starts with "[json.exception.parse_error.101] parse error at line..."; keep
    // the part after the last ": " which says what was wrong.
    auto cut = what.rfind(": ");
    std::string reason = cut == std::string::npos ? what : what.substr(cut + 2);
    throw ContentError(std::string(file) + ": line " + std::to_string(line) + ", column " +
                       std::to_string(column) + ": not valid JSON (" + reason + ")");
  }
}

Node::Node(const nlohmann::json& value, std::string file, std::string place)
    : value_(&value), file_(std::move(file)), place_(std::move(place)) {}

void Node::fail(std::string_view what) const { throw ContentError(file_ + ": " + place() + ": " + std::string(what)); }

void Node::wrongType(std::string_view expected) const {
  fail("expected " + std::string(expected) + ", found " + typeName(*value_));
}

const Node& Node::expectObject(std::initializer_list<std::string_view> allowed) const {
  if (!value_->is_object()) wrongType("an object");
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    std::string known;
    for (auto a : allowed) known += (known.empty() ? "" : ", ") + std::string(a);
    Node(it.value(), file_, place_ + "/" + escapeKey(it.key()))
        .fail("unknown field \"" + it.key() + "\" (known fields: " + known + ")");
  }
  return *this;
}

bool Node::has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

Node Node::at(std::string_view key) const {
  if (!value_->is_object()) wrongType("an object");
  auto it = value_->find(key);
  if (it == value_->end()) fail("missing field \"" + std::string(key) + "\"");
  return Node(*it, file_, place_ + "/" + escapeKey(key));
}

std::vector<Node> Node::items() const {
  if (!value_->is_array()) wrongType("an array");
  std::vector<Node> out;
  out.reserve(value_->size());
  for (size_t i = 0; i < value_->size(); ++i) out.emplace_back((*value_)[i], file_, place_ + "/" + std::to_string(i));
  return out;
}

int Node::asInt() const {
  if (!value_->is_number_integer()) wrongType("an integer");
  auto v = value_->get<int64_t>();
  if (value_->is_number_unsigned() && value_->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max()))
    fail("the integer is too large");
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail("the integer is too large");
  return static_cast<int>(v);
}

float Node::asFloat() const {
  if (!value_->is_number()) wrongType("a number");
  double d = value_->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e9) fail("the number is out of range");
  return static_cast<float>(d);
}

std::string Node::asString() const {
  if (!value_->is_string()) wrongType("a string");
  return value_->get<std::string>();
}

bool Node::asBool() const {
  if (!value_->is_boolean()) wrongType("a boolean");
  return value_->get<bool>();
}

int Node::intOr(std::string_view key, int fallback) const { return has(key) ? at(key).asInt() : fallback; }
float Node::floatOr(std::string_view key, float fallback) const { return has(key) ? at(key).asFloat() : fallback; }
std::string Node::stringOr(std::string_view key, std::string fallback) const {
  return has(key) ? at(key).asString() : std::move(fallback);
}

}  // namespace content
