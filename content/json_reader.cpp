/*
 * Parses a JSON text into a tree and hands out its values through checked accessors, throwing
 * ContentError at the first fault. parseJson scans the bracket depth, then runs the library's
 * event parser into TreeReader, which builds the tree and remembers where a failure happened. A
 * Node wraps one value of that tree; at() and items() make child Nodes with a longer place, and
 * the conversions check the type before they read the value.
 */
#include "content/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace content {
namespace {

// The parser stores 3 as an integer and 3.0 as a float, so 3.0 in an integer field is reported as
// "a number with a fraction".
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

// "line L, column C" of the byte at offset `at`.
std::string lineColumn(std::string_view text, size_t at) {
  at = std::min(at, text.size());
  int line = 1, column = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Offset of the bracket that opens a level deeper than kMaxNesting, if one does. Brackets inside
// strings do not count; the text need not be valid JSON (the parser judges that afterwards).
std::optional<size_t> tooDeepAt(std::string_view text) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth > 0 test keeps an unmatched closing bracket from wrapping the unsigned count to
      // a huge value.
      --depth;
    }
  }
  return std::nullopt;
}

// Builds the document through the library's own tree builder, but keeps a failure's position and
// reason instead of letting the builder throw: a number too large for a double comes back as a
// range error that would otherwise escape as a different exception type.
class TreeReader {
 public:
  explicit TreeReader(nlohmann::json& root) : tree_(root, false) {}
  bool null() { return tree_.null(); }
  bool boolean(bool v) { return tree_.boolean(v); }
  bool number_integer(nlohmann::json::number_integer_t v) { return tree_.number_integer(v); }
  bool number_unsigned(nlohmann::json::number_unsigned_t v) { return tree_.number_unsigned(v); }
  bool number_float(nlohmann::json::number_float_t v, const std::string& s) { return tree_.number_float(v, s); }
  bool string(std::string& v) { return tree_.string(v); }
  bool binary(nlohmann::json::binary_t& v) { return tree_.binary(v); }
  bool start_object(size_t n) { return tree_.start_object(n); }
  bool key(std::string& k) { return tree_.key(k); }
  bool end_object() { return tree_.end_object(); }
  bool start_array(size_t n) { return tree_.start_array(n); }
  bool end_array() { return tree_.end_array(); }
  bool parse_error(size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
    position_ = position;
    std::string what = e.what();
    if (e.id == 406) {
      // Point at the number itself rather than past it.
      position_ = position >= lastToken.size() ? position - lastToken.size() + 1 : 0;
      reason_ = "the number " + lastToken + " is out of range";
    } else {
      // The library's text reads "[json.exception.parse_error.101] parse error at line..."; keep the
      // part after the last ": ", which says what was wrong.
      auto cut = what.rfind(": ");
      reason_ = "not valid JSON (" + (cut == std::string::npos ? what : what.substr(cut + 2)) + ")";
    }
    return false;
  }

  [[nodiscard]] size_t position() const { return position_; }
  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  nlohmann::detail::json_sax_dom_parser<nlohmann::json> tree_;
  size_t position_ = 0;
  std::string reason_;
};

}  // namespace

nlohmann::json parseJson(std::string_view file, std::string_view text) {
  if (auto at = tooDeepAt(text))
    throw ContentError(std::string(file) + ": " + lineColumn(text, *at) + ": nested more than " +
                       std::to_string(kMaxNesting) + " levels deep");
  nlohmann::json root;
  TreeReader reader(root);
  bool parsed = false;
  std::string reason = "not valid JSON";
  try {
    // Strict by default: text left over after the first value is an error too.
    parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    reason = reader.reason().empty() ? reason : reader.reason();
  } catch (const nlohmann::json::exception& e) {
    // Covers what the library throws directly instead of passing to parse_error; parsed stays
    // false, so the throw below still runs.
    reason = std::string("not valid JSON (") + e.what() + ")";
  }
  if (!parsed) {
    // The position is 1-based and points just past the offending character.
    size_t at = reader.position() == 0 ? 0 : reader.position() - 1;
    throw ContentError(std::string(file) + ": " + lineColumn(text, at) + ": " + reason);
  }
  return root;
}

// Keeps the address of value, not a copy: the tree must stay alive and unchanged while this Node
// or a child made from it is in use.
Node::Node(const nlohmann::json& value, std::string file, std::string place)
    : value_(&value), file_(std::move(file)), place_(std::move(place)) {}

void Node::fail(std::string_view what) const { throw ContentError(file_ + ": " + place() + ": " + std::string(what)); }

void Node::wrongType(std::string_view expected) const {
  fail("expected " + std::string(expected) + ", found " + typeName(*value_));
}

const Node& Node::expectObject(std::initializer_list<std::string_view> allowed) const {
  if (!value_->is_object()) wrongType("an object");
  // Keys are checked for being known, not for being present; a missing one is reported later by
  // at(). The first unknown key ends the read.
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    std::string known;
    for (auto a : allowed) known += (known.empty() ? "" : ", ") + std::string(a);
    // A Node for the offending field makes the message point at that field rather than at its
    // object.
    Node(it.value(), file_, place_ + "/" + escapeKey(it.key()))
        .fail("unknown field \"" + it.key() + "\" (known fields: " + known + ")");
  }
  return *this;
}

// A field set to null counts as present. A value that is not an object gives false rather than an
// error.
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
  // Needed before the signed test: 18446744073709551615 read as int64_t becomes -1 and would pass
  // as a valid int.
  if (value_->is_number_unsigned() && value_->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max()))
    fail("the integer is too large");
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail("the integer is too large");
  return static_cast<int>(v);
}

// Integers are accepted too, so 2 and 2.0 both work. Magnitudes up to and including 1e9 pass.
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

// The fallback covers an absent field only. A field that is there with the wrong type, null
// included, still fails in the conversion.
int Node::intOr(std::string_view key, int fallback) const { return has(key) ? at(key).asInt() : fallback; }
float Node::floatOr(std::string_view key, float fallback) const { return has(key) ? at(key).asFloat() : fallback; }
std::string Node::stringOr(std::string_view key, std::string fallback) const {
  return has(key) ? at(key).asString() : std::move(fallback);
}

}  // namespace content
