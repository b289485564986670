/*
 * Turns a JSON file into the lists of creatives, collecting complaints for the caller to report.
 * The loader parses the file within the game's bounds, then read_list() takes one named list at a
 * time and read_entry() one element, so a bad element costs itself alone. Both lists leave with at
 * least one entry, which callers that index by remainder depend on.
 */
#include "platform/ads/house_creatives.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/bounded_json.h"

namespace qe {
namespace {

using Json = nlohmann::json;

// Absent keys leave the defaults of `out` in place. On false, `why` holds the end of a sentence
// begun by read_list(), as in "banners[1] 'color' is not four numbers: it is left out", and `out`
// may be half filled.
bool read_entry(const Json& j, HouseCreative& out, std::string& why) {
  if (!j.is_object()) {
    why = "is not an object";
    return false;
  }
  for (auto [key, field] : {std::pair{"title", &out.title}, std::pair{"text", &out.text},
                            std::pair{"action", &out.action}, std::pair{"icon", &out.icon}}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_string()) {
      why = std::string("'") + key + "' is not text";
      return false;
    }
    *field = j[key].get<std::string>();
  }
  if (j.contains("color")) {
    const Json& c = j["color"];
    if (!c.is_array() || c.size() != 4) {
      why = "'color' is not four numbers";
      return false;
    }
    for (size_t i = 0; i < 4; ++i) {
      if (!c[i].is_number()) {
        why = "'color' is not four numbers";
        return false;
      }
      out.color[int(i)] = c[i].get<float>();
    }
  }
  return true;
}

void read_list(const Json& root, const char* name, const std::string& path, std::vector<HouseCreative>& out,
               std::vector<std::string>& problems) {
  // An absent list is no problem: the loader puts a plain creative in its place.
  if (!root.contains(name)) return;
  const Json& list = root[name];
  if (!list.is_array()) {
    problems.push_back(path + ": '" + name + "' is not a list");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    HouseCreative c;
    std::string why;
    if (read_entry(list[i], c, why))
      out.push_back(std::move(c));
    else
      problems.push_back(path + ": " + name + "[" + std::to_string(i) + "] " + why + ": it is left out");
  }
}

}  // namespace

HouseCreatives load_house_creatives(const std::string& path, std::vector<std::string>& problems) {
  HouseCreatives out;
  std::ifstream in(path);
  if (!in) {
    problems.push_back(path + ": cannot be read: the house ads show plain creatives");
  } else {
    std::stringstream text;
    text << in.rdbuf();
    Json root;
    try {
      root = parse_bounded_json(text.str(), path);  // held to the bounds of every file of the game
    } catch (const std::exception& e) {
      problems.push_back(std::string(e.what()) + ": the house ads show plain creatives");
    }
    if (!root.is_object()) {
      // After a failed parse root is still null and the reason is already in `problems`, so no
      // second line is added.
      if (!root.is_null())
        problems.push_back(path + ": is not a JSON object: the house ads show plain creatives");
    } else {
      read_list(root, "full_screen", path, out.full_screen, problems);
      read_list(root, "banners", path, out.banners, problems);
    }
  }
  if (out.full_screen.empty()) out.full_screen.push_back({});
  if (out.banners.empty()) out.banners.push_back({});
  return out;
}

}  // namespace qe
