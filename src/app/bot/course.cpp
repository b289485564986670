/*
 * Turns the world's live colliders into the boxes and frames that the planner searches. look()
 * walks the tagged objects into a Sight and ties each sliding deadly box to its motion by index.
 * lay() then cuts the road into frames of growing z and copies each box into those it can meet,
 * with sliders widened by Slide::offsets, so the slides must belong to the same Sight as the
 * deadly list. hazard_near() uses the same walk on its own, to name what stands closest to a
 * point.
 */
#include "app/bot/course.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/bot/flight.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "track/sliders.h"

namespace quillane::bot {
namespace {

// World-space bounds of an object's solid colliders (rotation ignored: the track's solid parts are not
// rotated).
void boxes_of(qe::GameObject* o, std::vector<Box>& out) {
  for (auto& c : o->components()) {
    auto* col = dynamic_cast<qe::Collider*>(c.get());
    if (!col || col->is_trigger()) continue;
    // A mirrored part has a negative scale, which without abs would swap lo and hi.
    const qe::Vec3 s = glm::abs(o->transform().lossy_scale());
    const qe::Vec3 centre = qe::Vec3(o->transform().world_matrix() * qe::Vec4(col->center, 1));
    qe::Vec3 half;
    if (auto* b = dynamic_cast<qe::BoxCollider*>(col))
      half = b->size * s * 0.5f;
    else if (auto* sp = dynamic_cast<qe::SphereCollider*>(col))
      half = qe::Vec3(sp->radius * std::max({s.x, s.y, s.z}));
    else
      continue;
    out.push_back({centre - half, centre + half});
  }
}

// How the object (or the part of a row it belongs to) slides, if it does.
bool slide_of(qe::GameObject* o, Slide& s) {
  for (qe::GameObject* a = o; a; a = a->parent()) {
    // The x kept is that of the object that moves, not of the box: the turn depends on it, and a
    // part may stand well to its side.
    if (auto* m = a->get_component<Cube_Movement>()) {
      s = {0, a->transform().position().x, m->speed, m->speed, Cube_Movement::kBound, m->dirRight};
      return true;
    }
    if (auto* m = a->get_component<SmallCube_Movement>()) {
      s = {0, a->transform().position().x, 4, 6, SmallCube_Movement::kBound, m->moving_right()};
      return true;
    }
  }
  return false;
}

// x after `frames` slides at a steady speed, turning as the sliders turn (past the bound, on the next move).
float slid(float x, bool right, float speed, float bound, int frames, float dt) {
  for (int i = 0; i < frames; ++i) {
    // Moves first and tests after, so x may stand past the bound for a frame: with bound 3, 2.95
    // going right by 0.1 gives 3.05, then 2.95.
    x += right ? speed * dt : -speed * dt;
    if (x >= bound) right = false;
    if (x <= -bound) right = true;
  }
  return x;
}

template <class Visit>
void each_tagged(qe::World& w, Visit visit) {
  const qe::GameObject* last = nullptr;
  for (qe::Collider* col : w.components<qe::Collider>()) {
    qe::GameObject* o = &col->game_object();
    // Compares with the previous object only, so it relies on an object's colliders following one
    // another in the list.
    if (o == last) continue;  // one look per object, whatever its number of colliders
    last = o;
    const bool deadly = o->compare_tag("Finish"), pad = o->compare_tag("Jump"),
               gem = o->compare_tag("Daimond");
    if ((deadly || pad || gem) && o->active_in_hierarchy()) visit(o, deadly, pad);
  }
}

}  // namespace

void Slide::offsets(int frames, float dt, float& lo, float& hi) const {
  const float a = slid(x, right, slow, bound, frames, dt) - x;
  const float b = slow == fast ? a : slid(x, right, fast, bound, frames, dt) - x;
  lo = std::min(a, b);
  hi = std::max(a, b);
  // With speeds 4 and 6, 30 frames of 1/60 s to the right and no turn, the offsets are 2 and 3,
  // widened by 2/60 to about 1.97 and 3.03.
  if (slow != fast) {  // speeds drawn frame by frame: the turn may come anywhere between the two
    const float spread = (fast - slow) * dt;
    lo -= spread;
    hi += spread;
  }
}

void Sight::clear() {
  deadly.clear();
  pads.clear();
  gems.clear();
  slides.clear();
}

void look(qe::World& w, float z_from, float z_to, Sight& s) {
  s.clear();
  each_tagged(w, [&](qe::GameObject* o, bool deadly, bool pad) {
    const qe::Vec3 p = o->transform().position();
    if (p.z < z_from - 40 || p.z > z_to + 40) return;  // large parts: origin at one end
    if (deadly) {
      // boxes_of appends, so this object's boxes run from here to the end, and each gets its own
      // Slide.
      const size_t first = s.deadly.size();
      boxes_of(o, s.deadly);
      Slide slide;
      if (s.deadly.size() > first && slide_of(o, slide))
        for (size_t i = first; i < s.deadly.size(); ++i) {
          slide.box = i;
          s.slides.push_back(slide);
        }
    } else if (pad) {
      boxes_of(o, s.pads);
    } else {
      s.gems.push_back({p - qe::Vec3(1.0f), p + qe::Vec3(1.0f)});
    }
  });
}

Hazard hazard_near(qe::World& w, const qe::Vec3& p) {
  Hazard h;
  float nearest = std::numeric_limits<float>::max();
  std::vector<Box> boxes;
  each_tagged(w, [&](qe::GameObject* o, bool deadly, bool) {
    if (!deadly || std::abs(o->transform().position().z - p.z) > 60) return;
    boxes.clear();
    boxes_of(o, boxes);
    for (const Box& b : boxes) {
      // Zero on each axis where p lies within the box, so a box holding p is at distance 0; 3 off
      // in x and 4 in z gives 5.
      const float d = glm::length(glm::max(glm::max(b.lo - p, p - b.hi), qe::Vec3(0)));
      if (d >= nearest) continue;
      nearest = d;
      // Climbs to the closest ancestor that carries a template name, or to the topmost object if
      // none does.
      const qe::GameObject* root = o;
      while (root->parent() && root->template_name().empty()) root = root->parent();
      const std::string& base = root->template_name().empty() ? root->name() : root->template_name();
      h.name = root == o ? base : base + "/" + o->name();
      h.box = b;
    }
  });
  return h;
}

// Growing the vector may move the frames, so a returned reference holds only until the next add.
Course::Frame& Course::add(float z0, float z1) {
  if (size_t(size) == frames.size()) frames.emplace_back();
  Frame& f = frames[size_t(size++)];
  f.z0 = z0;
  f.z1 = z1;
  f.deadly.clear();
  f.pads.clear();
  f.gems.clear();
  return f;
}

void lay(const Sight& s, float z, float speed, float ramp, float top, int frames, float dt, Course& c) {
  c.size = 0;
  for (int k = 0; k < frames; ++k) {
    const float dz = speed * dt;
    c.add(z, z + dz);
    z += dz;
    speed = std::min(top, speed + ramp);
  }
  if (frames == 0) return;
  // The frames a box can meet: from the first whose end reaches it to the last whose start has not passed it.
  const float reach = kBallRadius + 0.1f;
  // Both searches need z to rise frame by frame, so speed must not be negative. With half-unit
  // frames from 0 and a box from z 10 to 11, the reach of 0.6 gives frames 18 to 23. For a box out
  // of range, last falls below first and nothing is added.
  auto frames_of = [&](const Box& b, int& first, int& last) {
    auto begin = c.frames.begin(), end = c.frames.begin() + c.size;
    first =
        int(std::partition_point(begin, end, [&](const Course::Frame& f) { return f.z1 + reach <= b.lo.z; }) -
            begin);
    last =
        int(std::partition_point(begin, end, [&](const Course::Frame& f) { return f.z0 - reach < b.hi.z; }) -
            begin) -
        1;
  };
  std::vector<int> sliding(s.deadly.size(), -1);
  for (size_t i = 0; i < s.slides.size(); ++i) sliding[s.slides[i].box] = int(i);
  for (size_t i = 0; i < s.deadly.size(); ++i) {
    int first, last;
    frames_of(s.deadly[i], first, last);
    for (int k = first; k <= last; ++k) {
      if (sliding[i] < 0) {
        c.frames[size_t(k)].deadly.push_back(s.deadly[i]);
        continue;
      }
      // A slider's box covers every x it may have by then.
      float lo, hi;
      // Frame k begins k slides from now. Offsets of 2 and 3 turn a box spanning -1 to 1 into one
      // spanning 1 to 4.
      s.slides[size_t(sliding[i])].offsets(k, dt, lo, hi);
      Box b = s.deadly[i];
      b.lo.x += lo;
      b.hi.x += hi;
      c.frames[size_t(k)].deadly.push_back(b);
    }
  }
  for (const Box& b : s.pads) {
    int first, last;
    frames_of(b, first, last);
    for (int k = first; k <= last; ++k) c.frames[size_t(k)].pads.push_back(b);
  }
  for (const Box& b : s.gems) {
    int first, last;
    frames_of(b, first, last);
    for (int k = first; k <= last; ++k) c.frames[size_t(k)].gems.push_back(b);
  }
}

}  // namespace quillane::bot
