#pragma once
// Builders of the player's insect: the carrier on the stage path, the character with its
// models, body, behaviours, floating canvas and effects, and the larva of the fight encounter.
#include <string>
#include <vector>

#include "content/scene_build.h"

namespace eng {
class ParticleEffect;
}

namespace content::builders {

// "PlayerCarrier" with its path mover and the "Player" on it, wired to the cameras, the UI and
// the upgrades built before it; the revive button is bound to the character.
void player(SceneBuild& b);

// Pieces of the player, for scenes that assemble their own character.
// "Models": one inactive model per entry under `parent`, each listed on the character.
void insectModels(VANTORIX::CharacterController3::CharacterController& cc, eng::Transform* parent,
                  const std::vector<ModelDef>& models);
// "CanvasPlayer": the floating canvas with the level text.
void playerCanvas(VANTORIX::CharacterController3::CharacterController& cc, eng::Transform* player);
// A named particle effect under `parent`.
eng::ParticleEffect* particle(const std::string& name, eng::Transform* parent, float seconds = 1);

}  // namespace content::builders
