#pragma once
// The game's preferences: one process-wide store that outlives scene loads. The engine points it at
// its file with open() at start-up and calls save() at every scene load and at a clean exit.
#include <filesystem>
#include <string_view>

#include "engine/prefs/prefs_store.h"

namespace eng {

class Prefs {
 public:
  Prefs() = delete;

  [[nodiscard]] static PrefsStore& store();
  // Loads the file at `path` into the store, replacing its values; see PrefsStore::open.
  static bool open(const std::filesystem::path& path) { return store().open(path); }

  [[nodiscard]] static int getInt(std::string_view key, int defaultValue = 0) {
    return store().getInt(key, defaultValue);
  }
  [[nodiscard]] static int getIntInRange(std::string_view key, int defaultValue, int lo, int hi) {
    return store().getIntInRange(key, defaultValue, lo, hi);
  }
  static void setInt(std::string_view key, int value) { store().setInt(key, value); }
  [[nodiscard]] static float getFloat(std::string_view key, float defaultValue = 0.0f) {
    return store().getFloat(key, defaultValue);
  }
  static void setFloat(std::string_view key, float value) { store().setFloat(key, value); }
  [[nodiscard]] static bool hasKey(std::string_view key) { return store().hasKey(key); }
  static void deleteKey(std::string_view key) { store().deleteKey(key); }
  static void deleteAll() { store().deleteAll(); }
  static bool save() { return store().save(); }
};

}  // namespace eng
