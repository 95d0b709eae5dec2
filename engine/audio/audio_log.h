#pragma once
// Class-wide record of every sound started, so tests (and a debug overlay) can see what was
// heard: which source, which clip, at what effective volume, and whether it was muted.
// Bounded: the oldest half is dropped when it grows past kLimit entries.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_wide.h"

namespace eng {

struct AudioLogEntry {
  std::string source;  // the source's object name
  std::string clip;
  float volume = 0;    // effective: source volume (times the one-shot scale), 0..1
  bool muted = false;
  bool oneShot = false;
  bool loop = false;
  [[nodiscard]] bool audible() const { return !muted && volume > 0; }
};

class AudioSource;

// Where sounds are heard: a device backend (the window's audio) is told of every start. Not
// class-wide: a device outlives engine resets and scene loads.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void started(const AudioSource& source, const AudioLogEntry& entry) = 0;
};

class AudioLog {
 public:
  static constexpr size_t kLimit = 4096;
  static constexpr size_t kReserve = 256;  // room made at the first entry

  [[nodiscard]] static const std::vector<AudioLogEntry>& entries() { return *entries_; }
  static void record(AudioLogEntry e);
  static void clear() { entries_->clear(); }
  // How many plays of `clip` (any source, or only `source`) were audible / were logged.
  [[nodiscard]] static int audibleCount(std::string_view clip, std::string_view source = {});
  [[nodiscard]] static int count(std::string_view clip, std::string_view source = {});
  [[nodiscard]] static const AudioLogEntry* last();

  // The device that plays what is logged (nullptr: none, the default).
  static void setOutput(AudioOutput* output) { output_ = output; }
  [[nodiscard]] static AudioOutput* output() { return output_; }

 private:
  static inline ClassWide<std::vector<AudioLogEntry>> entries_;
  static inline AudioOutput* output_ = nullptr;
};

}  // namespace eng
