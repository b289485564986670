#pragma once
// Scene objects: a name, a tag, an active flag, a transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"
#include "platform/scene/handle.h"

namespace qe {

class World;
class GameObject;
struct ObjectDesc;

// Position, rotation and scale relative to the parent. Rotation is kept as a quaternion; Euler angles in
// degrees are read and written through it.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 local_position() const { return lpos_; }
  Quat local_rotation() const { return lrot_; }
  Vec3 local_euler() const { return quat_to_euler(lrot_); }
  Vec3 local_scale() const { return lscale_; }
  // Takes another transform's local position, rotation and scale (a copied object).
  void copy_local(const Transform& o);
  void set_local_position(const Vec3& p);
  void set_local_rotation(const Quat& q);
  // Both at once (one change: a spawn places its copy).
  void set_local_pose(const Vec3& p, const Quat& q);
  void set_local_euler(const Vec3& degrees) { set_local_rotation(euler_to_quat(degrees)); }
  void set_local_scale(const Vec3& s);

  Vec3 position() const;  // world
  Quat rotation() const;  // world
  Vec3 euler() const { return quat_to_euler(rotation()); }
  void set_position(const Vec3& world);
  void set_rotation(const Quat& world);
  void set_euler(const Vec3& degrees) { set_rotation(euler_to_quat(degrees)); }
  Vec3 lossy_scale() const;
  const Mat4& world_matrix() const;

  // Relative moves: translate along the object's own axes, rotate about its own axes by Euler degrees.
  void translate_local(const Vec3& d) { set_local_position(lpos_ + lrot_ * d); }
  void rotate_local(const Vec3& degrees) { set_local_rotation(lrot_ * euler_to_quat(degrees)); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  // Bumped whenever this object's world transform changes (its own or an ancestor's); lets the physics and
  // the renderer pick up moves cheaply.
  uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  void mark_dirty();
  GameObject& owner_;
  Vec3 lpos_{0}, lscale_{1};
  Quat lrot_{1, 0, 0, 0};
  mutable Mat4 world_{1};
  mutable bool dirty_ = true;
  uint64_t version_ = 1;
};

class Component;

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return world_; }
  ObjectRef ref() const { return ObjectRef(this); }
  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }

  // Showing and hiding. An object is active in the hierarchy when it and all its ancestors are active.
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool a);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  void set_parent(GameObject* p, bool keep_world = true);
  size_t child_count() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  GameObject* find_child(std::string_view name) const;
  // "a/b/c": a child path below this object.
  GameObject* find(std::string_view path) const;
  const std::vector<GameObject*>& children() const { return children_; }
  std::string path() const;
  // Index among the parent's children (or among the scene roots).
  size_t sibling_index() const;

  // Components (get_component is defined in component.h, where a component's type can be looked at).
  template <class T>
  T* get_component() const;
  template <class T>
  T* get_component_in_children() const;
  template <class T>
  T* add_component();
  Component* add_component_by_type(std::string_view type_name);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Name of the template this object was copied from ("" for scene objects).
  const std::string& template_name() const { return template_name_; }
  void set_template_name(std::string n) { template_name_ = std::move(n); }
  bool survives_loads() const { return survive_; }
  bool destroyed() const { return destroyed_; }
  uint64_t creation_order() const { return order_; }

 private:
  friend class World;
  friend class Transform;
  friend SlotId detail::object_slot(const GameObject*);

  World& world_;
  std::string name_, tag_, template_name_;
  bool active_ = true;
  bool survive_ = false;
  bool destroyed_ = false;
  uint64_t order_ = 0;
  SlotId slot_;
  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::get_component_in_children() const {
  if (auto* t = get_component<T>()) return t;
  for (auto* c : children_)
    if (auto* t = c->get_component_in_children<T>()) return t;
  return nullptr;
}

}  // namespace qe
