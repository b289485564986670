#include "app/scenario.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/app.h"
#include "platform/prefs/pref_store.h"

namespace quillane {
namespace {

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool to_float(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == 0 && end != s.c_str();
}

bool to_int(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

bool run_script(App& app, std::istream& script, std::ostream& out, std::string& error) {
  qe::World& w = app.world();
  float dt = 1.0f / 60.0f;
  std::string line;
  int number = 0;
  // Script positions are in screen pixels with the origin at the top left, as in a screenshot.
  auto screen_y = [&w](float y) { return float(w.input().screen_height()) - y; };
  qe::Vec2 finger[2] = {qe::Vec2(0), qe::Vec2(0)};

  while (std::getline(script, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> a = split(line);
    if (a.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    const std::string& cmd = a[0];
    float f = 0, g = 0, h = 0;
    long long n = 0;
    if (cmd == "dt") {
      if (a.size() != 2 || !to_float(a[1], f) || f < 0) return fail("dt SECONDS");
      dt = f;
    } else if (cmd == "frames") {
      if (a.size() != 2 || !to_int(a[1], n) || n < 0) return fail("frames N");
      for (long long i = 0; i < n; ++i) app.frame(dt);
    } else if (cmd == "seconds") {
      if (a.size() != 2 || !to_float(a[1], f) || f < 0) return fail("seconds S");
      const double end = w.clock().time() + f;
      long long guard = 0;
      while (w.clock().time() + 1e-6 < end) {
        if (w.clock().time_scale() <= 0 || dt <= 0 || ++guard > 100'000'000) break;  // time stands still
        app.frame(dt);
      }
    } else if (cmd == "scene") {
      if (a.size() != 2 || !to_int(a[1], n)) return fail("scene N");
      try {
        w.load_scene_now(int(n));
      } catch (const qe::SceneError& e) {
        return fail(e.what());
      }
      if (w.active_scene_index() != int(n)) return fail("there is no scene " + a[1]);
    } else if (cmd == "press") {
      if (a.size() != 2) return fail("press PATH");
      std::string err;
      if (!app.tap(a[1], err)) return fail(err);
    } else if (cmd == "call") {
      if (a.size() != 4) return fail("call PATH COMPONENT OPERATION");
      qe::GameObject* o = w.find(a[1]);
      if (!o) return fail("no object at " + a[1]);
      qe::Component* target = nullptr;
      for (auto& c : o->components())
        if (c->type().name == a[2]) target = c.get();
      if (!target) return fail(a[1] + " has no component " + a[2]);
      auto op = target->type().ops.find(a[3]);
      if (op == target->type().ops.end()) return fail(a[2] + " has no operation " + a[3]);
      op->second(*target);
    } else if (cmd == "touch" || cmd == "touch2") {
      const int id = cmd == "touch" ? 0 : 1;
      if (a.size() == 4 && a[1] == "down" && to_float(a[2], f) && to_float(a[3], g)) {
        finger[id] = qe::Vec2(f, screen_y(g));
        w.input().finger_down(id, finger[id]);
      } else if (a.size() == 4 && a[1] == "move" && to_float(a[2], f) && to_float(a[3], g)) {
        finger[id] += qe::Vec2(f, -g);
        w.input().finger_move(id, finger[id]);
      } else if (a.size() == 2 && a[1] == "up") {
        w.input().finger_up(id);
      } else {
        return fail(cmd + " down X Y | " + cmd + " move DX DY | " + cmd + " up");
      }
    } else if (cmd == "back") {
      w.input().press_back();
    } else if (cmd == "focus") {
      if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return fail("focus on|off");
      w.input().focus_changed(a[1] == "on");
    } else if (cmd == "pref") {
      if (a.size() < 4) return fail("pref int KEY VALUE | pref str KEY VALUE");
      if (a[1] == "int") {
        if (a.size() != 4 || !to_int(a[3], n) || n < INT32_MIN || n > INT32_MAX)
          return fail("pref int KEY VALUE");
        w.prefs().set_int(a[2], int32_t(n));
      } else if (a[1] == "str") {
        // The value is the rest of the line.
        std::string rest = line.substr(line.find(a[2]) + a[2].size());
        rest.erase(0, rest.find_first_not_of(" \t"));
        rest.erase(rest.find_last_not_of(" \t\r") + 1);
        w.prefs().set_string(a[2], rest);
      } else {
        return fail("pref int KEY VALUE | pref str KEY VALUE");
      }
    } else if (cmd == "place") {
      if (a.size() != 5 || !to_float(a[2], f) || !to_float(a[3], g) || !to_float(a[4], h))
        return fail("place PATH X Y Z");
      qe::GameObject* o = w.find(a[1]);
      if (!o) return fail("no object at " + a[1]);
      o->transform().set_position(qe::Vec3(f, g, h));
    } else if (cmd == "inspect") {
      if (a.size() != 2) return fail("inspect PATH");
      qe::GameObject* o = w.find(a[1]);
      if (!o) return fail("no object at " + a[1]);
      out << w.inspect(o).dump() << "\n";
    } else if (cmd == "dump") {
      std::string label = a.size() > 1 ? line.substr(line.find(a[1])) : std::string();
      label.erase(label.find_last_not_of(" \t\r") + 1);
      out << w.dump_state(label).dump() << "\n";
    } else if (cmd == "shot") {
      if (a.size() != 2) return fail("shot FILE");
      std::string err;
      if (!app.screenshot(a[1], err)) return fail(err);
    } else {
      return fail("unknown command '" + cmd + "'");
    }
    out.flush();
  }
  return true;
}

}  // namespace quillane
