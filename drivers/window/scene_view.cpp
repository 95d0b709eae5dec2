/*
 * Turns the live scene into one frame's draw list. build empties the lists of the frame before,
 * sets camera and colours, then visits the objects: solid things are drawn at once, while bars,
 * labels and widgets are only collected and laid over the picture afterwards, in that order. The
 * later passes rely on the earlier ones: overlays project through the camera, tints compare with
 * the player's level, and a ground slab replaces the colour look has set. The collected lists
 * point at scene objects and are refilled by each build.
 */
#include "drivers/window/scene_view.h"

#include <algorithm>
#include <cmath>

#include "content/shape_visual.h"
#include "drivers/window/insect_model.h"
#include "drivers/window/look.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/engine.h"
#include "engine/haptics/vibration.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/window/font_atlas.h"
#include "game/fx/convert_to_single_mesh.h"
#include "game/fx/line_renderer_controller.h"
#include "game/interact/bullet_spawner.h"
#include "game/fx/mesh_renderer.h"
#include "game/interact/collectable.h"
#include "game/interact/shoot_projectile.h"
#include "game/interact/gate.h"
#include "game/interact/hurdle.h"
#include "game/interact/jump_trigger.h"
#include "game/interact/skull.h"
#include "game/race/race_hurdle.h"
#include "game/race/race_skull.h"
#include "engine/physics/physics.h"
#include "game/character/character_controller.h"
#include "game/flow/reference_manager.h"
#include "game/openworld/ai_movement.h"
#include "game/openworld/arrow_detector.h"
#include "game/openworld/player_detection.h"

namespace window_driver {
namespace {

using eng::Color;
using eng::Mat4;
using eng::MeshKind;
using eng::Quat;
using eng::Vec3;

// Labels fade over this same range, and bars and labels beyond its end are dropped.
constexpr float kFogStart = 28;
constexpr float kFogEnd = 110;
constexpr float kLabelWorldHeight = 0.12f;  // world units per point of a world-space text's size
// A 4-point text gives 0.48 units; a 5-point one would give 0.6 and is cut to this.
constexpr float kLabelMaxHeight = 0.55f;    // world units: labels stay smaller than the insects
constexpr const char* kInsectController = "InsectController";
constexpr int kCircleSegments = 28;
constexpr float kBarWidth = 1.5f, kBarHeight = 0.24f;  // world units
const Color kWeaker{0.25f, 0.95f, 0.35f, 0.85f}, kStronger{1.0f, 0.25f, 0.2f, 0.85f};

// The three alphas multiply: an image at 0.5 with a tint of 0.9 in a group at 0.5 ends at 0.225.
Color tinted(Color c, Color t, float alpha) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha}; }

MeshKind meshOf(content::Shape s) {
  switch (s) {
    case content::Shape::Box: return MeshKind::Box;
    case content::Shape::Sphere: return MeshKind::Sphere;
    case content::Shape::Capsule: return MeshKind::Capsule;
  }
  return MeshKind::Sphere;
}

Color colourOf(const content::Colour& c) { return {c.r, c.g, c.b, c.a}; }

// A handle on a parent's component (nullptr without a parent).
template <class T>
T* onParent(const eng::GameObject& go) {
  // Looks one level up and no further; a component on a grandparent is not found.
  eng::Transform* p = go.transform().parent();
  return p ? p->gameObject().getComponent<T>() : nullptr;
}

// The component on the shape's own object or on its parent (a body under its trigger).
template <class T>
bool onSelfOrParent(const eng::GameObject& go) {
  return go.getComponent<T>() || onParent<T>(go);
}

enum class Hazard { None, Hurdle, Spikes, Skull, Ramp };

// The first hit wins, so an object that answers to both the spike test and a hurdle test is drawn
// as spikes.
Hazard hazardOf(const eng::GameObject& go) {
  namespace fx = VANTORIX::InteractSyetem;
  if (onSelfOrParent<fx::SpikeHurdle>(go)) return Hazard::Spikes;
  if (onSelfOrParent<fx::Hurdle>(go) || onSelfOrParent<Chitterfall::Hurdle>(go) || onSelfOrParent<game::RaceHurdle>(go))
    return Hazard::Hurdle;
  if (onSelfOrParent<fx::Skull>(go) || onSelfOrParent<game::RaceSkull>(go)) return Hazard::Skull;
  if (onSelfOrParent<fx::JumpTrigger>(go)) return Hazard::Ramp;
  return Hazard::None;
}

// The moving and shooting props: their parts are drawn as the shapes they are, not as the
// barrier their quarter-costing trigger would otherwise make them look like.
bool isProp(const eng::GameObject& go) {
  return onSelfOrParent<game::BulletTrigger>(go) || onSelfOrParent<game::BulletSpawner>(go) ||
         onSelfOrParent<game::ConvertToSingleMesh>(go) || onSelfOrParent<game::ShootProjectile>(go);
}

// Goes by the holder's name alone: food whose holder lacks "Fruit" in its name is drawn as an
// insect.
bool isFruit(const eng::GameObject& holder) { return holder.name().find("Fruit") != std::string::npos; }

}  // namespace

void SceneView::build(eng::DrawList& out, int width, int height) {
  out.clear();
  stats_ = {};
  ui_.clear();
  labels_.clear();
  bars_.clear();
  {
    // Read before the visit because strength compares wanderers with it. Without a character it is
    // 0, and a wanderer of level 1 or more then counts as stronger.
    game::ReferenceManager* hub = game::ReferenceManager::Instance();
    const auto* c = hub ? hub->characterController.get() : nullptr;
    playerLevel_ = c ? c->currentLevelCount : 0;
  }
  // At least 1, as the camera divides by the height to get the aspect.
  out.width = std::max(1, width);
  out.height = std::max(1, height);
  time_ = static_cast<float>(eng::Time::time());
  // Has to come before the visit, which needs the eye for its ground test, and before the overlay
  // passes, which use the view matrix and fovY_.
  camera(out);
  // Has to come before the visit too: a slab found there overwrites the ground colour set here.
  look(out);
  eng::forEachObject([this, &out](eng::GameObject& go) { visit(go, out); }, false);
  drawBars(out);
  drawLabels(out);
  drawWidgets(out);
}

// Gives 1 for a wanderer above the player's level, -1 for one at or below it and 0 for anything
// else. At player level 5, a wanderer of 5 gives -1 and one of 6 gives 1.
int SceneView::strength(const eng::GameObject& go) const {
  const auto* walker = go.getComponentInParent<game::AiMovement>();
  if (!walker) return 0;
  const auto* col = walker->getComponent<VANTORIX::InteractSyetem::Collectable>();
  if (!col) return 0;
  return col->levelCount > playerLevel_ ? 1 : -1;
}

// A ring of short flat boxes on the ground where the sphere reaches it.
void SceneView::drawCircle(const eng::GameObject& go, eng::DrawList& out) {
  const auto* sphere = go.getComponent<eng::SphereCollider>();
  if (!sphere || !sphere->enabled()) return;
  const int kind = strength(go);
  if (kind == 0) return;
  const Vec3 s = go.transform().lossyScale();
  // The largest axis sets the reach and the ring stays round: radius 2 under a scale of (1, 1, 3)
  // gives 6.
  const float r = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  if (r < 0.05f) return;
  const Vec3 c = go.transform().position();
  const float step = 2 * eng::kPi / kCircleSegments;
  // The chord of one segment, made 8% longer so that neighbours overlap and the ring has no gaps.
  // For r = 5 the chord is 1.12 and the box 1.21 long.
  const float length = 2 * r * std::sin(step * 0.5f) * 1.08f;
  const Color colour = kind > 0 ? kStronger : kWeaker;
  for (int i = 0; i < kCircleSegments; ++i) {
    // The half step puts each box at the middle of its segment. With the sine on x and the cosine
    // on z, the same angle used as yaw lays the box along the ring.
    const float a = step * (static_cast<float>(i) + 0.5f);
    const Vec3 at{c.x + r * std::sin(a), c.y + 0.04f, c.z + r * std::cos(a)};
    out.add(MeshKind::Box, Mat4::trs(at, Quat::euler(0, a * eng::kRad2Deg, 0), {length, 0.05f, 0.13f}), colour);
  }
  ++stats_.circles;
}

// The arrow over the insect: a flat shaft and head pointing the way it faces.
void SceneView::drawArrow(const eng::GameObject& go, eng::DrawList& out) {
  const eng::Transform& t = go.transform();
  Vec3 f = t.forward();
  f.y = 0;
  // An object facing straight up or down has no direction left once y is removed, and normalizing
  // would fail.
  if (f.magnitude() < 1e-3f) return;
  f = f.normalized();
  const Quat flat = Quat::lookRotation(f, Vec3::up());
  const Vec3 p = t.position();
  const Color body{1.0f, 0.78f, 0.1f, 1}, edge{0.55f, 0.35f, 0.05f, 1};
  out.add(MeshKind::Box, Mat4::trs(p - f * 0.2f, flat, {0.32f, 0.12f, 1.3f}), body);
  // Slightly wider and longer than the shaft but lower, so from above only its rim shows, as an
  // outline.
  out.add(MeshKind::Box, Mat4::trs(p - f * 0.2f - Vec3{0, 0.03f, 0}, flat, {0.42f, 0.08f, 1.38f}), edge);
  // The head: a cone lying along the way.
  out.add(MeshKind::Cone, Mat4::trs(p + f * 0.75f, flat * Quat::euler(90, 0, 0), {0.9f, 0.8f, 0.25f}), body);
  ++stats_.shapes;
}

// A world-space filled image: a bar facing the camera, as wide as the bar is in the world.
void SceneView::drawBars(eng::DrawList& out) {
  const float tanHalf = std::tan(fovY_ * eng::kDeg2Rad * 0.5f);
  // The camera looks along its own negative z, so the negated third row of the view matrix is the
  // viewing direction in the world.
  const Vec3 forward{-out.view.at(2, 0), -out.view.at(2, 1), -out.view.at(2, 2)};
  for (const eng::Image* image : bars_) {
    const Vec3 p = image->transform().position();
    const float depth = Vec3::dot(p - out.eye, forward);
    // Keeps points behind or right at the eye away from the division by depth below.
    if (depth < 0.5f || depth > kFogEnd) continue;
    eng::Vec2 px;
    if (!out.project(p, px)) continue;
    // Pixels per world unit at this depth. A 1080-pixel view of 60 degrees at depth 10 gives 1080
    // / 11.55 = 93.5, which makes a bar of scale 1 about 140 by 22 pixels.
    const float perUnit = static_cast<float>(out.height) / (2 * tanHalf * depth);
    const float scale = std::fabs(image->transform().lossyScale().x);
    const float w = kBarWidth * scale * perUnit, h = std::max(4.0f, kBarHeight * scale * perUnit);
    eng::OverlayQuad track;
    track.x0 = px.x - w * 0.5f - 2;
    track.x1 = px.x + w * 0.5f + 2;
    track.y0 = px.y - h * 0.5f - 2;
    track.y1 = px.y + h * 0.5f + 2;
    track.color = {0.05f, 0.05f, 0.1f, 0.75f};
    track.cornerRadius = h * 0.5f;
    out.addOverlay(track);
    // Starts as a copy of the track, so the 2-pixel margin is taken off again on each side; added
    // second, it lies on top.
    eng::OverlayQuad fill = track;
    fill.x0 += 2;
    fill.x1 -= 2;
    fill.y0 += 2;
    fill.y1 -= 2;
    fill.color = image->color;
    fill.cornerRadius = h * 0.4f;
    fill.fill = eng::OverlayQuad::Fill::Horizontal;
    fill.fillAmount = image->fillAmount();
    out.addOverlay(fill);
    ++stats_.bars;
  }
}

void SceneView::camera(eng::DrawList& out) {
  // A view from above and behind the origin, used as it stands when no camera is found.
  Vec3 eye{0, 8, -10};
  Quat rot = Quat::lookRotation(Vec3{0, -0.5f, 1});
  float nearZ = 0.3f, farZ = 1000;
  // Kept in a member because bars and labels size themselves by it later in the build.
  fovY_ = 60;
  bool ortho = false;
  float orthoSize = 5;
  // The main camera, else the first enabled camera there is.
  const eng::Camera* cam = eng::Camera::main();
  // The loop assigns inside its condition, so cam stays null if no entry holds a camera and the
  // defaults above remain.
  if (!cam)
    for (const auto& c : eng::Camera::allCameras())
      if ((cam = c.get())) break;
  if (cam) {
    eye = cam->transform().position();
    rot = cam->transform().rotation();
    fovY_ = cam->fieldOfView;
    nearZ = cam->nearClipPlane;
    farZ = cam->farClipPlane;
    ortho = cam->orthographic;
    orthoSize = cam->orthographicSize;
  }
  // The camera brain has put the main camera where the view is, its virtual camera's noise
  // included.
  const float t = static_cast<float>(eng::Time::unscaledTime());
  // A haptic pulse shakes the view while it lasts.
  shake_ = 0;
  const auto& pulses = eng::Vibration::pulses();
  if (!pulses.empty() && pulses.back().kind != eng::VibrationPulse::Kind::Cancel) {
    const auto& p = pulses.back();
    // Held between 0.08 and 0.4 s: a 20 ms pulse still shakes for 80 ms, and a 1000 ms one stops
    // after 400.
    const double length = std::max(0.08, std::min(0.4, static_cast<double>(p.milliseconds) / 1000.0));
    // Measured in unscaled time, so the shake also runs out while game time stands still.
    const double since = eng::Time::unscaledTime() - p.atTime;
    if (since >= 0 && since < length) {
      // Falls evenly to nothing: half-way through the pulse it is 0.06.
      shake_ = 0.12f * static_cast<float>(1 - since / length);
      // Shifts the eye along the camera's own right and up axes and leaves its rotation alone. The
      // unequal rates 90 and 77 keep the path from being a plain circle.
      eye += (rot * Vec3::right()) * (shake_ * std::sin(t * 90)) + (rot * Vec3::up()) * (shake_ * std::cos(t * 77));
    }
  }
  const float aspect = static_cast<float>(out.width) / static_cast<float>(out.height);
  // orthoSize is half the height of the view and the width follows from the aspect: size 5 at 16:9
  // shows 17.8 by 10 units.
  const Mat4 proj = ortho ? Mat4::orthographic(-orthoSize * aspect, orthoSize * aspect, -orthoSize, orthoSize, nearZ, farZ)
                          : Mat4::perspective(fovY_, aspect, nearZ, farZ);
  out.setCamera(eye, Mat4::view(eye, rot), proj);
}

void SceneView::look(eng::DrawList& out) {
  // Fog and horizon share one colour, so what fades into the distance meets the sky without an
  // edge.
  const Color fog = eng::RenderSettings::fogColor();
  out.fog = fog;
  out.skyHorizon = fog;
  out.skyTop = skyTopColour(eng::RenderSettings::skybox(), fog);
  out.ground = groundColour(fog);
  out.fogStart = kFogStart;
  out.fogEnd = kFogEnd;
  out.lightDirection = Vec3{-0.35f, -1, 0.45f}.normalized();
}

// The tests are not alternatives: one object can add a shape, a ring and a line and still be
// queued for the overlay passes.
void SceneView::visit(eng::GameObject& go, eng::DrawList& out) {
  if (const auto* v = go.getComponent<content::ShapeVisual>(); v && v->enabled()) {
    if (go.getComponent<game::ArrowDetector>())
      drawArrow(go, out);
    else
      drawShape(go, *v, out);
  }
  if (go.getComponent<game::PlayerDetection>()) drawCircle(go, out);
  if (const auto* line = go.getComponent<game::LineRenderer>(); line && line->enabled()) {
    // A two-point line: a thin box from one point to the other.
    const Vec3 a = line->GetPosition(0), b = line->GetPosition(1);
    const Vec3 d = b - a;
    const float length = d.magnitude();
    if (length > 1e-4f) {
      const Color c{line->colour.r, line->colour.g, line->colour.b, line->colour.a};
      // The up vector must not run along the line itself. A line within about 8 degrees of the
      // vertical (0.99 of its length) takes the x axis instead.
      out.add(MeshKind::Box, Mat4::trs((a + b) * 0.5f, Quat::lookRotation(d / length, std::fabs(d.y) > 0.99f * length ? Vec3{1, 0, 0} : Vec3::up()),
                                       {line->width, line->width, length}), c);
      ++stats_.shapes;
    }
  }
  const eng::Image* image = go.getComponent<eng::Image>();
  const eng::Text* text = go.getComponent<eng::Text>();
  if (!image && !text) return;
  // Leaves when the image is disabled and no enabled text makes up for it. The code that follows
  // tests each component again, since one of the two may still be off.
  if ((image && !image->enabled()) && (!text || !text->enabled())) return;
  // The nearest canvas decides: world-space texts are labels, screen-space widgets the UI.
  eng::Canvas* canvas = go.getComponentInParent<eng::Canvas>();
  if (!canvas) return;
  if (!canvas->isScreenSpace()) {
    if (text && text->enabled()) labels_.push_back({text, strength(go)});
    if (image && image->enabled()) bars_.push_back(image);
    return;
  }
  eng::Canvas* root = canvas->rootCanvas();
  // scaledRect uses the UIRect without testing it, so an object without one must not reach the
  // list.
  if (!go.getComponent<eng::UIRect>()) return;
  // The list's size at this moment becomes the widget's sequence number, which keeps the visiting
  // order among equal sorting orders.
  ui_.push_back({root ? root->sortingOrder : 0, static_cast<uint32_t>(ui_.size()), &go, root});
}

// Goes down a chain of looks: insect, fruit, gate, prop, hazard, ground slab, plain shape. The
// first that fits draws and returns, so the order of the tests settles what an object with several
// roles looks like.
void SceneView::drawShape(const eng::GameObject& go, const content::ShapeVisual& v, eng::DrawList& out) {
  const eng::Transform& t = go.transform();
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  const Vec3 scale = t.lossyScale();
  // A renderer's material (a flag's free or caught look) wins over the shape's own colour.
  const auto* renderer = go.getComponent<game::MeshRenderer>();
  const Color colour = renderer ? renderer->material.color : colourOf(v.colour);
  const Mat4 model = Mat4::trs(pos, rot, scale);
  const eng::Animator* anim = go.getComponent<eng::Animator>();
  const bool character = anim && anim->controller == kInsectController;
  // Not asked for a character, so food is null there and the staircase tile below cannot apply to
  // it. When it is set, the object has a parent, which the code below uses without a test.
  auto* food = character ? nullptr : onParent<VANTORIX::InteractSyetem::Collectable>(go);
  // Height widens and weakens the shadow: feet at 0 give strength 0.45, feet at 3 give 0.21 and a
  // radius 1.3 times as wide. The strength stops at 0.1, and the shadow lies at y = 0 whatever is
  // underneath.
  auto shadow = [&](float radius) {
    const float feet = pos.y - scale.y * 0.5f;
    const float strength = std::clamp(0.45f - feet * 0.08f, 0.1f, 0.45f);
    out.addShadow({pos.x, 0, pos.z, radius * (1 + std::max(0.0f, feet) * 0.1f), strength});
  };

  if (character || (food && !isFruit(go.transform().parent()->gameObject()))) {
    InsectPose pose;
    pose.time = time_;
    if (character) {
      const std::string& state = anim->currentState();
      const float speed = anim->getFloat("Value");
      const bool walking = state == "Walk" || speed > 0.05f;
      pose.walkAmount = walking ? 1.0f : 0.0f;
      // Larger insects step more slowly: scale 1 gives 14 radians a second, scale 4 gives 7. The
      // floor of 0.4 limits the rate to 35.
      pose.walkPhase = time_ * (walking ? 14.0f / std::max(0.4f, std::sqrt(scale.x)) : 0.0f);
      pose.eat = state == "Eat" ? 1.0f : 0.0f;
      // The feet are measured against y = 0, not against whatever the insect stands on.
      pose.airborne = pos.y - scale.y * 0.5f > 0.25f;
    } else {
      // Food insects stand and twitch.
      pose.walkAmount = 0.25f;
      // The position shifts the phase, so neighbours do not twitch in unison.
      pose.walkPhase = time_ * 3 + pos.x + pos.z;
    }
    InsectLook look{v.shape, colour, v.wings};
    drawInsect(out, model, look, pose);
    shadow(scale.x * 0.55f);
    ++stats_.insects;
    if (food && food->collectionType == VANTORIX::InteractSyetem::Collectable::CollectionType::onEndPoint) {
      // A step of the staircase: a lane-wide tile the insect stands on, tinted by its level.
      const eng::Transform& step = go.transform().parent()->transform();
      const Vec3 at = step.position();
      // Odd levels get full brightness and even ones 0.75, so consecutive steps can be told apart.
      const float k = 0.75f + 0.25f * static_cast<float>(v.level % 2);
      out.add(MeshKind::Box, Mat4::trs({at.x, 0.04f, at.z}, step.rotation(), {7.0f, 0.08f, 2.4f}),
              Color{0.95f * k, 0.85f * k, 0.55f * k, 1});
      ++stats_.shapes;
    }
    return;
  }
  if (food) {
    // Fruit: the body, a stalk and a leaf.
    out.add(meshOf(v.shape), model, colour);
    // The offset is turned with the body, so the top of a tilted fruit is its own top and not the
    // highest point in the world.
    const Vec3 top = pos + rot * Vec3{0, scale.y * 0.5f, 0};
    out.add(MeshKind::Cylinder, Mat4::trs(top + Vec3{0, scale.y * 0.08f, 0}, rot, {0.05f, scale.y * 0.2f, 0.05f}),
            Color{0.4f, 0.25f, 0.1f, 1});
    out.add(MeshKind::Wing,
            Mat4::trs(top + rot * Vec3{scale.x * 0.12f, scale.y * 0.1f, 0}, rot * Quat::euler(0, 40, 25),
                      {scale.x * 0.35f, 1, scale.x * 0.5f}),
            Color{0.25f, 0.7f, 0.2f, 1});
    shadow(scale.x * 0.5f);
    ++stats_.shapes;
    return;
  }
  if (const auto* gate = onParent<game::Gate>(go)) {
    // A gate: a tinted pane between two posts, with an arrow over it that says which way it goes.
    const bool up = gate->gateType == game::Gates::upGradeGate;
    out.add(MeshKind::Box, model, colour);
    for (int s = -1; s <= 1; s += 2) {
      // At 0.55 of the width the posts stand just outside the pane, which ends at 0.5; the beam
      // reaches 0.625 to each side and covers both.
      const Vec3 post = pos + rot * Vec3{s * scale.x * 0.55f, 0, 0};
      out.add(MeshKind::Cylinder, Mat4::trs(post, rot, {0.14f, scale.y * 1.05f, 0.14f}), Color{0.92f, 0.92f, 0.95f, 1});
    }
    out.add(MeshKind::Box, Mat4::trs(pos + rot * Vec3{0, scale.y * 0.52f, 0}, rot, {scale.x * 1.25f, 0.12f, 0.16f}),
            Color{0.92f, 0.92f, 0.95f, 1});
    // Half a turn about x points the cone down for a gate that is not an upgrade.
    const Quat arrow = up ? rot : rot * Quat::euler(180, 0, 0);
    out.add(MeshKind::Cone, Mat4::trs(pos + rot * Vec3{0, scale.y * 0.85f, 0}, arrow, {0.5f, 0.5f, 0.5f}),
            Color{colour.r, colour.g, colour.b, 1});
    ++stats_.shapes;
    return;
  }
  if (isProp(go)) {
    // A part given the cube mesh is a plain box; a renderer with its shadow off casts none.
    const auto* filter = go.getComponent<game::MeshFilter>();
    out.add(filter && filter->mesh == "Cube" ? MeshKind::Box : meshOf(v.shape), model, colour);
    // Without a renderer there is no setting to ask, and the shadow is drawn.
    if (!renderer || renderer->castShadows) shadow(scale.x * 0.5f);
    ++stats_.shapes;
    return;
  }
  const Color white{0.95f, 0.95f, 0.92f, 1}, dark{0.12f, 0.1f, 0.1f, 1};
  switch (hazardOf(go)) {
    case Hazard::Hurdle:
      // A barrier in its colour with two white bands, on two posts.
      out.add(MeshKind::Box, Mat4::trs(pos, rot, {scale.x, scale.y * 0.55f, scale.z}), colour);
      for (int s = -1; s <= 1; s += 2) {
        // The bands are a touch higher (0.56 against 0.55) and deeper (1.02 against 1) than the
        // bar, so their faces do not share a depth with it and flicker.
        out.add(MeshKind::Box, Mat4::trs(pos + rot * Vec3{s * scale.x * 0.22f, 0, 0}, rot,
                                         {scale.x * 0.14f, scale.y * 0.56f, scale.z * 1.02f}), white);
        out.add(MeshKind::Cylinder, Mat4::trs(pos + rot * Vec3{s * scale.x * 0.45f, 0, 0}, rot,
                                              {0.12f, scale.y, 0.12f}), dark);
      }
      shadow(scale.x * 0.4f);
      ++stats_.shapes;
      return;
    case Hazard::Spikes:
      // A row of spikes across its width.
      for (int i = 0; i < 5; ++i) {
        // Five spikes make four gaps, hence the 4: at scale.x = 2 they stand at -0.8, -0.4, 0, 0.4
        // and 0.8. A change in the loop's count needs a change here.
        const float x = (static_cast<float>(i) / 4.0f - 0.5f) * scale.x * 0.8f;
        out.add(MeshKind::Cone, Mat4::trs(pos + rot * Vec3{x, 0, 0}, rot, {scale.x * 0.18f, scale.y, scale.x * 0.18f}),
                colour);
      }
      ++stats_.shapes;
      return;
    case Hazard::Skull:
      // A bone-white skull: the cranium, two dark eye sockets and the jaw.
      out.add(MeshKind::Sphere, Mat4::trs(pos, rot, scale * 0.9f), white);
      // For an even scale the sockets' centres lie 0.40 from the middle and their radius is 0.12,
      // so they reach past the cranium's 0.45 and stay visible.
      for (int s = -1; s <= 1; s += 2)
        out.add(MeshKind::Sphere, Mat4::trs(pos + rot * Vec3{s * scale.x * 0.18f, scale.y * 0.02f, scale.z * 0.36f}, rot,
                                            scale * 0.24f), dark);
      out.add(MeshKind::Box, Mat4::trs(pos + rot * Vec3{0, -scale.y * 0.32f, scale.z * 0.18f}, rot,
                                       {scale.x * 0.45f, scale.y * 0.2f, scale.z * 0.4f}), white);
      shadow(scale.x * 0.45f);
      ++stats_.shapes;
      return;
    case Hazard::Ramp:
      // A ramp rising in the running direction.
      out.add(MeshKind::Box, Mat4::trs(pos, rot * Quat::euler(-14, 0, 0), {scale.x, scale.y * 0.25f, scale.z}), colour);
      ++stats_.shapes;
      return;
    case Hazard::None: break;
  }
  // A wide slab whose top is the ground: the view's own ground (its shadows included) takes its
  // colour under the camera instead of fighting it for the same depth.
  if (v.shape == content::Shape::Box && std::fabs(pos.y + scale.y * 0.5f) < 0.05f && scale.x >= 20 && scale.z >= 20) {
    // Only a slab under the eye lends its colour, and if two overlap there the one visited later
    // wins. No slab of this kind is drawn as a box.
    if (std::fabs(out.eye.x - pos.x) < scale.x * 0.5f && std::fabs(out.eye.z - pos.z) < scale.z * 0.5f)
      out.ground = colour;
    ++stats_.shapes;
    return;
  }
  out.add(meshOf(v.shape), model, colour);
  if (v.level > 0) shadow(scale.x * 0.5f);
  ++stats_.shapes;
}

void SceneView::drawLabels(eng::DrawList& out) {
  // Without a font the text can be neither measured nor laid out, so no plates are drawn either.
  if (!font_) return;
  const float tanHalf = std::tan(fovY_ * eng::kDeg2Rad * 0.5f);
  const Vec3 forward{-out.view.at(2, 0), -out.view.at(2, 1), -out.view.at(2, 2)};
  for (const Label& l : labels_) {
    const eng::Text& t = *l.text;
    if (t.text.empty()) continue;
    const Vec3 p = t.transform().position();
    const float depth = Vec3::dot(p - out.eye, forward);
    if (depth < 0.5f || depth > kFogEnd) continue;
    eng::Vec2 px;
    if (!out.project(p, px)) continue;
    const float world = std::min(t.fontSize * kLabelWorldHeight, kLabelMaxHeight);
    // The same scale as for the bars: 0.48 units in a 1080-pixel view of 60 degrees is 45 pixels
    // at depth 10 but 6.4 at depth 70, which is under the limit of 7 and dropped.
    const float size = world * static_cast<float>(out.height) / (2 * tanHalf * depth);
    if (size < 7) continue;
    // Runs from 1 at kFogStart to 0 at kFogEnd: a label at depth 69 is half faded.
    const float fade = 1 - std::clamp((depth - kFogStart) / (kFogEnd - kFogStart), 0.0f, 1.0f);
    const float w = font_->measure(t.text, size);
    eng::OverlayQuad plate;
    plate.x0 = px.x - w * 0.5f - size * 0.3f;
    plate.x1 = px.x + w * 0.5f + size * 0.3f;
    plate.y0 = px.y - size * 0.6f;
    plate.y1 = px.y + size * 0.6f;
    plate.color = {0.05f, 0.05f, 0.1f, 0.55f * fade};
    // A wanderer's plate says at a glance whether it can be caught.
    if (l.tint < 0) plate.color = {0.05f, 0.4f, 0.1f, 0.8f * fade};
    if (l.tint > 0) plate.color = {0.55f, 0.06f, 0.05f, 0.8f * fade};
    plate.cornerRadius = size * 0.4f;
    out.addOverlay(plate);
    Color c = t.color;
    c.a *= fade;
    font_->layout(t.text, size, px.x, px.y, eng::TextAlign::Center, c, out);
    ++stats_.labels;
  }
}

void SceneView::drawWidgets(eng::DrawList& out) {
  // std::sort does not keep equal elements in order, so the sequence settles ties; without it,
  // widgets of one sorting order could come out in a different order than they were visited.
  std::sort(ui_.begin(), ui_.end(), [](const UiItem& a, const UiItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
  });
  for (const UiItem& item : ui_) {
    // The image goes first so that a text on the same object lies over it.
    if (const auto* image = item.object->getComponent<eng::Image>(); image && image->enabled())
      drawImage(*image, item, out);
    if (const auto* text = item.object->getComponent<eng::Text>(); text && text->enabled()) drawText(*text, item, out);
  }
}

namespace {
// The widget's screen rectangle with its transform's scale (tweens pop and shrink widgets).
eng::ScreenRect scaledRect(const eng::GameObject& go, const eng::Canvas* root, float& scale) {
  const auto* rect = go.getComponent<eng::UIRect>();
  eng::ScreenRect r = rect->screenRect();
  // The root canvas's scale is divided out, which leaves the scaling below it: a lossy scale of
  // 2.4 under a root of 2 gives 1.2. The floor avoids dividing by zero under a root scaled to
  // nothing.
  const float rootScale = root ? std::max(1e-4f, std::fabs(root->transform().lossyScale().x)) : 1.0f;
  const Vec3 s = go.transform().lossyScale();
  const float sx = s.x / rootScale, sy = s.y / rootScale;
  // Set before the early return, because callers multiply font sizes and corner radii by it in
  // either case.
  scale = std::fabs(sy);
  if (std::fabs(sx - 1) < 1e-4f && std::fabs(sy - 1) < 1e-4f) return r;
  const eng::Vec2 pivot = rect->screenPosition();
  // Scales about the pivot: edges at 100 and 200 with the pivot at 150 and a factor of 0.5 become
  // 125 and 175.
  r.xMin = pivot.x + (r.xMin - pivot.x) * sx;
  r.xMax = pivot.x + (r.xMax - pivot.x) * sx;
  r.yMin = pivot.y + (r.yMin - pivot.y) * sy;
  r.yMax = pivot.y + (r.yMax - pivot.y) * sy;
  // A negative scale mirrors the edges; swapping them keeps min below max, which the callers' size
  // test and quads need.
  if (r.xMin > r.xMax) std::swap(r.xMin, r.xMax);
  if (r.yMin > r.yMax) std::swap(r.yMin, r.yMax);
  return r;
}
}  // namespace

void SceneView::drawImage(const eng::Image& image, const UiItem& item, eng::DrawList& out) {
  const float alpha = eng::CanvasGroup::effectiveAlpha(*item.object);
  if (alpha <= 0.003f || image.color.a <= 0.003f) return;
  float scale = 1;
  const eng::ScreenRect r = scaledRect(*item.object, item.root, scale);
  if (r.xMax - r.xMin < 0.5f || r.yMax - r.yMin < 0.5f) return;
  const SpriteLook look = spriteLook(image.sprite, item.object->name());
  const float rootScale = item.root ? item.root->effectiveScaleFactor() : 1.0f;
  eng::OverlayQuad q;
  q.x0 = r.xMin;
  q.y0 = r.yMin;
  q.x1 = r.xMax;
  q.y1 = r.yMax;
  q.color = tinted(image.color, look.tint, alpha);
  // Both factors count, the canvas's and the widget's own, so corners shrink with a shrinking
  // widget: 28 at a canvas factor of 2 and a scale of 0.5 stays 28.
  q.cornerRadius = look.cornerRadius * rootScale * scale;
  if (image.type == eng::ImageType::Filled) {
    // The empty share shows as a dark track.
    eng::OverlayQuad track = q;
    // The track was copied before any fill is set on q, so it covers the whole widget and the
    // filled share is laid over it.
    track.color = {0.05f, 0.05f, 0.1f, 0.35f * alpha};
    out.addOverlay(track);
    q.fillAmount = image.fillAmount();
    switch (image.fillMethod) {
      case eng::FillMethod::Horizontal: q.fill = eng::OverlayQuad::Fill::Horizontal; break;
      case eng::FillMethod::Vertical: q.fill = eng::OverlayQuad::Fill::Vertical; break;
      default: q.fill = eng::OverlayQuad::Fill::Radial; break;
    }
    q.fillFromEnd = image.fillOrigin == 1;
  } else if (look.cornerRadius > 0 && q.color.a > 0.5f && r.yMax - r.yMin > 20) {
    // A raised edge under solid panels and buttons.
    eng::OverlayQuad edge = q;
    // Screen y grows upwards here, so the darker copy sits 6 canvas units lower. It is added
    // before the face, which leaves only a strip showing beneath.
    edge.y0 -= 6 * rootScale * scale;
    edge.y1 -= 6 * rootScale * scale;
    edge.color = {q.color.r * 0.6f, q.color.g * 0.6f, q.color.b * 0.6f, q.color.a};
    out.addOverlay(edge);
  }
  out.addOverlay(q);
  ++stats_.widgets;
}

void SceneView::drawText(const eng::Text& text, const UiItem& item, eng::DrawList& out) {
  if (!font_ || text.text.empty()) return;
  const float alpha = eng::CanvasGroup::effectiveAlpha(*item.object);
  if (alpha <= 0.003f) return;
  float scale = 1;
  const eng::ScreenRect r = scaledRect(*item.object, item.root, scale);
  const float rootScale = item.root ? item.root->effectiveScaleFactor() : 1.0f;
  const float size = text.fontSize * rootScale * scale;
  if (size < 2) return;
  float x = (r.xMin + r.xMax) * 0.5f;
  auto align = eng::TextAlign::Center;
  // x is the point the layout aligns to, so it has to change together with align.
  if (text.alignment == eng::TextAlignment::Left) x = r.xMin, align = eng::TextAlign::Left;
  if (text.alignment == eng::TextAlignment::Right) x = r.xMax, align = eng::TextAlign::Right;
  const float y = (r.yMin + r.yMax) * 0.5f;
  Color c = text.color;
  c.a *= alpha;
  // The shadow is offset by 5% of the size but by at least one pixel, and is laid out first so
  // that the text covers it. Its alpha follows the text's, so both fade together.
  const float drop = std::max(1.0f, size * 0.05f);
  font_->layout(text.text, size, x + drop, y - drop, align, Color{0, 0, 0, 0.45f * c.a}, out);
  font_->layout(text.text, size, x, y, align, c, out);
  ++stats_.widgets;
}

}  // namespace window_driver
