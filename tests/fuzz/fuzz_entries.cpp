/*
 * Hands raw bytes to the game's readers and aborts when an answer breaks a promise. A reader that
 * throws may refuse with its own error type, which is caught and checked for the file label; other
 * exceptions escape to the caller. Readers that return an error must give a message with it.
 * Entries that need files write them under the process's scratch folder, and those that play start
 * a new headless app for the input. The table in targets() lets a driver pick an entry by name.
 */
#include "fuzz_entries.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/scenario.h"
#include "fuzz_support.h"
#include "platform/core/settings.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/texture_file.h"
#include "platform/scene/scene_data.h"

namespace quillane::fuzz {

// The same bytes go to both parsers, each in its own try block, so a refusal by the first does not
// keep them from the second.
void read_scene_json(std::string_view bytes) {
  const std::string text(bytes);
  const std::string label = "fuzz.json";
  try {
    qe::SceneDesc d = qe::parse_scene_text(text, label);
    qe::SceneDesc copy = d;  // the scene table keeps copies of what it read
  } catch (const qe::SceneError& e) {
    expect_named_refusal(e.what(), label);
  }
  try {
    std::vector<qe::ObjectDesc> t = qe::parse_template_text(text, label);
    std::vector<qe::ObjectDesc> copy = t;
  } catch (const qe::SceneError& e) {
    expect_named_refusal(e.what(), label);
  }
}

void load_scene(std::string_view bytes) {
  // "%%" on a line of its own ends the scene file; what follows is scenes/fuzz_templates.json.
  const size_t cut = bytes.find("\n%%\n");
  const std::filesystem::path scenes = data_copy() / "scenes";
  // With "{}\n%%\n[]" the cut is at 2: the scene is "{}", and skipping the 4 separator characters
  // leaves "[]" for the templates. Without a separator the cut is npos and the scene takes
  // everything.
  write_file(scenes / "fuzz_scene.json", bytes.substr(0, cut));
  // The template file is written even when it is empty, so that one from an earlier input cannot
  // leak into this run.
  write_file(scenes / "fuzz_templates.json", cut == std::string_view::npos ? "" : bytes.substr(cut + 4));

  std::string error;
  // The options leave data_dir empty, so start_app fills in data_copy(), where both files were
  // just written.
  std::unique_ptr<App> app = start_app(AppOptions{}, error, "scenes/fuzz_scene.json");
  if (!app) {
    if (error.empty()) broken("a scene that cannot be used was refused without a message");
    if (std::getenv("QUILLANE_FUZZ_VERBOSE")) std::fprintf(stderr, "refused: %s\n", error.c_str());
    return;
  }
  // Thirty frames of a sixtieth make half a second of game time.
  for (int i = 0; i < 30; ++i) app->frame(1.0f / 60.0f);
}

void read_settings(std::string_view bytes) {
  const std::string label = "fuzz_settings.json";
  qe::Settings s;
  try {
    s.load_text(std::string(bytes), label);
  } catch (const qe::SettingsError& e) {
    expect_named_refusal(e.what(), label);
    return;
  }
  // Every value is read as all four kinds, whatever it holds, so mismatched conversions are tried
  // too. The results are dropped: what counts is that each call returns.
  for (const auto& [key, value] : s.all()) {
    (void)s.text(key);
    (void)s.number(key, 0);
    (void)s.integer(key, 0);
    (void)s.flag(key, false);
  }
  // The first line once more as a command line's --set.
  qe::Settings cmd;
  cmd.set_from_text(bytes.substr(0, bytes.find('\n')));
}

void run_scenario(std::string_view bytes) {
  // A script is read whole and checked before anything runs: only one that passes starts the game.
  std::vector<std::string> errors;
  std::optional<Script> script = Script::parse(bytes, errors);
  if (!script) {
    if (errors.empty()) broken("a script was refused without a message");
    // An empty error list was ruled out above, so this loop checks at least one message.
    for (const std::string& e : errors)
      if (e.rfind("line ", 0) != 0) broken("a refused script must name its line, got \"" + e + "\"");
    return;
  }
  std::string error;
  std::unique_ptr<App> app = start_app(AppOptions{}, error);
  // No scene comes from the input here, so a refused start is a fault, where load_scene accepts it
  // as an answer.
  if (!app) broken("the game's own scenes were refused: " + error);
  std::ostringstream out;
  // A script may pass the check and still fail while it runs; only a message without its line
  // number is a fault.
  if (!run_script(*app, *script, out, error) && error.rfind("line ", 0) != 0)
    broken("a failed script must name its line, got \"" + error + "\"");
}

void decode_png(std::string_view bytes) {
  std::string why;
  auto t = qe::decode_png(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "fuzz", why);
  if (!t) {
    if (why.empty()) broken("an image was refused without a reason");
    return;
  }
  // A 2 by 3 image must hold 24 bytes, four for each pixel. The sides are checked before the
  // product, and the casts make the multiplication run in size_t and not in int.
  if (t->width() <= 0 || t->height() <= 0 || t->width() > qe::kMaxImageSide ||
      t->height() > qe::kMaxImageSide || t->rgba().size() != size_t(t->width()) * size_t(t->height()) * 4)
    broken("an image came out with a wrong size");
}

namespace {
std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

void open_prefs(std::string_view bytes) {
  const std::filesystem::path dir = scratch() / "prefs";
  // Each input starts from an empty folder, so a store set aside for an earlier one is not taken
  // for this one's.
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "prefs.sqlite";
  write_file(file, bytes);

  std::vector<std::string> log;
  auto sink = [&log](const std::string& line) { log.push_back(line); };
  {
    // The block closes this store before the file is opened again; log and sink live outside it
    // because the second opening uses them too.
    auto store = qe::open_sqlite_store(file, sink);
    // The fallback always differs from the listed value, so a key that is listed but not found
    // shows up: 6 ^ 1 is 7, and the string gets one character more.
    for (const qe::PrefStore::Entry& e : store->all())
      if (e.is_int ? store->get_int(e.key, e.int_value ^ 1) != e.int_value
                   : store->get_string(e.key, e.string_value + "?") != e.string_value)
        broken("the store reads '" + e.key + "' other than it lists it");
    // These replace whatever the input held under the two keys, so the values expected after
    // reopening are known.
    store->set_int("Daimond", 7);
    store->set_string("fuzz", "kept");
  }
  // A file set aside keeps every byte it had.
  const std::filesystem::path aside = dir / "prefs.sqlite.damaged-1";
  if (std::filesystem::exists(aside) && read_all(aside) != bytes)
    broken("the damaged store was set aside with other bytes than it had");
  if (!log.empty()) return;  // refused, set aside or run from memory, and said so

  // The store took the file without a word: what was written must be there on the next start.
  auto again = qe::open_sqlite_store(file, sink);
  if (!log.empty()) broken("a store accepted once was refused on the next start: " + log.front());
  if (again->get_int("Daimond", 0) != 7 || again->get_string("fuzz", "") != "kept")
    broken("a store accepted without a word lost what was written to it");
}

const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"json", read_scene_json},  {"scene", load_scene}, {"settings", read_settings},
      {"scenario", run_scenario}, {"png", decode_png},   {"prefs", open_prefs},
  };
  return all;
}

}  // namespace quillane::fuzz
