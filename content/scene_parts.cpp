/*
 * Creates objects and sets up their components in one call, for the scene builders to hang under a
 * parent. The UI helpers all go through uiObject, which adds the rectangle, and then put their own
 * components on the object it returns. The trigger, body and tween helpers instead work on an
 * object the caller already has. sharedTemplate is the one with a lasting effect: it registers a
 * resource that later scene loads find again.
 */
#include "content/scene_parts.h"

#include "engine/physics/physics.h"
#include "engine/resources/resources.h"

namespace content::parts {


eng::GameObject* node(const std::string& name, eng::Transform* parent, eng::Vec3 localPosition) {
  eng::GameObject* go = eng::GameObject::create(name, parent);
  go->transform().setLocalPosition(localPosition);
  return go;
}

// The name alone is the key: if a resource is already registered under it, the new `build` is
// ignored and the first template comes back. Two different templates therefore need two names.
eng::GameObject* sharedTemplate(const std::string& name, std::function<void(eng::GameObject&)> build) {
  const std::string resource = "SceneTemplates/" + name;
  if (!eng::Resources::has(resource)) {
    // The closure owns its name and build function, because the registration outlives this call
    // and its parameters.
    eng::Resources::registerBuilder(resource, [name, build = std::move(build)] {
      eng::GameObject* t = eng::GameObject::createTemplate(name);
      build(*t);
      return t;
    });
  }
  return eng::Resources::load(resource);
}

eng::GameObject* uiObject(const std::string& name, eng::Transform* parent, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                          eng::Vec2 size, eng::Vec2 anchoredPosition) {
  eng::GameObject* go = eng::GameObject::create(name, parent);
  auto* r = go->addComponent<eng::UIRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->sizeDelta = size;
  r->setAnchoredPosition(anchoredPosition);
  return go;
}

// Anchors on opposite corners already span the parent, so a size of {0, 0} means nothing is added
// to it.
eng::GameObject* stretched(const std::string& name, eng::Transform* parent) {
  return uiObject(name, parent, {0, 0}, {1, 1}, {0, 0});
}

// One anchor serves as both minimum and maximum, so the rectangle takes no extent from its parent
// and `size` is its whole size.
eng::Text* label(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 size,
                 const std::string& text, float fontSize) {
  eng::GameObject* go = uiObject(name, parent, anchor, anchor, size);
  auto* t = go->addComponent<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  // Otherwise the text of a button could catch the press meant for the background behind it.
  t->raycastTarget = false;
  return t;
}

eng::Button* button(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 size,
                    const std::string& text) {
  eng::GameObject* go = uiObject(name, parent, anchor, anchor, size);
  auto* bg = go->addComponent<eng::Image>();
  bg->sprite = "ButtonBackground";
  auto* b = go->addComponent<eng::Button>();
  label("Label", &go->transform(), {0.5f, 0.5f}, size, text, 56);
  return b;
}

eng::Image* fillImage(const std::string& name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 size,
                      eng::FillMethod method, float fill) {
  eng::GameObject* go = uiObject(name, parent, anchor, anchor, size);
  auto* img = go->addComponent<eng::Image>();
  img->type = eng::ImageType::Filled;
  img->fillMethod = method;
  img->setFillAmount(fill);
  img->raycastTarget = false;
  return img;
}

eng::DesignedTween* tween(eng::GameObject& go, const std::string& id, eng::DesignedTween::Property property,
                          eng::Vec3 endValue, double duration, bool relative) {
  auto* t = go.addComponent<eng::DesignedTween>();
  t->id = id;
  t->property = property;
  t->endValue = endValue;
  t->duration = duration;
  t->relative = relative;
  return t;
}

void sphereTrigger(eng::GameObject& go, float radius, eng::Vec3 centre) {
  auto* c = go.addComponent<eng::SphereCollider>();
  c->isTrigger = true;
  c->radius = radius;
  c->center = centre;
}

void boxTrigger(eng::GameObject& go, eng::Vec3 halfExtents, eng::Vec3 centre) {
  auto* c = go.addComponent<eng::BoxCollider>();
  c->isTrigger = true;
  // The collider takes full edge lengths: half extents {1, 0.5, 2} become a size of {2, 1, 4}.
  c->size = halfExtents * 2.0f;
  c->center = centre;
}

eng::Rigidbody* playerBody(eng::GameObject& go, float radius, eng::Vec3 centre) {
  auto* c = go.addComponent<eng::SphereCollider>();
  c->radius = radius;
  c->center = centre;
  auto* body = go.addComponent<eng::Rigidbody>();
  // Kinematic and without gravity, so the body goes where code moves it and forces do not pull it
  // away.
  body->isKinematic = true;
  body->useGravity = false;
  body->freezeRotation = true;
  return body;
}

}  // namespace content::parts
