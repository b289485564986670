#pragma once
// The world: every live scene object and component, the clock, input, log, random generator, assets, the
// preference store and the OS services, and the frame loop that drives them.
//
// One frame, in order:
//   1. platform events (the backend fed Input before calling frame()); the UI routes touches; focus changes
//   2. events handed over from other threads (post_to_main_thread)
//   3. scene load switch (a load asked for in an earlier frame)
//   4. creation steps of the objects of a newly loaded scene (all of them, before any first-frame step)
//   5. first-frame steps of components not yet started
//   6. the fixed steps owed by the accumulator; each: per-step work, physics step, contact and trigger events
//   7. per-frame work
//   8. timed routines and scheduled calls that are due
//   9. after-frame work
//  10. deferred destruction
//  11. render 3D, then the UI (subsystems)
// Objects spawned at run time run their creation steps at once and start on the next frame.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/os/os.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_data.h"
#include "platform/time/clock.h"

namespace qe {

class PrefStore;

// An engine layer that takes part in the frame: the physics, the renderer, the UI, the audio.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void after_input() {}               // step 1: e.g. the UI takes the touches that begin on buttons
  virtual void step_physics(float /*dt*/) {}  // step 6, after the per-step work of the components
  virtual void after_frame() {}               // after deferred destruction, before rendering
  virtual void render() {}                    // step 11
  virtual void on_scene_switched() {}         // after a scene load replaced the objects
  virtual void on_hold(bool /*held*/) {}      // the game began or stopped standing still (World::hold)
  virtual void dump(Json& /*state*/) {}       // add to the scenario runner's state dump
};

struct SceneEntry {
  int index;
  std::string name;
  std::string file;  // relative to the data folder
};

class World {
 public:
  explicit World(Registry& registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // The live world (there is one at a time).
  static World& current();
  static bool exists();

  Registry& registry() { return registry_; }
  Clock& clock() { return clock_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Assets& assets() { return assets_; }
  // The game's own settings file (ad ids, store links, ...), with the command line's overrides.
  Settings& settings() { return settings_; }
  Os& os() { return *os_; }
  PrefStore& prefs() { return *prefs_; }
  void set_os(std::unique_ptr<Os> os) { os_ = std::move(os); }
  void set_prefs(std::unique_ptr<PrefStore> p);

  template <class T>
  T* subsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  template <class T>
  T* add_subsystem(std::unique_ptr<T> s) {
    T* raw = s.get();
    subsystems_.push_back(std::move(s));
    return raw;
  }

  // ---- objects ----
  GameObject* create_object(std::string name, GameObject* parent = nullptr);
  // A copy of a template at `position` with no rotation.
  GameObject* spawn(const Template& t, const Vec3& position);
  GameObject* spawn(const ObjectDesc& d, const Vec3& position, GameObject* parent = nullptr);
  // A copy of a live object (with the state it has now) at `position` with no rotation.
  GameObject* spawn_copy(GameObject* original, const Vec3& position);
  // Destruction is deferred to the end of the frame; the object stops taking part at once.
  void destroy(GameObject* o);
  void destroy(Component* c);
  // The object (a root) survives scene loads.
  void dont_destroy_on_load(GameObject* o);
  GameObject* find(std::string_view path) const;  // "Root/child/grandchild"
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t object_count() const { return live_objects_; }
  // The live components of type T (or derived from it), by type, each type in creation order.
  template <class T>
  std::vector<T*> find_components() const;
  template <class T>
  T* find_component() const;

  // ---- scenes ----
  void set_data_dir(std::string dir) { data_dir_ = std::move(dir); }
  const std::string& data_dir() const { return data_dir_; }
  void set_scene_catalogue(std::vector<SceneEntry> scenes) { catalogue_ = std::move(scenes); }
  const std::vector<SceneEntry>& scene_catalogue() const { return catalogue_; }
  // Synchronous load: the new scene replaces the current one at the next frame's load switch.
  void load_scene(int index);
  // Background load: switches at a later frame (the one after the next); never awaited.
  void load_scene_async(int index);
  void load_scene(std::string_view name);
  // Loads now, between frames (tests, the scenario runner, start-up). Throws SceneError on bad data.
  void load_scene_now(int index);
  int active_scene_index() const { return active_index_; }
  const std::string& active_scene_name() const { return active_name_; }
  bool load_pending() const { return pending_index_ >= 0; }
  // Parses (once) and checks every scene and template file of the catalogue. Throws SceneError.
  void validate_all_scenes();
  const ObjectDesc* find_template(std::string_view name) const;
  void load_template_file(const std::string& relative_file);

  // ---- frame ----
  void frame(float dt);
  void run_frames(int n, float dt = 1.0f / 60.0f);
  // Runs frames until `seconds` more of scaled game time have passed.
  void run_seconds(float seconds, float dt = 1.0f / 60.0f);
  void post_to_main_thread(std::function<void()> fn);
  // Makes the game stand still for `reason` ("pause", "ad", ...) or lets it go on: while any reason holds,
  // scaled time, physics and timed waits stop (Clock::held) and the engine layers are told (the audio
  // pauses). Frames still run: input, the UI and rendering go on, and per-frame work runs with a frame time
  // of 0.
  void hold(const std::string& reason, bool on);
  bool held(std::string_view reason) const;

  // ---- scheduled calls and routines (use Component::invoke / start_routine) ----
  void schedule_invoke(Component* c, std::string_view op, float seconds);
  void cancel_invoke(Component* c, std::string_view op);
  void start_routine(Component* c, Routine r);
  void stop_routines(Component* c);
  size_t routine_count() const { return routines_.size(); }

  // ---- state ----
  Json dump_state(const std::string& label);
  Json inspect(GameObject* o) const;

  // Internal: slot lookup for handles.
  GameObject* resolve_object(SlotId id) const;
  Component* resolve_component(SlotId id) const;
  // Internal: components call this when added to an object at run time.
  void register_component(Component* c, const TypeInfo* t);
  // Internal: a component added at run time runs its creation step at once.
  void component_added(Component* c);

 private:
  struct ObjSlot {
    std::unique_ptr<GameObject> obj;
    uint32_t gen = 1;
  };
  struct CompSlot {
    Component* comp = nullptr;
    uint32_t gen = 1;
  };
  struct Invoke {
    SlotId owner;
    std::string op;
    double due;
    uint64_t frame;
  };
  struct RoutineEntry {
    SlotId owner;
    Routine routine;
    uint64_t frame;  // frame in which it last suspended
  };
  class Loader;
  friend class Loader;
  friend class GameObject;

  GameObject* new_object(std::string name, GameObject* parent, bool prototype);
  void awake_tree(GameObject* o);
  void awake_component(Component* c);
  void switch_scene(int index);
  void collect_destroyed();
  GameObject* prototype_for(const ObjectDesc& d);
  GameObject* clone_tree(GameObject* src, GameObject* parent,
                         std::vector<std::pair<GameObject*, GameObject*>>& map);
  void run_routines();
  void run_invokes();
  const SceneDesc& scene_desc(const std::string& file);
  void resume(RoutineEntry& e);

  Registry& registry_;
  Clock clock_;
  Input input_;
  Log log_;
  Random random_;
  Assets assets_;
  Settings settings_;
  std::unique_ptr<Os> os_;
  std::unique_ptr<PrefStore> prefs_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;

  std::vector<ObjSlot> obj_slots_;
  std::vector<uint32_t> free_obj_;
  std::vector<CompSlot> comp_slots_;
  std::vector<uint32_t> free_comp_;
  std::vector<GameObject*> roots_;
  size_t live_objects_ = 0;
  uint64_t next_order_ = 1;

  // Live components by type (index of the type's registration), in creation order.
  std::vector<std::vector<Component*>> live_by_type_;
  // Components by moment, in creation order (destroyed ones are swept out at the end of the frame).
  std::vector<Component*> update_, late_, fixed_, focus_, pending_start_;
  std::vector<GameObject*> to_destroy_;
  bool sweep_needed_ = false;

  std::vector<Invoke> invokes_;
  std::vector<RoutineEntry> routines_;
  std::vector<std::string> holds_;
  std::mutex main_queue_mutex_;
  std::vector<std::function<void()>> main_queue_;

  std::string data_dir_ = ".";
  std::vector<SceneEntry> catalogue_;
  std::map<std::string, SceneDesc> scene_cache_;
  std::map<std::string, std::vector<ObjectDesc>> template_files_;
  std::map<std::string, const ObjectDesc*, std::less<>> templates_;
  std::map<const ObjectDesc*, GameObject*> prototypes_;
  int active_index_ = -1;
  std::string active_name_;
  int pending_index_ = -1;
  int pending_delay_ = 0;
  uint64_t dump_log_mark_ = 0;
};

// Shorthands for game code.
inline World& world() {
  return World::current();
}
inline Clock& time() {
  return World::current().clock();
}
inline Input& input() {
  return World::current().input();
}
inline PrefStore& prefs() {
  return World::current().prefs();
}
inline Random& random() {
  return World::current().random();
}
inline void log(std::string_view line) {
  World::current().log().write(line);
}

template <class T>
T* GameObject::add_component() {
  auto c = std::make_unique<T>();
  T* raw = c.get();
  attach(std::move(c));
  world_.register_component(raw, world_.registry().template of<T>());
  world_.component_added(raw);
  return raw;
}

template <class T>
std::vector<T*> World::find_components() const {
  // One type check per registered type, then every live component of the matching types.
  std::vector<T*> out;
  for (const auto& list : live_by_type_) {
    if (list.empty() || !dynamic_cast<T*>(list.front())) continue;
    for (Component* c : list)
      if (!c->destroyed_) out.push_back(static_cast<T*>(c));
  }
  return out;
}

template <class T>
T* World::find_component() const {
  for (const auto& list : live_by_type_) {
    if (list.empty() || !dynamic_cast<T*>(list.front())) continue;
    for (Component* c : list)
      if (!c->destroyed_) return static_cast<T*>(c);
  }
  return nullptr;
}

}  // namespace qe
