/*
 * Turns JSON values into component fields and back, with the codec for each field type picked at
 * compile time. Reading checks the kind of the JSON value, resolves names through the load context
 * and reports trouble through the context's fail, which throws, so no codec returns an error.
 * After a live object is copied, remapping points its references at the copied objects. Arrays
 * hand reading, writing and remapping to their element's codec, so they can nest.
 */
#pragma once
// How each kind of field is read from scene data, written to the state dump and remapped when a live object
// is copied. Modules add their own asset types simply by adding them to the world's asset table: a
// std::shared_ptr<T> field names an asset of type T.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/scene/handle.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_data.h"

namespace qe {

class GameObject;
class Component;
class World;

// A template object from the scene's template files (a road piece, a wall block, ...). Spawning makes a copy.
struct Template {
  // Borrowed, not owned: the description must outlive each Template that points at it.
  const ObjectDesc* desc = nullptr;
  bool valid() const { return desc != nullptr; }
  const std::string& name() const;
};

// Resolves names while scene data is turned into objects; knows where it is, for error messages.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The codecs below take null from this or from find_template as an unknown name and turn it into
  // a fail.
  virtual GameObject* find_object(const std::string& path) = 0;
  virtual const ObjectDesc* find_template(const std::string& name) = 0;
  virtual const Assets& assets() = 0;
  // Throws SceneError with the file, object and field of the value being read.
  [[noreturn]] virtual void fail(const std::string& what) = 0;
};

// Maps an object of a copied hierarchy's source to its copy (or null for objects outside the hierarchy).
using RemapFn = std::function<GameObject*(GameObject*)>;

// Declared without a body, so a field of a type that has no specialisation stops the build instead
// of failing at load time.
template <class T, class Enable = void>
struct FieldCodec;

// The base for values that refer to nothing else: they count as set whatever they hold, and
// remapping leaves them alone. A specialisation that derives from it hides read with a stricter
// one and keeps the rest.
template <class T>
struct PlainCodec {
  static constexpr bool kReference = false;
  static void read(T& out, const Json& j, LoadContext& ctx) {
    try {
      out = j.get<T>();
    } catch (const std::exception&) {
      // The JSON library's own exception knows nothing of the scene, so it is swapped for one that
      // names the file, object and field.
      ctx.fail("expected a value of the field's type, got " + j.dump());
    }
  }
  static Json write(const T& v) { return Json(v); }
  static bool is_set(const T&) { return true; }
  static void remap(T&, const RemapFn&) {}
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static void read(bool& out, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.fail("expected true or false, got " + j.dump());
    out = j.get<bool>();
  }
};
template <>
struct FieldCodec<int> : PlainCodec<int> {
  static void read(int& out, const Json& j, LoadContext& ctx) {
    // The kind is tested first because get<int>() would quietly cut 2.7 to 2.
    if (!j.is_number_integer()) ctx.fail("expected an integer, got " + j.dump());
    // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would become
    // -1 and pass. With this test it is refused, as is 3000000000, which is above INT32_MAX.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(INT32_MAX)
                               : (j.get<int64_t>() > INT32_MAX || j.get<int64_t>() < INT32_MIN))
      ctx.fail("the integer " + j.dump() + " is out of range");
    out = j.get<int>();
  }
};
// A number that fits a float and is finite.
inline float read_float(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.fail("expected a number, got " + j.dump());
  const double d = j.get<double>();
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
  // bounds lie just inside what a float can hold: 1e39 fails here instead of becoming infinity.
  if (!(d >= -3.0e38 && d <= 3.0e38)) ctx.fail("the number " + j.dump() + " is out of range");
  return float(d);
}
template <>
struct FieldCodec<float> : PlainCodec<float> {
  static void read(float& out, const Json& j, LoadContext& ctx) { out = read_float(j, ctx); }
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static void read(std::string& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected text, got " + j.dump());
    out = j.get<std::string>();
  }
};

template <int N>
struct VecCodec {
  using V = glm::vec<N, float>;
  static constexpr bool kReference = false;
  static void read(V& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      // Tested ahead of read_float so that the message speaks of the whole array; read_float is
      // left to judge the range. Components before a bad one have already been stored when fail
      // throws.
      if (!j[i].is_number()) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
      out[i] = read_float(j[i], ctx);
    }
  }
  static Json write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static bool is_set(const V&) { return true; }
  static void remap(V&, const RemapFn&) {}
};
template <>
struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4> {};

std::string object_path_of(const GameObject* o);

template <>
struct FieldCodec<ObjectRef> {
  static constexpr bool kReference = true;
  static void read(ObjectRef& out, const Json& j, LoadContext& ctx) {
    // Null is a valid value and empties the reference, while a path that finds no object is an
    // error. An empty reference is written as null, so it reads back as empty.
    if (j.is_null()) {
      out = {};
      return;
    }
    if (!j.is_string()) ctx.fail("expected an object path, got " + j.dump());
    GameObject* o = ctx.find_object(j.get<std::string>());
    if (!o) ctx.fail("the object path '" + j.get<std::string>() + "' names no object");
    out = ObjectRef(o);
  }
  static Json write(const ObjectRef& r) { return r.get() ? Json(object_path_of(r.get())) : Json(); }
  static bool is_set(const ObjectRef& r) { return r.is_set(); }
  static void remap(ObjectRef& r, const RemapFn& fn) {
    // When fn gives null, the object lies outside the copied hierarchy and the copy goes on
    // pointing at the same object as its source. An empty reference is passed on as null, so fn
    // must accept null.
    if (GameObject* n = fn(r.get())) r = ObjectRef(n);
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kReference = true;
  static void read(Ref<T>& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out = {};
      return;
    }
    if (!j.is_string()) ctx.fail("expected an object path, got " + j.dump());
    GameObject* o = ctx.find_object(j.get<std::string>());
    if (!o) ctx.fail("the object path '" + j.get<std::string>() + "' names no object");
    // The data names just the object; the component is found on it by the field's type, and write
    // gives back the object's path alone.
    T* c = o->template get_component<T>();
    if (!c) ctx.fail("the object '" + j.get<std::string>() + "' has no component of the field's type");
    out = Ref<T>(c);
  }
  static Json write(const Ref<T>& r) { return r.get() ? Json(object_path_of(&r->game_object())) : Json(); }
  static bool is_set(const Ref<T>& r) { return r.is_set(); }
  static void remap(Ref<T>& r, const RemapFn& fn) {
    if (!r.get()) return;
    // The reference moves only if the counterpart object exists and has a T; otherwise it keeps
    // its old target.
    if (GameObject* n = fn(&r->game_object()))
      if (T* c = n->template get_component<T>()) r = Ref<T>(c);
  }
};

template <>
struct FieldCodec<Template> {
  static constexpr bool kReference = true;
  static void read(Template& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out = {};
      return;
    }
    if (!j.is_string()) ctx.fail("expected a template name, got " + j.dump());
    out.desc = ctx.find_template(j.get<std::string>());
    if (!out.desc) ctx.fail("no template is named '" + j.get<std::string>() + "'");
  }
  static Json write(const Template& t) { return t.valid() ? Json(t.name()) : Json(); }
  static bool is_set(const Template& t) { return t.valid(); }
  // A template is a description, not a live object, so a copy shares it with its source.
  static void remap(Template&, const RemapFn&) {}
};

template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static constexpr bool kReference = true;
  static void read(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out = {};
      return;
    }
    if (!j.is_string()) ctx.fail("expected an asset name, got " + j.dump());
    out = ctx.assets().template find<T>(j.get<std::string>());
    if (!out) ctx.fail("no asset of the field's kind is named '" + j.get<std::string>() + "'");
  }
  static Json write(const std::shared_ptr<T>& a);
  static bool is_set(const std::shared_ptr<T>& a) { return a != nullptr; }
  static void remap(std::shared_ptr<T>&, const RemapFn&) {}
};

// Writing gets no load context, so the asset table needed to turn a pointer back into a name comes
// from here.
const Assets& current_assets();
template <class T>
Json FieldCodec<std::shared_ptr<T>>::write(const std::shared_ptr<T>& a) {
  if (!a) return Json();
  std::string n = current_assets().name_of(a.get());
  // An asset that the table has no name for is dumped as this note. Reading the note back would
  // look it up as an asset name.
  return n.empty() ? Json("(made at run time)") : Json(n);
}

// Arrays: JSON arrays; reference elements may be null (an empty slot).
template <class T>
struct FieldCodec<std::vector<T>> {
  // An array counts as a reference field exactly when its elements do, however deeply arrays are
  // nested.
  static constexpr bool kReference = FieldCodec<T>::kReference;
  static void read(std::vector<T>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected an array, got " + j.dump());
    // Emptied first so that resize makes fresh default elements and nothing of the old contents is
    // left under the new values.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(out[i], j[i], ctx);
  }
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::write(e));
    return a;
  }
  // Only the length counts: [null, null] is set although both slots are empty, and [] is not.
  static bool is_set(const std::vector<T>& v) { return !v.empty(); }
  static void remap(std::vector<T>& v, const RemapFn& fn) {
    for (auto& e : v) FieldCodec<T>::remap(e, fn);
  }
};

}  // namespace qe
