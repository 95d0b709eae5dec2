/*
 * Keeps a process-wide list of named entries, each holding a finished template, a builder, or a
 * builder with the template it last made. Registration fills or overwrites an entry, and load()
 * answers the live template or runs the builder and stores its result. The list is created and
 * hooked into the engine on first use, so that an engine reset can empty it.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace eng {
namespace {

struct Entry {
  std::string name;
  Ref<GameObject> tmpl;
  Resources::Builder builder;  // empty for a registered template
};

class ResourceSystem : public System {
 public:
  void reset() override { entries.clear(); }

  Entry* find(std::string_view name) {
    for (Entry& e : entries)
      if (e.name == name) return &e;
    return nullptr;
  }
  // Reusing the entry keeps names unique and in their first place in the list. The reference holds
  // only until entries next grows or shrinks.
  Entry& slot(std::string name) {
    if (Entry* e = find(name)) return *e;
    entries.push_back(Entry{std::move(name), {}, {}});
    return entries.back();
  }

  std::vector<Entry> entries;
};

ResourceSystem& sys() {
  // Never destroyed, like the engine: it stays registered for the life of the process.
  static ResourceSystem* s = [] {
    auto* p = new ResourceSystem();
    engine().addSystem(p);
    return p;
  }();
  return *s;
}

}  // namespace

void Resources::ensureRegistered() { (void)sys(); }

void Resources::registerTemplate(std::string name, GameObject* tmpl) {
  // Checked before slot(), so a refused registration leaves an earlier entry untouched.
  if (tmpl == nullptr) {
    Debug::logError("Resources: no template given for '" + name + "'");
    return;
  }
  Entry& e = sys().slot(std::move(name));
  e.tmpl = tmpl;
  // An old builder left here would quietly replace this template once it was destroyed.
  e.builder = nullptr;
}

void Resources::registerBuilder(std::string name, Builder builder) {
  if (!builder) {
    Debug::logError("Resources: no builder given for '" + name + "'");
    return;
  }
  Entry& e = sys().slot(std::move(name));
  // Without this, load() would go on answering the earlier template and not run the new builder.
  e.tmpl = nullptr;
  e.builder = std::move(builder);
}

bool Resources::unregister(std::string_view name) {
  auto& v = sys().entries;
  auto it = std::find_if(v.begin(), v.end(), [&](const Entry& e) { return e.name == name; });
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}

GameObject* Resources::load(std::string_view name) {
  Entry* e = sys().find(name);
  if (e == nullptr) {
    Debug::logError("Resources: nothing registered under '" + std::string(name) + "'");
    return nullptr;
  }
  if (GameObject* t = e->tmpl.get()) return t;
  if (!e->builder) {
    Debug::logError("Resources: the template '" + std::string(name) + "' was destroyed");
    return nullptr;
  }
  // The builder may register further resources, which can move the entry: keep a copy.
  Builder b = e->builder;
  // The name is copied too, as the view may point into text that the builder changes or frees.
  std::string key(name);
  GameObject* built = b();
  if (built == nullptr) {
    Debug::logError("Resources: the builder of '" + key + "' made nothing");
    return nullptr;
  }
  // Looked up afresh because the old pointer may dangle. If the builder unregistered its own name,
  // the result is still returned but not kept.
  if (Entry* again = sys().find(key)) again->tmpl = built;
  return built;
}

GameObject* Resources::load(std::string_view prefix, int index) {
  return load(std::string(prefix) + std::to_string(index));
}

bool Resources::has(std::string_view name) {
  const Entry* e = sys().find(name);
  return e != nullptr && (e->builder || e->tmpl);
}

std::vector<std::string> Resources::names() {
  std::vector<std::string> out;
  for (const Entry& e : sys().entries) out.push_back(e.name);
  return out;
}

void Resources::clear() { sys().entries.clear(); }

}  // namespace eng
