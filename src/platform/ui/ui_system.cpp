#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw.h"

#ifdef QE_UI_HAS_RENDERER
#include "platform/render/renderer.h"
#endif

namespace qe {

namespace {
// How far (reference pixels) a finger that went down on a button in a list moves before it scrolls the list.
constexpr float kDragStart = 24.0f;
}  // namespace

Vec2 UiSystem::window_size() const {
  const Input& in = World::current().input();
  return Vec2(float(std::max(1, in.screen_width())), float(std::max(1, in.screen_height())));
}

void UiSystem::relayout() {
  layout_.build(World::current(), window_size());
}

void UiSystem::after_input() {
  World& w = World::current();
  // A finger that lands, or one that holds a button, slider or list, is tested against the screen as it
  // stands now. Other frames (a finger steering the ball included) need no layout before the one the
  // after-frame step builds for drawing.
  const auto& touches = w.input().raw_touches();
  if (!presses_.empty() || std::any_of(touches.begin(), touches.end(),
                                       [](const Touch& t) { return t.phase == TouchPhase::Began; }))
    relayout();
  const float dt = w.clock().unscaled_delta();
  for (Touch& t : w.input().raw_touches()) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.finger == t.finger_id; });
    if (it == presses_.end()) {
      if (t.phase == TouchPhase::Began) begin(t);
      continue;
    }
    t.captured_by_ui = true;
    switch (t.phase) {
      case TouchPhase::Began:
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        hold(*it, t, dt);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        Press p = *it;
        presses_.erase(it);
        release(p, t, t.phase == TouchPhase::Ended);
        break;
      }
    }
  }
  forget_lost_fingers(w.input().raw_touches());
  for (ScrollList* l : w.components<ScrollList>())
    if (!l->destroyed()) l->coast(dt);
}

// Presses whose finger the input no longer reports (the input dropped it without an end).
void UiSystem::forget_lost_fingers(const std::vector<Touch>& touches) {
  for (auto it = presses_.begin(); it != presses_.end();) {
    const int finger = it->finger;
    if (std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.finger_id == finger; })) {
      ++it;
      continue;
    }
    if (auto* b = it->button.get()) b->pressed_ = false;
    if (auto* s = it->slider.get()) s->end_drag();
    if (auto* l = it->list.get(); l && it->dragging) l->end_drag();
    it = presses_.erase(it);
  }
}

void UiSystem::begin(Touch& t) {
  const int hit = layout_.hit(t.position);
  if (hit < 0) return;
  Button* button = nullptr;
  ScrollList* list = nullptr;
  // From the element under the finger up to its canvas: the nearest interactable button, and a list it is in.
  for (int i = hit; i >= 0 && !list; i = layout_.nodes()[size_t(i)].parent) {
    GameObject* o = layout_.nodes()[size_t(i)].object;
    if (auto* s = o->get_component<Slider>(); !button && s && s->enabled() && s->interactable) {
      // A slider's handle and track are its own: the finger drags the value from the first touch.
      t.captured_by_ui = true;
      presses_.push_back({t.finger_id, {}, {}, t.position, false, Ref<Slider>(s)});
      s->drag_to(across(*s, t.position));
      return;
    }
    if (auto* b = o->get_component<Button>(); !button && b && b->enabled() && b->interactable) button = b;
    if (auto* l = o->get_component<ScrollList>(); l && l->enabled()) list = l;
  }
  if (!button && !list) return;
  t.captured_by_ui = true;
  Press p{t.finger_id, Ref<Button>(button), Ref<ScrollList>(list), t.position, false, {}};
  if (button) {
    button->pressed_ = true;
  } else {
    p.dragging = true;  // nothing to press: the finger scrolls at once
    list->begin_drag();
  }
  presses_.push_back(p);
}

void UiSystem::hold(Press& p, const Touch& t, float dt) {
  if (Slider* s = p.slider.get()) {
    if (s->interactable && s->active_and_enabled()) s->drag_to(across(*s, t.position));
    return;
  }
  ScrollList* list = p.list.get();
  Button* button = p.button.get();
  if (list && !p.dragging && glm::length(t.position - p.start) > kDragStart * reference_scale(*list)) {
    p.dragging = true;
    if (button) button->pressed_ = false;
    p.button = {};
    button = nullptr;
    list->begin_drag();
    // The move so far scrolls too, so the content stays under the finger.
    list->drag((t.position.y - p.start.y) / reference_scale(*list), dt);
    return;
  }
  if (p.dragging) {
    if (list) list->drag(t.delta.y / reference_scale(*list), dt);
    return;
  }
  if (button) button->pressed_ = inside(*button, t.position);
}

void UiSystem::release(Press& p, const Touch& t, bool ended) {
  if (Slider* s = p.slider.get()) {
    s->end_drag();
    return;
  }
  if (p.dragging) {
    if (auto* l = p.list.get()) l->end_drag();
    return;
  }
  Button* b = p.button.get();
  if (!b) return;
  b->pressed_ = false;
  if (ended && b->interactable && b->active_and_enabled() && inside(*b, t.position)) b->click();
}

bool UiSystem::inside(const Component& c, Vec2 p) const {
  const UiNode* n = layout_.find(&c.game_object());
  return n && layout_.contains(*n, p);
}

float UiSystem::across(const Component& c, Vec2 p) const {
  const UiNode* n = layout_.find(&c.game_object());
  if (!n || std::abs(glm::determinant(n->to_window)) < 1e-12f) return 0;
  const float width = n->rect.size().x;
  if (width <= 0) return 0;
  return (apply(glm::inverse(n->to_window), p).x - n->rect.min.x) / width;
}

float UiSystem::reference_scale(const Component& c) const {
  const UiNode* n = layout_.find(&c.game_object());
  const float k = n ? linear_scale(n->to_window) : 1.0f;
  return k > 1e-6f ? k : 1.0f;
}

void UiSystem::after_frame() {
  relayout();
  draw_list_.clear();
  const size_t glyphs_before = glyphs_.glyph_count();
  build_draw_list(layout_, glyphs_, draw_list_);
  warmer_.after_frame(World::current(), window_size(), glyphs_, glyphs_.glyph_count() != glyphs_before);
#ifdef QE_UI_HAS_RENDERER
  if (auto* r = World::current().subsystem<Renderer>()) {
    auto& q = r->ui_draw_list().quads;
    q.insert(q.end(), draw_list_.quads.begin(), draw_list_.quads.end());
  }
#endif
}

bool UiSystem::click(GameObject* o) {
  if (!o) return false;
  auto* b = o->get_component<Button>();
  if (!b || !b->interactable || !b->active_and_enabled()) return false;
  b->click();
  return true;
}

std::optional<Vec4> UiSystem::visible_box(const UiNode& n) {
  if (!n.visible()) return std::nullopt;
  Vec4 box = bounds_of(n.to_window, n.rect);
  if (n.clipped) box = intersect_boxes(box, n.clip);
  if (box.z <= 0 || box.w <= 0) return std::nullopt;
  return box;
}

std::optional<Vec4> UiSystem::screen_rect(GameObject* o) {
  relayout();
  const UiNode* n = layout_.find(o);
  return n ? visible_box(*n) : std::nullopt;
}

GameObject* UiSystem::element_at(Vec2 p) {
  relayout();
  const int hit = layout_.hit(p);
  return hit < 0 ? nullptr : layout_.nodes()[size_t(hit)].object;
}

void UiSystem::dump(Json& state) {
  relayout();
  Json texts = Json::array(), buttons = Json::array(), sliders = Json::array();
  for (const UiNode& n : layout_.nodes()) {
    const std::optional<Vec4> box = visible_box(n);
    if (!box) continue;  // scrolled out of sight
    if (auto* t = n.object->get_component<Text>(); t && t->enabled() && !t->text.empty())
      texts.push_back({{"path", n.object->path()}, {"text", t->text}});
    // Where it is on the screen (pixels, origin bottom left: x, y, width, height), for a driver that taps it.
    if (auto* b = n.object->get_component<Button>(); b && b->enabled())
      buttons.push_back({{"path", n.object->path()},
                         {"interactable", b->interactable},
                         {"rect", {box->x, box->y, box->z, box->w}}});
    if (auto* sl = n.object->get_component<Slider>(); sl && sl->enabled())
      sliders.push_back({{"path", n.object->path()}, {"value", sl->value}});
  }
  state["ui"] = {
      {"texts", std::move(texts)}, {"buttons", std::move(buttons)}, {"sliders", std::move(sliders)}};
}

}  // namespace qe
