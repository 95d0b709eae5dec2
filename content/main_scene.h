#pragma once
// The main game scene ("InsectScene", build index 1) and its lizard variant ("LizardScene"):
// every manager, the player's insect on its carrier, the cameras, the UI and one stage container
// per stage, wired as the scene editor would wire them.
#include <memory>

#include "content/content_data.h"

namespace content {

// Builds the main scene (or the lizard variant) into the scene being loaded.
void buildMainScene(const std::shared_ptr<const Content>& content, bool lizard);

// Registers both scenes and the templates they load with the engine. The content is kept alive
// by the registrations.
void registerContent(std::shared_ptr<const Content> content);

}  // namespace content
