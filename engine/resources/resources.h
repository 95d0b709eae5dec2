#pragma once
// Named templates that game code loads by name. Content registers either a finished template
// (GameObject::createTemplate) or a builder that makes one; a builder runs on the first load of
// its name and its template is kept for later loads (and built again if that template was
// destroyed). load() of an unknown name logs an error and answers nullptr. Names are exact;
// a numbered resource such as a stage is its prefix followed by the number ("Stage" + 3 ->
// "Stage3"). has() answers whether load() would find something. The registry is emptied by
// eng::engine().reset().
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class Resources {
 public:
  using Builder = std::function<GameObject*()>;

  // A later registration under the same name replaces the earlier one.
  static void registerTemplate(std::string name, GameObject* tmpl);
  static void registerBuilder(std::string name, Builder builder);
  static bool unregister(std::string_view name);

  [[nodiscard]] static GameObject* load(std::string_view name);
  [[nodiscard]] static GameObject* load(std::string_view prefix, int index);
  [[nodiscard]] static bool has(std::string_view name);
  [[nodiscard]] static std::vector<std::string> names();
  static void clear();

  // Makes sure the registry is emptied on engine reset. Every call above does this.
  static void ensureRegistered();
};

}  // namespace eng
