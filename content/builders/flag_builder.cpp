/*
 * Completes the open-world area around a character that already has it: indexes the hunted
 * insects, plants the flags, and supplies the cut-scene camera, win effect and its spawn point
 * where the character has none yet. The area and the wanderers are both reached through the
 * character, so its open-world fields must be set before flags() runs. The file-local helpers
 * build one flag with its two materials.
 */
#include "content/builders/flag_builder.h"

#include <string>
#include <vector>

#include "content/scene_parts.h"
#include "content/shape_visual.h"
#include "engine/anim/particle_effect.h"
#include "engine/camera/virtual_camera.h"
#include "game/character/character_controller.h"
#include "game/economy/flag_id.h"
#include "game/economy/flag_id_manager.h"
#include "game/economy/insect_id.h"
#include "game/economy/insect_id_manager.h"

namespace content::builders {
namespace {

using VANTORIX::CharacterController3::CharacterController;

// The cut-scene camera wins over the open world's own while it is on.
constexpr int kCutScenePriority = 50;

game::Material material(const char* name, const Colour& c) { return game::Material{name, {c.r, c.g, c.b, c.a}}; }

eng::GameObject* flag(const FlagsDef& d, eng::Transform* parent, int index, GroundPoint at) {
  // Names count from one, so index 0 is the first flag; the point gives x and z, and the height is
  // fixed at 0.
  eng::GameObject* go = parts::node("Flag_" + parts::twoDigits(index + 1), parent, {at.x, 0, at.z});
  auto* f = go->addComponent<game::FlagID>();
  f->r_material = material("FlagFree", d.freeColour);
  f->g_material = material("FlagCaught", d.caughtColour);
  // The cloth first: its tween waves a caught flag.
  eng::GameObject* cloth = parts::node("Cloth", &go->transform(), {0.6f, 2.6f, 0});
  // For a unit box the cloth spans 2.2 to 3.0 in height and 0 to 1.2 sideways, so its top is level
  // with the top of the pole, which runs from 0 to 3.
  cloth->transform().setLocalScale({1.2f, 0.8f, 0.08f});
  auto* look = cloth->addComponent<ShapeVisual>();
  look->shape = Shape::Box;
  look->colour = d.freeColour;
  // Both the shape's colour and the renderer's material start with the free look, so they agree
  // before the flag is caught.
  cloth->addComponent<game::MeshRenderer>()->material = f->r_material;
  parts::tween(*cloth, "Wave", eng::DesignedTween::Property::PunchScale, {0.2f, 0.2f, 0}, 0.6);
  eng::GameObject* pole = parts::node("Pole", &go->transform(), {0, 1.5f, 0});
  pole->transform().setLocalScale({0.12f, 3, 0.12f});
  auto* poleLook = pole->addComponent<ShapeVisual>();
  poleLook->shape = Shape::Box;
  poleLook->colour = Colour{0.55f, 0.45f, 0.35f, 1};
  return go;
}

}  // namespace

void flags(SceneBuild& b) {
  CharacterController* cc = b.character;
  eng::GameObject* area = cc ? cc->openWorldEnv.get() : nullptr;
  // No character or no open world means nothing to decorate.
  if (!area) return;
  const FlagsDef& d = b.content.flags;

  // The hunted insects are indexed among the wanderers, in hierarchy order.
  if (eng::Transform* wanderers = cc->insect.get()) {
    auto* hunted = wanderers->gameObject().addComponent<game::InsectIdManager>();
    hunted->HaveTheseNumbers = d.arrowLevels;
    std::vector<game::InsectID*> ids;
    wanderers->gameObject().getComponentsInChildren(ids, true);
    // A mismatch is only logged and the build goes on: three hunted insects with two flag entries
    // still give two flags.
    if (ids.size() != d.flags.size())
      eng::Debug::logWarning("flags: the open world has " + std::to_string(ids.size()) + " hunted insects and " +
                             std::to_string(d.flags.size()) + " flags (flags.json); each hunted insect needs its flag");
  }

  eng::GameObject* root = parts::node(kFlagsRoot, &area->transform());
  root->addComponent<game::FlagIdManager>();
  for (size_t i = 0; i < d.flags.size(); ++i) flag(d, &root->transform(), static_cast<int>(i), d.flags[i]);

  // A camera the character already has is kept; the same holds for the effect and its spawn point
  // below.
  if (!cc->cutSceneCamera) {
    eng::GameObject* cam = parts::node("CutSceneCamera", &area->transform());
    auto* v = cam->addComponent<eng::VirtualCamera>();
    v->priority = kCutScenePriority;
    v->followOffset = {0, 4, -9};
    // Kept inactive, or its high priority would take the view from the start.
    cam->setActive(false);
    cc->cutSceneCamera = v;
  }
  if (!cc->areaWinParticle) {
    cc->areaWinParticle = parts::sharedTemplate("AreaWin", [](eng::GameObject& t) {
      auto* p = t.addComponent<eng::ParticleEffect>();
      p->duration = 2;
      // A copy of the template starts playing once it is spawned, without a separate call.
      p->playOnAwake = true;
    });
  }
  // As a child of the character, the spot moves along with it, one unit up.
  if (!cc->areaWinParticleSpawnPoint)
    cc->areaWinParticleSpawnPoint = &parts::node("AreaWinSpot", &cc->transform(), {0, 1, 0})->transform();
}

}  // namespace content::builders
