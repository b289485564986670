#include "platform/render/frame_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace qe {

namespace {

Vec3 rgb(const Color& c) {
  return Vec3(c.r, c.g, c.b);
}

// The six planes (inside: dot(n, p) + d >= 0) of a view-projection matrix.
void extract_frustum(const Mat4& m, Vec4 out[6]) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  out[0] = r3 + r0;
  out[1] = r3 - r0;
  out[2] = r3 + r1;
  out[3] = r3 - r1;
  out[4] = r3 + r2;
  out[5] = r3 - r2;
  for (int i = 0; i < 6; ++i) out[i] /= glm::length(Vec3(out[i]));
}

// The rectangle (x0, y0, x1, y1) of an unclipped quad square to the screen (each corner on two of its
// sides); none for another.
std::optional<Vec4> square_rect(const UiQuad& q) {
  if (q.clip.z > 0) return std::nullopt;
  const float x0 = std::min({q.p0.x, q.p1.x, q.p2.x, q.p3.x}),
              x1 = std::max({q.p0.x, q.p1.x, q.p2.x, q.p3.x});
  const float y0 = std::min({q.p0.y, q.p1.y, q.p2.y, q.p3.y}),
              y1 = std::max({q.p0.y, q.p1.y, q.p2.y, q.p3.y});
  for (const Vec2& p : {q.p0, q.p1, q.p2, q.p3})
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return std::nullopt;
  if (!(x0 < x1 && y0 < y1)) return std::nullopt;
  return Vec4(x0, y0, x1, y1);
}

// A plain, unclipped quad over the whole w x h view, square to the screen.
bool spans_view(const UiQuad& q, int w, int h) {
  if (q.texture || q.alpha_only) return false;
  const std::optional<Vec4> r = square_rect(q);
  return r && r->x <= 0 && r->y <= 0 && r->z >= float(w) && r->w >= float(h);
}

// Smaller quads than this save less by being kept from the world than the clear costs, and less by being
// drawn plain than a draw of their own costs.
constexpr int kLeastPixels = 64 * 64;

// The pixels a quad square to the screen draws (those whose centres lie inside it, ties left out), when there
// are enough of them to be worth keeping the world out of; none otherwise.
std::optional<glm::ivec4> pixels_covered(const UiQuad& q, int w, int h) {
  const std::optional<Vec4> r = square_rect(q);
  if (!r) return std::nullopt;
  // Pixel i's centre is i + 0.5: the first past the low side, the last short of the high one.
  auto first = [](float lo) { return int(std::floor(lo - 0.5f)) + 1; };
  auto end = [](float hi) { return int(std::ceil(hi - 0.5f)); };
  const int px0 = std::max(0, first(r->x)), px1 = std::min(w, end(r->z));
  const int py0 = std::max(0, first(r->y)), py1 = std::min(h, end(r->w));
  if (px1 <= px0 || py1 <= py0 || (px1 - px0) * (py1 - py0) < kLeastPixels) return std::nullopt;
  return glm::ivec4(px0, py0, px1 - px0, py1 - py0);
}

// Whether the rasteriser draws exactly the pixels whose centres lie inside the quad: none of its sides
// falls on (or, once snapped to the rasteriser's sub-pixel grid, next to) a row or column of pixel centres,
// where the fill rule would pick some of them.
bool draws_centres_inside(const UiQuad& q) {
  const std::optional<Vec4> r = square_rect(q);
  if (!r) return false;
  for (float e : {r->x, r->y, r->z, r->w})
    if (std::abs(e - std::floor(e) - 0.5f) <= 1.0f / 128) return false;
  return true;
}

// Opaque over the whole view: nothing drawn before it can be seen.
bool covers_view(const UiQuad& q, int w, int h) {
  return q.color.a >= 1 && spans_view(q, w, h);
}

// See-through over the whole view: it tints everything drawn before it.
bool overlays_view(const UiQuad& q, int w, int h) {
  return q.color.a > 0 && q.color.a < 1 && spans_view(q, w, h);
}

// `inner` first, then `outer`.
Tint then(const Tint& inner, const Tint& outer) {
  return Tint(Vec3(inner) * outer.a + Vec3(outer), inner.a * outer.a);
}

constexpr size_t kMostHidden = 8;

// The opaque looks of a frame (program, texture, mesh) that are sorted apart from their items; with more
// than these the items are sorted whole.
constexpr size_t kFewLooks = 48;

// Asks for the cache lines of `bytes` at `p`, without waiting for them.
void fetch_lines(const void* p, size_t bytes) {
  const char* c = static_cast<const char*>(p);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
}

bool sphere_visible(const Vec4 planes[6], const Vec3& c, float r) {
  for (int i = 0; i < 6; ++i)
    if (glm::dot(Vec3(planes[i]), c) + planes[i].w < -r) return false;
  return true;
}

}  // namespace

size_t FramePlan::last_covering_quad(const UiDrawList& ui, int w, int h) {
  for (size_t i = ui.quads.size(); i-- > 0;)
    if (covers_view(ui.quads[i], w, h)) return i;
  return SIZE_MAX;
}

void FramePlan::build(int w, int h, double now, const UiDrawList& ui) {
  width = w;
  height = h;
  instances.clear();
  opaque.clear();
  transparent.clear();
  trail_vertices.clear();
  trail_count = 0;
  ui_vertices.clear();
  ui_batches.clear();
  hidden.clear();
  filled.clear();
  scene = SceneParams{};

  // A screen that covers the view with an opaque background (a full-screen ad, a menu) hides the world and
  // whatever UI lies beneath it: none of that is drawn.
  const size_t cover = last_covering_quad(ui, w, h);
  const bool world_hidden = cover != SIZE_MAX;
  const Camera* cam = world_hidden ? nullptr : Camera::main();
  if (cam) {
    const float aspect = h > 0 ? float(w) / float(h) : 1.0f;
    scene.has_camera = true;
    const Mat4 proj = cam->projection_matrix(aspect);
    scene.view_proj = proj * cam->view_matrix();
    pixels_per_unit_ = proj[1][1] * float(h) * 0.5f;
    scene.camera_position = cam->transform().position() + cam->view_offset;
    camera_forward_ = cam->transform().forward();
    scene.clear_color = cam->clear_color;
    scene.fog_color = cam->fog_color;
    if (cam->fog_end > cam->fog_start) {
      scene.fog_start = cam->fog_start;
      scene.fog_end = cam->fog_end;
    }
    if (const Light* l = Light::main()) {
      scene.light_direction = glm::normalize(l->direction());
      scene.light_color = rgb(l->color) * l->intensity;
      scene.ambient = rgb(l->ambient_color);
    } else {
      // No sun in the scene: light from above, over the camera's shoulder, so nothing is left black.
      scene.light_direction = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
      scene.light_color = Vec3(0.7f);
      scene.ambient = Vec3(0.55f);
    }
    extract_frustum(scene.view_proj, frustum_);
    collect_meshes();
    build_trails(now);
  } else {
    // Nothing 3D without a camera (or with the world hidden); trails still age out.
    for (TrailRenderer* t : World::current().components<TrailRenderer>()) t->expire(now);
  }
  const size_t first_quad = world_hidden ? cover + 1 : 0;
  // Shading a screen of blended pixels costs far more than a multiply-add in the shaders that draw beneath.
  scene.tint = find_overlays(ui, first_quad);
  if (world_hidden) {
    // The covering quad is the frame's clear colour.
    const Color& c = ui.quads[cover].color;
    scene.clear_color = Color(c.r, c.g, c.b, 1);
  }
  const Color& cc = scene.clear_color;
  scene.clear_color = Color(Vec3(cc.r, cc.g, cc.b) * scene.tint.a + Vec3(scene.tint), 1);
  build_ui(ui, first_quad);
}

void FramePlan::collect_meshes() {
  opaque_items_.clear();
  transparent_items_.clear();
  looks_.clear();
  size_t last_look = 0;
  scratch_.clear();
  renderers_.clear();
  for (MeshRenderer* r : World::current().components<MeshRenderer>()) renderers_.push_back(r);
  // The renderers and their objects lie scattered through memory, and the frame's simulation has pushed
  // most of them out of the caches: each renderer's lines are fetched well ahead of its turn and its
  // object's a little later (the renderer's line that points at it has come by then), so that the misses
  // overlap instead of coming one after another.
  constexpr size_t kFetchAhead = 16, kObjectAhead = 8;
  const size_t n = renderers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kFetchAhead < n) fetch_lines(renderers_[i + kFetchAhead], sizeof(MeshRenderer));
    if (i + kObjectAhead < n) fetch_lines(&renderers_[i + kObjectAhead]->game_object(), sizeof(GameObject));
    MeshRenderer* r = renderers_[i];
    if (!r->mesh || r->destroyed() || !r->active_and_enabled()) continue;
    const Mat4& m = r->transform().world_matrix();
    const Vec3 centre(m[3]);
    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    if (!sphere_visible(frustum_, centre, r->mesh->bounding_radius() * scale)) continue;
    const Material& mat = r->drawn_material();
    const Shader& sh = mat.effective_shader();
    const float depth = glm::dot(centre - scene.camera_position, camera_forward_);
    // Across on screen: the bounding sphere's diameter at its depth (anything reaching the camera is large).
    const float across =
        depth > 0.01f ? 2 * r->mesh->bounding_radius() * scale * pixels_per_unit_ / depth : 1e9f;
    const Mesh& drawn = r->mesh->for_size(across);
    const Texture* tex = mat.main_texture.get();
    Item it{&sh, tex, &drawn, depth, uint32_t(scratch_.size()), !sh.lit, drawn.id(), tex ? tex->id() : 0, 0};
    scratch_.push_back({m, mat.color * r->tint, Vec4(mat.texture_scale, mat.texture_offset)});
    if (sh.transparent) {
      transparent_items_.push_back(it);
      continue;
    }
    // A frame has a dozen looks or so, and neighbours mostly share one.
    const Look look{it.unlit, it.texture_id, it.mesh_id};
    if (looks_.size() > kFewLooks) {
      // Too many to look through: sorted whole below.
    } else if (looks_.empty() || !(looks_[last_look] == look)) {
      last_look = 0;
      while (last_look < looks_.size() && !(looks_[last_look] == look)) ++last_look;
      if (last_look == looks_.size()) looks_.push_back(look);
    }
    it.look = uint32_t(last_look);
    ++looks_[last_look].count;
    opaque_items_.push_back(it);
  }
  // Opaque: by program, then texture, then mesh, so each run is one instanced draw with the fewest state
  // changes; then near to far, then in the order gathered. The looks are put in order first and the items
  // dealt out to them (in the order gathered), so that only each look's own items are sorted, by depth.
  if (looks_.size() > kFewLooks) {
    std::sort(opaque_items_.begin(), opaque_items_.end(), [](const Item& a, const Item& b) {
      if (a.unlit != b.unlit) return b.unlit;
      if (a.texture_id != b.texture_id) return a.texture_id < b.texture_id;
      if (a.mesh_id != b.mesh_id) return a.mesh_id < b.mesh_id;
      if (a.depth != b.depth) return a.depth < b.depth;
      return a.scratch < b.scratch;
    });
    looks_.clear();
  }
  look_order_.resize(looks_.size());
  for (uint32_t i = 0; i < looks_.size(); ++i) look_order_[i] = i;
  std::sort(look_order_.begin(), look_order_.end(), [&](uint32_t x, uint32_t y) {
    const Look &a = looks_[x], &b = looks_[y];
    if (a.unlit != b.unlit) return b.unlit;
    if (a.texture_id != b.texture_id) return a.texture_id < b.texture_id;
    return a.mesh_id < b.mesh_id;
  });
  for (uint32_t i = 0, at = 0; i < look_order_.size(); ++i) {
    Look& l = looks_[look_order_[i]];
    l.first = at;
    at += l.count;
    l.count = 0;
  }
  if (!looks_.empty()) {
    sorted_items_.resize(opaque_items_.size());
    for (const Item& it : opaque_items_) {
      Look& l = looks_[it.look];
      sorted_items_[l.first + l.count++] = it;
    }
    for (const Look& l : looks_)
      std::sort(sorted_items_.begin() + l.first, sorted_items_.begin() + l.first + l.count,
                [](const Item& a, const Item& b) {
                  if (a.depth != b.depth) return a.depth < b.depth;
                  return a.scratch < b.scratch;
                });
    opaque_items_.swap(sorted_items_);
  }
  // Transparent: far to near, at equal depth in the order gathered; neighbours that share a look still merge
  // into one draw.
  std::sort(transparent_items_.begin(), transparent_items_.end(), [](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.scratch < b.scratch;
  });
  emit_batches(opaque_items_, opaque);
  emit_batches(transparent_items_, transparent);
}

void FramePlan::emit_batches(std::vector<Item>& items, std::vector<MeshBatch>& out) {
  for (const Item& it : items) {
    const auto index = uint32_t(instances.size());
    instances.push_back(scratch_[it.scratch]);
    if (!out.empty()) {
      MeshBatch& last = out.back();
      if (last.mesh == it.mesh && last.texture == it.texture && last.shader->lit == it.shader->lit &&
          last.first_instance + last.instance_count == index) {
        ++last.instance_count;
        continue;
      }
    }
    out.push_back({it.mesh, it.shader, it.texture, index, 1});
  }
}

namespace {

// A point on the smooth curve through p1 and p2 (Catmull-Rom, with p0 and p3 their neighbours), at t in 0..1.
Vec3 smooth_point(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

constexpr int kTrailSteps = 4;  // pieces of the smooth curve between two samples

}  // namespace

void FramePlan::build_trails(double now) {
  for (TrailRenderer* t : World::current().components<TrailRenderer>()) {
    if (t->destroyed()) continue;
    t->expire(now);
    const auto& pts = t->points();
    if (pts.size() < 2) continue;
    ++trail_count;
    const float life = std::max(t->time, 1e-4f);
    Vec3 last_side(1, 0, 0);
    bool have_side = false;
    // Corners of the ribbon at a point of the curve: left and right of the path, lying flat or facing the
    // camera. The side keeps its sense from one point to the next, so a sharp turn never folds the ribbon.
    auto corner = [&](const Vec3& at, const Vec3& tangent, double when, Vec3& left, Vec3& right, Color& c) {
      Vec3 side =
          t->flat ? glm::cross(Vec3(0, 1, 0), tangent) : glm::cross(tangent, scene.camera_position - at);
      const float len = glm::length(side);
      side = len > 1e-6f ? side / len : last_side;
      if (have_side && glm::dot(side, last_side) < 0) side = -side;
      last_side = side;
      have_side = true;
      const float age = std::clamp(float(now - when) / life, 0.0f, 1.0f);
      const float half = 0.5f * (t->start_width + (t->end_width - t->start_width) * age);
      left = at - side * half;
      right = at + side * half;
      c = t->color;
      c.a *= 1.0f - age;
    };
    auto p = [&](size_t i) { return pts[std::min(i, pts.size() - 1)].position; };
    Vec3 l0, r0, l1, r1;
    Color c0, c1;
    corner(p(0), p(1) - p(0), pts[0].time, l0, r0, c0);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 a = p(i > 0 ? i - 1 : 0), b = p(i), c = p(i + 1), d = p(i + 2);
      for (int s = 1; s <= kTrailSteps; ++s) {
        const float u = float(s) / kTrailSteps;
        const Vec3 at = smooth_point(a, b, c, d, u);
        const Vec3 ahead = smooth_point(a, b, c, d, std::min(u + 0.05f, 1.0f));
        const Vec3 behind = smooth_point(a, b, c, d, u - 0.05f);
        const double when = pts[i].time + (pts[i + 1].time - pts[i].time) * double(u);
        corner(at, ahead - behind, when, l1, r1, c1);
        // On a turn tighter than the ribbon is wide, the inner edge would run backwards and fold the ribbon
        // over itself: it waits at its last corner instead.
        const Vec3 forward = (l1 + r1) - (l0 + r0);
        if (glm::dot(l1 - l0, forward) < 0) l1 = l0;
        if (glm::dot(r1 - r0, forward) < 0) r1 = r0;
        trail_vertices.insert(trail_vertices.end(),
                              {{l0, c0}, {r0, c0}, {r1, c1}, {l0, c0}, {r1, c1}, {l1, c1}});
        l0 = l1, r0 = r1, c0 = c1;
      }
    }
  }
  build_particles();
}

void FramePlan::build_particles() {
  for (Particles* ps : World::current().components<Particles>()) {
    if (ps->destroyed() || !ps->active_and_enabled()) continue;
    for (const Particles::Point& pt : ps->points()) {
      if (!sphere_visible(frustum_, pt.position, pt.size + glm::length(pt.velocity) * ps->stretch)) continue;
      // A ribbon from where the point was a moment ago to where it is, at least as long as it is wide.
      Vec3 along = pt.velocity * ps->stretch;
      const Vec3 to_eye = scene.camera_position - pt.position;
      if (glm::length(along) < pt.size) {
        const Vec3 up = glm::normalize(glm::cross(to_eye, Vec3(1, 0, 0)) + Vec3(0, 1e-4f, 0));
        along = up * pt.size;
      }
      Vec3 side = glm::cross(along, to_eye);
      const float len = glm::length(side);
      if (len < 1e-6f) continue;
      side *= 0.5f * pt.size / len;
      const Vec3 head = pt.position + along * 0.5f, tail = pt.position - along * 0.5f;
      Color c = pt.color;
      c.a *= 1.0f - pt.age / pt.life;
      Color faint = c;
      faint.a *= 0.2f;
      trail_vertices.insert(trail_vertices.end(), {{tail - side, faint},
                                                   {tail + side, faint},
                                                   {head + side, c},
                                                   {tail - side, faint},
                                                   {head + side, c},
                                                   {head - side, c}});
    }
  }
}

Tint FramePlan::find_overlays(const UiDrawList& ui, size_t first) {
  tints_.assign(ui.quads.size(), kNoTint);
  overlay_.assign(ui.quads.size(), false);
  Tint above = kNoTint;
  for (size_t i = ui.quads.size(); i-- > first;) {
    tints_[i] = above;
    const UiQuad& q = ui.quads[i];
    if (!overlays_view(q, width, height)) continue;
    overlay_[i] = true;
    above =
        then(Tint(q.color.r * q.color.a, q.color.g * q.color.a, q.color.b * q.color.a, 1 - q.color.a), above);
  }
  return above;
}

namespace {

// Whether two quads' boxes share pixels. Boxes that only touch share none: a pixel whose centre lies on the
// edge between them belongs to one side only, whatever the rasteriser's snapping (it keeps their order).
bool boxes_overlap(const UiBox& a, const UiBox& b) {
  return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

bool same_look(const UiBatch& b, const Texture* texture, bool alpha_only, const Vec4& clip, const Tint& tint,
               bool opaque, bool outlined) {
  return b.texture == texture && b.alpha_only == alpha_only && b.clip == clip && b.tint == tint &&
         b.opaque == opaque && b.outlined == outlined;
}

}  // namespace

uint32_t FramePlan::batch_for(const UiBox& box, const Texture* texture, const UiQuad& q, const Tint& tint,
                              bool opaque, bool outlined) {
  // A quad joins the latest batch of its look when no quad of the batches after that one shares a pixel
  // with it: drawing it earlier then changes no pixel, as quads that share none blend the same in either
  // order. The search stops at the first batch with a quad in the way.
  constexpr size_t kLookBack = 16;
  for (size_t b = ui_batches.size(), looked = 0; b-- > 0 && looked < kLookBack; ++looked) {
    if (same_look(ui_batches[b], texture, q.alpha_only, q.clip, tint, opaque, outlined)) return uint32_t(b);
    const UiBatchQuads& held = batch_quads_[b];
    if (!boxes_overlap(held.bounds, box)) continue;
    for (uint32_t i : held.quads)
      if (boxes_overlap(staged_[i].box, box)) return UINT32_MAX;
  }
  return UINT32_MAX;
}

void FramePlan::build_ui(const UiDrawList& ui, size_t first) {
  staged_.clear();
  for (UiBatchQuads& b : batch_quads_) b.quads.clear();
  for (size_t i = first; i < ui.quads.size(); ++i) {
    const UiQuad& q = ui.quads[i];
    if (q.color.a <= 0 || overlay_[i]) continue;
    const Tint& tint = tints_[i];
    const UiBox box{glm::min(glm::min(q.p0, q.p1), glm::min(q.p2, q.p3)),
                    glm::max(glm::max(q.p0, q.p1), glm::max(q.p2, q.p3))};
    // A picture quad over one colour of its texture is that colour times the quad's. A small see-through
    // one stays a picture: it is blended either way, and the texel it samples costs less than the change of
    // program and the draw of its own that a plain quad between pictures of the same texture takes.
    const Texture* texture = q.texture;
    Color colour = q.color;
    if (texture && !q.alpha_only) {
      const Vec2 lo = glm::min(glm::min(q.uv0, q.uv1), glm::min(q.uv2, q.uv3));
      const Vec2 hi = glm::max(glm::max(q.uv0, q.uv1), glm::max(q.uv2, q.uv3));
      if (const std::optional<Color> flat = flat_regions_.colour_of(*texture, lo, hi)) {
        const Vec2 size = box.hi - box.lo;
        if ((colour * *flat).a >= 1 || size.x * size.y >= float(kLeastPixels)) {
          texture = nullptr;
          colour *= *flat;
        }
      }
    }
    // Plain once its flat texture is its colour.
    const bool opaque = !texture && !q.alpha_only && colour.a >= 1;
    if (opaque && scene.has_camera && hidden.size() + filled.size() < kMostHidden)
      if (const auto rect = pixels_covered(q, width, height)) {
        // The panel of a card: its pixels cleared to its colour with their depth, one pass over them where
        // the depth's clear and the quad took two, when no quad before it shares a pixel with it.
        if (draws_centres_inside(q) && std::none_of(staged_.begin(), staged_.end(), [&](const StagedQuad& s) {
              return boxes_overlap(s.box, box);
            })) {
          filled.push_back({*rect, Color(Vec3(colour.r, colour.g, colour.b) * tint.a + Vec3(tint), 1)});
          continue;
        }
        hidden.push_back(*rect);
      }
    const bool outlined = q.alpha_only && q.outline.a > 0;
    uint32_t b = batch_for(box, texture, q, tint, opaque, outlined);
    if (b == UINT32_MAX) {
      b = uint32_t(ui_batches.size());
      ui_batches.push_back({texture, q.clip, q.alpha_only, 0, 0, tint, opaque, outlined});
      if (batch_quads_.size() <= b) batch_quads_.emplace_back();
      batch_quads_[b].bounds = box;
    } else {
      UiBox& all = batch_quads_[b].bounds;
      all = {glm::min(all.lo, box.lo), glm::max(all.hi, box.hi)};
    }
    ++ui_batches[b].quad_count;
    batch_quads_[b].quads.push_back(uint32_t(staged_.size()));
    staged_.push_back({box,
                       {{{q.p0, q.uv0, colour, q.outline},
                         {q.p1, q.uv1, colour, q.outline},
                         {q.p2, q.uv2, colour, q.outline},
                         {q.p3, q.uv3, colour, q.outline}}}});
  }
  join_later_batches();
  // The vertices batch by batch, each batch's quads in the order they came.
  ui_vertices.reserve(staged_.size() * 4);
  for (size_t b = 0; b < ui_batches.size(); ++b) {
    if (ui_batches[b].quad_count == 0) continue;  // joined a later one
    ui_batches[b].first_quad = uint32_t(ui_vertices.size() / 4);
    for (uint32_t i : batch_quads_[b].quads)
      ui_vertices.insert(ui_vertices.end(), staged_[i].corners.begin(), staged_[i].corners.end());
  }
  ui_batches.erase(std::remove_if(ui_batches.begin(), ui_batches.end(),
                                  [](const UiBatch& b) { return b.quad_count == 0; }),
                   ui_batches.end());
}

bool FramePlan::batches_overlap(const UiBatchQuads& a, const UiBatchQuads& b) const {
  if (!boxes_overlap(a.bounds, b.bounds)) return false;
  for (uint32_t i : a.quads) {
    if (!boxes_overlap(staged_[i].box, b.bounds)) continue;
    for (uint32_t j : b.quads)
      if (boxes_overlap(staged_[i].box, staged_[j].box)) return true;
  }
  return false;
}

void FramePlan::join_later_batches() {
  // A quad joins an earlier batch of its look as it comes; a batch whose quads share no pixel with any of the
  // batches after it up to a later batch of its look is drawn with that one too, its quads first. Either way
  // quads only pass others they share no pixel with. A run frame's score, drawn before the panels and the
  // text on them, goes with the text.
  constexpr size_t kLookAhead = 16;
  for (size_t b = 0; b < ui_batches.size(); ++b) {
    if (ui_batches[b].quad_count == 0) continue;
    for (size_t c = b + 1, looked = 0; c < ui_batches.size() && looked < kLookAhead; ++c) {
      if (ui_batches[c].quad_count == 0) continue;
      ++looked;
      UiBatchQuads &from = batch_quads_[b], &to = batch_quads_[c];
      const UiBatch& t = ui_batches[c];
      if (same_look(ui_batches[b], t.texture, t.alpha_only, t.clip, t.tint, t.opaque, t.outlined)) {
        to.quads.insert(to.quads.begin(), from.quads.begin(), from.quads.end());
        to.bounds = {glm::min(to.bounds.lo, from.bounds.lo), glm::max(to.bounds.hi, from.bounds.hi)};
        ui_batches[c].quad_count += ui_batches[b].quad_count;
        ui_batches[b].quad_count = 0;
        from.quads.clear();
        break;
      }
      if (batches_overlap(from, to)) break;
    }
  }
}

void FramePlan::count(RenderStats& s) const {
  s.draw_calls =
      int(opaque.size() + transparent.size() + ui_batches.size()) + (trail_vertices.empty() ? 0 : 1);
  s.instances = int(instances.size());
  s.triangles = 0;
  for (const auto* list : {&opaque, &transparent})
    for (const MeshBatch& b : *list) s.triangles += int64_t(b.mesh->triangle_count()) * b.instance_count;
  s.triangles += int64_t(trail_vertices.size() / 3);
  s.ui_quads = int(ui_vertices.size() / 4);
  s.trails = trail_count;
}

}  // namespace qe
