// The scenario runner's state dump. The world writes the scene's objects, the clock and the component
// statics; each engine layer adds its own part (the preference store, the OS services, and every subsystem:
// physics, render, UI, audio).
#include "platform/os/os_dump.h"
#include "platform/prefs/pref_dump.h"
#include "platform/scene/world.h"

namespace qe {

namespace {
Json vec_json(const Vec3& v) {
  return Json::array({v.x, v.y, v.z});
}

// Writes the object before its children into one flat list, so nesting shows only in the paths. A
// destroyed object is left out with everything below it, while an inactive one stays in, with
// "active" false.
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

// Not const: each call moves the log mark, so a dump carries only the lines logged since the
// previous one. The preference store and OS services must be set before the first call, as both
// are dereferenced here.
Json World::dump_state(const std::string& label) {
  Json s;
  s["label"] = label;
  s["frame"] = clock_.frame_count();
  s["time"] = clock_.time();
  s["time_scale"] = clock_.time_scale();
  s["holds"] = holds_;
  s["scene"] = active_index_;
  s["scene_name"] = active_name_;
  s["track_seed"] = track_seed_;
  s["statics"] = registry_.dump_statics();
  Json objs = Json::array();
  for (const GameObject* r : roots_) dump_object(r, objs);
  s["objects"] = std::move(objs);
  s["prefs"] = dump_prefs(*prefs_);
  s["os"] = dump_os(*os_);
  // Each layer gets the whole state, not a section of its own, so its keys must differ from those
  // used here. The log is read after this loop and so includes lines a layer writes while dumping.
  for (auto& sub : subsystems_) sub->dump(s);
  s["log"] = log_.since(dump_log_mark_);
  dump_log_mark_ = log_.next_seq();
  return s;
}

// Covers this one object without its children, but in more depth than dump_object: field values
// come from the writers in each component's type description, so a member not described there
// doesn't appear.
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
