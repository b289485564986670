#pragma once
// The world: the facade over the engine's core. It holds the scene's objects and components, the clock,
// input, log, random generator, assets, settings, the preference store and the OS services, and runs the
// frame. The work itself lives in the parts it is made of:
//
//   slot_pool.h        the ids that handles carry (objects and components alike)
//   component_lists.h  the live components of each type: views to walk them, watchers told as they come and
//   go scene_library.h    the scene table, scene and template files parsed once scene_loader.h     scene data
//   turned into objects scheduler.h        scheduled calls and timed routines world_frame.cpp    the frame
//   loop;  world_dump.cpp  the scenario runner's state dump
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
#include <cassert>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/os/os.h"
#include "platform/scene/component.h"
#include "platform/scene/component_lists.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_library.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/slot_pool.h"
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
  virtual void attached(World& /*w*/) {}      // it was added to the world (watch component types here)
  virtual void dump(Json& /*state*/) {}       // its own part of the scenario runner's state dump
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
  // The draws that lay the track (rows, patterns, walls, sliding hazards), apart from those that do not shape
  // it (themes, colours): each scene load seeds it afresh, so one seed lays the same track whatever else was
  // drawn. The seed is the fixed one when set (a shared link, --track-seed), else a new one from a generator
  // of seeds of its own (so that drawing it changes no other draw).
  Random& track_random() { return track_random_; }
  uint32_t track_seed() const { return track_seed_; }
  void set_fixed_track_seed(std::optional<uint32_t> seed) { fixed_track_seed_ = seed; }
  void seed_track_seeds(uint64_t s) { track_seeds_.seed(s); }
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
    raw->attached(*this);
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
  // Copies of templates made ahead of their spawns and not yet taken (see ReadyCopies).
  size_t ready_copies() const;
  // Fetches into the cache the memory that the next `count` spawns of `t` will touch when they take ready
  // copies: share `part` of `parts` of it, so that a spawn of many seen coming a few frames ahead can be
  // warmed a share a frame in the frames before it. Copies made long ago are cold by then; warmed, their
  // spawn's frame finds them in the cache. Nothing the game sees changes.
  void warm_ready(const Template& t, size_t count, size_t part, size_t parts) const;
  // Objects made in the scene since the world began (benchmarks tell a frame's spawns by it).
  uint64_t objects_created() const { return next_order_ - 1; }
  // Whether the frame now running has brought no object into the scene yet, and the frame before it brought
  // none (their first-frame steps run in this one, and a stretch's colliders may arrive in it): work that can
  // wait (copies made ahead, glyphs rasterised ahead, the physics' few waiting colliders a step by turn)
  // waits for such a frame, so that it never adds to a spawn's or to the frame after one.
  bool quiet_frame() const { return next_order_ == frame_first_order_ && !brought_last_frame_; }

  // ---- objects that code builds, made ahead (ready_made.cpp) ----
  // `build` gives an object its components and their fields: a primitive of the game's own making.
  using Build = void (*)(World& w, GameObject& o);
  // From now on `count` of what `build` makes are kept ready outside the scene, made a few a frame at the
  // end of frames as templates' ready copies are (the most asked for wins; they survive scene loads).
  void keep_ready(Build build, size_t count);
  // A new root object named `name` built by `build`: a ready one brought into the scene (numbered, counted
  // and woken, each component in turn) or, with none ready, one created now and built component by component
  // as code would. Either way it is at the origin, active, and nothing the game sees tells the two apart.
  GameObject* create_ready(Build build, std::string name);
  size_t ready_made(Build build) const;

  // ---- live components (see component_lists.h) ----
  // Every live component of type T or derived from it: type by type, each in creation order. No allocation.
  template <class T>
  ComponentView<T> components() const {
    return lists_.view<T>();
  }
  template <class T>
  T* find_component() const {
    return lists_.view<T>().first();
  }
  // `w` hears of every live component of T now, then of each one's creation and destruction.
  template <class T>
  void watch(ComponentWatcher* w) {
    lists_.watch<T>(w);
  }
  void unwatch(ComponentWatcher* w) { lists_.unwatch(w); }

  // ---- scenes ----
  void set_data_dir(std::string dir) { scenes_.set_data_dir(std::move(dir)); }
  const std::string& data_dir() const { return scenes_.data_dir(); }
  void set_scene_catalogue(std::vector<SceneEntry> scenes) { scenes_.set_catalogue(std::move(scenes)); }
  const std::vector<SceneEntry>& scene_catalogue() const { return scenes_.catalogue(); }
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
  const ObjectDesc* find_template(std::string_view name) const { return scenes_.find_template(name); }
  // Loads a template file and checks every template in it (each is built once, as the copies' prototype).
  // Throws SceneError.
  void load_template_file(const std::string& relative_file);
  // A scene file that could not be used when a frame asked for it: the scene stayed as it was, and the
  // program should stop with this message. Empty while all is well.
  const std::string& data_error() const { return data_error_; }
  // The scene now showing is made again ahead of its next load, a few objects at the end of quiet frames, so
  // that a restart only brings its objects in (ready_scene.h). On unless switched off (benchmarks compare).
  void set_scenes_made_ahead(bool on);
  // Whether the scene of build index `index` is made ready ahead, whole, for its next load.
  bool scene_ready(int index) const;

  // ---- frame (world_frame.cpp) ----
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
  void schedule_invoke(Component* c, std::string_view op, float seconds) {
    scheduler_.invoke(*c, op, seconds);
  }
  void cancel_invoke(Component* c, std::string_view op) { scheduler_.cancel(*c, op); }
  void start_routine(Component* c, Routine r) { scheduler_.start(*c, std::move(r)); }
  void stop_routines(Component* c) { scheduler_.stop(*c); }
  size_t routine_count() const { return scheduler_.routine_count(); }

  // ---- state (world_dump.cpp) ----
  Json dump_state(const std::string& label);
  Json inspect(GameObject* o) const;

  // ---- for the engine's own parts (the loader, handles, objects) ----
  GameObject* resolve_object(SlotId id) const { return objects_.get(id); }
  Component* resolve_component(SlotId id) const { return component_slots_.get(id); }
  // A new object in the scene (or, for a prototype, outside it: no root, never started, not counted).
  GameObject* make_object(std::string name, GameObject* parent, bool prototype);
  // Attaches a component and gives it its slot; its creation step waits for awake_tree().
  Component* attach_component(GameObject& o, std::unique_ptr<Component> c, const TypeInfo& t);
  // A component added to a live object at run time: its creation step runs at once.
  void component_added(Component* c);
  // Moves an object between the root list and parents' child lists.
  void relink(GameObject* o, GameObject* new_parent);

 private:
  void awake_tree(GameObject* o);
  void awake_component(Component* c);
  void switch_scene(int index);
  void reseed_track();
  void collect_destroyed();
  void mark_tree_destroyed(GameObject* o);
  void free_component(Component* c);
  void free_destroyed();
  GameObject* prototype_for(const ObjectDesc& d);
  GameObject* clone_tree(GameObject* src, GameObject* parent, bool staged,
                         std::vector<std::pair<GameObject*, GameObject*>>& map);
  // A copy with its references remapped; `staged` keeps it out of the scene (see ReadyCopies).
  GameObject* copy_tree(GameObject* original, bool staged);
  void place_and_awake(GameObject* root, const Vec3& position);
  void adopt(GameObject* o);
  // Lets the components of a copy made outside the scene do ahead what they can of their creation steps, and
  // notes the memory its bring-in will touch (when `lines` is given); returns the number of objects in it.
  size_t prepare_ahead(GameObject* copy, std::vector<const void*>* lines);
  // How many of each template this frame took: a template asked for more than it had keeps more from now on.
  void note_taken();
  void prepare_ready();
  size_t prepare_ready_made(size_t budget);
  void run_first_frames();
  void check_new_templates();
  void check_scene(const SceneDesc& desc);
  // The scene now showing, made again ahead of its next load (ready_scene.cpp).
  struct ReadyScene;
  void prepare_ready_scene();
  // Brings in the objects of the scene made ahead, if it is `index`'s and still sound (else false).
  bool take_ready_scene(int index, const SceneDesc& desc, std::vector<GameObject*>& made);
  void drop_ready_scene();

  Registry& registry_;
  Clock clock_;
  Input input_;
  Log log_;
  Random random_;
  Random track_random_, track_seeds_;
  uint32_t track_seed_ = 0;
  std::optional<uint32_t> fixed_track_seed_;
  Assets assets_;
  Settings settings_;
  std::unique_ptr<Os> os_;
  std::unique_ptr<PrefStore> prefs_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;

  // The slots a run of the game comes to hold (its scene, the copies made ahead and the scene made ahead),
  // with room to spare.
  static constexpr size_t kObjectSlotsAhead = 8192, kComponentSlotsAhead = 16384;
  SlotPool<std::unique_ptr<GameObject>> objects_;
  SlotPool<Component*> component_slots_;
  std::vector<GameObject*> roots_;
  size_t live_objects_ = 0;
  uint64_t next_order_ = 1;
  uint64_t frame_first_order_ = 1;   // next_order_ when the frame now running began
  bool brought_last_frame_ = false;  // the frame before it brought objects into the scene
  ComponentLists lists_;
  // Components by moment, in creation order (destroyed ones are swept out at the end of the frame).
  std::vector<Component*> update_, late_, fixed_, focus_, pending_start_;
  std::vector<Component*> still_waiting_;  // run_first_frames's, kept for its memory
  // collect_destroyed's, kept for their memory: the slots of the components going, and where each object's
  // begin among them.
  std::vector<SlotId> going_slots_;
  std::vector<uint32_t> going_first_;
  std::vector<GameObject*> to_destroy_;
  std::vector<Component*> destroyed_alone_;           // components destroyed without their object
  std::vector<std::unique_ptr<GameObject>> to_free_;  // destroyed, out of reach, freed a few a frame
  static constexpr size_t kFreedPerFrame = 64;
  Scheduler scheduler_;

  std::vector<std::string> holds_;
  std::mutex main_queue_mutex_;
  std::vector<std::function<void()>> main_queue_;

  SceneLibrary scenes_;
  std::map<const ObjectDesc*, GameObject*> prototypes_;
  // Prefetches the lines of one object made ahead, of those noted one after the other (`lines_end`: where
  // each one's end).
  static void fetch_lines(const std::vector<const void*>& lines, const std::vector<size_t>& lines_end,
                          size_t which);
  // Copies of templates made ahead, in quiet frames, so that a spawn of many (a stretch of walls, the first
  // fill of a reloaded scene) only brings them into the scene. A ready copy is built as a spawn would build
  // it, but stays outside the scene (no root, no creation order, never started, not counted) until a spawn
  // takes it: it is then numbered, placed and woken as a fresh copy would be, so nothing the game sees
  // changes. Each template keeps as many ready as it was ever asked for in one frame.
  struct ReadyCopies {
    GameObject* prototype = nullptr;
    std::vector<GameObject*> copies;
    // The memory each copy's bring-in touches, copy after copy (`lines_end`: where each one's ends): a copy
    // made long ago is cold in the cache, and fetched all at once its lines come in together rather than one
    // after another down its tree. Copies are taken from the back, so nothing here is ever freed.
    std::vector<const void*> lines;
    std::vector<size_t> lines_end;
    void fetch(size_t copy) const { fetch_lines(lines, lines_end, copy); }
    size_t wanted = 0;   // the most spawned in one frame
    size_t taken = 0;    // spawned this frame
    size_t objects = 0;  // objects in one copy (the budget counts objects)
  };
  std::unordered_map<const ObjectDesc*, ReadyCopies> ready_;
  std::vector<ReadyCopies*> taken_this_frame_;
  static constexpr size_t kNone = ~size_t(0);
  // What keep_ready asked for: how many to keep, and those made.
  struct ReadyMade {
    Build build = nullptr;
    size_t wanted = 0;
    std::vector<GameObject*> made;
    bool taken = false;  // some were taken since it was last full
    // The memory each one's bring-in touches, as a ready copy's: a burst takes a hundred made long ago, and
    // each one's lines are fetched while the one before is brought in.
    std::vector<const void*> lines;
    std::vector<size_t> lines_end;
    size_t fetched = kNone;  // the one whose lines the one taken before fetched, in this frame
  };
  std::vector<ReadyMade> ready_made_;
  std::unique_ptr<ReadyScene> ready_scene_;
  bool scenes_made_ahead_ = true;
  int ready_scene_refused_ = -1;  // the scene whose copy could not be made (not tried again while it shows)
  int active_index_ = -1;
  std::string active_name_;
  int pending_index_ = -1;
  int pending_delay_ = 0;
  // Frames left in which nothing is made ahead nor freed: the one that loaded a scene and the one after it
  // (which takes the first fill's colliders in and starts its walls) have enough work of their own.
  int busy_after_load_ = 0;
  uint64_t dump_log_mark_ = 0;
  std::string data_error_;
  std::set<std::string> checked_scenes_;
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
inline Random& track_random() {
  return World::current().track_random();
}
inline void log(std::string_view line) {
  World::current().log().write(line);
}

template <class T>
T* GameObject::add_component() {
  const TypeInfo* t = world_.registry().template of<T>();
  assert(t && "component type is not registered");
  T* raw = static_cast<T*>(world_.attach_component(*this, std::make_unique<T>(), *t));
  world_.component_added(raw);
  return raw;
}

}  // namespace qe
