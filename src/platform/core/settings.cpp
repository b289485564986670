/*
 * Holds settings as one flat table of dotted keys, filled from JSON files or single key=value
 * texts, where a later value replaces an earlier one. The typed getters go through find, which
 * checks the kind of the stored value; on a missing or unsuitable one they return the caller's
 * fallback.
 */
#include "platform/core/settings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/bounded_json.h"

namespace qe {

namespace {
// Recurses into objects, joining names with dots: {"a":{"b":1}} gives "a.b" = 1. Arrays and null
// are refused with an error, and an empty object adds nothing.
void flatten(const nlohmann::json& j, const std::string& prefix, const std::string& file,
             std::map<std::string, nlohmann::json, std::less<>>& out) {
  for (auto& [k, v] : j.items()) {
    const std::string key = prefix.empty() ? k : prefix + "." + k;
    if (v.is_object()) {
      flatten(v, key, file, out);
    } else if (v.is_string() || v.is_boolean() || (v.is_number() && std::isfinite(v.get<double>()))) {
      out[key] = v;
    } else {
      throw SettingsError(file + ": '" + key + "': expected text, a number or true/false, got " + v.dump());
    }
  }
}
}  // namespace

void Settings::load_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SettingsError(path + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  load_text(s.str(), path);
}

void Settings::load_text(const std::string& text, const std::string& file_label) {
  nlohmann::json j;
  try {
    j = parse_bounded_json(text, file_label);
  } catch (const JsonError& e) {
    throw SettingsError(e.what());
  }
  if (!j.is_object()) throw SettingsError(file_label + ": expected an object of settings");
  // Flattened into a separate table first, so a file refused halfway leaves the current settings
  // untouched.
  std::map<std::string, Json, std::less<>> read;
  flatten(j, "", file_label, read);
  for (auto& [k, v] : read) values_[k] = std::move(v);
}

bool Settings::set_from_text(std::string_view assignment) {
  const size_t eq = assignment.find('=');
  // The first '=' splits, so "a=b=c" sets a to "b=c". An empty key is refused, an empty value is
  // not.
  if (eq == std::string_view::npos || eq == 0) return false;
  const std::string key(assignment.substr(0, eq));
  const std::string value(assignment.substr(eq + 1));
  // The value is tried as JSON and otherwise kept as plain text: 0.5 is a number, Bob is text, and
  // "5" in quotes is the text 5.
  Json j = Json::parse(value, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || j.is_object() || j.is_array() || j.is_null() ||
      (j.is_number() && !std::isfinite(j.get<double>())))
    j = value;
  values_[key] = std::move(j);
  return true;
}

// Returns a pointer into the table, or null when the key is missing or of another kind.
const Settings::Json* Settings::find(std::string_view key, const char* kind) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    const Json& v = it->second;
    const bool ok = std::string_view(kind) == "text"     ? v.is_string()
                    : std::string_view(kind) == "number" ? v.is_number()
                                                         : v.is_boolean();
    if (ok) return &v;
  }
  // One note per key, whatever kind is asked for later, so a setting read every frame does not
  // flood the log.
  if (log_ && !noted_[std::string(key)]) {
    noted_[std::string(key)] = true;
    log_("settings: '" + std::string(key) + "' is " +
         (it == values_.end() ? "not set" : "not " + std::string(kind)) + ": the game's default is used");
  }
  return nullptr;
}

std::string Settings::text(std::string_view key, const std::string& fallback) const {
  const Json* v = find(key, "text");
  return v ? v->get<std::string>() : fallback;
}

double Settings::number(std::string_view key, double fallback) const {
  const Json* v = find(key, "number");
  return v ? v->get<double>() : fallback;
}

int Settings::integer(std::string_view key, int fallback) const {
  const double d = number(key, fallback);
  // Clamped before the cast, since converting a double outside int's range is undefined. Within it
  // the fraction is cut toward zero: 2.9 gives 2, -2.9 gives -2.
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return int(d);
}

bool Settings::flag(std::string_view key, bool fallback) const {
  const Json* v = find(key, "flag");
  return v ? v->get<bool>() : fallback;
}

}  // namespace qe
