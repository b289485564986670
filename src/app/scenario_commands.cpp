// The scenario runner's commands.
//
// One entry a command: its name, the ways to write it, one line of help, and `read`, which checks the line's
// arguments when the script is read (so a bad line stops the script before anything runs) and returns the
// step that runs when the line's turn comes. Set `renders` when the command needs pictures.
// docs/scenario.md's command table is checked against this one by a test: a new command is one entry here and
// one row there.
#include <cmath>
#include <cstdint>

#include "app/scenario_runner.h"
#include "platform/ads/ad_system.h"
#include "platform/prefs/pref_store.h"

namespace quillane {
namespace {

// Finger 0 (`touch`) or 1 (`touch2`).
template <int kFinger>
ScenarioStep read_touch(ScenarioArgs& a) {
  // The coordinates are parsed once, while the script is read, and each step captures them by
  // value because the arguments belong to the reading phase.
  float x = 0, y = 0;
  // The size test comes first because a[i] does no bounds check. Each form has its own word count,
  // so `touch down 5` matches none of them and ends in a.fail().
  if (a.size() == 3 && a[0] == "down" && a.number(1, x) && a.number(2, y))
    return [x, y](ScenarioRunner& r) {
      // The stored position is in the input's pixels, so the script's y is flipped: on a screen
      // 1080 high, `touch down 40 100` puts the finger at (40, 980). The height is read when the
      // step runs, not when the script is read.
      r.finger[kFinger] = qe::Vec2(x, r.screen_y(y));
      r.world.input().finger_down(kFinger, r.finger[kFinger]);
      return true;
    };
  if (a.size() == 3 && a[0] == "move" && a.number(1, x) && a.number(2, y))
    return [x, y](ScenarioRunner& r) {
      // A move is a displacement, so only its sign is flipped and screen_y() is not used: from y
      // 980, `touch move 0 30` leads to 950. Moves add up, since each starts from the position the
      // last one stored.
      r.finger[kFinger] += qe::Vec2(x, -y);
      r.world.input().finger_move(kFinger, r.finger[kFinger]);
      return true;
    };
  if (a.size() == 1 && a[0] == "up")
    return [](ScenarioRunner& r) {
      r.world.input().finger_up(kFinger);
      return true;
    };
  return a.fail();
}

// `ad ...`: the settings act on the loads and shows that follow; the others on the ad of the moment.
ScenarioStep read_ad(ScenarioArgs& a) {
  if (a.size() < 1) return a.fail();
  struct Setting {
    const char* word;
    const char* key;
    float hi;
  };
  // The three settings share one path: the word picks the settings key and the upper bound, and
  // the lower bound is 0 for all. `ad fill 0.5` passes, while `ad fill 2` is refused when the
  // script is read.
  for (Setting s : {Setting{"fill", "ads.fill_rate", 1}, Setting{"latency", "ads.load_latency", 1e9f},
                    Setting{"cap", "ads.frequency_cap", 1e9f}}) {
    if (a[0] != s.word) continue;
    float v = 0;
    if (a.size() != 2 || !a.number(1, v) || v < 0 || v > s.hi) return a.fail();
    // The step outlives the loop variable, so it owns a copy of the key. The comma expression
    // makes the lambda return true after the call.
    return [key = std::string(s.key), v](ScenarioRunner& r) { return r.world.settings().set(key, v), true; };
  }
  // The setting words have all returned by now, so just the three one-word actions are left to
  // accept.
  if (a.size() != 1 || (a[0] != "finish" && a[0] != "close" && a[0] != "fail")) return a.fail();
  return [what = a[0]](ScenarioRunner& r) {
    // Looked up when the step runs, because the world is not available while the script is read.
    qe::AdSystem* ads = r.world.subsystem<qe::AdSystem>();
    if (!ads) return r.fail("this game has no ad network");
    // `fail` succeeds whatever the network is doing, whereas `finish` and `close` stop the script
    // when no full-screen ad is showing.
    if (what == "fail") return ads->fail(), true;
    const bool shown = what == "finish" ? ads->finish_showing() : ads->close_showing();
    return shown || r.fail("ad " + what + ": no full-screen ad is showing");
  };
}

}  // namespace

const std::vector<ScenarioCommand>& scenario_commands() {
  // Built on the first call and kept for the life of the program. Script::Line holds pointers to
  // these entries, so the table must stay const and in place while a script exists.
  static const std::vector<ScenarioCommand> table = {
      {"dt",
       {"dt SECONDS"},
       "frame time of the following frames (default 1/60)",
       [](ScenarioArgs& a) -> ScenarioStep {
         float dt = 0;
         // Zero is accepted: `frames` can still run with it, and `seconds` checks for it
         // separately.
         if (a.size() != 1 || !a.number(0, dt) || dt < 0) return a.fail();
         return [dt](ScenarioRunner& r) { return r.dt = dt, true; };
       }},
      {"frames",
       {"frames N"},
       "run N frames",
       [](ScenarioArgs& a) -> ScenarioStep {
         long long n = 0;
         // The range goes up to INT64_MAX so that a count that is merely too large gets the
         // clearer message below: `frames 200000` is told the limit, while `frames -1` gets just
         // the usage.
         if (a.size() != 1 || !a.whole(0, n, 0, INT64_MAX)) return a.fail();
         if (n > ScenarioRunner::kMaxFramesPerCommand)
           return a.fail("at most " + std::to_string(ScenarioRunner::kMaxFramesPerCommand) +
                         " frames a command");
         return [n](ScenarioRunner& r) {
           // frame() also counts towards the limit for the whole script, so a count accepted above
           // can still stop part way, with the error already set.
           for (long long i = 0; i < n; ++i)
             if (!r.frame()) return false;
           return true;
         };
       }},
      {"seconds",
       {"seconds S"},
       "run frames until S more seconds of game time have passed (stops early if time stands still)",
       [](ScenarioArgs& a) -> ScenarioStep {
         float s = 0;
         if (a.size() != 1 || !a.number(0, s) || s < 0) return a.fail();
         return [s](ScenarioRunner& r) {
           // Must come before the division by dt. With both values 0 the quotient is NaN, the
           // comparison below is false, and the step succeeds without running a frame.
           if (s > 0 && r.dt <= 0) return r.fail("seconds never pass with a frame time of 0 (see dt)");
           // Refuses a hopeless wait before its first frame: at 1/60 the limit of 100000 frames is
           // about 1666 seconds, so `seconds 1700` fails here. The estimate ignores the time
           // scale; if game time runs slower, the check in frame() is what ends the loop.
           if (double(s) / r.dt > double(ScenarioRunner::kMaxFramesPerCommand))
             return r.fail(std::to_string(s) + " seconds at a frame time of " + std::to_string(r.dt) +
                           " would run more than " + std::to_string(ScenarioRunner::kMaxFramesPerCommand) +
                           " frames");
           const qe::Clock& clock = r.world.clock();
           const double end = clock.time() + s;
           // The small slack absorbs rounding in the summed frame times. If sixty frames add up to
           // 0.9999999 of a wanted second, no extra frame is run.
           while (clock.time() + 1e-6 < end) {
             // Tested before every frame, because a frame may itself pause the game. Stopping here
             // counts as success, so the script goes on with its next command.
             if (clock.effective_time_scale() <= 0) break;  // paused, held or frozen: game time stands still
             if (!r.frame()) return false;
           }
           return true;
         };
       }},
      {"scene",
       {"scene N"},
       "load scene N at once (synchronously, between frames)",
       [](ScenarioArgs& a) -> ScenarioStep {
         long long n = 0;
         // The bounds are those of a 32-bit integer, so the cast in the capture below loses
         // nothing.
         if (a.size() != 1 || !a.whole(0, n, INT32_MIN, INT32_MAX)) return a.fail();
         return [n = int(n)](ScenarioRunner& r) {
           try {
             r.world.load_scene_now(n);
           } catch (const qe::SceneError& e) {
             return r.fail(e.what());
           }
           // Success is judged by which scene is active afterwards, so a load that raises no
           // exception but leaves another scene active still fails the command.
           if (r.world.active_scene_index() != n) return r.fail("there is no scene " + std::to_string(n));
           return true;
         };
       }},
      {"press",
       {"press PATH"},
       "tap the on-screen button at that object path through the real touch input",
       [](ScenarioArgs& a) -> ScenarioStep {
         if (a.size() != 1) return a.fail();
         return [path = a[0]](ScenarioRunner& r) {
           std::string error;
           // r.fail() is reached only when the tap returns false, and passes on the reason that
           // tap() wrote into `error`.
           return r.app.tap(path, error) || r.fail(error);
         };
       }},
      {"call",
       {"call PATH COMPONENT OPERATION"},
       "run a registered operation of a component",
       [](ScenarioArgs& a) -> ScenarioStep {
         if (a.size() != 3) return a.fail();
         return [path = a[0], type = a[1], op = a[2]](ScenarioRunner& r) {
           qe::GameObject* o = r.object(path);
           // object() has already set the error, so returning false is enough.
           if (!o) return false;
           qe::Component* target = nullptr;
           // The loop does not stop at a match, so with two components of the same type the later
           // one is used.
           for (auto& c : o->components())
             if (c->type().name == type) target = c.get();
           if (!target) return r.fail(path + " has no component " + type);
           // Operations are found by the name given to t.op() in the component's describe(), for
           // example `SoundFF` on a GameSetting.
           auto found = target->type().ops.find(op);
           if (found == target->type().ops.end()) return r.fail(type + " has no operation " + op);
           found->second(*target);
           return true;
         };
       }},
      {"touch",
       {"touch down X Y", "touch move DX DY", "touch up"},
       "finger 0; screen pixels, origin at the top left as in a screenshot, +DY downward",
       read_touch<0>},
      {"touch2",
       {"touch2 down X Y", "touch2 move DX DY", "touch2 up"},
       "the same for finger 1",
       read_touch<1>},
      {"back",
       {"back"},
       "the back key (Escape)",
       [](ScenarioArgs& a) -> ScenarioStep {
         if (a.size() != 0) return a.fail();
         return [](ScenarioRunner& r) { return r.world.input().press_back(), true; };
       }},
      {"focus",
       {"focus on", "focus off"},
       "the app gains or loses focus",
       [](ScenarioArgs& a) -> ScenarioStep {
         if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return a.fail();
         return [on = a[0] == "on"](ScenarioRunner& r) { return r.world.input().focus_changed(on), true; };
       }},
      {"pref",
       {"pref int KEY VALUE", "pref str KEY VALUE"},
       "write a preference (a string value is the rest of the line)",
       [](ScenarioArgs& a) -> ScenarioStep {
         long long n = 0;
         // A value that is not a whole number in the 32-bit range fails this test, matches no
         // other form and ends in a.fail().
         if (a.size() == 3 && a[0] == "int" && a.whole(2, n, INT32_MIN, INT32_MAX))
           return [key = a[1], n = int32_t(n)](ScenarioRunner& r) {
             return r.world.prefs().set_int(key, n), true;
           };
         // At least one word of value is required. rest(2) keeps the spacing of several words as
         // written, while a single quoted word is stored without its quotes.
         if (a.size() >= 3 && a[0] == "str")
           return [key = a[1], value = a.rest(2)](ScenarioRunner& r) {
             return r.world.prefs().set_string(key, value), true;
           };
         return a.fail();
       }},
      {"place",
       {"place PATH X Y Z"},
       "set an object's world position",
       [](ScenarioArgs& a) -> ScenarioStep {
         qe::Vec3 p(0);
         if (a.size() != 4 || !a.number(1, p.x) || !a.number(2, p.y) || !a.number(3, p.z)) return a.fail();
         return [path = a[0], p](ScenarioRunner& r) {
           qe::GameObject* o = r.object(path);
           // A missing object leaves the error set by object(), and the null test below turns it
           // into a failed step.
           if (o) o->transform().set_position(p);
           return o != nullptr;
         };
       }},
      {"inspect",
       {"inspect PATH"},
       "print the object's components with their registered fields as one JSON line",
       [](ScenarioArgs& a) -> ScenarioStep {
         if (a.size() != 1) return a.fail();
         return [path = a[0]](ScenarioRunner& r) {
           qe::GameObject* o = r.object(path);
           if (o) r.out << r.world.inspect(o).dump() << "\n";
           return o != nullptr;
         };
       }},
      {"dump",
       {"dump [LABEL]"},
       "print the state as one JSON line (below)",
       [](ScenarioArgs& a) -> ScenarioStep {
         // Takes any number of words, so reading never fails; with none, rest(0) gives an empty
         // label.
         return [label = a.rest(0)](ScenarioRunner& r) {
           return r.out << r.world.dump_state(label).dump() << "\n", true;
         };
       }},
      {"shot",
       {"shot FILE"},
       "write a screenshot PNG of the last frame",
       [](ScenarioArgs& a) -> ScenarioStep {
         // One word exactly, so a file name with spaces has to be quoted.
         if (a.size() != 1) return a.fail();
         return [file = a[0]](ScenarioRunner& r) {
           std::string error;
           return r.app.screenshot(file, error) || r.fail(error);
         };
       },
       true},

      // ---- the house ad network: how it behaves, and what the player does to the ad showing or loading ----
      {"ad",
       {"ad fill RATE", "ad latency SECONDS", "ad cap SECONDS", "ad finish", "ad close", "ad fail"},
       "the house ad network: the share of loads that fill (0 to 1), how long a load takes, the frequency "
       "cap; "
       "the full-screen ad showing runs to its end (a video earns its reward) or is closed now (no reward); "
       "every load under way fails (with none, the ad showing breaks off)",
       read_ad},
  };
  return table;
}

}  // namespace quillane
