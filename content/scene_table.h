#pragma once
// The one table of the scenes this content provides: build index, name, the builders that make
// the scene and the data it plays. A new scene is one entry here.
#include <memory>
#include <string>
#include <vector>

#include "content/scene_build.h"

namespace content {

struct SceneEntry {
  int buildIndex = 0;
  std::string name;
  std::vector<SceneBuilder> builders;
  bool lizard = false;  // which set of stage and catalogue templates it plays
};

[[nodiscard]] const std::vector<SceneEntry>& sceneTable();

// Builds one entry's scene into the scene being loaded.
void buildScene(const std::shared_ptr<const Content>& content, const SceneEntry& entry);

// Registers every scene of the table and the templates they load with the engine. The content
// is kept alive by the registrations.
void registerScenes(std::shared_ptr<const Content> content);

}  // namespace content
