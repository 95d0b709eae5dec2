/*
 * Builds an insect from primitive instances, with no mesh and no state of its own. drawInsect
 * chooses the body's proportions by shape, then hangs head, antennae, jaws, legs and wings on
 * those numbers; part and limb place the pieces in body units and the root matrix carries them
 * into the world. All motion comes from the pose, so equal inputs give an equal picture.
 */
#include "drivers/window/insect_model.h"

#include <cmath>

namespace window_driver {
namespace {

using eng::Color;
using eng::Mat4;
using eng::MeshKind;
using eng::Quat;
using eng::Vec3;

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The local placement stands to the right of root, so the pieces are in body units and scaling
// root scales the whole insect.
void part(eng::DrawList& out, const Mat4& root, MeshKind mesh, Vec3 at, Quat rot, Vec3 size, Color c) {
  out.add(mesh, root * Mat4::trs(at, rot, size), c);
}

// A thin limb from `from` to `to` (body units).
void limb(eng::DrawList& out, const Mat4& root, Vec3 from, Vec3 to, float thickness, Color c) {
  // A unit box is turned from up onto the limb's direction, stretched to its length and centred
  // between the two ends.
  const Vec3 d = to - from;
  const float len = d.magnitude();
  // Without length there is no direction, and d / len below would divide by almost nothing.
  if (len < 1e-4f) return;
  const Quat rot = Quat::fromToRotation(Vec3::up(), d / len);
  part(out, root, MeshKind::Box, (from + to) * 0.5f, rot, {thickness, len, thickness}, c);
}

}  // namespace

void drawInsect(eng::DrawList& out, const Mat4& root, const InsectLook& look, const InsectPose& pose) {
  const Color body = look.colour;
  const Color dark = shade(body, 0.55f);
  const Color legs = shade(body, 0.3f);
  const Quat none = Quat::identity();
  // The doubled phase lifts and sinks the body twice in one leg cycle, by 0.02 at most.
  const float bob = pose.walkAmount * 0.02f * std::sin(pose.walkPhase * 2);

  // Segments: where the head sits and how high the body rides.
  Vec3 head{0, 0.02f, 0.36f};
  float headSize = 0.24f;
  // The hips hang 0.04 above this height, so a value far below the drawn body would leave the legs
  // starting in the air.
  float belly = -0.1f;  // underside height of the body
  switch (look.shape) {
    case content::Shape::Capsule:
      part(out, root, MeshKind::Sphere, {0, 0.0f + bob, -0.2f}, none, {0.34f, 0.3f, 0.52f}, body);  // abdomen
      part(out, root, MeshKind::Sphere, {0, 0.02f + bob, 0.1f}, none, {0.24f, 0.22f, 0.24f}, dark);  // thorax
      // Stripes across the abdomen.
      part(out, root, MeshKind::Box, {0, 0.0f + bob, -0.2f}, none, {0.345f, 0.2f, 0.05f}, dark);
      part(out, root, MeshKind::Box, {0, 0.0f + bob, -0.32f}, none, {0.3f, 0.16f, 0.04f}, dark);
      head = {0, 0.05f, 0.3f};
      headSize = 0.2f;
      belly = -0.12f;
      break;
    case content::Shape::Sphere:
      part(out, root, MeshKind::Sphere, {0, 0.02f + bob, -0.04f}, none, {0.66f, 0.5f, 0.72f}, body);  // shell
      // The seam down the shell and a few spots.
      part(out, root, MeshKind::Box, {0, 0.27f + bob, -0.04f}, none, {0.03f, 0.02f, 0.62f}, dark);
      for (int i = 0; i < 4; ++i) {
        // The odd or even index picks the side and the first or second half the row: spot 0 sits
        // at (-0.16, 0.08), spot 3 at (0.16, -0.16).
        const float sx = (i % 2 ? 1.0f : -1.0f) * 0.16f, sz = i < 2 ? 0.08f : -0.16f;
        part(out, root, MeshKind::Sphere, {sx, 0.22f + bob, sz}, none, {0.1f, 0.06f, 0.1f}, dark);
      }
      head = {0, 0.0f, 0.34f};
      headSize = 0.24f;
      belly = -0.2f;
      break;
    case content::Shape::Box:
      part(out, root, MeshKind::Box, {0, 0.02f + bob, -0.08f}, none, {0.5f, 0.34f, 0.62f}, body);
      part(out, root, MeshKind::Box, {0, 0.2f + bob, -0.08f}, none, {0.42f, 0.04f, 0.52f}, dark);
      head = {0, 0.02f, 0.32f};
      headSize = 0.22f;
      belly = -0.16f;
      break;
  }
  // Head with eyes; eating dips it and opens the jaws.
  const float dip = pose.eat * 0.08f * (0.6f + 0.4f * std::sin(pose.time * 30));
  // This has to come before the parts below, which are placed from head and so follow its bob and
  // dip.
  head.y += bob - dip;
  head.z += pose.eat * 0.03f;
  part(out, root, MeshKind::Sphere, head, none, {headSize, headSize * 0.9f, headSize}, dark);
  for (int s = -1; s <= 1; s += 2) {
    const Vec3 eye = head + Vec3{s * headSize * 0.34f, headSize * 0.18f, headSize * 0.3f};
    part(out, root, MeshKind::Sphere, eye, none, Vec3::one() * (headSize * 0.32f), Color{0.05f, 0.05f, 0.07f, 1});
    // Antennae: two segments, waving a little.
    const float wave = 0.04f * std::sin(pose.time * 3 + static_cast<float>(s));
    const Vec3 base = head + Vec3{s * headSize * 0.2f, headSize * 0.4f, headSize * 0.2f};
    const Vec3 knee = base + Vec3{s * 0.06f, 0.14f + wave, 0.08f};
    // The wave added at the knee is taken off again here, so the tip stays 0.16 above the base
    // while the joint moves.
    const Vec3 tip = knee + Vec3{s * 0.08f, 0.02f - wave, 0.14f};
    limb(out, root, base, knee, 0.022f, legs);
    limb(out, root, knee, tip, 0.018f, legs);
    // Jaws close together while eating.
    const float bite = pose.eat * 0.04f * std::sin(pose.time * 30);
    limb(out, root, head + Vec3{s * headSize * 0.2f, -headSize * 0.3f, headSize * 0.35f},
         head + Vec3{s * (headSize * 0.08f + bite), -headSize * 0.35f, headSize * 0.62f}, 0.025f, legs);
  }

  // Legs: three pairs; a tripod gait swings opposite legs against each other.
  const float hips[3] = {0.14f, 0.0f, -0.14f};
  const float reach[3] = {0.16f, 0.0f, -0.18f};
  for (int pair = 0; pair < 3; ++pair)
    for (int s = -1; s <= 1; s += 2) {
      // The outer pairs on the -x side and the middle leg on the +x side share one phase; the
      // other three are half a turn away, so three feet go forward while three go back.
      const float phase = pose.walkPhase + (pair % 2 == (s > 0 ? 1 : 0) ? 0.0f : eng::kPi);
      const float swing = pose.walkAmount * 0.09f * std::sin(phase);
      // The cosine is positive just while the sine in swing grows, so a foot is raised on its way
      // forward and stays down on its way back.
      const float lift = pose.walkAmount * 0.05f * std::max(0.0f, std::cos(phase));
      const Vec3 hip{s * 0.12f, belly + 0.04f + bob, hips[pair]};
      Vec3 knee{s * 0.3f, belly + 0.14f + bob, hips[pair] + reach[pair] * 0.5f + swing * 0.5f};
      Vec3 foot{s * 0.4f, -0.5f + lift, hips[pair] + reach[pair] + swing};
      // Both points are replaced without bob, swing or lift, so a walking pose does not show in
      // tucked legs.
      if (pose.airborne) {
        knee = {s * 0.24f, belly + 0.02f, hips[pair] + reach[pair] * 0.3f};
        foot = {s * 0.3f, belly - 0.12f, hips[pair] + reach[pair] * 0.4f - 0.05f};
      }
      limb(out, root, hip, knee, 0.035f, legs);
      limb(out, root, knee, foot, 0.028f, legs);
    }

  if (look.wings) {
    const float beat = pose.airborne ? 35.0f * std::sin(pose.time * 40) : 8.0f * std::sin(pose.time * 6);
    for (int s = -1; s <= 1; s += 2) {
      // The sign s mirrors the angles. The roll runs from -23 to 47 degrees in the air and from 4
      // to 20 on the ground.
      const Quat rot = Quat::angleAxis(s * (12.0f + beat), Vec3::forward()) * Quat::angleAxis(s * 18.0f, Vec3::up());
      part(out, root, MeshKind::Wing, {s * 0.2f, 0.2f + bob, -0.12f}, rot, {0.42f, 1, 0.62f},
           Color{0.92f, 0.96f, 1.0f, 0.45f});
    }
  }
}

}  // namespace window_driver
