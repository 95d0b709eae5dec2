/*
 * Creates the scene object that carries the ad mediation component; it takes nothing from the
 * build state.
 */
#include "content/builders/ads_builder.h"

#include "game/ads/mediation_manager.h"

namespace content::builders {

void mediation(SceneBuild&) { eng::GameObject::create("MediationManager")->addComponent<game::MediationManager>(); }

}  // namespace content::builders
