/*
 * Turns the text of a scene or template file into plain description structs, refusing malformed
 * data with a SceneError that names the file and, where known, the object's path. The file
 * functions read the text under a size limit and pass it to the text functions, which parse the
 * JSON, check the top level and hand each entry to read_object. That function calls itself for
 * children, with one object counter running through the whole file.
 */
#include "platform/scene/scene_data.h"

#include <fstream>
#include <sstream>

namespace qe {
namespace {

// What a scene or template file may hold besides the bounds of every JSON file (core/bounded_json.h).
constexpr size_t kMaxObjects = 50000;   // scene objects in one file
constexpr double kMaxCoordinate = 1e7;  // positions, rotations, scales

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": cannot open the file");
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which has to be caught before the cast to size_t below would turn
  // it into a huge size. The limit is then checked before the contents are read into memory.
  if (size < 0) throw SceneError(path + ": cannot read the file");
  if (size_t(size) > kMaxJsonFileBytes) throw SceneError(path + ": the file is larger than a scene may be");
  in.seekg(0);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Vec3 read_vec3(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw SceneError(where + ": expected an array of three numbers");
  for (auto& v : j) {
    if (!v.is_number()) throw SceneError(where + ": expected an array of three numbers");
    const double d = v.get<double>();
    // Both ends are allowed: 10000000 passes, 10000001 throws. Testing for "inside" and negating
    // it also refuses a NaN, which fails both comparisons.
    if (!(d >= -kMaxCoordinate && d <= kMaxCoordinate))
      throw SceneError(where + ": the number " + v.dump() + " is out of range");
  }
  return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

struct ReadCount {
  size_t objects = 0;
};

ObjectDesc read_object(const Json& j, const std::string& file, const std::string& parent_path, ReadCount& n) {
  // The counter is shared by all levels of the recursion, so nested children count too; object
  // 50001 throws.
  if (++n.objects > kMaxObjects) throw SceneError(file + ": more objects than a scene may hold");
  if (!j.is_object())
    throw SceneError(file + ": " + (parent_path.empty() ? "an object" : parent_path) +
                     ": expected a JSON object for a scene object");
  ObjectDesc d;
  d.file = file;
  // contains comes first because operator[] on a const Json must not be given a missing key.
  if (!j.contains("name") || !j["name"].is_string())
    throw SceneError(file + ": an object under '" + parent_path + "' has no \"name\"");
  d.name = j["name"].get<std::string>();
  // The name is read ahead of the loop because messages and the children's paths are built from
  // it: child "b" of "a" gets "a/b".
  const std::string path = parent_path.empty() ? d.name : parent_path + "/" + d.name;
  const std::string where = file + ": object '" + path + "'";
  for (auto& [key, v] : j.items()) {
    if (key == "name") continue;
    if (key == "tag") {
      if (!v.is_string()) throw SceneError(where + ": \"tag\" must be text");
      d.tag = v.get<std::string>();
    } else if (key == "active") {
      if (!v.is_boolean()) throw SceneError(where + ": \"active\" must be true or false");
      d.active = v.get<bool>();
    } else if (key == "position") {
      d.position = read_vec3(v, where + ": field 'position'");
    } else if (key == "rotation") {
      d.rotation = read_vec3(v, where + ": field 'rotation'");
    } else if (key == "scale") {
      d.scale = read_vec3(v, where + ": field 'scale'");
    } else if (key == "components") {
      if (!v.is_array()) throw SceneError(where + ": \"components\" must be an array");
      for (auto& c : v) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw SceneError(where + ": every component needs a \"type\"");
        ComponentDesc cd;
        cd.type = c["type"].get<std::string>();
        cd.fields = Json::object();
        // Values stay as JSON until the registry supplies the field types. Every key but "type" is
        // taken as a field, "//" keys included.
        for (auto& [fk, fv] : c.items())
          if (fk != "type") cd.fields[fk] = fv;
        d.components.push_back(std::move(cd));
      }
    } else if (key == "children") {
      if (!v.is_array()) throw SceneError(where + ": \"children\" must be an array");
      for (auto& c : v) d.children.push_back(read_object(c, file, path, n));
    } else if (key.rfind("//", 0) == 0 || key == "comment") {
      // comments
    } else {
      // A misspelt key such as "postion" stops the load here instead of leaving the default value
      // in place unnoticed.
      throw SceneError(where + ": unknown key \"" + key + "\"");
    }
  }
  return d;
}

}  // namespace

Json parse_json(const std::string& text, const std::string& file) {
  try {
    return parse_bounded_json(text, file);
  } catch (const JsonError& e) {
    // Rethrown with the same message, so that callers have one error type to catch for both bad
    // JSON and a bad shape.
    throw SceneError(e.what());
  }
}

SceneDesc parse_scene_text(const std::string& text, const std::string& file) {
  Json j = parse_json(text, file);
  if (!j.is_object()) throw SceneError(file + ": a scene file must hold a JSON object");
  SceneDesc s;
  s.file = file;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get_ref<const std::string&>().empty())
    throw SceneError(file + ": the scene has no \"name\" (a text)");
  s.name = j["name"].get<std::string>();
  if (j.contains("include")) {
    if (!j["include"].is_array()) throw SceneError(file + ": \"include\" must be an array of file names");
    for (auto& i : j["include"]) {
      if (!i.is_string()) throw SceneError(file + ": \"include\" must be an array of file names");
      s.includes.push_back(i.get<std::string>());
    }
  }
  // "objects" is required but may be an empty array, while "include" may be left out.
  if (!j.contains("objects") || !j["objects"].is_array())
    throw SceneError(file + ": the scene has no \"objects\" array");
  ReadCount n;
  for (auto& o : j["objects"]) s.objects.push_back(read_object(o, file, "", n));
  return s;
}

SceneDesc parse_scene_file(const std::string& path) {
  return parse_scene_text(read_file(path), path);
}

std::vector<ObjectDesc> parse_template_text(const std::string& text, const std::string& file) {
  Json j = parse_json(text, file);
  if (!j.is_object() || !j.contains("templates") || !j["templates"].is_array())
    throw SceneError(file + ": a template file must hold {\"templates\": [...]}");
  std::vector<ObjectDesc> out;
  ReadCount n;
  for (auto& o : j["templates"]) out.push_back(read_object(o, file, "", n));
  return out;
}

std::vector<ObjectDesc> parse_template_file(const std::string& path) {
  return parse_template_text(read_file(path), path);
}

}  // namespace qe
