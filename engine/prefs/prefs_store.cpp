#include "engine/prefs/prefs_store.h"

#include "engine/log/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace eng {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kFormat = 1;
static_assert(sizeof(int) == sizeof(std::int32_t), "prefs integers are 32-bit");

std::string errnoText(int err) { return std::generic_category().message(err); }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    char32_t cp;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return false;
    if (i + extra >= s.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// ---- reading --------------------------------------------------------------------------------------

enum class ReadResult { Read, Missing, Failed };

ReadResult readFile(const fs::path& path, std::string& out, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR: a path component is a plain file, so there is no file here to protect.
    if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
    error = errnoText(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return ReadResult::Failed;
  }
  out.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errnoText(errno);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::Read;
}

// Non-finite floats have no JSON number form; they are written as these words.
constexpr std::string_view kNaN = "NaN", kInf = "Infinity", kNegInf = "-Infinity";

bool decodeInt(const Json& v, std::int32_t& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(i);
    return true;
  }
  return false;
}

bool decodeFloat(const Json& v, float& out) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == kNaN) out = std::numeric_limits<float>::quiet_NaN();
    else if (s == kInf) out = std::numeric_limits<float>::infinity();
    else if (s == kNegInf) out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
  }
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // Shortest decimals of the largest floats lie a little past the float range yet round back into
  // it; only values that would round to infinity are out of range.
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  const double roundsToInfinity = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (!(std::fabs(d) < roundsToInfinity)) return false;
  out = std::fabs(d) > kFloatMax ? static_cast<float>(std::copysign(kFloatMax, d)) : static_cast<float>(d);
  return true;
}

// Fills `out` from the file's text, or says what is wrong with it.
bool decode(const std::string& text, std::map<std::string, std::variant<std::int32_t, float>, std::less<>>& out,
            std::string& problem) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    problem = "not valid JSON (error at byte " + std::to_string(e.byte) + ")";
    return false;
  } catch (const Json::exception&) {
    problem = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    problem = "the top level is not a JSON object";
    return false;
  }
  auto format = doc.find("format");
  if (format == doc.end()) {
    problem = "it has no \"format\" member";
    return false;
  }
  if (!format->is_number_integer() || format->get<std::int64_t>() != kFormat) {
    std::string shown = format->dump();
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    problem = "unsupported \"format\" " + shown;
    return false;
  }
  for (const auto& [name, member] : doc.items()) {
    if (name != "format" && name != "ints" && name != "floats") {
      problem = "unexpected member \"" + name + "\"";
      return false;
    }
  }
  if (auto ints = doc.find("ints"); ints != doc.end()) {
    if (!ints->is_object()) {
      problem = "\"ints\" is not an object";
      return false;
    }
    for (const auto& [key, v] : ints->items()) {
      std::int32_t i;
      if (!decodeInt(v, i)) {
        problem = "\"ints\" entry \"" + key + "\" is not a 32-bit integer";
        return false;
      }
      out.emplace(key, i);
    }
  }
  if (auto floats = doc.find("floats"); floats != doc.end()) {
    if (!floats->is_object()) {
      problem = "\"floats\" is not an object";
      return false;
    }
    for (const auto& [key, v] : floats->items()) {
      float f;
      if (!decodeFloat(v, f)) {
        problem = "\"floats\" entry \"" + key + "\" is not a 32-bit float";
        return false;
      }
      if (!out.emplace(key, f).second) {
        problem = "key \"" + key + "\" is in both \"ints\" and \"floats\"";
        return false;
      }
    }
  }
  return true;
}

// ---- writing --------------------------------------------------------------------------------------

nlohmann::ordered_json encodeFloat(float f) {
  if (std::isnan(f)) return std::string(kNaN);
  if (std::isinf(f)) return std::string(f > 0 ? kInf : kNegInf);
  // The shortest decimal that reads back as this float makes a tidier file than the float's exact
  // double value; use it whenever the double it names converts back to the same float.
  char buf[32];
  auto written = std::to_chars(buf, buf + sizeof buf, f);
  double shortest = 0;
  if (written.ec == std::errc{} && std::from_chars(buf, written.ptr, shortest).ec == std::errc{} &&
      std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) == std::bit_cast<std::uint32_t>(f)) {
    return shortest;
  }
  return static_cast<double>(f);
}

fs::path folderOf(const fs::path& path) {
  fs::path dir = path.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// A rename is only durable once the folder entry itself is on disk.
bool syncFolder(const fs::path& dir, std::string& error) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open folder " + quoted(dir) + ": " + errnoText(errno);
    return false;
  }
  int rc;
  do rc = ::fsync(fd); while (rc != 0 && errno == EINTR);
  int err = errno;
  ::close(fd);
  if (rc != 0) {
    error = "cannot sync folder " + quoted(dir) + ": " + errnoText(err);
    return false;
  }
  return true;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporary file beside the target, synced, renamed over it, folder synced: at every moment the
// target name holds either the complete old content or the complete new one.
bool writeAtomically(const fs::path& target, std::string_view data, std::string& error) {
  fs::path tmp = target;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot create " + quoted(tmp) + ": " + errnoText(errno);
    return false;
  }
  auto fail = [&](const char* what) {
    error = std::string(what) + " " + quoted(tmp) + ": " + errnoText(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  if (!writeAll(fd, data)) return fail("cannot write");
  int rc;
  do rc = ::fsync(fd); while (rc != 0 && errno == EINTR);
  if (rc != 0) return fail("cannot sync");
  rc = ::close(fd);
  fd = -1;
  if (rc != 0) return fail("cannot close");
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    error = "cannot rename " + quoted(tmp) + " to " + quoted(target) + ": " + errnoText(err);
    return false;
  }
  return syncFolder(folderOf(target), error);
}

// Moves a file that could not be understood to "<path>.damaged", or "<path>.damaged.N" with the first
// free N, never replacing an earlier copy. A hard link claims the new name atomically (it fails when
// the name is taken); file systems without hard links fall back to look-then-rename.
std::optional<fs::path> moveAside(const fs::path& path, std::string& error) {
  constexpr int kMaxCopies = 1000;
  for (int n = 0; n < kMaxCopies; ++n) {
    fs::path aside = path;
    aside += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
    if (::link(path.c_str(), aside.c_str()) == 0) {
      if (::unlink(path.c_str()) != 0) {
        error = "copied to " + quoted(aside) + " but cannot remove the original: " + errnoText(errno);
        return std::nullopt;
      }
    } else if (errno == EEXIST) {
      continue;
    } else {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(aside, ec))) continue;
      if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = "cannot rename it to " + quoted(aside) + ": " + errnoText(errno);
        return std::nullopt;
      }
    }
    std::string syncError;
    if (!syncFolder(folderOf(path), syncError)) Debug::logError("prefs: " + syncError);
    return aside;
  }
  error = "too many damaged copies beside it already";
  return std::nullopt;
}

}  // namespace

// ---- PrefsStore -----------------------------------------------------------------------------------

PrefsStore::PrefsStore(std::filesystem::path path) { open(std::move(path)); }

bool PrefsStore::open(std::filesystem::path path) {
  path_ = std::move(path);
  return load();
}

bool PrefsStore::load() {
  values_.clear();
  loadError_.reset();
  dirty_ = false;
  saveBlocked_ = false;
  if (path_.empty()) return true;

  std::string text, readError;
  switch (readFile(path_, text, readError)) {
    case ReadResult::Missing:
      return true;
    case ReadResult::Failed:
      // Not known to be damaged, so it is neither moved nor overwritten.
      saveBlocked_ = true;
      loadError_ = "cannot read prefs file " + quoted(path_) + ": " + readError +
                   "; starting from defaults, and nothing will be saved over that file";
      Debug::logError(*loadError_);
      return false;
    case ReadResult::Read:
      break;
  }

  decltype(values_) loaded;
  std::string problem;
  if (decode(text, loaded, problem)) {
    values_ = std::move(loaded);
    return true;
  }
  std::string moveError;
  if (auto aside = moveAside(path_, moveError)) {
    loadError_ = "prefs file " + quoted(path_) + " is damaged: " + problem + "; moved it to " + quoted(*aside) +
                 " and started from defaults";
  } else {
    saveBlocked_ = true;
    loadError_ = "prefs file " + quoted(path_) + " is damaged: " + problem + "; could not move it aside (" +
                 moveError + "), so it is kept as it is, nothing will be saved over it, and the game starts " +
                 "from defaults";
  }
  Debug::logError(*loadError_);
  return false;
}

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

void PrefsStore::setInt(std::string_view key, int value) { set(key, static_cast<std::int32_t>(value)); }

void PrefsStore::setFloat(std::string_view key, float value) { set(key, value); }

void PrefsStore::set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Compare bit patterns so that -0 vs 0 and NaN count as the changes they are.
    auto bits = [](const Value& v) {
      return v.index() == 0 ? static_cast<std::uint32_t>(std::get<0>(v)) : std::bit_cast<std::uint32_t>(std::get<1>(v));
    };
    if (it->second.index() == value.index() && bits(it->second) == bits(value)) return;
    it->second = value;
    dirty_ = true;
    return;
  }
  if (!isValidUtf8(key)) {
    Debug::logError("prefs: refusing a key that is not UTF-8 text (" + std::to_string(key.size()) + " bytes)");
    return;
  }
  values_.emplace(std::string(key), value);
  dirty_ = true;
}

bool PrefsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefsStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefsStore::save() {
  if (path_.empty()) return true;
  if (saveBlocked_) {
    Debug::logError("prefs: not saving to " + quoted(path_) + ": it could not be read at load, so writing could destroy it (open it again once it reads)");
    return false;
  }
  if (!dirty_) return true;

  auto ints = nlohmann::ordered_json::object();
  auto floats = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) ints[key] = *i;
    else floats[key] = encodeFloat(std::get<float>(value));
  }
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  doc["ints"] = std::move(ints);
  doc["floats"] = std::move(floats);
  std::string text;
  try {
    text = doc.dump(2);
  } catch (const nlohmann::json::exception& e) {
    Debug::logError("prefs: cannot encode values for " + quoted(path_) + ": " + e.what());
    return false;
  }
  text += '\n';

  std::string error;
  if (!writeAtomically(path_, text, error)) {
    Debug::logError("prefs: saving to " + quoted(path_) + " failed: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

void PrefsStore::clear() {
  path_.clear();
  values_.clear();
  loadError_.reset();
  dirty_ = false;
  saveBlocked_ = false;
}

void PrefsStore::forEachValue(
    const std::function<void(const std::string& key, const std::int32_t* asInt, const float* asFloat)>& fn) const {
  for (const auto& [key, value] : values_) fn(key, std::get_if<std::int32_t>(&value), std::get_if<float>(&value));
}

}  // namespace eng
