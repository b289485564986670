#pragma once
// Scene and template data as read from scenes/*.json: a tree of object descriptions whose components hold
// their field values as JSON until the objects are made.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/bounded_json.h"
#include "platform/core/types.h"

namespace qe {

using Json = nlohmann::json;

// Bad scene data: the message names the file, the object and the field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ComponentDesc {
  std::string type;
  Json fields;  // object: field name -> value
};

struct ObjectDesc {
  std::string name;
  std::string tag;
  bool active = true;
  Vec3 position{0}, rotation{0}, scale{1};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::string file;  // the file it came from, for messages
};

struct SceneDesc {
  std::string name;
  std::string file;
  std::vector<std::string> includes;  // template files this scene uses
  std::vector<ObjectDesc> objects;
};

// parse_bounded_json for scene and template files: throws SceneError naming `file` and what is wrong.
Json parse_json(const std::string& text, const std::string& file);

// Parses one scene file or template file. Throws SceneError naming the file and the place on bad JSON or a
// bad shape. Component and field names are checked later, against the registry, when the data is used.
SceneDesc parse_scene_file(const std::string& path);
SceneDesc parse_scene_text(const std::string& text, const std::string& file_label);
// A template file: {"templates": [ object, ... ]}
std::vector<ObjectDesc> parse_template_file(const std::string& path);
std::vector<ObjectDesc> parse_template_text(const std::string& text, const std::string& file_label);

}  // namespace qe
