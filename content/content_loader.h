#pragma once
// Loads the designer's data files into one Content value. Loading is all or nothing: the first
// bad value (unknown field, wrong type, missing file or field, unknown level type, a path with
// fewer than two points, ...) stops it with a message that names the file and the place, and no
// part of the files is handed out.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_data.h"
#include "game/character/lane.h"

namespace content {

// The files of a content set, in the order they are read.
inline constexpr std::array<std::string_view, 10> kContentFiles = {
    "start.json", "models.json", "catalogues.json", "stages.json", "race.json", "store.json", "train.json",
    "openworld.json", "flags.json", "tutorial.json"};

// The insect's lane, as the character's behaviours clamp to it.
using VANTORIX::CharacterController3::kLaneMax;
using VANTORIX::CharacterController3::kLaneMin;

struct ContentFile {
  std::string name;  // one of kContentFiles
  std::string text;
};

struct LoadResult {
  std::optional<Content> content;  // set only when every file loaded
  std::string error;               // "<file>: <place>: <what>" otherwise

  [[nodiscard]] bool ok() const { return content.has_value(); }
};

// Reads the content files from `dir`; messages name each file by its path.
[[nodiscard]] LoadResult loadContentDir(const std::filesystem::path& dir);
// Loads from texts already in memory; messages name each file as `origin` + "/" + name.
[[nodiscard]] LoadResult loadContentFiles(const std::vector<ContentFile>& files, std::string_view origin);

// "Level7" -> LevelType::Level7; nothing for any other text.
[[nodiscard]] std::optional<game::LevelType> parseLevelType(std::string_view text);

// Length of a stage path (straight segments between its points).
[[nodiscard]] float pathLength(const std::vector<GroundPoint>& path);

}  // namespace content
