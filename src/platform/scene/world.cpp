// The world's objects and components: making, copying and destroying them, and loading scenes.
#include "platform/scene/world.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "platform/prefs/pref_store.h"
#include "platform/scene/ready_scene.h"
#include "platform/scene/scene_loader.h"

namespace qe {

namespace {
World* g_world = nullptr;
}  // namespace

namespace detail {
GameObject* resolve_object(SlotId id) {
  return g_world ? g_world->resolve_object(id) : nullptr;
}
Component* resolve_component(SlotId id) {
  return g_world ? g_world->resolve_component(id) : nullptr;
}
SlotId object_slot(const GameObject* o) {
  return o->slot_;
}
SlotId component_slot(const Component* c) {
  return c->slot_;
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

World::World(Registry& registry)
    : registry_(registry),
      os_(std::make_unique<Os>()),
      scheduler_(clock_, log_, [this](SlotId id) { return resolve_component(id); }) {
  assert(!g_world && "only one world at a time");
  g_world = this;
  // A pool that outgrows its list moves every slot to a new block, whose pages the copy then touches for the
  // first time: 128 KiB of components in one frame of play once the live objects, the ready copies and the
  // scene made ahead first pass 8192 components (the frame cost twice a plain one in page faults alone).
  // Room taken now is only address space until slots are used.
  objects_.reserve(kObjectSlotsAhead);
  component_slots_.reserve(kComponentSlotsAhead);
  prefs_ = make_memory_store();
  settings_.set_log([this](const std::string& line) { log_.write(line); });
}

World::~World() {
  // Destroy everything while the world still answers handles.
  for (GameObject* r : std::vector<GameObject*>(roots_)) destroy(r);
  for (ReadyMade& r : ready_made_)
    for (GameObject* o : r.made) destroy(o);
  for (auto& [d, p] : prototypes_) destroy(p);
  for (auto& [d, r] : ready_)
    for (GameObject* c : r.copies) destroy(c);
  drop_ready_scene();
  collect_destroyed();
  to_free_.clear();
  scheduler_.clear();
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

// ---- objects ----

GameObject* World::make_object(std::string name, GameObject* parent, bool prototype) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  o->slot_ = objects_.insert(std::move(owned));
  o->order_ = prototype ? 0 : next_order_++;
  if (!prototype) ++live_objects_;
  o->parent_ = parent;
  if (parent)
    parent->children_.push_back(o);
  else if (!prototype)
    roots_.push_back(o);
  return o;
}

GameObject* World::create_object(std::string name, GameObject* parent) {
  return make_object(std::move(name), parent, false);
}

Component* World::attach_component(GameObject& o, std::unique_ptr<Component> c, const TypeInfo& t) {
  Component* raw = c.get();
  raw->object_ = &o;
  raw->type_ = &t;
  raw->type_index_ = t.index;
  raw->slot_ = component_slots_.insert(raw);
  o.components_.push_back(std::move(c));
  return raw;
}

void World::relink(GameObject* o, GameObject* new_parent) {
  auto& old = o->parent_ ? o->parent_->children_ : roots_;
  old.erase(std::remove(old.begin(), old.end(), o), old.end());
  o->parent_ = new_parent;
  (new_parent ? new_parent->children_ : roots_).push_back(o);
}

void World::awake_component(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  c->awoken_ = true;
  lists_.add(c);
  const uint32_t ph = c->type_->phases;
  if (ph & kPhaseUpdate) update_.push_back(c);
  if (ph & kPhaseLateUpdate) late_.push_back(c);
  if (ph & kPhaseFixedUpdate) fixed_.push_back(c);
  if (ph & kPhaseFocus) focus_.push_back(c);
  // Only a component with a first-frame or per-frame step waits for its first frame: for the others (a
  // renderer, a collider: most of a stretch of walls) being started changes nothing.
  if (ph & (kPhaseStart | kPhaseUpdate | kPhaseLateUpdate | kPhaseFixedUpdate)) pending_start_.push_back(c);
  if (ph & kPhaseAwake) c->awake();
}

void World::awake_tree(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    if (o->destroyed_) return;
    awake_component(o->components_[i].get());
  }
  for (size_t i = 0; i < o->children_.size(); ++i) awake_tree(o->children_[i]);
}

void World::component_added(Component* c) {
  if (c->object_->order_ != 0 && !c->object_->destroyed_) awake_component(c);
}

void World::load_template_file(const std::string& relative_file) {
  scenes_.load_template_file(relative_file);
  check_new_templates();
}

void World::check_new_templates() {
  for (const ObjectDesc* d : scenes_.take_new_templates()) prototype_for(*d);
}

GameObject* World::prototype_for(const ObjectDesc& d) {
  auto it = prototypes_.find(&d);
  if (it != prototypes_.end()) return it->second;
  SceneLoader loader(*this, /*relative=*/true, d.file);
  GameObject* p = loader.build(d, nullptr, /*prototype=*/true);
  p->set_template_name(d.name);
  loader.apply_fields();
  prototypes_[&d] = p;
  return p;
}

GameObject* World::clone_tree(GameObject* src, GameObject* parent, bool staged,
                              std::vector<std::pair<GameObject*, GameObject*>>& map) {
  GameObject* o = make_object(src->name_, parent, staged);
  o->tag_ = src->tag_;
  o->active_ = src->active_;
  o->template_name_ = src->template_name_;
  o->transform_.copy_local(src->transform_);
  map.emplace_back(src, o);
  o->components_.reserve(src->components_.size());
  for (auto& sc : src->components_) {
    std::unique_ptr<Component> c = sc->type_->clone(*sc);
    c->awoken_ = c->started_ = c->destroyed_ = false;
    attach_component(*o, std::move(c), *sc->type_);
  }
  o->children_.reserve(src->children_.size());
  for (GameObject* ch : src->children_)
    if (!ch->destroyed_) clone_tree(ch, o, staged, map);
  return o;
}

GameObject* World::copy_tree(GameObject* original, bool staged) {
  assert(original);
  std::vector<std::pair<GameObject*, GameObject*>> map;
  GameObject* root = clone_tree(original, nullptr, staged, map);
  RemapFn remap = [&map](GameObject* from) -> GameObject* {
    for (auto& [a, b] : map)
      if (a == from) return b;
    return nullptr;
  };
  for (auto& [from, to] : map)
    for (auto& c : to->components_)
      for (auto& f : c->type_->fields)
        if (f.reference) f.remap(*c, remap);
  return root;
}

void World::place_and_awake(GameObject* root, const Vec3& position) {
  root->transform_.set_local_pose(position, Quat(1, 0, 0, 0));
  awake_tree(root);
}

GameObject* World::spawn_copy(GameObject* original, const Vec3& position) {
  GameObject* root = copy_tree(original, false);
  place_and_awake(root, position);
  return root;
}

// A ready copy joins the scene: numbered in the order a fresh copy's objects are made (each object before
// its children), counted, and a root.
void World::adopt(GameObject* o) {
  o->order_ = next_order_++;
  ++live_objects_;
  for (GameObject* ch : o->children_) adopt(ch);
}

GameObject* World::spawn(const ObjectDesc& d, const Vec3& position, GameObject* parent) {
  ReadyCopies& r = ready_[&d];
  if (!r.prototype) r.prototype = prototype_for(d);
  GameObject* prototype = r.prototype;
  if (r.taken++ == 0) taken_this_frame_.push_back(&r);
  GameObject* o = nullptr;
  if (!r.copies.empty()) {
    const size_t last = r.copies.size() - 1;
    r.fetch(last);
    // The next one of the template is likely taken soon (a stretch of walls takes several of each).
    if (last > 0) r.fetch(last - 1);
    o = r.copies.back();
    r.copies.pop_back();
    r.lines_end.pop_back();
    r.lines.resize(r.lines_end.empty() ? 0 : r.lines_end.back());
    adopt(o);
    roots_.push_back(o);
    place_and_awake(o, position);
  } else {
    o = spawn_copy(prototype, position);
  }
  if (parent) o->set_parent(parent, false);
  return o;
}

// At the end of a frame: each template asked for more in one frame than it had ready keeps half as many
// again from now on (the draws that choose the templates of a stretch differ from one stretch to the next: a
// restart's first fill took up to two fifths more of a wall than the app start's had). A frame that brought
// objects into the scene only notes this: a stretch of road's frame is the dearest of all.
void World::note_taken() {
  for (ReadyCopies* r : taken_this_frame_) {
    if (r->taken > r->wanted) r->wanted = r->taken + r->taken / 2;
    r->taken = 0;
  }
  taken_this_frame_.clear();
}

// In a quiet frame: a few copies are made, at most kObjectsPerFrame objects a frame, so that no frame pays
// for many.
void World::prepare_ready() {
  note_taken();
  constexpr size_t kObjectsPerFrame = 12;
  size_t budget = kObjectsPerFrame;
  for (auto& [desc, r] : ready_) {
    while (r.copies.size() < r.wanted && budget > 0) {
      GameObject* copy = copy_tree(r.prototype, true);
      r.objects = prepare_ahead(copy, &r.lines);
      r.copies.push_back(copy);
      r.lines_end.push_back(r.lines.size());
      budget -= std::min(budget, r.objects);
    }
    if (budget == 0) break;
  }
  prepare_ready_made(kObjectsPerFrame);
}

size_t World::prepare_ahead(GameObject* copy, std::vector<const void*>* lines) {
  constexpr uintptr_t kLine = 64;
  const size_t begin = lines ? lines->size() : 0;
  auto note = [lines](const void* from, size_t bytes) {
    if (!lines) return;
    const uintptr_t first = uintptr_t(from) & ~(kLine - 1), end = uintptr_t(from) + bytes;
    for (uintptr_t a = first; a < end; a += kLine) lines->push_back(reinterpret_cast<const void*>(a));
  };
  size_t objects = 0;
  std::vector<GameObject*> stack{copy};
  while (!stack.empty()) {
    GameObject* x = stack.back();
    stack.pop_back();
    ++objects;
    note(x, sizeof(GameObject));
    note(x->components_.data(), x->components_.size() * sizeof(x->components_[0]));
    note(x->children_.data(), x->children_.size() * sizeof(GameObject*));
    for (auto& c : x->components_) {
      note(c.get(), c->type_->size);
      if (c->type_->prepare) c->type_->prepare(*c);
    }
    for (GameObject* ch : x->children_) stack.push_back(ch);
  }
  if (lines) {
    std::sort(lines->begin() + ptrdiff_t(begin), lines->end());
    lines->erase(std::unique(lines->begin() + ptrdiff_t(begin), lines->end()), lines->end());
  }
  return objects;
}

void World::fetch_lines(const std::vector<const void*>& lines, const std::vector<size_t>& lines_end,
                        size_t which) {
  const size_t from = which > 0 ? lines_end[which - 1] : 0;
  for (size_t i = from; i < lines_end[which]; ++i) __builtin_prefetch(lines[i], 1);
}

void World::warm_ready(const Template& t, size_t count, size_t part, size_t parts) const {
  if (!t.valid() || part >= parts) return;
  auto it = ready_.find(t.desc);
  if (it == ready_.end()) return;
  const ReadyCopies& r = it->second;
  // Copies are taken from the back: the next `count` are the last ones.
  const size_t n = r.copies.size(), first = n - std::min(count, n);
  const size_t from = first > 0 ? r.lines_end[first - 1] : 0, lines = r.lines.size() - from;
  const size_t begin = from + lines * part / parts, end = from + lines * (part + 1) / parts;
  for (size_t i = begin; i < end; ++i) __builtin_prefetch(r.lines[i], 1);
}

size_t World::ready_copies() const {
  size_t n = 0;
  for (auto& [desc, r] : ready_) n += r.copies.size();
  return n;
}

GameObject* World::spawn(const Template& t, const Vec3& position) {
  assert(t.valid() && "spawn of an unset template");
  return spawn(*t.desc, position);
}

void World::destroy(GameObject* o) {
  if (!o || o->destroyed_) return;
  mark_tree_destroyed(o);
  to_destroy_.push_back(o);
}

// Hierarchies are shallow: marking one needs no list of its own (a scene that goes marks hundreds of roots).
void World::mark_tree_destroyed(GameObject* x) {
  x->destroyed_ = true;
  for (auto& c : x->components_) c->destroyed_ = true;
  for (GameObject* ch : x->children_) mark_tree_destroyed(ch);
}

void World::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  destroyed_alone_.push_back(c);
}

void World::dont_destroy_on_load(GameObject* o) {
  while (o->parent_) o = o->parent_;  // only whole hierarchies survive
  o->survive_ = true;
}

GameObject* World::find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots_)
    if (r->name_ == first && !r->destroyed_) {
      if (slash == std::string_view::npos) return r;
      if (GameObject* o = r->find(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

void World::free_component(Component* c) {
  component_slots_.erase(c->slot_);
}

// Frees what destroy() marked: destruction steps first, then the memory, so that no destruction step meets
// freed memory.
void World::collect_destroyed() {
  if (to_destroy_.empty() && destroyed_alone_.empty()) return;
  std::vector<GameObject*> doomed = std::move(to_destroy_);
  to_destroy_.clear();
  std::vector<Component*> alone = std::move(destroyed_alone_);
  destroyed_alone_.clear();
  // Every object going, parents before children. A child destroyed on its own and then with its parent in
  // the same frame is listed once. Only a doomed object under a doomed parent can be met twice: without one
  // (a scene that goes, a stretch of road) no object needs looking up.
  std::vector<GameObject*> all;
  const bool nested = std::any_of(doomed.begin(), doomed.end(),
                                  [](const GameObject* o) { return o->parent_ && o->parent_->destroyed_; });
  std::unordered_set<GameObject*> seen;
  std::vector<GameObject*> stack;
  for (GameObject* o : doomed) {
    stack.assign(1, o);
    while (!stack.empty()) {
      GameObject* x = stack.back();
      stack.pop_back();
      if (nested && !seen.insert(x).second) continue;
      all.push_back(x);
      for (GameObject* ch : x->children_) stack.push_back(ch);
    }
  }
  // A component destroyed on its own whose object goes too is freed with the object.
  std::erase_if(alone, [](Component* c) { return c->object_->destroyed_; });
  auto destruction_step = [this](Component* c) {
    if (!c->awoken_) return;
    // Only the types that have a destruction step are called (a scene that goes takes three thousand
    // components, a handful of which have one).
    if (c->type_->phases & kPhaseDestroy) c->on_destroy();
    lists_.notify_destroyed(*c);
    lists_.mark_dirty(c->type_index());
  };
  // Each component's slot is noted as its destruction step runs (`first[i]` is where all[i]'s begin), so
  // that freeing the slots comes back to none of them: a scene that goes takes three thousand, more memory
  // than the cache holds.
  std::vector<SlotId> slots = std::move(going_slots_);
  std::vector<uint32_t> first = std::move(going_first_);
  slots.clear();
  first.clear();
  lists_.begin_destructions();
  for (GameObject* x : all) {
    first.push_back(uint32_t(slots.size()));
    for (auto& c : x->components_) {
      slots.push_back(c->slot_);
      destruction_step(c.get());
    }
  }
  first.push_back(uint32_t(slots.size()));
  for (Component* c : alone) destruction_step(c);
  lists_.end_destructions();
  // Out of the moment lists, the type lists, and the calls and routines they owned.
  auto sweep = [](std::vector<Component*>& v) {
    std::erase_if(v, [](Component* c) { return c->destroyed_; });
  };
  sweep(update_);
  sweep(late_);
  sweep(fixed_);
  sweep(focus_);
  sweep(pending_start_);
  lists_.sweep();
  scheduler_.forget_destroyed();
  // Free components destroyed on their own.
  for (Component* c : alone) {
    free_component(c);
    auto& v = c->object_->components_;
    std::erase_if(v, [c](auto& p) { return p.get() == c; });
  }
  // Free whole objects: unlink the top of each destroyed hierarchy, then release slots children first. The
  // roots go in one pass (a scene that goes takes a thousand of them).
  bool roots_go = false;
  for (GameObject* o : doomed) {
    if (o->parent_ && o->parent_->destroyed_) continue;
    if (!o->parent_) {
      roots_go = true;
      continue;
    }
    auto& list = o->parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
  }
  if (roots_go) std::erase_if(roots_, [](const GameObject* r) { return r->destroyed_; });
  if (to_free_.capacity() < to_free_.size() + all.size())
    to_free_.reserve(std::max(to_free_.size() + all.size(), 2 * to_free_.capacity()));
  for (size_t k = all.size(); k-- > 0;) {
    GameObject* x = all[k];
    const uint32_t from = first[k], to = first[k + 1];
    if (x->components_.size() == to - from) {
      component_slots_.erase_all(slots.data() + from, to - from);
    } else {
      // A destruction step gave a doomed object another component: the object's own list is the one.
      for (auto& c : x->components_) free_component(c.get());
    }
    if (x->order_ != 0) --live_objects_;
    to_free_.push_back(objects_.take(x->slot_));
  }
  going_slots_ = std::move(slots);
  going_first_ = std::move(first);
}

// The memory of destroyed objects goes back a few dozen a frame: a scene that goes takes more than a
// thousand objects with it, and handing all their blocks back to the allocator at once costs as much as
// several frames (even 256 a frame made each of the frames after a restart twice an ordinary one; 64 a frame
// still hands back a stretch of road long before the next one goes). Nothing can reach them any more (their
// ids are stale, no list holds them), and their destructors only free memory. A frame whose own destruction
// took more than that many (the run's start takes the two hundred walls laid behind the start) has done its
// share and frees nothing.
void World::free_destroyed() {
  const size_t keep = to_free_.size() > kFreedPerFrame ? to_free_.size() - kFreedPerFrame : 0;
  to_free_.resize(keep);
}

// ---- scenes ----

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
  if (const SceneEntry* e = scenes_.entry(name))
    load_scene(e->index);
  else
    log_.write("no scene is named " + std::string(name));
}

void World::load_scene_now(int index) {
  pending_index_ = -1;
  switch_scene(index);
}

void World::reseed_track() {
  // Seeds are small positive numbers, short enough for a link.
  track_seed_ = fixed_track_seed_ ? *fixed_track_seed_ : uint32_t(1 + track_seeds_.next() % 999'999'999u);
  track_random_.seed(track_seed_);
  if (os_) os_->set_track_seed(track_seed_);
}

void World::switch_scene(int index) {
  const SceneEntry* entry = scenes_.entry(index);
  if (!entry) {
    log_.write("no scene has the build index " + std::to_string(index));
    return;
  }
  const SceneDesc& desc = scenes_.scene(entry->file);
  check_new_templates();
  // The scene made ahead, finished and checked against the objects that survive, before the current scene
  // goes.
  std::vector<GameObject*> made;
  const bool ready = take_ready_scene(index, desc, made);
  // A scene is checked whole the first time it loads, so that a bad one is refused before the current
  // scene goes: the game never half-loads. With no scene to lose (the first load of an app start) the real
  // load is the check, and the scene is built once.
  const bool something_to_lose = std::any_of(
      roots_.begin(), roots_.end(), [](const GameObject* r) { return !r->survive_ && !r->destroyed_; });
  if (!ready && !checked_scenes_.count(desc.file) && something_to_lose) check_scene(desc);
  // The previous scene's objects go, except the ones marked to survive.
  for (GameObject* r : std::vector<GameObject*>(roots_))
    if (!r->survive_) destroy(r);
  collect_destroyed();

  reseed_track();
  ready_scene_refused_ = -1;
  active_index_ = index;
  active_name_ = entry->name;
  if (ready) {
    // Numbered, counted and made roots as a fresh load's objects are, in its order.
    for (GameObject* o : made) {
      adopt(o);
      roots_.push_back(o);
    }
  } else {
    SceneLoader loader(*this, /*relative=*/false, desc.file);
    for (auto& od : desc.objects) made.push_back(loader.build(od, nullptr, false));
    loader.apply_fields();
  }
  checked_scenes_.insert(desc.file);
  for (auto& s : subsystems_) s->on_scene_switched();
  // Every creation step of the scene runs before any first-frame step.
  for (GameObject* o : made)
    if (!o->destroyed_) awake_tree(o);
}

void World::check_scene(const SceneDesc& desc) {
  // Built as prototypes (never started, not in the scene) and thrown away. Paths may name the scene's own
  // objects and the ones that survive loads, not the objects of the scene it replaces.
  SceneLoader loader(*this, /*relative=*/false, desc.file);
  loader.set_survivors_only(true);
  std::vector<GameObject*> made;
  struct Guard {
    World& w;
    std::vector<GameObject*>& m;
    ~Guard() {
      for (GameObject* o : m) w.destroy(o);
      w.collect_destroyed();
    }
  } guard{*this, made};
  for (auto& od : desc.objects) made.push_back(loader.build(od, nullptr, true));
  loader.apply_fields();
  checked_scenes_.insert(desc.file);
}

void World::validate_all_scenes() {
  for (auto& e : scenes_.catalogue()) {
    const SceneDesc& desc = scenes_.scene(e.file);
    check_new_templates();
    check_scene(desc);
  }
}

}  // namespace qe
