#include "engine/prefs/prefs_file.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace eng::prefs_file {
namespace {

using Json = nlohmann::json;

// Non-finite floats have no JSON number form; they are written as these words.
constexpr std::string_view kNaN = "NaN", kInf = "Infinity", kNegInf = "-Infinity";
// A file with thousands of duplicates gets a few lines about them, not thousands.
constexpr std::size_t kMaxWarnings = 20;

void appendEscaped(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
}

// A key as a message shows it: quoted, escaped, and cut short (on a character boundary) when long.
std::string shown(std::string_view key) {
  constexpr std::size_t kMax = 60;
  bool cut = key.size() > kMax;
  if (cut) {
    std::size_t n = kMax;
    while (n > 0 && (static_cast<unsigned char>(key[n]) & 0xC0) == 0x80) --n;
    key = key.substr(0, n);
  }
  std::string out = "\"";
  appendEscaped(out, key);
  out += cut ? "...\"" : "\"";
  return out;
}

bool floatFromDouble(double d, float& out) {
  // Shortest decimals of the largest floats lie a little past the float range yet round back into
  // it; only values that would round to infinity are out of range.
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  const double roundsToInfinity = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (!(std::fabs(d) < roundsToInfinity)) return false;
  out = std::fabs(d) > kFloatMax ? static_cast<float>(std::copysign(kFloatMax, d)) : static_cast<float>(d);
  return true;
}

// Streaming reader: every event is checked against the format as it arrives, so a wrong shape stops
// the read at once, however deep it would have gone.
class Reader {
 public:
  explicit Reader(Decoded& out) : out_(out) {}

  bool null() { return scalar("null"); }
  bool boolean(bool) { return scalar("a boolean"); }
  bool number_integer(Json::number_integer_t v) {
    if (depth_ == 2) return entry(Number{static_cast<double>(v), v, true});
    if (depth_ == 1 && member_ == Member::Format) return format(v == kFormat, std::to_string(v));
    return scalar("a number");
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    if (depth_ == 2) {
      bool fits = v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      return entry(Number{static_cast<double>(v), fits ? static_cast<std::int64_t>(v) : 0, fits});
    }
    if (depth_ == 1 && member_ == Member::Format) return format(v == kFormat, std::to_string(v));
    return scalar("a number");
  }
  bool number_float(Json::number_float_t v, const std::string& text) {
    if (depth_ == 2) return entry(Number{v, 0, false});
    if (depth_ == 1 && member_ == Member::Format) return format(false, text);
    return scalar("a number");
  }
  bool string(std::string& s) {
    if (depth_ == 2 && member_ == Member::Floats) {
      float f;
      if (s == kNaN) f = std::numeric_limits<float>::quiet_NaN();
      else if (s == kInf) f = std::numeric_limits<float>::infinity();
      else if (s == kNegInf) f = -std::numeric_limits<float>::infinity();
      else return entryProblem();
      return store(f);
    }
    return scalar("a string");
  }
  bool binary(Json::binary_t&) { return scalar("binary data"); }

  bool start_object(std::size_t) {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    if (depth_ == 1 && (member_ == Member::Ints || member_ == Member::Floats)) {
      depth_ = 2;
      return true;
    }
    return scalar("an object");
  }
  bool end_object() {
    --depth_;
    if (depth_ == 0 && !formatSeen_) return fail("it has no \"format\" member");
    return true;
  }
  bool start_array(std::size_t) { return scalar("an array"); }
  bool end_array() { return true; }  // never reached: every array is refused when it opens

  bool key(std::string& k) {
    if (depth_ == 2) {
      key_ = std::move(k);
      return true;
    }
    if (k == "format") member_ = Member::Format;
    else if (k == "ints") member_ = Member::Ints;
    else if (k == "floats") member_ = Member::Floats;
    else return fail("unexpected member " + shown(k));
    auto bit = 1u << static_cast<unsigned>(member_);
    if (membersSeen_ & bit) warn("the member " + shown(k) + " appears more than once; its entries are all read");
    membersSeen_ |= bit;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // 406 is a number too large for a double, which the parser reports as a range error.
    if (e.id == 406) return fail("a number is out of range (at byte " + std::to_string(position) + ")");
    return fail("not valid JSON (error at byte " + std::to_string(position) + ")");
  }

 private:
  enum class Member : unsigned { Format, Ints, Floats };
  struct Number {
    double asDouble;
    std::int64_t asInt;
    bool isInt;
  };

  bool fail(std::string problem) {
    if (out_.problem.empty()) out_.problem = std::move(problem);
    return false;
  }
  void warn(std::string line) {
    if (out_.warnings.size() < kMaxWarnings) out_.warnings.push_back(std::move(line));
    else ++warningsLeftOut_;
  }
  const char* sectionName() const { return member_ == Member::Ints ? "\"ints\"" : "\"floats\""; }

  // A value where the format allows none of its kind.
  bool scalar(const char* kind) {
    if (depth_ == 0) return fail("the top level is not a JSON object");
    if (depth_ == 2) return entryProblem();
    if (member_ == Member::Format) return format(false, std::string("(") + kind + ")");
    return fail(std::string(sectionName()) + " is not an object");
  }
  bool format(bool supported, const std::string& shownValue) {
    if (!supported) {
      std::string v = shownValue.size() > 40 ? shownValue.substr(0, 40) + "..." : shownValue;
      return fail("unsupported \"format\" " + v);
    }
    if (formatSeen_) warn("the member \"format\" appears more than once");
    formatSeen_ = true;
    return true;
  }
  bool entryProblem() {
    return fail(std::string(sectionName()) + " entry " + shown(key_) + " is not a 32-bit " +
                (member_ == Member::Ints ? "integer" : "float"));
  }
  bool entry(const Number& n) {
    if (member_ == Member::Ints) {
      if (!n.isInt || n.asInt < std::numeric_limits<std::int32_t>::min() ||
          n.asInt > std::numeric_limits<std::int32_t>::max())
        return entryProblem();
      return store(static_cast<std::int32_t>(n.asInt));
    }
    float f;
    if (!floatFromDouble(n.asDouble, f)) return entryProblem();
    return store(f);
  }
  bool store(Value v) {
    auto [it, added] = out_.values.try_emplace(key_, v);
    if (added) return true;
    if (it->second.index() != v.index())
      return fail("key " + shown(key_) + " is in both \"ints\" and \"floats\"");
    warn(std::string(sectionName()) + " lists " + shown(key_) + " more than once; the last value is used");
    it->second = v;
    return true;
  }

 public:
  void finish() {
    if (warningsLeftOut_ > 0)
      out_.warnings.push_back("and " + std::to_string(warningsLeftOut_) + " more lines like these");
  }

 private:
  Decoded& out_;
  int depth_ = 0;
  Member member_ = Member::Format;
  unsigned membersSeen_ = 0;
  bool formatSeen_ = false;
  std::string key_;
  std::size_t warningsLeftOut_ = 0;
};

void appendFloat(std::string& out, float f) {
  if (std::isnan(f) || std::isinf(f)) {
    out += '"';
    out += std::isnan(f) ? kNaN : (f > 0 ? kInf : kNegInf);
    out += '"';
    return;
  }
  // The shortest decimal that reads back as this float makes a tidier file than the float's exact
  // double value; use it whenever the double it names converts back to the same float.
  char buf[40];
  auto written = std::to_chars(buf, buf + sizeof buf, f);
  double shortest = 0;
  bool exact = written.ec == std::errc{} && std::from_chars(buf, written.ptr, shortest).ec == std::errc{} &&
               std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) == std::bit_cast<std::uint32_t>(f);
  if (!exact) written = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f));
  std::string_view text(buf, static_cast<std::size_t>(written.ptr - buf));
  out += text;
  // A float is written as a number with a fraction, which keeps -0 apart from 0.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

std::string tooLargeProblem() {
  return "it is larger than the " + std::to_string(kMaxBytes >> 20) + " MiB a preferences file may hold";
}

Decoded decode(std::string_view text) {
  Decoded out;
  if (text.size() > kMaxBytes) {
    out.problem = tooLargeProblem();
    return out;
  }
  Reader reader(out);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const Json::exception&) {
    parsed = false;
  }
  if (!parsed && out.problem.empty()) out.problem = "not valid JSON";
  if (!parsed) {
    out.values.clear();
    out.warnings.clear();
    return out;
  }
  reader.finish();
  return out;
}

std::string encode(const Values& values) {
  std::string out;
  out.reserve(64 + values.size() * 32);
  out += "{\n  \"format\": ";
  out += std::to_string(kFormat);
  for (int section = 0; section < 2; ++section) {
    out += section == 0 ? ",\n  \"ints\": {" : ",\n  \"floats\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
      if (static_cast<int>(value.index()) != section) continue;
      out += first ? "\n    \"" : ",\n    \"";
      first = false;
      appendEscaped(out, key);
      out += "\": ";
      if (section == 0) out += std::to_string(std::get<std::int32_t>(value));
      else appendFloat(out, std::get<float>(value));
    }
    out += first ? "}" : "\n  }";
  }
  out += "\n}\n";
  return out;
}

}  // namespace eng::prefs_file
