#pragma once
// Small builders for the objects a designer places again and again: named nodes, UI panels,
// labels, buttons and fill bars, and the trigger volumes of level objects.
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "game/util/two_digits.h"

namespace eng {
class Rigidbody;
}

namespace content::parts {

using game::twoDigits;

// A named object under `parent` at a local position.
eng::GameObject* node(const std::string& name, eng::Transform* parent, eng::Vec3 localPosition = {});

// A template that every load of a scene shares: built by `build` on the first load and kept (as a
// named resource) for the later ones. Templates live outside every scene, so one built per load
// would never go. `build` must not hold on to anything of the scene being built.
eng::GameObject* sharedTemplate(const std::string& name, std::function<void(eng::GameObject&)> build);

// A UI object with a rectangle. `anchorMin`/`anchorMax` in the parent's rectangle (0..1); the
// size and position are in canvas units.
eng::GameObject* uiObject(const std::string& name, eng::Transform* parent, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                          eng::Vec2 size, eng::Vec2 anchoredPosition = {});
// A full-size child of its parent.
eng::GameObject* stretched(const std::string& name, eng::Transform* parent);
// A label that does not catch the pointer.
eng::Text* label(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 size,
                 const std::string& text, float fontSize = 48);
// A push button with its background image and a label.
eng::Button* button(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 size,
                    const std::string& text);
// A filled image (bar or radial timer) that does not catch the pointer.
eng::Image* fillImage(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 size,
                      eng::FillMethod method, float fill);
// A designed tween with an id on `go`.
eng::DesignedTween* tween(eng::GameObject& go, const std::string& id, eng::DesignedTween::Property property,
                          eng::Vec3 endValue, double duration, bool relative = false);

// Trigger volumes of level objects and the player's own body.
void sphereTrigger(eng::GameObject& go, float radius, eng::Vec3 centre = {});
void boxTrigger(eng::GameObject& go, eng::Vec3 halfExtents, eng::Vec3 centre = {});
// The player's collider and a kinematic rigid body, which the character controller keeps.
eng::Rigidbody* playerBody(eng::GameObject& go, float radius, eng::Vec3 centre);

}  // namespace content::parts
