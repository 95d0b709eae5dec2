/*
 * Drives the frame loop and owns what it runs: scenes with their objects, coroutine-based
 * routines, delayed calls and queued scene loads. step() advances the clocks, then runs pending
 * starts, fixed steps, update, waiting routines, delayed calls, tweens and late update, and
 * endOfFrame() does the destruction, loading and clean-up that hooks asked for. Hooks may create,
 * disable or destroy things at almost any point, so lists are walked by index, over a swapped-out
 * batch or over a snapshot, and removals leave holes that are closed at frame end. Objects are
 * reached through ids and routines through slot-and-generation handles, so a stale one resolves to
 * nothing. The facades at the end forward to the one Engine instance.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <typeinfo>

#include "engine/core/class_wide.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/random/random.h"
#include "engine/tween/tween.h"

namespace eng {
namespace {
// Slack for rounding in summed frame times: ten additions of 0.1 give 0.9999999999999999, which
// must still satisfy a wait of 1.0.
constexpr double kWaitEpsilon = 1e-9;
// Longest frame that game time follows. After a 2 s stall at time scale 1, delta is 1/3 s, which
// also limits how many fixed steps that frame has to catch up on. The unscaled clock is not
// capped.
constexpr double kMaxFrameDelta = 1.0 / 3.0;
// Bound for loops in which hooks can queue more of the work being done. Without it, a start() that
// keeps creating components with a start() of their own would hold the frame forever.
constexpr int kMaxStartRounds = 64;
}  // namespace

Engine& Engine::get() {
  // Never destroyed: objects may outlive static destruction order at exit.
  static Engine* e = new Engine();
  return *e;
}

Engine::Engine() {
  invokes_.reserve(64);  // delayed calls start mid-play without allocating
  // Also creates the built-in scenes, so the scene handles are valid before the first object is
  // registered.
  reset();
}

// ---------------------------------------------------------------- scenes and objects

Engine::SceneData* Engine::scene(int handle) {
  // A handle is an index into scenes_. Callers must expect null both for a handle out of range and
  // for a scene that was unloaded, whose slot stays but is empty.
  if (handle < 0 || handle >= static_cast<int>(scenes_.size())) return nullptr;
  return scenes_[static_cast<size_t>(handle)].get();
}

// While a builder runs, new objects belong to the scene being built, although activeScene_ still
// names the previous one.
int Engine::creationScene() const { return buildingScene_ >= 0 ? buildingScene_ : activeScene_; }

// Appends a scene whose handle equals its index: with four scenes present the next gets handle 4.
// Unloading empties a slot instead of erasing it, so later handles keep their meaning. A scene
// with `live` false is passed over by forEach and findByName.
static int addScene(std::vector<std::unique_ptr<Engine::SceneData>>& scenes, int buildIndex, std::string name,
                    bool live) {
  auto s = std::make_unique<Engine::SceneData>();
  s->handle = static_cast<int>(scenes.size());
  s->buildIndex = buildIndex;
  s->name = std::move(name);
  s->live = live;
  scenes.push_back(std::move(s));
  return static_cast<int>(scenes.size()) - 1;
}

void Engine::registerObject(GameObject* go, Transform* parent) {
  // The value -2 stands for the template scene and is replaced by its real handle before any
  // lookup below uses it.
  if (go->scene_ == -2) go->scene_ = templateScene_;
  ++objectCount_;
  // A child created below an object being destroyed goes with it and runs no hooks: its parent's
  // teardown may already be past the point where it would have reached it.
  if (parent && parent->inDestroyedSubtree()) go->destroying_ = true;
  if (parent) {
    // The parent's scene wins over the one the object was made with. A scene lists just its roots;
    // children are reached through their parents.
    go->scene_ = parent->gameObject().scene_;
    go->transform_->parent_ = parent;
    GameObject::hierarchyChanged();
    parent->children_.push_back(go->transform_);
  } else if (auto* s = scene(go->scene_)) {
    s->roots.push_back(go->transform_);
  }
}

// Rewrites the scene handle down the whole subtree and nothing else: the caller moves the root
// from one roots list to the other. The early return relies on a subtree sharing one scene.
void Engine::moveRootTo(GameObject* go, int sceneHandle) {
  if (go->scene_ == sceneHandle) return;
  go->scene_ = sceneHandle;
  for (Transform* c : go->transform_->children_) moveRootTo(&c->gameObject(), sceneHandle);
}

// The object keeps its entry: entries stay where they are as the index grows, and stay (empty)
// once their objects are gone, so the name's next object allocates nothing here.
void Engine::indexName(GameObject* go) {
  std::vector<GameObject*>& list = byName_[go->name_];
  // Slot and list are remembered on the object so that unindexName needs neither a hash look-up
  // nor a search.
  go->nameSlot_ = list.size();
  list.push_back(go);
  go->nameList_ = &list;
}

// The last of the name takes the place: look-ups order their results by the hierarchy, not by
// the entry, and a scene's many objects of one name go without a search each.
void Engine::unindexName(GameObject* go) {
  std::vector<GameObject*>* list = go->nameList_;
  if (list == nullptr) return;
  // With A, B, C in the list, removing A leaves C, B and gives C slot 0. If `go` is itself the
  // last entry, it is written over itself and then popped.
  GameObject* last = list->back();
  (*list)[go->nameSlot_] = last;
  last->nameSlot_ = go->nameSlot_;
  list->pop_back();
  go->nameList_ = nullptr;
}

namespace {
// Sibling indices from the scene down: ordered like the hierarchy walk (scenes by handle, then
// depth first, a parent before its children).
void hierarchyPath(const GameObject& g, std::vector<int>& out) {
  out.clear();
  // Collected from the object upwards, then reversed. A parent's path is a prefix of its child's,
  // so 4, 2 sorts before 4, 2, 1 and the parent comes first.
  for (const Transform* t = &g.transform(); t; t = t->parent()) out.push_back(t->getSiblingIndex());
  out.push_back(g.sceneHandle());
  std::reverse(out.begin(), out.end());
}
}  // namespace

// The first active object of that name in hierarchy order, as the walk over every loaded scene
// would find it.
GameObject* Engine::findByName(std::string_view name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  GameObject* best = nullptr;
  for (GameObject* g : it->second) {
    if (g->destroying_ || !g->activeInHierarchy()) continue;
    SceneData* s = scene(g->scene_);
    if (!s || !s->live) continue;
    // The first match is taken as it is, so a name with a single active object costs no path
    // building.
    if (!best) {
      best = g;
      continue;
    }
    hierarchyPath(*g, pathA_);
    hierarchyPath(*best, pathB_);
    if (std::lexicographical_compare(pathA_.begin(), pathA_.end(), pathB_.begin(), pathB_.end())) best = g;
  }
  return best;
}

// Keeps the whole tree that `go` belongs to: for a child, its topmost ancestor is what moves to
// the kept scene.
void Engine::keepAcrossLoads(GameObject* go) {
  if (go->transform_->inDestroyedSubtree()) {
    Debug::logWarning("dontDestroyOnLoad: '" + go->name() + "' is being destroyed and cannot be kept");
    return;
  }
  Transform* root = go->transform_->root();
  GameObject* r = &root->gameObject();
  if (r->scene_ == keptScene_ || r->isTemplate()) return;
  // Has to come before moveRootTo, because the old scene_ value is what finds the list to leave.
  if (auto* s = scene(r->scene_)) std::erase(s->roots, root);
  moveRootTo(r, keptScene_);
  scene(keptScene_)->roots.push_back(root);
}

static void walk(GameObject& g, const std::function<void(GameObject&)>& fn, bool includeInactive) {
  // An inactive object hides its whole subtree. Its own flag is enough to test, since the walk
  // would not have got here below an inactive ancestor.
  if (!includeInactive && !g.activeSelf()) return;
  fn(g);
  // Index walk: fn may not reparent, but be robust if the list grows.
  const auto& ch = g.transform().children();
  for (size_t i = 0; i < ch.size(); ++i) walk(ch[i]->gameObject(), fn, includeInactive);
}

void Engine::forEach(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  for (size_t s = 0; s < scenes_.size(); ++s) {
    // The scene data sits behind a unique_ptr, so this pointer stays good if `fn` adds scenes and
    // scenes_ reallocates.
    SceneData* sd = scenes_[s].get();
    if (!sd || !sd->live) continue;
    for (size_t i = 0; i < sd->roots.size(); ++i) walk(sd->roots[i]->gameObject(), fn, includeInactive);
  }
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
  return instantiate(original, parent, nullptr);
}

namespace {
// The objects of `g`'s subtree in hierarchy order, with the index of each one's parent.
void collectSubtree(const GameObject* g, int parent, std::vector<const GameObject*>& objs, std::vector<int>& parentOf) {
  // An object is listed before its descendants, so a parent index refers to an earlier entry; the
  // top object carries -1.
  const int me = static_cast<int>(objs.size());
  objs.push_back(g);
  parentOf.push_back(parent);
  for (Transform* c : g->transform().children()) collectSubtree(&c->gameObject(), me, objs, parentOf);
}
}  // namespace

// Copies a subtree in stages: list the originals, reserve ids for the copies, clone the components
// with references mapped from old ids to new, link the copies into the hierarchy, place the root,
// and only then run hooks. Hooks therefore see a complete, positioned copy whose inner references
// point at the copy.
GameObject* Engine::instantiate(const GameObject& original, Transform* parent, const Placement* at) {
  auto& reg = detail::registry();
  // Member lists, reused: nothing below runs hooks until the copies are registered, and by then
  // they are no longer read.
  CopyScratch& cs = copyScratch_;
  cs.objs.clear();
  cs.parentOf.clear();
  cs.ids.clear();
  cs.firstId.clear();
  cs.remap.clear();
  collectSubtree(&original, -1, cs.objs, cs.parentOf);

  // Reserve every new id first, so references can be rewritten while the fields are copied.
  for (const GameObject* g : cs.objs) {
    // Ids lie flat, an object's own first and then those of its components. If the first object
    // has two components, its ids are at 0, 1 and 2 and the second object's firstId is 3.
    cs.firstId.push_back(cs.ids.size());
    cs.ids.push_back(reg.reserve());
    cs.remap.emplace_back(g->id().key(), cs.ids.back());
    for (auto& c : g->components_) {
      cs.ids.push_back(reg.reserve());
      cs.remap.emplace_back(c->id().key(), cs.ids.back());
    }
  }
  std::sort(cs.remap.begin(), cs.remap.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto& objs = cs.objs;
  const auto& parentOf = cs.parentOf;

  // A given parent decides the scene; otherwise the copy goes where any new object would go now,
  // not to the original's scene.
  int targetScene = parent ? parent->gameObject().scene_ : creationScene();
  std::vector<GameObject*>& copies = cs.copies;
  copies.assign(objs.size(), nullptr);
  reg.remap = &cs.remap;
  for (size_t i = 0; i < objs.size(); ++i) {
    const GameObject* src = objs[i];
    const size_t firstId = cs.firstId[i];
    reg.pendingId = cs.ids[firstId];
    auto* go = new GameObject(src->name_, targetScene);
    go->tag_ = src->tag_;
    go->layer_ = src->layer_;
    go->activeSelf_ = src->activeSelf_;
    go->components_.reserve(src->components_.size());
    GameObject::hierarchyChanged();
    for (size_t k = 0; k < src->components_.size(); ++k) {
      const Component& sc = *src->components_[k];
      reg.pendingId = cs.ids[firstId + 1 + k];
      std::unique_ptr<Component> cc = sc.clone();
      // The typeid comparison uses dynamic types. A class that merely inherits clone() yields an
      // object of its base type, which would silently lose the derived part.
      if (!cc || typeid(*cc) != typeid(sc)) {
        reg.remap = nullptr;
        std::string msg = "instantiate: component '" + std::string(typeid(sc).name()) + "' on '" + src->name_ +
                          "' has no copy of its own; declare ENG_COMPONENT(Type) in the class";
        fatal(msg.c_str());
      }
      cc->go_ = go;
      // Component 0 has to be the Transform: the static_cast checks nothing, and the rest of the
      // engine reaches the hierarchy through transform_.
      if (k == 0) go->transform_ = static_cast<Transform*>(cc.get());
      go->countReceiver(*cc, 1);
      go->components_.push_back(std::move(cc));
    }
    reg.pendingId = {};
    copies[i] = go;
  }
  reg.remap = nullptr;

  // Linking waits until all copies exist. Parents come before their children in the list, and
  // siblings are appended in the original's order.
  for (size_t i = 0; i < objs.size(); ++i) {
    Transform* p = parentOf[i] < 0 ? parent : copies[static_cast<size_t>(parentOf[i])]->transform_;
    registerObject(copies[i], p);
  }
  GameObject* root = copies[0];
  // Emptied before activation because an awake() or onEnable() may call instantiate again and use
  // the same scratch lists.
  copies.clear();
  if (at) {
    root->transform_->setPosition(at->position);
    root->transform_->setRotation(at->rotation);
  }
  if (root->isLive() && root->activeInHierarchy()) activateSubtree(root);
  return root;
}

// ---------------------------------------------------------------- lifecycle

void Engine::onComponentAdded(Component* c) {
  GameObject* go = c->go_;
  if (go->isLive() && go->activeInHierarchy()) activateComponent(c);
}

// `wasActive` is the state in the hierarchy before the change, not the object's own flag. Toggling
// an object below an inactive parent leaves both values false, so no hooks run.
void Engine::onActiveChanged(GameObject* go, bool wasActive) {
  if (!go->isLive()) return;
  bool now = go->activeInHierarchy();
  if (wasActive && !now)
    deactivateSubtree(go);
  else if (!wasActive && now)
    activateSubtree(go);
}

// Disabling a component passes false for stopRoutines: its routines go on, whereas deactivating
// the object ends them.
void Engine::onEnabledChanged(Component* c) {
  GameObject* go = c->go_;
  if (!go->isLive() || !go->activeInHierarchy() || c->destroying_) return;
  if (c->enabled_)
    activateComponent(c);
  else
    deactivateComponent(c, false);
}

// Brings a component up in order: awake() once, even when the component is disabled, then
// onEnable() when it is enabled, then either a queued start() or a place in the frame list. The
// flags are set before the hook they stand for, so a hook that leads back here does not run it
// twice.
void Engine::activateComponent(Component* c) {
  if (c->destroying_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->awake();
    // awake() may have switched the object off or destroyed the component; then onEnable() must
    // not follow.
    if (!c->go_->activeInHierarchy() || c->destroying_) return;
  }
  if (c->enabled_ && !c->hooked_) {
    c->hooked_ = true;
    c->onEnable();
    // onEnable() may have disabled its own component, in which case neither a start nor frame
    // calls are due.
    if (!c->hooked_) return;
    if (!c->started_) {
      // Guards against a double entry when a component is disabled and enabled again before its
      // start() has run.
      if (!c->startQueued_) {
        c->startQueued_ = true;
        pendingStarts_.emplace_back(c);
      }
    } else {
      // start() runs once per life, so a component that already had it gets its frame calls back
      // directly.
      addToFrameList(c);
    }
  }
}

// Runs onDisable() just for a component whose onEnable() went before, which keeps the two paired.
// It is off the frame list before the hook runs.
void Engine::deactivateComponent(Component* c, bool stopRoutines) {
  if (c->hooked_) {
    c->hooked_ = false;
    removeFromFrameList(c);
    c->onDisable();
  }
  // ownedTimed_ is set once something timed was started for this owner, and spares the others a
  // scan over the routine slots.
  if (stopRoutines && c->ownedTimed_) stopRoutinesOf(c->id());
}

void Engine::activateSubtree(GameObject* go) {
  // A hook may destroy `go`. The Ref then reads as empty, so it has to be tested before `go` is
  // touched again.
  Ref<GameObject> self(go);
  for (size_t i = 0; i < go->components_.size(); ++i) {
    activateComponent(go->components_[i].get());
    if (!self || !go->activeInHierarchy()) return;
  }
  // Over a snapshot: a hook may move a child out (which must not skip its next sibling) or in
  // (setParent activates what it moves into an active parent).
  size_t base = walk_.size();
  for (Transform* ch : go->transform_->children_) walk_.emplace_back(&ch->gameObject());
  // walk_ is one stack shared by the nested calls, each using its own range: if this level holds
  // entries 0 to 2, a nested call starts at 3 and cuts the stack back to 3. Access is by index
  // because nested pushes may reallocate it.
  size_t end = walk_.size();
  for (size_t i = base; i < end; ++i) {
    GameObject* cg = walk_[i].get();
    if (cg && !cg->destroying_ && cg->activeInHierarchy() && cg->isLive()) activateSubtree(cg);
    if (!self || !go->activeInHierarchy()) break;
  }
  walk_.resize(base);
}

// Own components first, then the children, with their routines stopped too. Delayed calls are left
// pending.
void Engine::deactivateSubtree(GameObject* go) {
  for (size_t i = 0; i < go->components_.size(); ++i) deactivateComponent(go->components_[i].get(), true);
  // Over a snapshot, as in activateSubtree; a child moved to an active place stays active.
  size_t base = walk_.size();
  for (Transform* ch : go->transform_->children_) walk_.emplace_back(&ch->gameObject());
  size_t end = walk_.size();
  for (size_t i = base; i < end; ++i) {
    GameObject* cg = walk_[i].get();
    // A child whose own flag is off was inactive already and had its onDisable() earlier.
    if (cg && cg->activeSelf_ && !cg->activeInHierarchy()) deactivateSubtree(cg);
  }
  walk_.resize(base);
}

void Engine::addToFrameList(Component* c) {
  // frameSlot_ of 0 or more means the component is already listed, and a second entry would call
  // its hooks twice a frame. One without frame hooks is left out, so the loops do not visit it.
  if (!c->receivesFrames_ || !c->started_ || c->frameSlot_ >= 0 || !c->hasFrameHooks()) return;
  c->frameSlot_ = static_cast<int>(frameList_.size());
  frameList_.push_back(c);
}

void Engine::removeFromFrameList(Component* c) {
  if (c->frameSlot_ < 0) return;
  // Set to null rather than erased, because a frame loop may be walking the list by index right
  // now. endOfFrame closes the gaps.
  frameList_[static_cast<size_t>(c->frameSlot_)] = nullptr;
  c->frameSlot_ = -1;
  frameListDirty_ = true;
}

// Starts queued by a start() run in a further round of the same call, so objects made there are
// ready before this frame's updates. What is left after the last round stays queued for the next
// frame.
void Engine::runPendingStarts() {
  for (int round = 0; round < kMaxStartRounds && !pendingStarts_.empty(); ++round) {
    startBatch_.clear();
    // The swap leaves an empty list for new entries, so the batch being walked does not grow or
    // move.
    std::swap(startBatch_, pendingStarts_);
    for (auto& r : startBatch_) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared even when the start is skipped below: a component disabled before its start must
      // be able to queue again on enabling.
      c->startQueued_ = false;
      if (!c->hooked_ || c->started_ || c->destroying_) continue;
      c->started_ = true;
      c->start();
      // start() may have disabled or destroyed its own component, so it joins the frame list only
      // if still hooked.
      if (c->hooked_) addToFrameList(c);
    }
  }
  startBatch_.clear();
}

// ---------------------------------------------------------------- destruction

void Engine::requestDestroy(Object* target, double delay) {
  if (delay > 0) {
    // The id is captured instead of the pointer, so an object that is gone by then makes the call
    // do nothing. The delayed call has no owner, which means cancelling the target's own delayed
    // calls does not cancel its destruction.
    ObjectId id = target->id();
    addInvoke({}, "", delay, -1, false, [this, id] {
      if (Object* o = detail::registry().resolve(id)) requestDestroy(o, 0);
    });
    return;
  }
  // The object stays usable until flushDestroys, normally at frame end. Queuing it twice does no
  // harm, as the second entry reads empty once it is deleted.
  pendingDestroys_.emplace_back(target);
}

// The subtree cannot change shape while this runs (Transform refuses moves into, out of and
// within it), and children created meanwhile are appended, so the index walk reaches every one.
void Engine::tearDownHooks(GameObject* go) {
  // Set before any hook, so that a child created below this object during the teardown is marked
  // too and stays silent.
  go->destroying_ = true;
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->destroying_) continue;
    c->destroying_ = true;
    deactivateComponent(c, true);
    // Deactivation left the delayed calls pending, so destruction has to cancel them.
    if (c->ownedTimed_) cancelInvoke(c->id(), {}, true);
    // A component that never had awake() gets no onDestroy().
    if (c->awoken_) c->onDestroy();
  }
  auto& ch = go->transform_->children_;
  for (size_t i = 0; i < ch.size(); ++i) tearDownHooks(&ch[i]->gameObject());
}

// Gives a torn-down subtree a second life: new ids make references to the old one read as empty,
// and the cleared flags let awake(), onEnable() and start() run again. The hooks must have ended
// before this, since it simply forgets that any were active.
void Engine::renewSubtree(GameObject* go) {
  go->renewId();
  go->destroying_ = false;
  for (auto& c : go->components_) {
    c->renewId();
    c->awoken_ = c->hooked_ = c->started_ = c->startQueued_ = c->destroying_ = false;
    c->frameSlot_ = -1;
    c->messages_.clear();
    c->pointerHandler_ = nullptr;
    c->pointerHandlerKnown_ = false;
  }
  // Its entry in the changed list reads as empty now: it must be able to queue again.
  go->transform_->queued_ = false;
  for (Transform* ch : go->transform_->children_) renewSubtree(&ch->gameObject());
}

// Alternative to deletion: runs the same teardown hooks, then parks the object as a root of a
// non-live scene. The memory and component fields stay as they are, apart from what renewSubtree
// resets.
void Engine::keepForReuse(GameObject* go) {
  if (go->destroying_ || go->scene_ == keptForReuseScene_ || go->isTemplate()) return;
  tearDownHooks(go);
  // A leaving hook may have moved it (the hierarchy refuses that) or destroyed it: then it is
  // in the destroy list under its old identity, which reads as empty once it has a new one.
  Transform* t = go->transform_;
  if (auto* list = t->siblingList()) std::erase(*list, t);
  // Cleared after siblingList() has been used, because the list to leave depends on the parent.
  t->parent_ = nullptr;
  GameObject::hierarchyChanged();
  moveRootTo(go, keptForReuseScene_);
  scene(keptForReuseScene_)->roots.push_back(t);
  renewSubtree(go);
}

// Counterpart of keepForReuse: takes the object out of the parking scene and makes it a root where
// new objects currently go. Anything not parked is ignored.
void Engine::reuse(GameObject* go, const Placement* at) {
  if (go->scene_ != keptForReuseScene_) return;
  Transform* t = go->transform_;
  std::erase(scene(keptForReuseScene_)->roots, t);
  const int target = creationScene();
  moveRootTo(go, target);
  if (auto* s = scene(target)) s->roots.push_back(t);
  GameObject::hierarchyChanged();
  // Placed before activation, as in instantiate, so the first hooks already see the final
  // position.
  if (at) {
    t->setPosition(at->position);
    t->setRotation(at->rotation);
  }
  if (go->isLive() && go->activeInHierarchy()) activateSubtree(go);
}

// Frees the subtree children first and runs no lifecycle hooks. The caller has to run those
// beforehand where they are wanted, and must take the top object out of its sibling list, or that
// list keeps a dangling pointer.
void Engine::deleteTree(GameObject* go) {
  for (Transform* c : go->transform_->children_) deleteTree(&c->gameObject());
  --objectCount_;
  delete go;
}

// Hooks run over the intact tree, then the object is unlinked, then memory is freed. The
// destroying_ test makes a repeated request, or one from its own onDestroy(), harmless.
void Engine::destroyNow(GameObject* go) {
  if (go->destroying_) return;
  tearDownHooks(go);
  Transform* t = go->transform_;
  if (auto* list = t->siblingList()) std::erase(*list, t);
  t->parent_ = nullptr;
  GameObject::hierarchyChanged();
  deleteTree(go);
}

void Engine::destroyComponentNow(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  deactivateComponent(c, true);
  cancelInvoke(c->id(), {}, true);
  if (c->awoken_) c->onDestroy();
  // Must come before the erase: the component is owned by the list, so erasing its entry frees
  // `c`.
  c->go_->countReceiver(*c, -1);
  auto& list = c->go_->components_;
  std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

// Destroys requested by onDestroy() hooks are handled in a further round. An entry whose object
// already went with its parent earlier in the batch reads as null and is skipped.
void Engine::flushDestroys() {
  for (int round = 0; round < kMaxStartRounds && !pendingDestroys_.empty(); ++round) {
    destroyBatch_.clear();
    std::swap(destroyBatch_, pendingDestroys_);
    for (auto& r : destroyBatch_) {
      Object* o = r.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        destroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        destroyComponentNow(c);
    }
  }
  destroyBatch_.clear();
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::startRoutine(Component* owner, Routine r) {
  if (!owner->go_ || !owner->go_->activeInHierarchy() || owner->destroying_) {
    Debug::logWarning("a routine cannot start on an inactive or destroyed object '" +
                      (owner->go_ ? owner->go_->name() : std::string("?")) + "'");
    return {};
  }
  return startRoutineOn(owner->id(), std::move(r));
}

// Puts the coroutine in a free slot, or a new one, and runs it up to its first suspension before
// returning. A handle is the slot index plus its generation, so it stops matching once the slot is
// given up.
RoutineHandle Engine::startRoutineOn(ObjectId owner, Routine r) {
  auto h = r.release();
  if (!h) return {};
  // Marks the owner so that its deactivation or destruction looks for routines to stop.
  if (Object* o = detail::registry().resolve(owner)) o->ownedTimed_ = true;
  uint32_t idx;
  if (!freeRoutines_.empty()) {
    idx = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    idx = static_cast<uint32_t>(routineSlots_.size());
    routineSlots_.push_back(std::make_unique<detail::RoutineState>());
    routineSlots_.back()->index = idx;
  }
  detail::RoutineState* s = routineSlots_[idx].get();
  s->handle = h;
  s->owner = owner;
  s->wait = detail::WaitKind::None;
  s->live = true;
  s->running = false;
  s->stopRequested = false;
  h.promise().state = s;
  RoutineHandle rh{idx, s->gen};
  resume(s);  // the first segment runs inside the call
  // The first segment may have finished the routine and even let another take the slot. If it
  // began with generation 3, the slot now says 4, and the old handle must not be listed.
  if (s->live && s->gen == rh.gen) activeRoutines_.push_back(rh);
  return rh;
}

bool Engine::routineRunning(RoutineHandle h) const {
  // Generation 0 belongs to the empty handle; finishRoutine skips that number when the counter
  // wraps.
  if (h.gen == 0 || h.index >= routineSlots_.size()) return false;
  const auto& s = routineSlots_[h.index];
  return s->live && s->gen == h.gen;
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (auto& s : routineSlots_) n += s->live ? 1 : 0;
  return n;
}

void Engine::setWait(detail::RoutineState* s, detail::WaitKind kind, double target, std::function<bool()> cond) {
  s->wait = kind;
  s->target = target;
  s->accum = 0;
  // The current frame and fixed step are noted so that a wait cannot be satisfied in the same one
  // in which it began.
  s->sinceFrame = time.frame;
  s->sinceFixed = time.fixedCount;
  s->cond = std::move(cond);
}

void Engine::resume(detail::RoutineState* s) {
  // Reset so that an old wait cannot linger. A routine left at None is picked up by neither of the
  // resume passes.
  s->wait = detail::WaitKind::None;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done() || s->stopRequested) finishRoutine(s);
}

void Engine::finishRoutine(detail::RoutineState* s) {
  if (!s->live) return;
  // Destroying a coroutine frame while it executes is undefined behaviour, so a routine that stops
  // itself is merely marked and resume() finishes it.
  if (s->running) {
    s->stopRequested = true;  // finished once it suspends
    return;
  }
  // Cleared before the frame is destroyed: should a destructor in it stop this routine again, the
  // check at the top returns.
  s->live = false;
  auto h = s->handle;
  s->handle = {};
  uint32_t idx = s->index;
  // Makes existing handles stale before the slot is offered for reuse.
  if (++s->gen == 0) s->gen = 1;
  freeRoutines_.push_back(idx);
  s->cond = {};
  h.destroy();  // may destroy locals holding handles; nothing here reads `s` afterwards
}

void Engine::stopRoutine(RoutineHandle h) {
  if (routineRunning(h)) finishRoutine(routineSlots_[h.index].get());
}

void Engine::stopRoutinesOf(ObjectId owner) {
  // Over the slots, not the active list: a routine still in its first segment is not listed yet.
  // Index walk: a frame being destroyed may start routines and grow the slots.
  for (size_t i = 0; i < routineSlots_.size(); ++i) {
    detail::RoutineState* s = routineSlots_[i].get();
    if (s->live && s->owner == owner) finishRoutine(s);
  }
}

// The condition may stop its own routine (or start others, which could take a freed slot): it runs
// marked as running, so a stop only takes effect once the call has returned.
bool Engine::conditionHolds(detail::RoutineState* s, bool& stopped) {
  stopped = false;
  if (!s->cond) return true;
  s->running = true;
  bool holds = s->cond();
  s->running = false;
  if (s->stopRequested) {
    finishRoutine(s);
    stopped = true;
    return false;
  }
  return holds;
}

void Engine::resumeFrameRoutines() {
  using detail::WaitKind;
  // The count is fixed up front: routines started during the pass have just run their first
  // segment and are looked at from the next frame on.
  size_t n = activeRoutines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineHandle rh = activeRoutines_[i];
    if (!routineRunning(rh)) continue;
    detail::RoutineState* s = routineSlots_[rh.index].get();
    if (s->running) continue;
    // The owner no longer exists, so the routine ends here without running any further.
    if (detail::registry().resolve(s->owner) == nullptr) {
      finishRoutine(s);
      continue;
    }
    // Time starts to count in the frame after the wait was set. At time scale 1, a wait of 0.5 s
    // set in frame 10 with 0.25 s frames collects 0.25 in frame 11 and resumes in frame 12.
    if (time.frame <= s->sinceFrame) continue;
    bool go = false, stopped = false;
    switch (s->wait) {
      case WaitKind::NextFrame:
        go = true;
        break;
      case WaitKind::Seconds:
        s->accum += time.delta;
        go = s->accum >= s->target - kWaitEpsilon;
        break;
      case WaitKind::RealSeconds:
        s->accum += time.unscaledDelta;
        go = s->accum >= s->target - kWaitEpsilon;
        break;
      case WaitKind::Until:
        go = conditionHolds(s, stopped);
        break;
      case WaitKind::While:
        // conditionHolds answers true for a missing condition, which would keep this wait forever,
        // so that case is tested first. If the condition stopped its own routine the answer is
        // false and `go` becomes true; `stopped` then prevents resuming the freed slot.
        go = !s->cond || !conditionHolds(s, stopped);
        break;
      case WaitKind::Child:
        // If the child finishes later in this pass than the parent's entry is reached, the parent
        // resumes one frame later.
        go = !s->child.running();
        break;
      default:
        break;
    }
    if (go && !stopped) resume(s);
  }
}

// Resumes the routines waiting for one phase. They are collected first, so a routine that waits
// for the same phase again, or one started by another, is not resumed twice or early in this pass.
void Engine::resumeRoutines(detail::WaitKind phase) {
  routineBatch_.clear();
  for (RoutineHandle rh : activeRoutines_) {
    if (!routineRunning(rh)) continue;
    detail::RoutineState* s = routineSlots_[rh.index].get();
    if (s->wait != phase) continue;
    // A wait set in fixedUpdate() of step 7 notes 7 and is resumed after the fixedUpdate() calls
    // of step 8, not in step 7 itself.
    if (phase == detail::WaitKind::FixedStep && time.fixedCount <= s->sinceFixed) continue;
    routineBatch_.push_back(rh);
  }
  for (RoutineHandle rh : routineBatch_) {
    // Checked again because a routine resumed earlier in the batch may have stopped this one or
    // changed its state.
    if (!routineRunning(rh)) continue;
    detail::RoutineState* s = routineSlots_[rh.index].get();
    if (s->wait != phase || s->running) continue;
    if (detail::registry().resolve(s->owner) == nullptr) {
      finishRoutine(s);
      continue;
    }
    resume(s);
  }
  routineBatch_.clear();
}

// ---------------------------------------------------------------- delayed calls

void Engine::addInvoke(ObjectId owner, std::string name, double delay, double rate, bool realtime,
                       std::function<void()> fn) {
  if (Object* o = detail::registry().resolve(owner)) o->ownedTimed_ = true;
  // A negative delay counts as 0, and even 0 waits for a later frame because of sinceFrame. A rate
  // of 0 or less means a single call. An id with generation 0 means no owner, so cancelInvoke does
  // not match the call and no missing owner ends it.
  invokes_.push_back(Invoke{owner, owner.gen != 0, std::move(name), std::max(0.0, delay), rate, 0.0, realtime,
                            time.frame, false, std::move(fn)});
}

// Marks entries dead instead of erasing them, since runInvokes may be in the middle of the list;
// endOfFrame removes them. With `all` set the name is not compared.
void Engine::cancelInvoke(ObjectId owner, std::string_view name, bool all) {
  for (auto& inv : invokes_)
    if (!inv.dead && inv.hasOwner && inv.owner == owner && (all || inv.name == name)) inv.dead = true;
}

bool Engine::isInvoking(ObjectId owner, std::string_view name) const {
  for (auto& inv : invokes_)
    if (!inv.dead && inv.hasOwner && inv.owner == owner && inv.name == name) return true;
  return false;
}

void Engine::runInvokes() {
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    Invoke& inv = invokes_[i];
    if (inv.dead) continue;
    if (inv.hasOwner && detail::registry().resolve(inv.owner) == nullptr) {
      inv.dead = true;
      continue;
    }
    if (time.frame <= inv.sinceFrame) continue;
    inv.accum += inv.realtime ? time.unscaledDelta : time.delta;
    if (inv.accum < inv.delay - kWaitEpsilon) continue;
    // Moved out: the call may add delayed calls and move the vector.
    std::function<void()> fn = std::move(inv.fn);
    bool repeat = inv.rate > 0;
    if (repeat) {
      // Time past the due moment is dropped, not carried over: a rate of 0.5 s with 0.2 s frames
      // fires at 0.6 s intervals.
      inv.accum = 0;
      inv.delay = inv.rate;
      inv.sinceFrame = time.frame;
    } else {
      inv.dead = true;
    }
    fn();
    // Indexed afresh because the call may have reallocated the vector, leaving `inv` dangling. If
    // the call cancelled itself, the function is not put back.
    if (repeat && !invokes_[i].dead) invokes_[i].fn = std::move(fn);
  }
}

// ---------------------------------------------------------------- scene loading

void Engine::registerScene(int buildIndex, std::string name, std::function<void()> build) {
  // Registering a build index again replaces its name and builder, so an index has one definition.
  for (auto& d : sceneDefs_)
    if (d.buildIndex == buildIndex) {
      d.name = std::move(name);
      d.build = std::move(build);
      return;
    }
  sceneDefs_.push_back({buildIndex, std::move(name), std::move(build)});
}

int Engine::buildIndexOf(std::string_view name) const {
  for (auto& d : sceneDefs_)
    if (d.name == name) return d.buildIndex;
  return -1;
}

SceneInfo Engine::activeScene() const {
  const SceneData* s = activeScene_ >= 0 ? scenes_[static_cast<size_t>(activeScene_)].get() : nullptr;
  return s ? SceneInfo{s->buildIndex, s->name} : SceneInfo{};
}

bool Engine::isLoaded(int buildIndex) const {
  for (auto& s : scenes_)
    if (s && s->live && s->buildIndex == buildIndex && s->handle != keptScene_) return true;
  return false;
}

// Loads wait for advanceAsyncOps at frame end, so the hooks of the calling frame finish with their
// scene still in place. A null `op` means nobody follows the progress, and the load happens in the
// first pass.
void Engine::requestLoad(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
  pendingLoads_.push_back({buildIndex, mode, std::move(op), false});
}
void Engine::requestUnload(int buildIndex, std::shared_ptr<AsyncOperation> op) {
  pendingLoads_.push_back({buildIndex, LoadSceneMode::Additive, std::move(op), true});
}

void Engine::unloadScene(int handle) {
  SceneData* s = scene(handle);
  if (!s) return;
  // Every root is marked first so no hook can move one root under another (or out of the scene)
  // before it is torn down. Roots that hooks create meanwhile go in the next round.
  for (int round = 0; round < kMaxStartRounds && !s->roots.empty(); ++round) {
    std::vector<Transform*> roots;
    // Empties the scene's list, so roots created by the hooks collect there for the next round.
    // Hooks run for the whole batch before anything is deleted, so one root's onDestroy() can
    // still reach another.
    roots.swap(s->roots);
    for (Transform* r : roots) r->gameObject().destroying_ = true;
    for (Transform* r : roots) tearDownHooks(&r->gameObject());
    for (Transform* r : roots) deleteTree(&r->gameObject());
  }
  // The slot is emptied, not erased, because handles are indices.
  scenes_[static_cast<size_t>(handle)].reset();
  if (activeScene_ == handle) {
    activeScene_ = -1;
    // There is no break, so the live scene with the highest handle, the one added last, becomes
    // active.
    for (auto& sc : scenes_)
      if (sc && sc->live && sc->handle != keptScene_) activeScene_ = sc->handle;
  }
}

void Engine::buildScene(int buildIndex) {
  const SceneDef* def = nullptr;
  for (auto& d : sceneDefs_)
    if (d.buildIndex == buildIndex) def = &d;
  if (!def) {
    Debug::logError("scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  int h = addScene(scenes_, def->buildIndex, def->name, true);
  // Remembers where this build's additions to the kept scene will begin: with 2 roots before and 3
  // after, index 2 is the new one.
  size_t keptBefore = scene(keptScene_)->roots.size();
  buildingScene_ = h;
  auto build = def->build;  // the builder may register scenes
  if (build) build();
  buildingScene_ = -1;
  // Set before the hooks below run, so objects they create land in the new scene.
  activeScene_ = h;
  // Creation and enable, object by object in hierarchy order. The walk goes over a copy of the
  // roots: a creation hook may move its root out of the scene (kept across loads), which must not
  // make the walk skip the next root. Roots created meanwhile were activated when created.
  SceneData* s = scene(h);
  if (!s) return;
  std::vector<Ref<GameObject>> roots;
  roots.reserve(s->roots.size());
  for (Transform* r : s->roots) roots.emplace_back(&r->gameObject());
  // Roots the builder kept across loads left this scene's list but are part of this build.
  const auto& kept = scene(keptScene_)->roots;
  for (size_t i = keptBefore; i < kept.size(); ++i) roots.emplace_back(&kept[i]->gameObject());
  // The Refs cover a root that an earlier root's hook destroyed: it reads as null and is skipped.
  for (const Ref<GameObject>& r : roots) {
    GameObject* g = r.get();
    if (g && g->activeInHierarchy() && !g->destroying_) activateSubtree(g);
  }
}

// Checks the index, warns the systems, saves preferences, unloads for a Single load, then builds.
// Returns false, with nothing changed, for an index that is not registered.
bool Engine::performLoad(int buildIndex, LoadSceneMode mode) {
  // An unknown scene must not take the current one down with it.
  if (!isRegistered(buildIndex)) {
    Debug::logError("scene with build index " + std::to_string(buildIndex) + " is not registered");
    return false;
  }
  for (System* sys : systems_) sys->sceneLoading();
  Prefs::save();  // saved values reach storage at every scene load
  if (mode == LoadSceneMode::Single) {
    for (size_t i = 0; i < scenes_.size(); ++i) {
      SceneData* s = scenes_[i].get();
      // The kept scene survives a Single load, and so do the template and reuse scenes, which are
      // not live.
      if (s && s->live && s->handle != keptScene_) unloadScene(s->handle);
    }
    // Destroys still queued are carried out before the new scene is built.
    flushDestroys();
  }
  buildScene(buildIndex);
  return true;
}

bool Engine::isRegistered(int buildIndex) const {
  for (auto& d : sceneDefs_)
    if (d.buildIndex == buildIndex) return true;
  return false;
}

void Engine::loadNow(int buildIndex) { performLoad(buildIndex, LoadSceneMode::Single); }

// Takes one pass over the queued loads and unloads. Requests with an operation advance by a step
// per frame, while those without one are carried out straight away.
void Engine::advanceAsyncOps() {
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> loads;
  loads.swap(pendingLoads_);
  std::vector<PendingLoad> keep;
  for (auto& pl : loads) {
    if (pl.unload) {
      for (auto& s : scenes_)
        if (s && s->live && s->buildIndex == pl.buildIndex && s->handle != keptScene_) {
          unloadScene(s->handle);
          // One request unloads one scene, even if several with this build index are loaded.
          break;
        }
      if (pl.op) {
        pl.op->progress_ = 1;
        pl.op->done_ = true;
      }
      continue;
    }
    if (pl.op) {
      if (pl.op->progress_ < 0.9f) {
        // From 0 the progress reads 0.3, 0.6 and 0.9 after three passes, and the load itself
        // happens in the fourth at the earliest. It holds at 0.9 for as long as
        // allowSceneActivation is false.
        pl.op->progress_ = std::min(0.9f, pl.op->progress_ + 0.3f);
        keep.push_back(pl);
        continue;
      }
      if (!pl.op->allowSceneActivation) {
        keep.push_back(pl);
        continue;
      }
    }
    const bool loaded = performLoad(pl.buildIndex, pl.mode);
    if (pl.op) {
      // A failed load is still marked done, so that waiting code goes on, but its progress stays
      // below 1.
      if (loaded) pl.op->progress_ = 1;
      pl.op->done_ = true;
    }
  }
  // Loads requested by hooks during this pass wait for the next frame.
  keep.insert(keep.end(), pendingLoads_.begin(), pendingLoads_.end());
  pendingLoads_.swap(keep);
}

// ---------------------------------------------------------------- the frame

void Engine::runFixedStep() {
  // While this is set, Time::deltaTime() returns the fixed step length.
  time.inFixed = true;
  ++time.fixedCount;
  time.fixedTime += time.fixedDelta;
  size_t n = frameList_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = frameList_[i]) c->fixedUpdate();
  // Fixed-step routines resume after the fixedUpdate() calls and before the systems do their
  // physics, so what both of them change goes into this step.
  resumeRoutines(detail::WaitKind::FixedStep);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep();
  time.inFixed = false;
}

// Runs the work that is put off during the frame: end-of-frame routines first, since they may
// still request destroys and loads, then those two, then the clean-up of lists that no loop is
// walking any more.
void Engine::endOfFrame() {
  resumeRoutines(detail::WaitKind::EndOfFrame);
  flushDestroys();
  advanceAsyncOps();
  if (frameListDirty_) {
    size_t w = 0;
    for (size_t i = 0; i < frameList_.size(); ++i)
      if (Component* c = frameList_[i]) {
        // Order is kept while the gaps close: A, null, C becomes A, C, and C's slot changes from 2
        // to 1.
        c->frameSlot_ = static_cast<int>(w);
        frameList_[w++] = c;
      }
    frameList_.resize(w);
    frameListDirty_ = false;
  }
  std::erase_if(activeRoutines_, [this](RoutineHandle h) { return !routineRunning(h); });
  std::erase_if(invokes_, [](const Invoke& i) { return i.dead; });
}

// Advances everything by one frame of `real` seconds. The order is what hooks rely on: start()
// before the first update(), fixed steps before update(), and routines, delayed calls and tweens
// between update() and lateUpdate().
void Engine::step(double real) {
  TimeState& t = time;
  ++t.frame;
  t.unscaledDelta = real;
  t.delta = std::min(real, kMaxFrameDelta) * t.timeScale;
  t.unscaledTime += real;
  t.time += t.delta;

  runPendingStarts();

  // At time scale 0 no fixed steps run, while update() is still called, with a delta of 0.
  if (t.timeScale > 0) {
    t.fixedAccum += t.delta;
    // The remainder carries over to the next frame: with a step of 0.02 s, a frame of 0.05 s runs
    // two steps and leaves 0.01 s.
    while (t.fixedAccum >= t.fixedDelta - kWaitEpsilon) {
      t.fixedAccum -= t.fixedDelta;
      runFixedStep();
    }
  }

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameInput();

  size_t n = frameList_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = frameList_[i]) c->update();

  resumeFrameRoutines();
  runInvokes();
  detail::updateTweens(t.delta, t.unscaledDelta, t.frame);

  // Counted again, so a component enabled since the update loop can get its lateUpdate() in this
  // frame.
  n = frameList_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = frameList_[i]) c->lateUpdate();

  endOfFrame();
}

void Engine::runFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) step(frameSeconds);
}

// Measures unscaled time, so it ends even at time scale 0, and runs whole frames: 1 s in frames of
// 0.3 s takes four. frameSeconds must be above zero, or the loop makes no progress.
void Engine::runSeconds(double seconds, double frameSeconds) {
  double start = time.unscaledTime;
  while (time.unscaledTime - start < seconds - kWaitEpsilon) step(frameSeconds);
}

void Engine::runRealtime(const std::function<bool()>& keepGoing) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (keepGoing()) {
    int fps = time.targetFrameRate > 0 ? time.targetFrameRate : 60;
    auto frameLen = std::chrono::duration<double>(1.0 / fps);
    auto now = clock::now();
    // Measured from one frame start to the next, so it includes the sleep. The first frame gets a
    // delta close to 0.
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    step(dt);
    auto spent = clock::now() - now;
    if (spent < frameLen) std::this_thread::sleep_for(frameLen - spent);
  }
}

// Keeps a raw pointer without owning it: the system must stay alive until removeSystem. Adding it
// twice has no effect.
void Engine::addSystem(System* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void Engine::removeSystem(System* s) { std::erase(systems_, s); }

void Engine::reset() {
  // Routines first: their frames may hold handles into objects.
  for (auto& s : routineSlots_)
    if (s->live) {
      s->live = false;
      s->running = false;
      auto h = s->handle;
      s->handle = {};
      // Slots and their generations outlast the reset, so a handle from before it cannot match a
      // routine started afterwards.
      if (++s->gen == 0) s->gen = 1;
      h.destroy();
    }
  freeRoutines_.clear();
  for (uint32_t i = 0; i < routineSlots_.size(); ++i) freeRoutines_.push_back(i);
  activeRoutines_.clear();
  invokes_.clear();
  detail::resetTweens();
  for (auto& s : scenes_)
    if (s) {
      std::vector<Transform*> roots = s->roots;
      // Objects are deleted without onDisable() or onDestroy(), unlike in a scene unload.
      for (Transform* r : roots) deleteTree(&r->gameObject());
    }
  scenes_.clear();
  sceneDefs_.clear();
  changedTransforms_.clear();
  frameList_.clear();
  frameListDirty_ = false;
  pendingStarts_.clear();
  pendingDestroys_.clear();
  pendingLoads_.clear();
  objectCount_ = 0;
  // The target frame rate is a setting of the host application and is carried over the reset of
  // the clocks.
  int fr = time.targetFrameRate;
  time = TimeState{};
  time.targetFrameRate = fr;
  // With the list just cleared, these get handles 0 to 3. The last two are not live, which keeps
  // templates and parked objects out of walks and look-ups.
  activeScene_ = addScene(scenes_, -1, "Untitled", true);
  keptScene_ = addScene(scenes_, -1, "DontDestroyOnLoad", true);
  templateScene_ = addScene(scenes_, -1, "Templates", false);
  keptForReuseScene_ = addScene(scenes_, -1, "Kept for reuse", false);
  buildingScene_ = -1;
  detail::resetAllClassWide();
  Prefs::store().clear();
  // A fixed seed makes the random sequence the same after every reset.
  Random::seed(12345);
  Debug::setEnabled(true);
  // Systems stay registered and are reset last, when the fresh scenes already exist.
  for (System* s : systems_) s->reset();
}

// ---------------------------------------------------------------- static facades

float Time::deltaTime() {
  auto& t = engine().time;
  return static_cast<float>(t.inFixed ? t.fixedDelta : t.delta);
}
float Time::unscaledDeltaTime() { return static_cast<float>(engine().time.unscaledDelta); }
float Time::time() { return static_cast<float>(engine().time.time); }
float Time::unscaledTime() { return static_cast<float>(engine().time.unscaledTime); }
float Time::fixedDeltaTime() { return static_cast<float>(engine().time.fixedDelta); }
// The lower limit matters to the loop in step(), which subtracts this value until too little is
// left: with 0 it would not end.
void Time::setFixedDeltaTime(float s) { engine().time.fixedDelta = std::max(1e-4f, s); }
float Time::timeScale() { return static_cast<float>(engine().time.timeScale); }
// Negative values become 0, which pauses game time.
void Time::setTimeScale(float s) { engine().time.timeScale = std::max(0.0f, s); }
uint64_t Time::frameCount() { return engine().time.frame; }
bool Time::inFixedTimeStep() { return engine().time.inFixed; }
void Application::setTargetFrameRate(int fps) { engine().time.targetFrameRate = fps; }
int Application::targetFrameRate() { return engine().time.targetFrameRate; }
namespace {
ClassWide<bool> quitFlag{false};
}
// Just raises a flag. runRealtime does not look at it, so its keepGoing callback has to ask
// quitRequested().
void Application::quit() { quitFlag = true; }
bool Application::quitRequested() { return quitFlag.get(); }

void SceneManager::registerScene(int buildIndex, std::string name, std::function<void()> build) {
  engine().registerScene(buildIndex, std::move(name), std::move(build));
}
void SceneManager::loadScene(int buildIndex, LoadSceneMode mode) { engine().requestLoad(buildIndex, mode, nullptr); }
void SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
  int idx = engine().buildIndexOf(name);
  if (idx < 0) {
    Debug::logError("scene '" + std::string(name) + "' is not registered");
    return;
  }
  loadScene(idx, mode);
}
// The operation is shared between the caller and the queue, and its progress and done state change
// at the end of later frames.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  engine().requestLoad(buildIndex, mode, op);
  return op;
}
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int idx = engine().buildIndexOf(name);
  if (idx < 0) {
    Debug::logError("scene '" + std::string(name) + "' is not registered");
    return std::make_shared<AsyncOperation>();
  }
  return loadSceneAsync(idx, mode);
}
// The operation is marked done at frame end even if no scene with this index was loaded.
std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  engine().requestUnload(buildIndex, op);
  return op;
}
// Bypasses the queue: the old scenes are torn down and deleted inside this call. A hook that calls
// it must not touch its own object afterwards unless that object is kept across loads.
void SceneManager::loadSceneNow(int buildIndex) { engine().loadNow(buildIndex); }
void SceneManager::loadSceneNow(std::string_view name) {
  int idx = engine().buildIndexOf(name);
  if (idx < 0) {
    Debug::logError("scene '" + std::string(name) + "' is not registered");
    return;
  }
  engine().loadNow(idx);
}
SceneInfo SceneManager::activeScene() { return engine().activeScene(); }
bool SceneManager::isRegistered(int buildIndex) { return engine().isRegistered(buildIndex); }
bool SceneManager::isLoaded(int buildIndex) { return engine().isLoaded(buildIndex); }
int SceneManager::sceneCountInBuildSettings() { return engine().sceneCount(); }
int SceneManager::buildIndexOf(std::string_view name) { return engine().buildIndexOf(name); }

}  // namespace eng
