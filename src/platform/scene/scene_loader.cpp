/*
 * Makes a batch of objects from their descriptions and then reads their fields, either in one go
 * through build() and apply_fields() or in budgeted steps through begin(), build_some() and
 * apply_some(). Both routes make objects with make_one(), which queues each component in pending_,
 * and apply_some() works through that queue. Fields are read only once the whole batch is built,
 * since a path may name an object made late. Object paths met during reading come back through
 * find_object() and look_up().
 */
#include "platform/scene/scene_loader.h"

#include "platform/scene/world.h"

#include <algorithm>
#include <string_view>

namespace qe {

GameObject* SceneLoader::build(const ObjectDesc& d, GameObject* parent, bool prototype) {
  GameObject* o = make_one(d, parent, prototype);
  for (auto& cd : d.children) build(cd, o, prototype);
  return o;
}

GameObject* SceneLoader::make_one(const ObjectDesc& d, GameObject* parent, bool prototype) {
  GameObject* o = w_.make_object(d.name, parent, prototype);
  o->set_tag(d.tag);
  o->set_active(d.active);
  o->transform().set_local_position(d.position);
  o->transform().set_local_euler(d.rotation);
  o->transform().set_local_scale(d.scale);
  if (!root_) root_ = o;
  // Listed before its components are made: if one has an unknown type and throws,
  // drop_ready_scene() still finds this root in roots_built() and destroys it.
  if (!parent) batch_roots_.push_back(o);
  for (auto& cd : d.components) {
    const TypeInfo* t = w_.registry().find(cd.type);
    if (!t)
      throw SceneError(d.file + ": object '" + o->path() + "': unknown component type '" + cd.type + "'");
    // Attaching links the component and gives it a slot but runs no creation step, so none sees
    // fields still at their defaults.
    Component* c = w_.attach_component(*o, t->create(), *t);
    // Keeps the address of the description, which must therefore stay alive and in place until
    // apply_some() has passed it.
    pending_.push_back({c, &cd, o});
  }
  return o;
}

void SceneLoader::begin(const std::vector<ObjectDesc>& roots, bool prototype) {
  made_ahead_ = true;
  unbuilt_prototype_ = prototype;
  // Pushed in reverse because build_some() takes from the back: roots A, B are stored as B, A, and
  // A is made first.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) unbuilt_.push_back({&*it, nullptr});
}

// Depth first, each object before its children and the children in order: build()'s order.
bool SceneLoader::build_some(size_t& budget) {
  while (!unbuilt_.empty() && budget > 0) {
    // A copy, as the pop and the pushes below would leave a reference dangling.
    const Unbuilt next = unbuilt_.back();
    unbuilt_.pop_back();
    GameObject* o = make_one(*next.desc, next.parent, unbuilt_prototype_);
    const auto& children = next.desc->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) unbuilt_.push_back({&*it, o});
    // An object is never split: with 2 left, one with four components costs 5, is made whole, and
    // the budget stops at 0 instead of wrapping round.
    budget -= std::min(budget, 1 + next.desc->components.size());
  }
  return unbuilt_.empty();
}

void SceneLoader::apply_fields() {
  size_t all = SIZE_MAX;
  apply_some(all);
}

// Call only once build_some() has returned true: with objects still unbuilt, reaching the end of
// pending_ would not mean the batch is done. Here each component costs one, and applied_ keeps the
// place between calls.
bool SceneLoader::apply_some(size_t& budget) {
  for (; applied_ < pending_.size() && budget > 0; ++applied_, --budget) {
    const Pending& p = pending_[applied_];
    cur_ = &p;
    const TypeInfo& t = p.comp->type();
    for (auto& [name, value] : p.desc->fields.items()) {
      cur_field_ = name;
      const FieldInfo* f = t.field(name);
      if (!f) fail("the component " + t.name + " has no field of that name");
      if (f->required && value.is_null()) fail("a required reference is left empty");
      check_range(*f, value);
      f->read(*p.comp, value, *this);
    }
    // The loop above sees only the fields the scene gives; a required one left out altogether is
    // caught here.
    for (auto& f : t.fields) {
      cur_field_ = f.name;
      if (f.required && !p.desc->fields.contains(f.name)) fail("a required reference is not set");
    }
  }
  cur_ = nullptr;
  return applied_ == pending_.size();
}

bool SceneLoader::outside_unchanged() {
  for (const Outside& o : outside_) {
    // The object found then, if it still lives (by its id: its memory may have gone).
    GameObject* then = o.ref.get();
    // The flag tells an object that has died from a path that found nothing: both give a null
    // handle, but only the second may still count as unchanged.
    if ((o.found && !then) || look_up(o.path) != then) return false;
  }
  return true;
}

void SceneLoader::check_range(const FieldInfo& f, const Json& value) {
  if (!f.ranged()) return;  // most fields: a scene's thousands of values need no look
  auto check = [&](const Json& v) {
    if (v.is_number() && !(v.get<double>() >= f.min && v.get<double>() <= f.max))
      fail("the value " + v.dump() + " is out of range (" + Json(f.min).dump() + " to " + Json(f.max).dump() +
           ")");
  };
  if (value.is_array())
    for (const Json& v : value) check(v);
  else
    check(value);
}

GameObject* SceneLoader::find_object(const std::string& path) {
  if (relative_) return path == "." ? root_ : root_->find(path);
  GameObject* found = look_up(path);
  if (!made_ahead_) return found;
  // A path that leads out of the batch is noted: a batch made ahead checks, when it is brought in, that each
  // still finds what it found.
  const std::string first = path.substr(0, path.find('/'));
  const bool in_batch = std::any_of(batch_roots_.begin(), batch_roots_.end(), [&](const GameObject* r) {
    return r->name() == first && !r->destroyed();
  });
  // Paths that found nothing are noted too, since an object may have appeared there by the load.
  if (!in_batch) outside_.push_back({path, found != nullptr, ObjectRef(found)});
  return found;
}

GameObject* SceneLoader::look_up(const std::string& path) {
  // The scene's own root of that name first, then one that survived the last load. A name two of the
  // scene's roots carry names neither: the reference is refused rather than bound to the wrong one.
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  GameObject* root = nullptr;
  int same = 0;
  for (GameObject* r : batch_roots_)
    if (r->name() == first && !r->destroyed()) {
      root = r;
      ++same;
    }
  if (same > 1)
    fail("the object path '" + path + "' is ambiguous: " + std::to_string(same) + " objects are named '" +
         first + "'");
  // Newest root first. While a batch is made ahead the old scene still stands, so survivors_only_
  // keeps references from binding to objects about to go.
  if (!root)
    for (auto it = w_.roots().rbegin(); it != w_.roots().rend() && !root; ++it)
      if ((*it)->name() == first && !(*it)->destroyed() && (!survivors_only_ || (*it)->survives_loads()))
        root = *it;
  if (!root || slash == std::string::npos) return root;
  // Below the root: each step must name one child.
  GameObject* cur = root;
  // For "Level/Door/../Key" this leaves "Door/../Key": down to Door, back up to Level, then to
  // Key.
  std::string_view rest = std::string_view(path).substr(slash + 1);
  while (cur && !rest.empty()) {
    const size_t s = rest.find('/');
    const std::string_view part = rest.substr(0, s);
    GameObject* next = nullptr;
    int count = 0;
    if (part == "..") {
      next = cur->parent();
      count = 1;
    } else if (part == ".") {
      next = cur;
      count = 1;
    } else {
      for (GameObject* c : cur->children())
        if (c->name() == part && !c->destroyed()) {
          if (!next) next = c;
          ++count;
        }
    }
    if (count > 1)
      fail("the object path '" + path + "' is ambiguous: " + std::to_string(count) + " children are named '" +
           std::string(part) + "'");
    // A step that matches nothing, or ".." above a root, ends the walk with null; only an
    // ambiguous name throws.
    cur = next;
    rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
  }
  return cur;
}

const ObjectDesc* SceneLoader::find_template(const std::string& name) {
  return w_.find_template(name);
}

const Assets& SceneLoader::assets() {
  return w_.assets();
}

// The place comes from cur_ and cur_field_, which apply_some() sets before each read, so field
// readers pass only what is wrong.
void SceneLoader::fail(const std::string& what) {
  const std::string where = cur_ ? cur_->obj->path() : std::string("?");
  const std::string file = cur_ && !source_file_.empty() ? source_file_ : std::string("?");
  const std::string comp = cur_ ? cur_->comp->type().name : std::string();
  throw SceneError(file + ": object '" + where + "': component " + comp + ": field '" + cur_field_ +
                   "': " + what);
}

}  // namespace qe
