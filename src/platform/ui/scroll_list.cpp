/*
 * Stacks a content object's active children downwards and scrolls them by an offset held between 0
 * and the part of the content that overflows the viewport. arrange() measures both heights, and
 * clamp() relies on them, so the scroll limits are those of the last arrange(). The drag calls
 * move the offset and build up a speed, which coast() then spends until it gets too slow or meets
 * an end.
 */
#include "platform/ui/scroll_list.h"

#include "platform/scene/registry.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace qe {

namespace {
RectTransform& rect_of(GameObject& o) {
  if (auto* r = o.get_component<RectTransform>()) return *r;
  return *o.add_component<RectTransform>();
}
constexpr float kStopSpeed = 1.0f;  // reference pixels a second
}  // namespace

GameObject* ScrollList::add_entry(const Template& t) {
  GameObject* parent = content.get();
  if (!parent) {
    log("scroll list '" + game_object().path() + "': its content object is gone; no entry added");
    return nullptr;
  }
  GameObject* e = world().spawn(t, Vec3(0));
  e->set_parent(parent, false);
  return e;
}

void ScrollList::clear_entries() {
  if (GameObject* parent = content.get())
    for (GameObject* c : parent->children()) world().destroy(c);
  // Zero lies within the limits whatever the heights are, so this needs no clamp().
  offset_ = velocity_ = 0;
}

void ScrollList::set_scroll_offset(float offset) {
  offset_ = offset;
  velocity_ = 0;
  clamp();
}

void ScrollList::clamp() {
  const float top = max_offset();
  if (offset_ < 0 || offset_ > top) velocity_ = 0;
  offset_ = std::clamp(offset_, 0.0f, top);
}

void ScrollList::arrange(float viewport_height) {
  viewport_height_ = viewport_height;
  GameObject* c = content.get();
  if (!c) {
    // With no content height max_offset() is 0, so clamp() brings the offset back to the top.
    content_height_ = 0;
    clamp();
    return;
  }
  const float left = padding.x, top = padding.y, right = padding.z, bottom = padding.w;
  float y = top;
  int count = 0;
  for (GameObject* e : c->children()) {
    if (e->destroyed() || !e->active_self()) continue;
    // Counted after the skip above, so a hidden or destroyed entry leaves no double gap.
    if (count++ > 0) y += spacing;
    RectTransform& r = rect_of(*e);
    r.anchor_min = Vec2(0, 1);
    r.anchor_max = Vec2(1, 1);
    r.pivot = Vec2(0.5f, 1);
    // Shifts the centre for unequal paddings: left 30 and right 10 move it 10 to the right, while
    // the width shrinks by 40.
    r.anchored_position = Vec2((left - right) * 0.5f, -y);
    r.size_delta.x = -(left + right);
    y += r.size_delta.y;
  }
  content_height_ = y + bottom;
  clamp();
  RectTransform& cr = rect_of(*c);
  cr.anchor_min = Vec2(0, 1);
  cr.anchor_max = Vec2(1, 1);
  cr.pivot = Vec2(0.5f, 1);
  cr.size_delta = Vec2(0, content_height_);
  // The pivot is at the top and y points up, so a larger offset lifts the content and shows later
  // entries.
  cr.anchored_position = Vec2(0, offset_);
}

void ScrollList::begin_drag() {
  dragging_ = true;
  velocity_ = 0;
}

void ScrollList::drag(float dy, float dt) {
  offset_ += dy;
  if (dt > 0) {
    // Smoothed, so that one uneven frame does not decide the throw.
    const float k = std::min(1.0f, dt * 10.0f);
    // A frame of 0.016 s moves the speed 16% of the way to the finger's; from 0.1 s up it takes
    // the finger's speed whole.
    velocity_ += (dy / dt - velocity_) * k;
  }
  // clamp() zeroes the speed on overshoot, so it is kept aside and put back.
  const float v = velocity_;
  clamp();
  velocity_ = v;  // pushing against an end keeps no speed only once released
}

void ScrollList::end_drag() {
  dragging_ = false;
  if (!inertia) velocity_ = 0;
  clamp();
}

void ScrollList::coast(float dt) {
  if (dragging_ || dt <= 0) return;
  if (!inertia || std::abs(velocity_) < kStopSpeed) {
    velocity_ = 0;
    return;
  }
  offset_ += velocity_ * dt;
  // The power makes the slowdown independent of frame length: at a rate of 0.25, two steps of half
  // a second each halve the speed, as one full second leaves a quarter.
  velocity_ *= std::pow(std::clamp(deceleration_rate, 0.0f, 1.0f), dt);
  clamp();
}

void ScrollList::describe(TypeBuilder<ScrollList>& t) {
  t.field("content", &ScrollList::content);
  t.field("spacing", &ScrollList::spacing);
  t.field("padding", &ScrollList::padding);
  t.field("inertia", &ScrollList::inertia);
  t.field("deceleration_rate", &ScrollList::deceleration_rate);
  t.op("scroll_to_top", [](ScrollList& l) { l.set_scroll_offset(0); });
}

}  // namespace qe
