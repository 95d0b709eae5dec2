#pragma once
// Persistent integers and floats by text key.
//
// Values live in memory; save() writes them all to one JSON file
// ({"format":1,"ints":{...},"floats":{...}}, see prefs_file.h) by writing a temporary file next to it, syncing it and
// renaming it over the target, so a crash leaves either the old or the new file whole. A file that
// cannot be understood is moved aside under a fresh name and reported through loadError(); the
// store then starts from defaults. All calls belong to the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class PrefsStore {
 public:
  // Memory only: save() has nothing to write and succeeds.
  PrefsStore() = default;
  // Same as open(path).
  explicit PrefsStore(std::filesystem::path path);

  // Points the store at `path` and replaces every value with the file's content. A missing file is a
  // fresh start. Returns false when the file could not be used; loadError() then says why. An empty
  // path makes the store memory only.
  bool open(std::filesystem::path path);
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  // A read of a key that holds the other kind answers the default.
  [[nodiscard]] int getInt(std::string_view key, int defaultValue = 0) const;
  [[nodiscard]] float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  // For owners that can only use [lo, hi]: a saved value outside it (a damaged or hand-edited
  // file) reads as the nearest bound, and the first such read of each key is reported by name in
  // readWarnings(). The stored value is left as it is until its owner writes one.
  [[nodiscard]] int getIntInRange(std::string_view key, int defaultValue, int lo, int hi);
  // Setting replaces the key's value and its kind. Keys are UTF-8 text; a key that is not is refused
  // with a logged error, since it could not be written to the file.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  [[nodiscard]] bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  // Removes every value; the file follows on the next save().
  void deleteAll();

  // Whether save() could write the file now: creates and removes the temporary file a save would
  // write beside it. False with `error` naming the file and the system's reason. Lets a driver
  // refuse to start play whose progress could not be kept.
  bool checkWritable(std::string& error) const;

  // Writes every value to the file. Returns false (and logs why) when the file was not replaced; the
  // values stay in memory and the next save() tries again. Succeeds at once when nothing changed
  // since the last load or save.
  bool save();

  // Every value in key order; of `asInt` and `asFloat` the one of the value's kind is set.
  void forEachValue(const std::function<void(const std::string& key, const std::int32_t* asInt,
                                             const float* asFloat)>& fn) const;

  // Why the last open() could not use the file; empty after a clean load or a fresh start.
  [[nodiscard]] const std::optional<std::string>& loadError() const { return loadError_; }
  // What the last open() read but found worth a word (a key listed twice), each naming the file.
  [[nodiscard]] const std::vector<std::string>& loadWarnings() const { return loadWarnings_; }

  // Saved values read out of range since the last open(), one line per key, each naming it.
  [[nodiscard]] const std::vector<std::string>& readWarnings() const { return readWarnings_; }

  // Why the last save() failed, with the system's reason; empty once a save succeeds. Kept whether
  // or not the debug log is on, so whoever runs the game can tell the person.
  [[nodiscard]] const std::optional<std::string>& saveError() const { return saveError_; }
  // Failed saves since the last open().
  [[nodiscard]] int saveFailures() const { return saveFailures_; }

  // True when the file on disk could neither be read nor moved aside: save() will not write over it.
  [[nodiscard]] bool saveBlocked() const { return saveBlocked_; }

  // Back to a new memory-only store: no values, no file, no load error. For clean slates in tests.
  void clear();

 private:
  using Value = std::variant<std::int32_t, float>;
  void set(std::string_view key, Value value);
  bool load();
  // Values, warnings and save state back to a store that has read nothing.
  void forgetState();
  bool saveFailed(std::string why);

  std::filesystem::path path_;
  std::map<std::string, Value, std::less<>> values_;
  std::optional<std::string> loadError_;
  std::vector<std::string> loadWarnings_;
  std::vector<std::string> readWarnings_;
  std::set<std::string, std::less<>> keysReadOutOfRange_;
  std::optional<std::string> saveError_;
  int saveFailures_ = 0;
  bool dirty_ = false;
  // Set when the file on disk could neither be read nor moved aside: writing would destroy it.
  bool saveBlocked_ = false;
};

}  // namespace eng
