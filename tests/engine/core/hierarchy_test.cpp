/*
 * Checks the transform tree, the look-ups built on it, handles to destroyed objects and the
 * copying of templates. The placement tests compare world and local values with hand-computed
 * vectors within a small tolerance. The look-up tests change activity, names and sibling order
 * between queries, so each expectation depends on the steps before it. Destruction takes effect
 * only when a frame ends, so those tests run a frame before expecting a handle or a name to be
 * gone.
 */
#include "engine_fixture.h"

using namespace eng;

namespace {
// Compares each axis by itself; the tolerance absorbs the rounding that trigonometry and
// quaternion products leave in floats.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Carries a plain number, so a test can tell that a component's value was copied along with its
// object.
class Marker : public Component {
 public:
  ENG_COMPONENT(Marker)
  int value = 0;
};

// Holds references inside and outside its own template.
class Linker : public Behaviour {
 public:
  ENG_COMPONENT(Linker)
  Ref<GameObject> child;
  Ref<Marker> childMarker;
  Ref<GameObject> outside;
  std::vector<Ref<Transform>> list;
};
}  // namespace

using Hierarchy = EngineTest;

TEST_F(Hierarchy, EulerOrderIsZThenXThenYAndYaw180FacesBack) {
  expectNear(Quat::euler(0, 180, 0) * Vec3::forward(), Vec3::back());
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
  // R = Ry * Rx * Rz: z first.
  Quat q = Quat::euler(30, 40, 50);
  // In a quaternion product the rightmost factor acts on the vector first, so the turn about
  // forward comes before the other two.
  Quat manual = Quat::angleAxis(40, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) * Quat::angleAxis(50, Vec3::forward());
  expectNear(q * Vec3{1, 2, 3}, manual * Vec3{1, 2, 3});
  // Compares rotated vectors rather than angles, because different Euler triples can describe the
  // same rotation.
  expectNear(Quat::euler(q.eulerAngles()) * Vec3{1, 2, 3}, q * Vec3{1, 2, 3});
}

TEST_F(Hierarchy, WorldPlacementFollowsParentAndReparentingKeepsItWhenAsked) {
  auto* p = GameObject::create("p");
  p->transform().setPosition({10, 0, 0});
  p->transform().setRotation(Quat::euler(0, 90, 0));
  p->transform().setLocalScale({2, 2, 2});
  auto* c = GameObject::create("c", &p->transform());
  c->transform().setLocalPosition({0, 0, 1});
  // Scale 2 makes the local (0, 0, 1) into (0, 0, 2), the yaw of 90 turns that to (2, 0, 0), and
  // the parent's position brings it to (12, 0, 0).
  expectNear(c->transform().position(), {12, 0, 0});
  expectNear(c->transform().forward(), Vec3::right());

  // Keeping the world placement means the lost parent's scale moves into the child, so its local
  // scale becomes 2.
  c->transform().setParent(nullptr, true);
  expectNear(c->transform().position(), {12, 0, 0});
  expectNear(c->transform().localScale(), {2, 2, 2});
  // With false the local numbers stay as they are and are read relative to the new parent, so the
  // world position changes instead.
  c->transform().setParent(&p->transform(), false);
  expectNear(c->transform().localPosition(), {12, 0, 0});

  c->transform().setPosition({10, 5, 0});
  // The world offset from the parent is (0, 5, 0); the yaw leaves y alone and the parent's scale
  // of 2 halves it to 2.5.
  expectNear(c->transform().localPosition(), {0, 2.5f, 0});
  expectNear(p->transform().inverseTransformPoint(p->transform().transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(Hierarchy, LookAtTurnsForwardTowardTheTarget) {
  auto* a = GameObject::create("a");
  a->transform().lookAt(Vec3{0, 0, -5});
  expectNear(a->transform().forward(), Vec3::back());
  expectNear(a->transform().up(), Vec3::up());
}

TEST_F(Hierarchy, SiblingOrderAndPathLookUps) {
  auto* root = GameObject::create("root");
  auto* a = GameObject::create("a", &root->transform());
  auto* b = GameObject::create("b", &root->transform());
  GameObject::create("deep", &b->transform());
  EXPECT_EQ(root->transform().find("b/deep")->gameObject().name(), "deep");
  EXPECT_EQ(root->transform().find("missing"), nullptr);
  b->transform().setAsFirstSibling();
  EXPECT_EQ(root->transform().getChild(0), &b->transform());
  EXPECT_EQ(a->transform().getSiblingIndex(), 1);
  // Accepting this would close a loop in the tree, so root stays without a parent.
  root->transform().setParent(&b->transform());  // refused: b is below root
  EXPECT_EQ(root->transform().parent(), nullptr);
}

TEST_F(Hierarchy, LookUpsByNameTagTypeAndInactiveOptions) {
  auto* root = GameObject::create("root");
  root->setTag("Player");
  auto* mid = GameObject::create("mid", &root->transform());
  auto* leaf = GameObject::create("leaf", &mid->transform());
  auto* m = leaf->addComponent<Marker>();
  m->value = 7;
  EXPECT_EQ(GameObject::findWithTag("Player"), root);
  EXPECT_EQ(root->getComponentInChildren<Marker>(), m);
  EXPECT_EQ(leaf->getComponentInParent<Marker>(), m);
  auto* top = root->addComponent<Marker>();
  EXPECT_EQ(leaf->getComponentInParent<Marker>(), m);  // nearest first
  // mid has no Marker of its own, so the search climbs on to root.
  EXPECT_EQ(mid->getComponentInParent<Marker>(), top);
  mid->setActive(false);
  EXPECT_EQ(GameObject::find("leaf"), nullptr);
  // m now sits below the inactive mid and is passed over, but the search includes root itself and
  // finds top.
  EXPECT_EQ(root->getComponentInChildren<Marker>(), top);
  std::vector<Marker*> all;
  // The flag includes inactive objects, so both m and top are collected; with false only top
  // remains.
  root->getComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 2u);
  all.clear();
  root->getComponentsInChildren(all, false);
  EXPECT_EQ(all.size(), 1u);
  all.clear();
  leaf->getComponentsInChildren(all, false);  // under an inactive ancestor
  EXPECT_TRUE(all.empty());
  EXPECT_EQ(leaf->getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(findObjectOfType<Marker>(), top);
}

TEST_F(Hierarchy, InstantiatedTemplateReferencesPointIntoTheCopy) {
  auto* outside = GameObject::create("outside");
  auto* tpl = GameObject::createTemplate("tpl");
  auto* child = GameObject::create("child", &tpl->transform());
  auto* cm = child->addComponent<Marker>();
  cm->value = 3;
  auto* link = tpl->addComponent<Linker>();
  link->child = child;
  link->childMarker = cm;
  link->outside = outside;
  // Mixes one target inside the template with one outside, so the copy must decide for each
  // element whether to redirect it.
  link->list = {Ref<Transform>(&child->transform()), Ref<Transform>(&outside->transform())};
  EXPECT_FALSE(tpl->getComponent<Linker>()->isActiveAndEnabled());  // templates never run hooks

  auto* copy = GameObject::instantiate(*tpl);
  auto* cl = copy->getComponent<Linker>();
  // Stops the test here on failure, since the lines below dereference cl.
  ASSERT_NE(cl, nullptr);
  EXPECT_TRUE(cl->isActiveAndEnabled());
  EXPECT_EQ(cl->child.get(), &copy->transform().getChild(0)->gameObject());
  EXPECT_NE(cl->child.get(), child);
  EXPECT_EQ(cl->childMarker->value, 3);
  EXPECT_EQ(cl->childMarker.get(), copy->transform().getChild(0)->gameObject().getComponent<Marker>());
  // A target outside the template has no counterpart in the copy, so the reference keeps pointing
  // at the original object.
  EXPECT_EQ(cl->outside.get(), outside);
  EXPECT_EQ(cl->list[0].get(), copy->transform().getChild(0));
  EXPECT_EQ(cl->list[1].get(), &outside->transform());
  EXPECT_EQ(link->child.get(), child);  // the template is untouched
}

TEST_F(Hierarchy, StaleHandleReadsEmptyEvenWhenItsSlotIsReused) {
  Ref<GameObject> old(GameObject::create("old"));
  destroy(old.get());
  frames(1);
  EXPECT_FALSE(old);
  // Creates enough objects to give the freed slot a chance of a new occupant, which the old handle
  // must not pick up.
  for (int i = 0; i < 10; ++i) GameObject::create("new");
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
}

namespace {
class Sealed final : public Component {
 public:
  ENG_COMPONENT(Sealed)
};
// Declares no ENG_COMPONENT of its own: found through its base's copy only by a cast.
class Base : public Component {
 public:
  ENG_COMPONENT(Base)
};
class Derived final : public Base {};
}  // namespace

// Look-ups by name go through the name index: the first active object of that name in hierarchy
// order, across renames, reordering, deactivation, templates and destruction.
TEST_F(Hierarchy, FindByNameAnswersInHierarchyOrderAcrossRenamesAndDestroys) {
  auto* first = GameObject::create("holder");
  auto* second = GameObject::create("holder");
  auto* deep = GameObject::create("target", &first->transform());
  auto* late = GameObject::create("target", &second->transform());
  (void)GameObject::createTemplate("target");  // templates are never found
  // Both targets are active, and first is the earlier root, so its child comes first in hierarchy
  // order.
  EXPECT_EQ(GameObject::find("target"), deep);
  // Moving second to the front carries its child late ahead of deep, without touching either
  // target directly.
  second->transform().setAsFirstSibling();
  EXPECT_EQ(GameObject::find("target"), late);
  late->setActive(false);
  EXPECT_EQ(GameObject::find("target"), deep);
  deep->setName("renamed");
  // Neither candidate qualifies: late is inactive and deep has another name.
  EXPECT_EQ(GameObject::find("target"), nullptr);
  EXPECT_EQ(GameObject::find("renamed"), deep);
  late->setActive(true);
  EXPECT_EQ(GameObject::find("target"), late);
  // Takes its child late along, so afterwards neither "target" nor the second "holder" can be
  // found.
  destroy(second);
  frames(1);
  EXPECT_EQ(GameObject::find("target"), nullptr);
  EXPECT_EQ(GameObject::find("holder"), first);
  EXPECT_EQ(GameObject::find("nothing"), nullptr);
}

// A final type found by its key; a type that inherits its base's key is still found by a cast
// and never mistaken for the base.
TEST_F(Hierarchy, ComponentLookUpsTellFinalTypesApartFromTheirBases) {
  auto* go = GameObject::create("go");
  auto* base = go->addComponent<Base>();
  auto* derived = go->addComponent<Derived>();
  auto* sealed = go->addComponent<Sealed>();
  EXPECT_EQ(go->getComponent<Sealed>(), sealed);
  EXPECT_EQ(go->getComponent<Derived>(), derived);
  EXPECT_EQ(go->getComponent<Base>(), base);
  EXPECT_EQ(go->getComponent<Transform>(), &go->transform());
  std::vector<Base*> bases;
  go->getComponents(bases);
  // A Derived is also a Base, so the list holds both components although getComponent tells them
  // apart.
  EXPECT_EQ(bases.size(), 2u);
  auto* plain = GameObject::create("plain");
  plain->addComponent<Sealed>();
  GameObject* copy = GameObject::instantiate(*plain);
  EXPECT_NE(copy->getComponent<Sealed>(), nullptr);
  // The copy holds a Sealed, which has no tie to Base, so this look-up must come back empty.
  EXPECT_EQ(copy->getComponent<Base>(), nullptr);
}
