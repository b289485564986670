#include "platform/scene/scene_loader.h"

#include "platform/scene/world.h"

namespace qe {

GameObject* SceneLoader::build(const ObjectDesc& d, GameObject* parent, bool prototype) {
  GameObject* o = w_.make_object(d.name, parent, prototype);
  o->set_tag(d.tag);
  o->set_active(d.active);
  o->transform().set_local_position(d.position);
  o->transform().set_local_euler(d.rotation);
  o->transform().set_local_scale(d.scale);
  if (!root_) root_ = o;
  if (!parent) batch_roots_.push_back(o);
  for (auto& cd : d.components) {
    const TypeInfo* t = w_.registry().find(cd.type);
    if (!t)
      throw SceneError(d.file + ": object '" + o->path() + "': unknown component type '" + cd.type + "'");
    Component* c = w_.attach_component(*o, t->create(), *t);
    pending_.push_back({c, &cd, o});
  }
  for (auto& cd : d.children) build(cd, o, prototype);
  return o;
}

void SceneLoader::apply_fields() {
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

GameObject* SceneLoader::find_object(const std::string& path) {
  if (relative_) return path == "." ? root_ : root_->find(path);
  // The most recent root of that name wins (a scene's own object over one that survived the last load).
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::vector<GameObject*>* lists[] = {&batch_roots_, &w_.roots()};
  for (const auto* roots : lists)
    for (auto it = roots->rbegin(); it != roots->rend(); ++it) {
      GameObject* r = *it;
      if (r->name() == first && !r->destroyed()) {
        if (slash == std::string::npos) return r;
        if (GameObject* o = r->find(path.substr(slash + 1))) return o;
      }
    }
  return nullptr;
}

const ObjectDesc* SceneLoader::find_template(const std::string& name) {
  return w_.find_template(name);
}

const Assets& SceneLoader::assets() {
  return w_.assets();
}

void SceneLoader::fail(const std::string& what) {
  const std::string where = cur_ ? cur_->obj->path() : std::string("?");
  const std::string file = cur_ && !source_file_.empty() ? source_file_ : std::string("?");
  const std::string comp = cur_ ? cur_->comp->type().name : std::string();
  throw SceneError(file + ": object '" + where + "': component " + comp + ": field '" + cur_field_ +
                   "': " + what);
}

}  // namespace qe
