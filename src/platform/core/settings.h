#pragma once
// The game's own settings: ad ids, store links, package ids, the house ad network's behaviour. They live in
// one file (scenes/game_settings.json), never in code; the command line can override any of them
// (`--set ads.fill_rate=0.5`) and tests set their own.
//
// The file is a JSON object; nested objects name their keys with dots ({"ads": {"fill_rate": 1}} is the key
// "ads.fill_rate"). Values are text, numbers or true/false. A key the file lacks reads as the caller's
// fallback, and the log says so once per key, so a missing id never goes unnoticed.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qe {

class Settings {
 public:
  using Json = nlohmann::json;

  // Reads a settings file. Throws SettingsError naming the file and what is wrong: it is not JSON, not an
  // object, or a value is not text, a finite number or true/false.
  void load_file(const std::string& path);
  void load_text(const std::string& text, const std::string& file_label);
  // "key=value": the value is read as JSON when it parses (numbers, true, false, "quoted text"), else as
  // text. Returns false (and leaves the settings as they were) when the text has no '=' or an empty key.
  bool set_from_text(std::string_view assignment);
  void set(const std::string& key, Json value) { values_[key] = std::move(value); }

  bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
  std::string text(std::string_view key, const std::string& fallback = {}) const;
  double number(std::string_view key, double fallback) const;
  int integer(std::string_view key, int fallback) const;
  bool flag(std::string_view key, bool fallback) const;
  // Every key with its value, sorted (the state dump).
  const std::map<std::string, Json, std::less<>>& all() const { return values_; }
  // Where the "missing key" notes go (the world's log).
  void set_log(std::function<void(const std::string&)> log) { log_ = std::move(log); }

 private:
  const Json* find(std::string_view key, const char* kind) const;
  std::map<std::string, Json, std::less<>> values_;
  std::function<void(const std::string&)> log_;
  mutable std::map<std::string, bool, std::less<>> noted_;
};

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qe
