/*
 * Reads scene and template files on first use and hands out the kept copies afterwards. Loading a
 * scene also loads the template files it includes, whose templates find_template then serves by
 * name.
 */
#include "platform/scene/scene_library.h"

namespace qe {

const SceneEntry* SceneLibrary::entry(int index) const {
  for (auto& e : catalogue_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* SceneLibrary::entry(std::string_view name) const {
  for (auto& e : catalogue_)
    if (e.name == name) return &e;
  return nullptr;
}

const SceneDesc& SceneLibrary::scene(const std::string& file) {
  auto it = scenes_.find(file);
  if (it != scenes_.end()) return it->second;
  SceneDesc d = parse_scene_file(data_dir_ + "/" + file);
  for (auto& inc : d.includes) load_template_file(inc);
  return scenes_.emplace(file, std::move(d)).first->second;
}

void SceneLibrary::load_template_file(const std::string& rel) {
  if (template_files_.count(rel)) return;
  // The entry made here is erased if parsing throws; otherwise the check above would take the file
  // as loaded next time.
  auto& list = template_files_[rel];
  try {
    list = parse_template_file(data_dir_ + "/" + rel);
  } catch (...) {
    template_files_.erase(rel);
    throw;
  }
  for (auto& d : list) {
    if (templates_.count(d.name))
      throw SceneError(rel + ": a template named '" + d.name + "' already exists");
    // Points into list, so its elements must stay where they are from here on.
    templates_[d.name] = &d;
    new_templates_.push_back(&d);
  }
}

const ObjectDesc* SceneLibrary::find_template(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

}  // namespace qe
