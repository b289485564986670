/*
 * Flattens the scene's canvases into one list of nodes and answers lookups and touch tests from
 * that list. build() starts a node for each outermost canvas, and visit() recurses below it,
 * deriving each element's map, rect, alpha and clip from its parent's node. Nodes are appended
 * parent first, so list order is draw order and hit() can search it backwards. Lookups and hits
 * describe the last build, and the next build invalidates pointers into the list.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"

namespace qe {

namespace {

bool has_canvas_above(const GameObject* o) {
  // The search starts at the parent, so an object's own canvas does not count. A canvas nested in
  // an enabled one is laid out as an ordinary element of it, not a second time as a root.
  for (const GameObject* p = o->parent(); p; p = p->parent())
    if (auto* c = p->get_component<Canvas>(); c && c->enabled()) return true;
  return false;
}

// The z rotation of a UI element: the angle its local x axis is turned to in the plane.
float z_angle(const Quat& q) {
  const Vec3 x = q * Vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

// A button that is not interactable still takes touches, while such a slider does not.
bool takes_touches(const GameObject& o) {
  if (auto* b = o.get_component<Button>(); b && b->enabled()) return true;
  if (auto* l = o.get_component<ScrollList>(); l && l->enabled()) return true;
  if (auto* s = o.get_component<Slider>(); s && s->enabled() && s->interactable) return true;
  if (auto* i = o.get_component<Image>(); i && i->enabled() && i->raycast_target) return true;
  return false;
}

}  // namespace

void UiLayout::build(World& world, Vec2 window) {
  nodes_.clear();
  // The old index refers to the previous nodes; index_of() rebuilds it on the next lookup.
  indexed_ = false;
  std::vector<Canvas*>& canvases = canvases_;
  canvases.clear();
  for (Canvas* c : world.components<Canvas>())
    if (c->enabled() && !c->destroyed() && c->game_object().active_in_hierarchy() &&
        !has_canvas_above(&c->game_object()))
      canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
    return a->game_object().creation_order() < b->game_object().creation_order();
  });
  for (Canvas* c : canvases) {
    const float s = Canvas::scale_for(c->reference_resolution, window);
    UiNode root;
    root.object = &c->game_object();
    root.to_window = translate2d(window * 0.5f) * scale2d(Vec2(s));
    // With a 1080 x 1920 window and s = 0.5, size is 2160 x 3840 and the rect starts at (-1080,
    // -1920), which maps to window pixel (0, 0).
    const Vec2 size = window / s;
    root.rect = {-size * 0.5f, size * 0.5f};
    if (auto* g = root.object->get_component<CanvasGroup>(); g && g->enabled()) root.alpha = g->alpha;
    const int index = int(nodes_.size());
    nodes_.push_back(root);
    if (auto* r = root.object->get_component<RectTransform>()) r->rect_size_ = size;
    for (GameObject* child : root.object->children()) visit(child, index);
  }
}

void UiLayout::visit(GameObject* o, int parent_index) {
  // Returning here leaves out the whole subtree, not just this object.
  if (o->destroyed() || !o->active_self()) return;
  const UiNode parent = nodes_[size_t(parent_index)];  // a copy: nodes_ grows below
  UiNode n;
  n.object = o;
  n.parent = parent_index;
  n.alpha = parent.alpha;
  n.clipped = parent.clipped;
  n.clip = parent.clip;
  Vec2 pivot_position, size, pivot;
  if (auto* r = o->get_component<RectTransform>()) {
    const RectPlacement p = place_rect(parent.rect, *r);
    pivot_position = p.pivot_position;
    size = p.size;
    pivot = r->pivot;
    r->rect_size_ = size;
  } else {  // no rect of its own: it fills the parent's
    pivot = Vec2(0.5f);
    pivot_position = parent.rect.center();
    size = parent.rect.size();
  }
  const Transform& t = o->transform();
  const Vec3 scale = t.local_scale();
  // Applied right to left: scale and turn about the element's pivot, move the pivot to its place
  // in the parent's space, then follow the parent's map.
  n.to_window = parent.to_window * translate2d(pivot_position) * rotate2d(z_angle(t.local_rotation())) *
                scale2d(Vec2(scale.x, scale.y));
  n.rect = local_rect(size, pivot);
  if (auto* g = o->get_component<CanvasGroup>(); g && g->enabled())
    n.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
  const int index = int(nodes_.size());
  nodes_.push_back(n);
  if (auto* list = o->get_component<ScrollList>(); list && list->enabled()) {
    // Entries must be placed before the children are visited, since visiting reads their
    // positions.
    list->arrange(size.y);
    // Everything below the list is drawn inside its viewport.
    const Vec4 box = bounds_of(n.to_window, n.rect);
    // Set on the stored node because children copy their clip from there. It is indexed afresh
    // each time, as the recursion can reallocate nodes_.
    nodes_[size_t(index)].clipped = true;
    nodes_[size_t(index)].clip = n.clipped ? intersect_boxes(n.clip, box) : box;
    // The list's own images are not clipped by themselves: only its children are.
    for (GameObject* child : o->children()) visit(child, index);
    nodes_[size_t(index)].clipped = n.clipped;
    nodes_[size_t(index)].clip = n.clip;
    return;
  }
  for (GameObject* child : o->children()) visit(child, index);
}

void UiLayout::index() const {
  index_.clear();
  for (size_t i = 0; i < nodes_.size(); ++i) index_.emplace_back(nodes_[i].object, int(i));
  std::sort(index_.begin(), index_.end());
  indexed_ = true;
}

const UiNode* UiLayout::find(const GameObject* o) const {
  const int i = index_of(o);
  return i < 0 ? nullptr : &nodes_[size_t(i)];
}

int UiLayout::index_of(const GameObject* o) const {
  if (!indexed_) index();
  // An object is laid out once; were it twice, its last node is the one looked up.
  auto it = std::upper_bound(index_.begin(), index_.end(), std::pair<const GameObject*, int>(o, INT_MAX));
  // The search lands just past the object's last pair: with (A,0), (B,1), (B,4), looking up B
  // steps back to (B,4) and gives 4.
  if (it == index_.begin() || std::prev(it)->first != o) return -1;
  return std::prev(it)->second;
}

bool UiLayout::contains(const UiNode& n, Vec2 p) const {
  if (n.clipped && !box_contains(n.clip, p)) return false;
  // A map with no area has no inverse, so the point could not be taken back to the element's
  // space.
  const float det = glm::determinant(n.to_window);
  if (std::abs(det) < 1e-12f) return false;  // scaled to nothing
  return n.rect.contains(apply(glm::inverse(n.to_window), p));
}

int UiLayout::hit(Vec2 p) const {
  // Later nodes are drawn on top, so the first match from the end is the topmost.
  for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
    const UiNode& n = nodes_[size_t(i)];
    if (n.parent < 0) continue;  // a canvas itself takes nothing
    if (takes_touches(*n.object) && contains(n, p)) return i;
  }
  return -1;
}

}  // namespace qe
