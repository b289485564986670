/*
 * Keeps each object's pose relative to its parent, derives world poses on demand and walks the
 * object tree. A local setter stores its value and marks the whole subtree stale; the matrix is
 * rebuilt only when next read, parents first. World setters convert to local terms through the
 * parent and then use the local setters. Relinking and attaching components are left to World.
 */
#include "platform/scene/object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace qe {

// ---- Transform ----

void Transform::mark_dirty() {
  dirty_ = true;
  // Counts every change, even if the matrix is already stale, so the walk below can't stop early
  // at a dirty node.
  ++version_;
  for (GameObject* c : owner_.children_) c->transform_.mark_dirty();
}

void Transform::copy_local(const Transform& o) {
  lpos_ = o.lpos_;
  lrot_ = o.lrot_;
  lscale_ = o.lscale_;
  mark_dirty();
}

void Transform::set_local_position(const Vec3& p) {
  lpos_ = p;
  mark_dirty();
}
void Transform::set_local_rotation(const Quat& q) {
  lrot_ = glm::normalize(q);
  mark_dirty();
}
void Transform::set_local_pose(const Vec3& p, const Quat& q) {
  lpos_ = p;
  lrot_ = glm::normalize(q);
  mark_dirty();
}
void Transform::set_local_scale(const Vec3& s) {
  lscale_ = s;
  mark_dirty();
}

const Mat4& Transform::world_matrix() const {
  if (dirty_) {
    // Applied right to left: scale, then rotate, then translate.
    Mat4 local = glm::translate(Mat4(1), lpos_) * glm::mat4_cast(lrot_) * glm::scale(Mat4(1), lscale_);
    world_ = owner_.parent_ ? owner_.parent_->transform_.world_matrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const {
  if (!owner_.parent_) return lpos_;
  return Vec3(world_matrix()[3]);
}

Quat Transform::rotation() const {
  return owner_.parent_ ? owner_.parent_->transform_.rotation() * lrot_ : lrot_;
}

Vec3 Transform::lossy_scale() const {
  return owner_.parent_ ? owner_.parent_->transform_.lossy_scale() * lscale_ : lscale_;
}

void Transform::set_position(const Vec3& world) {
  if (!owner_.parent_) {
    set_local_position(world);
    return;
  }
  // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
  Mat4 inv = glm::inverse(owner_.parent_->transform_.world_matrix());
  set_local_position(Vec3(inv * Vec4(world, 1)));
}

void Transform::set_rotation(const Quat& world) {
  if (!owner_.parent_) {
    set_local_rotation(world);
    return;
  }
  set_local_rotation(glm::inverse(owner_.parent_->transform_.rotation()) * world);
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}
// Defined here because the header only forward-declares Component, and destroying the unique_ptrs
// needs the full type.
GameObject::~GameObject() = default;

bool GameObject::active_in_hierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::set_active(bool a) {
  // Descendants keep their own flags; active_in_hierarchy() climbs the parents on each call, so
  // nothing is propagated.
  active_ = a;
}

void GameObject::set_parent(GameObject* p, bool keep_world) {
  if (p == parent_) return;
  // Read before relinking, as both depend on the current parent. Scale isn't preserved: the local
  // scale stays.
  const Vec3 wpos = transform_.position();
  const Quat wrot = transform_.rotation();
  world_.relink(this, p);
  if (keep_world) {
    transform_.set_position(wpos);
    transform_.set_rotation(wrot);
  }
  transform_.mark_dirty();
}

GameObject* GameObject::find_child(std::string_view name) const {
  for (GameObject* c : children_)
    if (c->name_ == name && !c->destroyed_) return c;
  return nullptr;
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part == ".") {
    } else if (part == "..") {
      cur = cur->parent_;
    } else {
      cur = cur->find_child(part);
    }
    // "../a/" steps to the parent, then to its child "a", and the trailing slash leaves an empty
    // path that ends the loop. An empty path returns this object.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

size_t GameObject::sibling_index() const {
  const auto& list = parent_ ? parent_->children_ : world_.roots();
  auto it = std::find(list.begin(), list.end(), this);
  // Equals the list's size if the object isn't in it.
  return size_t(it - list.begin());
}

Component* GameObject::add_component_by_type(std::string_view type_name) {
  const TypeInfo* t = world_.registry().find(type_name);
  if (!t) return nullptr;
  Component* c = world_.attach_component(*this, t->create(), *t);
  world_.component_added(c);
  return c;
}

}  // namespace qe
