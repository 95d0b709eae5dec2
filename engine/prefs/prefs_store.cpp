/*
 * Keeps typed preference values in memory and moves them to and from one file on POSIX calls.
 * Loading reads the whole file, decodes it and replaces the values; a file that decodes badly is
 * renamed out of the way, and one that can't be read or moved blocks saving until the next load.
 * Setters and deletions only change the map and raise a dirty flag, so nothing reaches the disk
 * until save() encodes the map and swaps a finished temporary file into place. Failures are logged
 * and kept as text, and the store stays usable with defaults after them.
 */
#include "engine/prefs/prefs_store.h"

#include "engine/log/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/prefs/prefs_file.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// getInt and setInt convert between int and the stored 32-bit type with no range check, so a wider
// int would lose its upper bits.
static_assert(sizeof(int) == sizeof(std::int32_t), "prefs integers are 32-bit");

std::string errnoText(int err) { return std::generic_category().message(err); }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Decodes each sequence to its code point and then checks the range. C3 A9 gives 0x03 << 6 | 0x29
// = 0xE9 and passes; C0 80 gives 0, below the two-byte minimum of 0x80, and is refused.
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
    // i + extra is the index of the sequence's last byte, so a text that ends in mid-character is
    // refused before the loop reads past it.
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

enum class ReadResult { Read, Missing, Failed, TooLarge };

// `error` is filled only for Failed. Missing and TooLarge carry no text because load() handles
// each in its own way.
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
  // Checked before the reserve below, so an oversized file costs no memory.
  if (static_cast<std::uintmax_t>(st.st_size) > prefs_file::kMaxBytes) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  out.clear();
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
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
    // A file that grows while it is read is cut off by the decoder's own size check.
    if (out.size() > prefs_file::kMaxBytes) break;
  }
  ::close(fd);
  return ReadResult::Read;
}

fs::path folderOf(const fs::path& path) {
  // A bare name such as "prefs.json" has an empty parent, which open() would reject; "." names the
  // same folder.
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
  // close() may overwrite errno, so the fsync error is kept for the message.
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
      // A write of nothing sets no errno. Treating it as an I/O error ends the loop and gives the
      // caller a reason to report.
      if (n == 0) errno = EIO;
      return false;
    }
    // write() may take only part of the data; the loop goes on with what is left.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporary file beside the target, synced, renamed over it, folder synced: at every moment the
// target name holds either the complete old content or the complete new one.
bool writeAtomically(const fs::path& target, std::string_view data, std::string& error) {
  fs::path tmp = target;
  tmp += ".tmp";
  // O_TRUNC discards what an interrupted save may have left under this name, and O_NOFOLLOW makes
  // the open fail if the name is a symbolic link, so the link's target isn't written.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot create " + quoted(tmp) + ": " + errnoText(errno);
    return false;
  }
  // The message is built before the clean-up calls, which can change errno.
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
  // Tells fail() that the descriptor is gone even if close() reported an error; closing the number
  // again could hit a file another thread has just opened.
  fd = -1;
  if (rc != 0) return fail("cannot close");
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    error = "cannot rename " + quoted(tmp) + " to " + quoted(target) + ": " + errnoText(err);
    return false;
  }
  // By now the new content is already under the target name. A failure here still counts as a
  // failed save, so the store stays dirty and the next save writes again.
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
      // symlink_status doesn't follow links, so a dangling link also counts as a taken name;
      // rename() would replace it silently.
      if (fs::exists(fs::symlink_status(aside, ec))) continue;
      if (::rename(path.c_str(), aside.c_str()) != 0) {
        error = "cannot rename it to " + quoted(aside) + ": " + errnoText(errno);
        return std::nullopt;
      }
    }
    std::string syncError;
    // The file has already moved, so a failed sync is logged rather than returned; reporting
    // failure would make load() block saving for a file no longer there.
    if (!syncFolder(folderOf(path), syncError)) Debug::logError("prefs: " + syncError);
    return aside;
  }
  error = "too many damaged copies beside it already";
  return std::nullopt;
}

}  // namespace

// ---- PrefsStore -----------------------------------------------------------------------------------

PrefsStore::PrefsStore(std::filesystem::path path) { open(std::move(path)); }

// Drops unsaved changes along with the old path. False means a file was there but couldn't be
// used; a missing file or an empty path gives true.
bool PrefsStore::open(std::filesystem::path path) {
  path_ = std::move(path);
  return load();
}

// Leaves path_ alone, since open() sets it just before load() calls this. Resetting saveBlocked_
// here is what lets a second open() lift the block.
void PrefsStore::forgetState() {
  values_.clear();
  loadError_.reset();
  loadWarnings_.clear();
  readWarnings_.clear();
  keysReadOutOfRange_.clear();
  saveError_.reset();
  saveFailures_ = 0;
  dirty_ = false;
  saveBlocked_ = false;
}

bool PrefsStore::load() {
  forgetState();
  if (path_.empty()) return true;

  std::string text, readError;
  const ReadResult read = readFile(path_, text, readError);
  switch (read) {
    // An ordinary first run: saving stays allowed, and the first save after a change creates the
    // file.
    case ReadResult::Missing:
      return true;
    case ReadResult::Failed:
      // Not known to be damaged, so it is neither moved nor overwritten.
      saveBlocked_ = true;
      loadError_ = "cannot read prefs file " + quoted(path_) + ": " + readError +
                   "; starting from defaults, and nothing will be saved over that file";
      Debug::logError(*loadError_);
      return false;
    case ReadResult::TooLarge:
    case ReadResult::Read:
      break;
  }

  prefs_file::Decoded decoded;
  if (read == ReadResult::TooLarge) decoded.problem = prefs_file::tooLargeProblem();
  else decoded = prefs_file::decode(text);
  std::string problem = std::move(decoded.problem);
  if (problem.empty()) {
    values_ = std::move(decoded.values);
    for (auto& w : decoded.warnings) {
      loadWarnings_.push_back("prefs file " + quoted(path_) + ": " + w);
      Debug::logWarning(loadWarnings_.back());
    }
    return true;
  }
  std::string moveError;
  if (auto aside = moveAside(path_, moveError)) {
    loadError_ = "prefs file " + quoted(path_) + " is damaged: " + problem + "; moved it to " + quoted(*aside) +
                 " and started from defaults";
  } else {
    // The unreadable file still holds the path, so a save would replace it. When the move succeeds
    // the path is free and saving stays allowed.
    saveBlocked_ = true;
    loadError_ = "prefs file " + quoted(path_) + " is damaged: " + problem + "; could not move it aside (" +
                 moveError + "), so it is kept as it is, nothing will be saved over it, and the game starts " +
                 "from defaults";
  }
  Debug::logError(*loadError_);
  return false;
}

// A key stored as a float yields the default, not a converted number; getFloat treats integers
// likewise.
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

// Clamps only what is returned and leaves the stored value as it is: a stored 12 read with 0 to 10
// gives 10. The default is clamped too. The key set limits the warning to one per key until the
// next load, however often the value is read.
int PrefsStore::getIntInRange(std::string_view key, int defaultValue, int lo, int hi) {
  const int value = getInt(key, defaultValue);
  if (value >= lo && value <= hi) return value;
  const int used = value < lo ? lo : hi;
  if (keysReadOutOfRange_.emplace(key).second) {
    readWarnings_.push_back("saved value \"" + std::string(key) + "\" is " + std::to_string(value) + ", outside " +
                            std::to_string(lo) + " to " + std::to_string(hi) + "; using " + std::to_string(used));
    Debug::logWarning("prefs: " + readWarnings_.back());
  }
  return used;
}

void PrefsStore::setInt(std::string_view key, int value) { set(key, static_cast<std::int32_t>(value)); }

void PrefsStore::setFloat(std::string_view key, float value) { set(key, value); }

// Setting an equal value leaves the store clean, so a later save can skip the disk. A value of the
// other type replaces the old one, type included.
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
  // Needed only for new keys, as those in the map passed here or came through the JSON parser. The
  // encoder copies such bytes unchanged, and one bad key would make the parser refuse the entire
  // file at the next load.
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
  // Leaves dirty_ as it was, so an earlier unsaved deletion is still written.
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefsStore::save() {
  if (path_.empty()) return true;
  // Tested before dirty_, so a blocked store reports failure even when nothing has changed.
  if (saveBlocked_) {
    return saveFailed("not saving to " + quoted(path_) +
                      ": it could not be read at load, so writing could destroy it (open it again once it reads)");
  }
  if (!dirty_) return true;

  const std::string text = prefs_file::encode(values_);
  if (text.size() > prefs_file::kMaxBytes) {
    return saveFailed("not saving to " + quoted(path_) + ": the values would make a file larger than the " +
                      std::to_string(prefs_file::kMaxBytes >> 20) + " MiB that can be read back");
  }
  std::string error;
  if (!writeAtomically(path_, text, error)) return saveFailed("saving to " + quoted(path_) + " failed: " + error);
  // Reached only after a complete write, so a failed save is tried again by the next call.
  // saveFailures_ isn't reset here; it counts until the next load or clear().
  dirty_ = false;
  saveError_.reset();
  return true;
}

// Tries the first step of a real save, creating the temporary file with the same name and flags,
// then removes it. The preferences file itself isn't touched.
bool PrefsStore::checkWritable(std::string& error) const {
  if (path_.empty()) return true;
  if (saveBlocked_) {
    error = quoted(path_) + " could not be read at load, so nothing will be saved over it";
    return false;
  }
  struct stat st {};
  // The temporary file could be created beside a folder of this name, but the final rename over it
  // would fail.
  if (::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = quoted(path_) + " is a folder";
    return false;
  }
  fs::path tmp = path_;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot create " + quoted(tmp) + ": " + errnoText(errno);
    return false;
  }
  ::close(fd);
  ::unlink(tmp.c_str());
  return true;
}

// Returns false so that save() can record the failure and return in one statement.
bool PrefsStore::saveFailed(std::string why) {
  saveError_ = std::move(why);
  ++saveFailures_;
  Debug::logError("prefs: " + *saveError_);
  return false;
}

// With the path empty the store is memory only: save() then succeeds without writing.
void PrefsStore::clear() {
  path_.clear();
  forgetState();
}

// Visits entries in key order with exactly one of the two pointers non-null. They point into the
// map, so `fn` must not delete entries or keep the pointers beyond the entry's life.
void PrefsStore::forEachValue(
    const std::function<void(const std::string& key, const std::int32_t* asInt, const float* asFloat)>& fn) const {
  for (const auto& [key, value] : values_) fn(key, std::get_if<std::int32_t>(&value), std::get_if<float>(&value));
}

}  // namespace eng
