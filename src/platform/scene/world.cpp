#include "platform/scene/world.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <unordered_set>

#include "platform/prefs/pref_store.h"

namespace qe {

namespace {
World* g_world = nullptr;
constexpr double kTimeEps = 1e-6;
}  // namespace

namespace detail {
GameObject* resolve_object(SlotId id) {
  return g_world ? g_world->resolve_object(id) : nullptr;
}
Component* resolve_component(SlotId id) {
  return g_world ? g_world->resolve_component(id) : nullptr;
}
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    if (g_world) g_world->log().write(std::string("a timed routine failed: ") + e.what());
  } catch (...) {
    if (g_world) g_world->log().write("a timed routine failed");
  }
}

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const {
  h.promise().wait = {RoutineWait::Kind::Seconds, (g_world ? g_world->clock().time() : 0.0) + seconds, {}};
}

// ---------------------------------------------------------------------------------------------------------
// Turning scene data into objects.

class World::Loader : public LoadContext {
 public:
  Loader(World& w, GameObject* root, bool relative) : w_(w), root_(root), relative_(relative) {}

  struct Pending {
    Component* comp;
    const ComponentDesc* desc;
    GameObject* obj;
  };

  // Creates the objects and components of `d` (no fields yet).
  GameObject* build(const ObjectDesc& d, GameObject* parent, bool prototype) {
    GameObject* o = w_.new_object(d.name, parent, prototype);
    o->tag_ = d.tag;
    o->active_ = d.active;
    o->transform_.set_local_position(d.position);
    o->transform_.set_local_euler(d.rotation);
    o->transform_.set_local_scale(d.scale);
    if (!root_) root_ = o;
    for (auto& cd : d.components) {
      const TypeInfo* t = w_.registry_.find(cd.type);
      if (!t)
        throw SceneError(d.file + ": object '" + o->path() + "': unknown component type '" + cd.type + "'");
      Component* c = o->attach(t->create());
      w_.register_component(c, t);
      pending_.push_back({c, &cd, o});
    }
    for (auto& cd : d.children) build(cd, o, prototype);
    return o;
  }

  void apply_fields() {
    for (auto& p : pending_) {
      cur_ = &p;
      const TypeInfo& t = p.comp->type();
      for (auto& [name, value] : p.desc->fields.items()) {
        cur_field_ = name;
        const FieldInfo* f = t.field(name);
        if (!f) fail("the component " + t.name + " has no field of that name");
        if (f->required && value.is_null()) fail("a required reference is left empty");
        f->read(*p.comp, value, *this);
      }
      for (auto& f : t.fields) {
        cur_field_ = f.name;
        if (f.required && !p.desc->fields.contains(f.name)) fail("a required reference is not set");
      }
    }
    cur_ = nullptr;
  }

  GameObject* find_object(const std::string& path) override {
    if (relative_) {
      if (path == ".") return root_;
      return root_->find(path);
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (auto it = w_.roots_.rbegin(); it != w_.roots_.rend(); ++it) {
      GameObject* r = *it;
      if (r->name_ == first && !r->destroyed_) {
        if (slash == std::string::npos) return r;
        if (GameObject* o = r->find(path.substr(slash + 1))) return o;
      }
    }
    return nullptr;
  }
  const ObjectDesc* find_template(const std::string& name) override { return w_.find_template(name); }
  const Assets& assets() override { return w_.assets_; }
  [[noreturn]] void fail(const std::string& what) override {
    std::string where = cur_ ? cur_->obj->path() : std::string("?");
    std::string file = cur_ ? (source_file_.empty() ? std::string("?") : source_file_) : std::string("?");
    std::string comp = cur_ ? cur_->comp->type().name : std::string();
    throw SceneError(file + ": object '" + where + "': component " + comp + ": field '" + cur_field_ +
                     "': " + what);
  }
  void set_source_file(std::string f) { source_file_ = std::move(f); }
  std::vector<Pending>& pending() { return pending_; }

 private:
  World& w_;
  GameObject* root_;
  bool relative_;
  std::vector<Pending> pending_;
  Pending* cur_ = nullptr;
  std::string cur_field_;
  std::string source_file_;
};

// ---------------------------------------------------------------------------------------------------------

World::World(Registry& registry) : registry_(registry), os_(std::make_unique<Os>()) {
  assert(!g_world && "only one world at a time");
  g_world = this;
  prefs_ = make_memory_store();
  settings_.set_log([this](const std::string& line) { log_.write(line); });
}

World::~World() {
  // Destroy everything while the world still answers handles.
  for (GameObject* r : std::vector<GameObject*>(roots_)) destroy(r);
  for (auto& [d, p] : prototypes_) destroy(p);
  collect_destroyed();
  routines_.clear();
  subsystems_.clear();
  g_world = nullptr;
}

World& World::current() {
  assert(g_world && "no world exists");
  return *g_world;
}
bool World::exists() {
  return g_world != nullptr;
}

void World::set_prefs(std::unique_ptr<PrefStore> p) {
  prefs_ = std::move(p);
}

GameObject* World::resolve_object(SlotId id) const {
  if (id.index >= obj_slots_.size()) return nullptr;
  const ObjSlot& s = obj_slots_[id.index];
  return s.gen == id.gen ? s.obj.get() : nullptr;
}

Component* World::resolve_component(SlotId id) const {
  if (id.index >= comp_slots_.size()) return nullptr;
  const CompSlot& s = comp_slots_[id.index];
  return s.gen == id.gen ? s.comp : nullptr;
}

SlotId detail::object_slot(const GameObject* o) {
  return o->slot_;
}
SlotId detail::component_slot(const Component* c) {
  return c->slot_;
}

GameObject* World::new_object(std::string name, GameObject* parent, bool prototype) {
  uint32_t idx;
  if (!free_obj_.empty()) {
    idx = free_obj_.back();
    free_obj_.pop_back();
  } else {
    idx = uint32_t(obj_slots_.size());
    obj_slots_.push_back({});
  }
  ObjSlot& s = obj_slots_[idx];
  s.obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = s.obj.get();
  o->slot_ = {idx, s.gen};
  o->order_ = prototype ? 0 : next_order_++;
  if (!prototype) ++live_objects_;
  o->parent_ = parent;
  if (parent)
    parent->children_.push_back(o);
  else if (!prototype)
    roots_.push_back(o);
  return o;
}

void World::register_component(Component* c, const TypeInfo* t) {
  assert(t && "component type is not registered");
  c->type_ = t;
  uint32_t idx;
  if (!free_comp_.empty()) {
    idx = free_comp_.back();
    free_comp_.pop_back();
  } else {
    idx = uint32_t(comp_slots_.size());
    comp_slots_.push_back({});
  }
  comp_slots_[idx].comp = c;
  c->slot_ = {idx, comp_slots_[idx].gen};
}

void World::awake_component(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  c->awoken_ = true;
  if (live_by_type_.size() <= c->type_->index) live_by_type_.resize(c->type_->index + 1);
  live_by_type_[c->type_->index].push_back(c);
  const uint32_t ph = c->type_->phases;
  if (ph & kPhaseUpdate) update_.push_back(c);
  if (ph & kPhaseLateUpdate) late_.push_back(c);
  if (ph & kPhaseFixedUpdate) fixed_.push_back(c);
  if (ph & kPhaseFocus) focus_.push_back(c);
  pending_start_.push_back(c);
  c->awake();
}

void World::awake_tree(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    if (o->destroyed_) return;
    awake_component(o->components_[i].get());
  }
  for (size_t i = 0; i < o->children_.size(); ++i) awake_tree(o->children_[i]);
}

GameObject* World::create_object(std::string name, GameObject* parent) {
  return new_object(std::move(name), parent, false);
}

const ObjectDesc* World::find_template(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

void World::load_template_file(const std::string& rel) {
  if (template_files_.count(rel)) return;
  auto& list = template_files_[rel];
  try {
    list = parse_template_file(data_dir_ + "/" + rel);
  } catch (...) {
    template_files_.erase(rel);
    throw;
  }
  for (auto& d : list) {
    if (templates_.count(d.name))
      throw SceneError(rel + ": a template named '" + d.name + "' already exists");
    templates_[d.name] = &d;
  }
}

GameObject* World::prototype_for(const ObjectDesc& d) {
  auto it = prototypes_.find(&d);
  if (it != prototypes_.end()) return it->second;
  Loader loader(*this, nullptr, /*relative=*/true);
  loader.set_source_file(d.file);
  GameObject* p = loader.build(d, nullptr, /*prototype=*/true);
  p->template_name_ = d.name;
  loader.apply_fields();
  prototypes_[&d] = p;
  return p;
}

GameObject* World::clone_tree(GameObject* src, GameObject* parent,
                              std::vector<std::pair<GameObject*, GameObject*>>& map) {
  GameObject* o = new_object(src->name_, parent, false);
  o->tag_ = src->tag_;
  o->active_ = src->active_;
  o->template_name_ = src->template_name_;
  o->transform_.lpos_ = src->transform_.lpos_;
  o->transform_.lrot_ = src->transform_.lrot_;
  o->transform_.lscale_ = src->transform_.lscale_;
  o->transform_.mark_dirty();
  map.emplace_back(src, o);
  for (auto& sc : src->components_) {
    std::unique_ptr<Component> c = sc->type_->clone(*sc);
    c->awoken_ = c->started_ = c->destroyed_ = false;
    Component* raw = o->attach(std::move(c));
    register_component(raw, sc->type_);
  }
  for (GameObject* ch : src->children_)
    if (!ch->destroyed_) clone_tree(ch, o, map);
  return o;
}

GameObject* World::spawn_copy(GameObject* original, const Vec3& position) {
  assert(original);
  std::vector<std::pair<GameObject*, GameObject*>> map;
  GameObject* root = clone_tree(original, nullptr, map);
  RemapFn remap = [&map](GameObject* from) -> GameObject* {
    for (auto& [a, b] : map)
      if (a == from) return b;
    return nullptr;
  };
  for (auto& [from, to] : map)
    for (auto& c : to->components_)
      for (auto& f : c->type_->fields)
        if (f.reference) f.remap(*c, remap);
  root->transform_.set_local_position(position);
  root->transform_.set_local_rotation(Quat(1, 0, 0, 0));
  awake_tree(root);
  return root;
}

GameObject* World::spawn(const ObjectDesc& d, const Vec3& position, GameObject* parent) {
  GameObject* proto = prototype_for(d);
  GameObject* o = spawn_copy(proto, position);
  if (parent) o->set_parent(parent, false);
  return o;
}

GameObject* World::spawn(const Template& t, const Vec3& position) {
  assert(t.valid() && "spawn of an unset template");
  return spawn(*t.desc, position);
}

void World::destroy(GameObject* o) {
  if (!o || o->destroyed_) return;
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* x = stack.back();
    stack.pop_back();
    x->destroyed_ = true;
    for (auto& c : x->components_) c->destroyed_ = true;
    for (GameObject* ch : x->children_) stack.push_back(ch);
  }
  to_destroy_.push_back(o);
}

void World::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  sweep_needed_ = true;
}

void World::dont_destroy_on_load(GameObject* o) {
  while (o->parent_) o = o->parent_;  // only whole hierarchies survive
  o->survive_ = true;
}

GameObject* World::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots_)
    if (r->name_ == first && !r->destroyed_) {
      if (slash == std::string_view::npos) return r;
      if (GameObject* o = r->find(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

// Frees what destroy() marked: destruction steps first, then the memory, so that no destruction step meets
// freed memory.
void World::collect_destroyed() {
  if (to_destroy_.empty() && !sweep_needed_) return;
  std::vector<GameObject*> doomed = std::move(to_destroy_);
  to_destroy_.clear();
  // Destruction steps of whole objects.
  // A child destroyed on its own and then with its parent in the same frame is listed once.
  std::vector<GameObject*> all;
  std::unordered_set<GameObject*> seen;
  for (GameObject* o : doomed) {
    std::vector<GameObject*> stack{o};
    while (!stack.empty()) {
      GameObject* x = stack.back();
      stack.pop_back();
      if (!seen.insert(x).second) continue;
      all.push_back(x);
      for (GameObject* ch : x->children_) stack.push_back(ch);
    }
  }
  std::vector<bool> type_dirty(live_by_type_.size(), false);
  for (GameObject* x : all)
    for (auto& c : x->components_)
      if (c->awoken_) {
        c->on_destroy();
        if (c->type_->index < type_dirty.size()) type_dirty[c->type_->index] = true;
      }
  // Destruction steps of single components destroyed on their own.
  std::vector<std::pair<GameObject*, Component*>> single;
  if (sweep_needed_) {
    for (auto& s : comp_slots_)
      if (s.comp && s.comp->destroyed_ && !s.comp->object_->destroyed_)
        single.emplace_back(s.comp->object_, s.comp);
    for (auto& [o, c] : single)
      if (c->awoken_) {
        c->on_destroy();
        if (c->type_->index < type_dirty.size()) type_dirty[c->type_->index] = true;
      }
  }
  // Sweep the moment lists and owned routines / calls.
  auto sweep = [](std::vector<Component*>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](Component* c) { return c->destroyed_; }), v.end());
  };
  sweep(update_);
  sweep(late_);
  sweep(fixed_);
  sweep(focus_);
  sweep(pending_start_);
  for (size_t i = 0; i < type_dirty.size(); ++i)
    if (type_dirty[i]) sweep(live_by_type_[i]);
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [this](RoutineEntry& e) {
                                   Component* c = resolve_component(e.owner);
                                   return !c || c->destroyed_;
                                 }),
                  routines_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [this](Invoke& e) {
                                  Component* c = resolve_component(e.owner);
                                  return !c || c->destroyed_;
                                }),
                 invokes_.end());
  // Free components destroyed on their own.
  for (auto& [o, c] : single) {
    CompSlot& s = comp_slots_[c->slot_.index];
    s.comp = nullptr;
    ++s.gen;
    free_comp_.push_back(c->slot_.index);
    auto& v = o->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [c = c](auto& p) { return p.get() == c; }), v.end());
  }
  sweep_needed_ = false;
  // Free whole objects: unlink the top of each destroyed hierarchy, then release slots children first.
  for (GameObject* o : doomed) {
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    if (!(o->parent_ && o->parent_->destroyed_))
      list.erase(std::remove(list.begin(), list.end(), o), list.end());
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* x = *it;
    for (auto& c : x->components_) {
      CompSlot& s = comp_slots_[c->slot_.index];
      s.comp = nullptr;
      ++s.gen;
      free_comp_.push_back(c->slot_.index);
    }
    if (x->order_ != 0) --live_objects_;
    ObjSlot& s = obj_slots_[x->slot_.index];
    ++s.gen;
    free_obj_.push_back(x->slot_.index);
    s.obj.reset();
  }
}

void World::component_added(Component* c) {
  if (c->object_->order_ != 0 && !c->object_->destroyed_) awake_component(c);
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

const SceneDesc& World::scene_desc(const std::string& file) {
  auto it = scene_cache_.find(file);
  if (it != scene_cache_.end()) return it->second;
  SceneDesc d = parse_scene_file(data_dir_ + "/" + file);
  for (auto& inc : d.includes) load_template_file(inc);
  return scene_cache_.emplace(file, std::move(d)).first->second;
}

void World::load_scene(int index) {
  pending_index_ = index;
  pending_delay_ = 0;
}

void World::load_scene_async(int index) {
  if (pending_index_ >= 0 && pending_delay_ == 0) return;  // a synchronous load already waits
  pending_index_ = index;
  pending_delay_ = 1;
}

void World::load_scene(std::string_view name) {
  for (auto& e : catalogue_)
    if (e.name == name) {
      load_scene(e.index);
      return;
    }
  log_.write("no scene is named " + std::string(name));
}

void World::load_scene_now(int index) {
  pending_index_ = -1;
  switch_scene(index);
}

void World::switch_scene(int index) {
  const SceneEntry* entry = nullptr;
  for (auto& e : catalogue_)
    if (e.index == index) entry = &e;
  if (!entry) {
    log_.write("no scene has the build index " + std::to_string(index));
    return;
  }
  const SceneDesc& desc = scene_desc(entry->file);
  // The previous scene's objects go, except the ones marked to survive.
  for (GameObject* r : std::vector<GameObject*>(roots_))
    if (!r->survive_) destroy(r);
  collect_destroyed();

  Loader loader(*this, nullptr, /*relative=*/false);
  loader.set_source_file(desc.file);
  std::vector<GameObject*> made;
  for (auto& od : desc.objects) made.push_back(loader.build(od, nullptr, false));
  active_index_ = index;
  active_name_ = entry->name;
  loader.apply_fields();
  for (auto& s : subsystems_) s->on_scene_switched();
  // Every creation step of the scene runs before any first-frame step.
  for (GameObject* o : made)
    if (!o->destroyed_) awake_tree(o);
}

void World::validate_all_scenes() {
  for (auto& e : catalogue_) {
    const SceneDesc& desc = scene_desc(e.file);
    Loader loader(*this, nullptr, false);
    loader.set_source_file(desc.file);
    std::vector<GameObject*> made;
    // Built as prototypes (never started, not in the scene) and thrown away.
    struct Guard {
      World& w;
      std::vector<GameObject*>& m;
      ~Guard() {
        for (GameObject* o : m) w.destroy(o);
        w.collect_destroyed();
      }
    } guard{*this, made};
    for (auto& od : desc.objects) {
      GameObject* o = loader.build(od, nullptr, true);
      roots_.push_back(o);  // so that scene paths resolve
      made.push_back(o);
    }
    loader.apply_fields();
  }
  for (auto& [name, d] : templates_) prototype_for(*d);
}

// ---------------------------------------------------------------------------------------------------------
// Scheduled calls and routines

void World::schedule_invoke(Component* c, std::string_view op, float seconds) {
  auto it = c->type_->ops.find(op);
  assert(it != c->type_->ops.end() && "invoke of an operation that is not registered");
  if (it == c->type_->ops.end()) {
    log_.write("no operation named " + std::string(op) + " on " + c->type_->name);
    return;
  }
  invokes_.push_back({c->slot_, std::string(op), clock_.time() + seconds, clock_.frame_count()});
}

void World::cancel_invoke(Component* c, std::string_view op) {
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [&](Invoke& e) { return e.owner == c->slot_ && (op.empty() || e.op == op); }),
                 invokes_.end());
}

void World::start_routine(Component* c, Routine r) {
  if (!r.valid()) return;
  RoutineEntry e{c->slot_, std::move(r), clock_.frame_count()};
  e.routine.handle().resume();  // runs up to its first wait now
  if (!e.routine.done()) routines_.push_back(std::move(e));
}

void World::stop_routines(Component* c) {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [&](RoutineEntry& e) { return e.owner == c->slot_; }),
                  routines_.end());
}

void World::run_invokes() {
  const double now = clock_.time();
  const uint64_t frame = clock_.frame_count();
  // Calls scheduled by these calls wait for a later frame.
  std::vector<Invoke> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->frame < frame && now + kTimeEps >= it->due) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Invoke& a, const Invoke& b) { return a.due < b.due; });
  for (auto& d : due) {
    Component* c = resolve_component(d.owner);
    if (!c || c->destroyed_) continue;
    auto op = c->type_->ops.find(d.op);
    if (op != c->type_->ops.end()) op->second(*c);
  }
}

void World::resume(RoutineEntry& e) {
  e.routine.handle().promise().wait = {};
  e.routine.handle().resume();
  e.frame = clock_.frame_count();
}

void World::run_routines() {
  const double now = clock_.time();
  const uint64_t frame = clock_.frame_count();
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry& e = routines_[i];
    if (e.routine.done() || e.frame >= frame) continue;
    Component* c = resolve_component(e.owner);
    if (!c || c->destroyed_) continue;
    auto& w = e.routine.handle().promise().wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::NextFrame:
        ready = true;
        break;
      case RoutineWait::Kind::Seconds:
        ready = now + kTimeEps >= w.wake_time;
        break;
      case RoutineWait::Kind::Until:
        ready = w.until();
        break;
    }
    if (ready) resume(routines_[i]);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](RoutineEntry& e) { return e.routine.done(); }),
      routines_.end());
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void World::post_to_main_thread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(main_queue_mutex_);
  main_queue_.push_back(std::move(fn));
}

void World::hold(const std::string& reason, bool on) {
  const bool was = !holds_.empty();
  auto it = std::find(holds_.begin(), holds_.end(), reason);
  if (on && it == holds_.end()) holds_.push_back(reason);
  if (!on && it != holds_.end()) holds_.erase(it);
  clock_.set_holds(int(holds_.size()));
  const bool now = !holds_.empty();
  if (was != now)
    for (auto& s : subsystems_) s->on_hold(now);
}

bool World::held(std::string_view reason) const {
  return std::find(holds_.begin(), holds_.end(), reason) != holds_.end();
}

void World::frame(float dt) {
  clock_.begin_frame(dt);
  // 1. platform events
  input_.begin_frame();
  for (auto& s : subsystems_) s->after_input();
  input_.publish_game_touches();
  for (bool focused : input_.take_focus_events())
    for (size_t i = 0, n = focus_.size(); i < n; ++i) {
      Component* c = focus_[i];
      if (!c->destroyed_ && c->active_and_enabled()) c->on_application_focus(focused);
    }
  // 2. events from other threads
  std::vector<std::function<void()>> queued;
  {
    std::lock_guard<std::mutex> lock(main_queue_mutex_);
    queued.swap(main_queue_);
  }
  for (auto& fn : queued) fn();
  // 3 and 4. scene load switch and the new scene's creation steps
  if (pending_index_ >= 0) {
    if (pending_delay_ > 0) {
      --pending_delay_;
    } else {
      int idx = std::exchange(pending_index_, -1);
      switch_scene(idx);
    }
  }
  // 5. first-frame steps
  {
    std::vector<Component*> waiting;
    const size_t n = pending_start_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = pending_start_[i];
      if (c->destroyed_) continue;
      if (c->active_and_enabled()) {
        c->started_ = true;
        c->start();
      } else {
        waiting.push_back(c);
      }
    }
    // Components created during these steps start next frame.
    for (size_t i = n; i < pending_start_.size(); ++i) waiting.push_back(pending_start_[i]);
    pending_start_.swap(waiting);
  }
  auto run = [](std::vector<Component*>& list, auto&& call) {
    for (size_t i = 0, n = list.size(); i < n; ++i) {
      Component* c = list[i];
      if (!c->destroyed_ && c->started_ && c->active_and_enabled()) call(c);
    }
  };
  // 6. fixed steps
  const int steps = clock_.take_fixed_steps();
  for (int s = 0; s < steps; ++s) {
    clock_.set_in_fixed(true);
    run(fixed_, [](Component* c) { c->fixed_update(); });
    for (auto& sub : subsystems_) sub->step_physics(Clock::kFixedStep);
    clock_.set_in_fixed(false);
    if (clock_.effective_time_scale() <= 0) break;  // time was stopped inside this step
  }
  // 7. per-frame work
  run(update_, [](Component* c) { c->update(); });
  // 8. routines and scheduled calls
  run_invokes();
  run_routines();
  // 9. after-frame work
  run(late_, [](Component* c) { c->late_update(); });
  // 10. deferred destruction
  collect_destroyed();
  for (auto& s : subsystems_) s->after_frame();
  // 11. render
  for (auto& s : subsystems_) s->render();
}

void World::run_frames(int n, float dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

void World::run_seconds(float seconds, float dt) {
  const double end = clock_.time() + seconds;
  int guard = 0;
  while (clock_.time() + kTimeEps < end && guard++ < 10'000'000) {
    frame(dt);
    if (clock_.effective_time_scale() <= 0) break;
  }
}

// ---------------------------------------------------------------------------------------------------------
// State dump

namespace {
Json vec_json(const Vec3& v) {
  return Json::array({v.x, v.y, v.z});
}

void dump_object(const GameObject* o, Json& out) {
  if (o->destroyed()) return;
  Json j;
  j["path"] = o->path();
  j["tag"] = o->tag();
  j["active"] = o->active_in_hierarchy();
  j["position"] = vec_json(o->transform().position());
  Json comps = Json::array();
  for (auto& c : o->components()) comps.push_back(c->type().name);
  j["components"] = comps;
  if (!o->template_name().empty()) j["template"] = o->template_name();
  out.push_back(std::move(j));
  for (const GameObject* c : o->children()) dump_object(c, out);
}
}  // namespace

Json World::dump_state(const std::string& label) {
  Json s;
  s["label"] = label;
  s["frame"] = clock_.frame_count();
  s["time"] = clock_.time();
  s["time_scale"] = clock_.time_scale();
  s["holds"] = holds_;
  s["scene"] = active_index_;
  s["scene_name"] = active_name_;
  s["statics"] = registry_.dump_statics();
  Json objs = Json::array();
  for (const GameObject* r : roots_) dump_object(r, objs);
  s["objects"] = std::move(objs);
  Json prefs = Json::object();
  for (auto& e : prefs_->all()) prefs[e.key] = e.is_int ? Json(e.int_value) : Json(e.string_value);
  s["prefs"] = std::move(prefs);
  Json os;
  os["opened_urls"] = os_->opened_urls();
  os["screen_sleep_timeout"] = os_->screen_sleep_timeout();
  os["quit_requested"] = os_->quit_requested();
  Json shares = Json::array();
  for (auto& sh : os_->shares())
    shares.push_back({{"subject", sh.subject}, {"text", sh.text}, {"title", sh.chooser_title}});
  os["shares"] = shares;
  s["os"] = std::move(os);
  for (auto& sub : subsystems_) sub->dump(s);
  s["log"] = log_.since(dump_log_mark_);
  dump_log_mark_ = log_.next_seq();
  return s;
}

Json World::inspect(GameObject* o) const {
  Json j;
  j["path"] = o->path();
  j["tag"] = o->tag();
  j["active_self"] = o->active_self();
  j["active"] = o->active_in_hierarchy();
  j["position"] = vec_json(o->transform().position());
  j["local_position"] = vec_json(o->transform().local_position());
  j["rotation"] = vec_json(o->transform().euler());
  j["scale"] = vec_json(o->transform().local_scale());
  Json comps = Json::array();
  for (auto& c : o->components()) {
    Json cj;
    cj["type"] = c->type().name;
    Json f = Json::object();
    for (auto& fi : c->type().fields) f[fi.name] = fi.write(*c);
    cj["fields"] = f;
    comps.push_back(cj);
  }
  j["components"] = comps;
  return j;
}

}  // namespace qe
