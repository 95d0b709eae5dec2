// Turning many transforms to a point at once gives the very bits of turning them one by one: on
// random hierarchies (turned and scaled parents, turned ones nested under each other, the same one
// twice), with the awkward directions (the point at the object, straight above or below it), in
// every quarter around it, and with watched ones queued in the same order.
#include <cstring>
#include <random>

#include "engine_fixture.h"

using namespace eng;

namespace {

bool sameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The same random scene built twice from one seed: the objects to turn, in order.
struct Scene {
  std::vector<Transform*> turned;
};

Scene build(uint32_t seed, const std::string& tag, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-1, 1);
  std::uniform_int_distribution<int> pick(0, 5);
  Scene s;
  std::vector<Transform*> all;
  for (int i = 0; i < count; ++i) {
    Transform* parent = nullptr;
    switch (pick(rng)) {
      case 0: break;  // a root
      case 1:
      case 2:
        if (!all.empty()) parent = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)];
        break;
      default: {
        Transform& holder = GameObject::create(tag + "holder" + std::to_string(i))->transform();
        holder.setLocalPosition({u(rng) * 5, u(rng) * 5, u(rng) * 5});
        holder.setLocalRotation(Quat::euler(u(rng) * 180, u(rng) * 180, u(rng) * 180));
        if (pick(rng) == 0) holder.setLocalScale({1 + u(rng) * 0.5f, 1 + u(rng) * 0.5f, 1 + u(rng) * 0.5f});
        parent = &holder;
      }
    }
    Transform& t = GameObject::create(tag + std::to_string(i), parent)->transform();
    t.setLocalPosition({u(rng) * 10, u(rng) * 10, u(rng) * 10});
    t.setLocalRotation(Quat::euler(u(rng) * 180, u(rng) * 180, u(rng) * 180));
    if (pick(rng) == 0) t.addWatcher();
    all.push_back(&t);
    s.turned.push_back(&t);
    if (pick(rng) == 0) s.turned.push_back(&t);  // listed twice
  }
  return s;
}

std::vector<std::string> takeQueueNames() {
  std::vector<std::string> names;
  for (auto& r : engine().changedTransforms())
    if (Transform* t = r.get()) {
      names.push_back(t->gameObject().name().substr(1));
      t->clearQueued();
    }
  engine().changedTransforms().clear();
  return names;
}

}  // namespace

using LookAtEach = EngineTest;

TEST_F(LookAtEach, GivesTheBitsOfTurningOneByOne) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    for (int count : {1, 3, 4, 7, 8, 9, 24}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(count) + " objects");
      const Scene one = build(seed, "a", count);
      const Scene each = build(seed, "b", count);
      ASSERT_EQ(one.turned.size(), each.turned.size());
      (void)takeQueueNames();
      std::vector<Vec3> points = {{0, 0, 0}, {3, -2, 7}, {-9, 4, -1}, {0.5f, 30, 0.25f}, {-4, -25, 2}};
      // The point exactly at an object, and straight above one.
      points.push_back(one.turned.front()->position());
      const Vec3 p0 = one.turned.back()->position();
      points.push_back(p0 + Vec3{0, 5, 0});
      for (Vec3 point : points) {
        for (Transform* t : one.turned) t->lookAt(point);
        const std::vector<std::string> queuedOne = takeQueueNames();
        Transform::lookAtEach(each.turned, point);
        EXPECT_EQ(takeQueueNames(), queuedOne);
        for (size_t k = 0; k < one.turned.size(); ++k) {
          const Quat a = one.turned[k]->localRotation(), b = each.turned[k]->localRotation();
          EXPECT_TRUE(sameBits(a, b)) << "object " << k << ": " << a.x << " " << a.y << " " << a.z << " " << a.w
                                      << " against " << b.x << " " << b.y << " " << b.z << " " << b.w;
        }
      }
    }
  }
}

// Round a point all the directions fall in each of the four ways the rotation is read from its
// matrix; the up axis of the turn is any unit vector.
TEST_F(LookAtEach, EveryDirectionAndUpAxis) {
  std::vector<Transform*> one, each;
  for (int i = 0; i < 64; ++i) {
    const float a = static_cast<float>(i) * 0.3927f, b = static_cast<float>(i % 7) * 0.45f - 1.4f;
    const Vec3 at{std::cos(a) * std::cos(b) * 4, std::sin(b) * 4, std::sin(a) * std::cos(b) * 4};
    one.push_back(&GameObject::create("a" + std::to_string(i))->transform());
    each.push_back(&GameObject::create("b" + std::to_string(i))->transform());
    one.back()->setLocalPosition(at);
    each.back()->setLocalPosition(at);
  }
  for (Vec3 up : {Vec3::up(), Vec3{0.6f, 0.8f, 0}, Vec3{0, 0, -1}}) {
    for (Transform* t : one) t->lookAt(Vec3{}, up);
    Transform::lookAtEach(each, Vec3{}, up);
    for (size_t k = 0; k < one.size(); ++k)
      EXPECT_TRUE(sameBits(one[k]->localRotation(), each[k]->localRotation())) << "object " << k;
  }
}
