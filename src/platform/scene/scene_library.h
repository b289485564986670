#pragma once
// The scene table: which file each build index loads, the scene and template files parsed once each, and the
// templates by name.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/scene_data.h"

namespace qe {

struct SceneEntry {
  int index;
  std::string name;
  std::string file;  // relative to the data folder
};

class SceneLibrary {
 public:
  void set_data_dir(std::string dir) { data_dir_ = std::move(dir); }
  const std::string& data_dir() const { return data_dir_; }
  void set_catalogue(std::vector<SceneEntry> scenes) { catalogue_ = std::move(scenes); }
  const std::vector<SceneEntry>& catalogue() const { return catalogue_; }
  const SceneEntry* entry(int index) const;
  const SceneEntry* entry(std::string_view name) const;

  // The parsed scene file (parsed once), with the template files it includes loaded. Throws SceneError.
  const SceneDesc& scene(const std::string& file);
  // Loads a template file once; a template name may be used by one file only. Throws SceneError.
  void load_template_file(const std::string& relative_file);
  const ObjectDesc* find_template(std::string_view name) const;
  const std::map<std::string, const ObjectDesc*, std::less<>>& templates() const { return templates_; }
  // The templates of the files loaded since the last call (the world checks each as its file loads).
  std::vector<const ObjectDesc*> take_new_templates() { return std::exchange(new_templates_, {}); }

 private:
  std::string data_dir_ = ".";
  std::vector<SceneEntry> catalogue_;
  std::map<std::string, SceneDesc> scenes_;
  std::map<std::string, std::vector<ObjectDesc>> template_files_;
  std::map<std::string, const ObjectDesc*, std::less<>> templates_;
  std::vector<const ObjectDesc*> new_templates_;
};

}  // namespace qe
