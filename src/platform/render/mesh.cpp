#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace qe {

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
  for (const MeshVertex& v : vertices_) radius_ = std::max(radius_, glm::length(v.position));
}

namespace {

// Collects faces; each face gets its own vertices and its own normal (flat shading).
class FaceBuilder {
 public:
  // A planar convex polygon with its corners listed counter-clockwise as the game's left-handed view shows
  // the face from outside (+x right, +y up, looking along +z). The triangles are stored the other way round,
  // so that the right-handed cross product of their edges is the outward normal.
  void polygon(std::initializer_list<Vec3> corners, std::initializer_list<Vec2> uvs) {
    polygon(std::vector<Vec3>(corners), std::vector<Vec2>(uvs));
  }
  void polygon(std::vector<Vec3> c, std::vector<Vec2> t) {
    t.resize(c.size());
    std::reverse(c.begin(), c.end());
    std::reverse(t.begin(), t.end());
    Vec3 n(0);
    for (size_t i = 1; i + 1 < c.size(); ++i) n += glm::cross(c[i] - c[0], c[i + 1] - c[0]);
    add(c, t, glm::normalize(n));
  }
  std::shared_ptr<Mesh> build(const std::string& name) {
    return std::make_shared<Mesh>(name, std::move(v_), std::move(i_));
  }

 private:
  void add(const std::vector<Vec3>& c, const std::vector<Vec2>& t, Vec3 n) {
    const auto base = uint32_t(v_.size());
    for (size_t k = 0; k < c.size(); ++k) v_.push_back({c[k], n, k < t.size() ? t[k] : Vec2(0)});
    for (uint32_t k = 1; k + 1 < c.size(); ++k) {
      i_.push_back(base);
      i_.push_back(base + k);
      i_.push_back(base + k + 1);
    }
  }
  std::vector<MeshVertex> v_;
  std::vector<uint32_t> i_;
};

// The four corners of a face as seen from outside: bottom-left, bottom-right, top-right, top-left; texture v
// = 0 at the top.
void quad(FaceBuilder& b, Vec3 bl, Vec3 br, Vec3 tr, Vec3 tl) {
  b.polygon({bl, br, tr, tl}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
}

std::shared_ptr<Mesh> make_cube() {
  FaceBuilder b;
  const float h = 0.5f;
  quad(b, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});  // -z (the face a camera looking +z sees)
  quad(b, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});      // +z
  quad(b, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});      // +x
  quad(b, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h});  // -x
  quad(b, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});      // +y
  quad(b, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h});  // -y
  return b.build("cube");
}

std::shared_ptr<Mesh> make_plane() {
  FaceBuilder b;
  quad(b, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f});
  return b.build("plane");
}

std::shared_ptr<Mesh> make_quad() {
  FaceBuilder b;
  quad(b, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
  return b.build("quad");
}

// A wedge: the slope rises from the bottom front edge (z = -0.5) to the top back edge (z = +0.5).
std::shared_ptr<Mesh> make_ramp() {
  FaceBuilder b;
  const float h = 0.5f;
  quad(b, {-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h});                     // the slope
  quad(b, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});                       // tall back face
  quad(b, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h});                   // bottom
  b.polygon({{h, -h, -h}, {h, -h, h}, {h, h, h}}, {{0, 1}, {1, 1}, {1, 0}});     // +x side
  b.polygon({{-h, -h, h}, {-h, -h, -h}, {-h, h, h}}, {{0, 1}, {1, 1}, {0, 0}});  // -x side
  return b.build("ramp");
}

std::shared_ptr<Mesh> make_pyramid() {
  FaceBuilder b;
  const float h = 0.5f;
  const Vec3 apex(0, h, 0);
  const Vec3 c[4] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}};
  for (int i = 0; i < 4; ++i) b.polygon({c[i], c[(i + 1) % 4], apex}, {{0, 1}, {1, 1}, {0.5f, 0}});
  quad(b, c[3], c[2], c[1], c[0]);
  return b.build("pyramid");
}

// A brilliant-style gem: a flat octagonal table on top, a crown of trapezoids down to the girdle, and a
// pavilion of triangles down to a point. Alternate facets are turned half a step so the crown catches the
// light in a pattern rather than in bands.
std::shared_ptr<Mesh> make_diamond() {
  FaceBuilder b;
  const int n = 8;
  const float table_r = 0.27f, girdle_r = 0.5f;
  const float table_y = 0.5f, girdle_y = 0.16f, culet_y = -0.5f;
  auto ring = [&](float r, float y, float turn) {
    std::vector<Vec3> p;
    for (int i = 0; i < n; ++i) {
      const float a = (float(i) + turn) * glm::two_pi<float>() / float(n);
      p.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return p;
  };
  const auto table = ring(table_r, table_y, 0.5f);
  const auto girdle = ring(girdle_r, girdle_y, 0.0f);
  auto uv = [](Vec3 p) { return Vec2(p.x + 0.5f, 0.5f - p.z); };
  // The table: seen from above in the game's view, increasing angle in x/z runs counter-clockwise.
  std::vector<Vec2> top_uv;
  for (auto& p : table) top_uv.push_back(uv(p));
  b.polygon(table, top_uv);
  // Crown: between girdle corners i, i+1 sits table corner i (turned half a step): a kite of triangles.
  for (int i = 0; i < n; ++i) {
    const Vec3 g0 = girdle[i], g1 = girdle[(i + 1) % n], t0 = table[i], tp = table[(i + n - 1) % n];
    b.polygon({t0, g0, g1}, {{0.5f, 0}, {0, 1}, {1, 1}});
    b.polygon({t0, tp, g0}, {{1, 0}, {0, 0}, {1, 1}});
  }
  // Pavilion.
  const Vec3 culet(0, culet_y, 0);
  for (int i = 0; i < n; ++i) b.polygon({culet, girdle[(i + 1) % n], girdle[i]}, {{0.5f, 1}, {1, 0}, {0, 0}});
  return b.build("diamond");
}

}  // namespace

void Mesh::set_coarser(std::shared_ptr<const Mesh> coarser, float below_pixels) {
  coarser_ = std::move(coarser);
  coarser_below_ = below_pixels;
}

const Mesh& Mesh::for_size(float pixels) const {
  const Mesh* m = this;
  while (m->coarser_ && pixels < m->coarser_below_) m = m->coarser_.get();
  return *m;
}

std::shared_ptr<Mesh> make_sphere_mesh(const std::string& name, int segments, int rings) {
  FaceBuilder b;
  const float r = 0.5f;
  auto point = [&](int seg, int ring) {
    const float theta = glm::pi<float>() * float(ring) / float(rings);  // 0 at the top
    const float phi = glm::two_pi<float>() * float(seg) / float(segments);
    return Vec3(r * std::sin(theta) * std::cos(phi), r * std::cos(theta),
                r * std::sin(theta) * std::sin(phi));
  };
  auto uv = [&](int seg, int ring) { return Vec2(float(seg) / float(segments), float(ring) / float(rings)); };
  for (int ring = 0; ring < rings; ++ring)
    for (int seg = 0; seg < segments; ++seg) {
      // In the game's view from outside, increasing phi runs to the right and rings run down: a is top left,
      // bb top right, c bottom right, d bottom left. The poles make the first and last rings triangles.
      const Vec3 a = point(seg, ring), bb = point(seg + 1, ring);
      const Vec3 c = point(seg + 1, ring + 1), d = point(seg, ring + 1);
      if (ring == 0)
        b.polygon({d, c, a}, {uv(seg, ring + 1), uv(seg + 1, ring + 1), uv(seg, ring)});
      else if (ring == rings - 1)
        b.polygon({bb, a, d}, {uv(seg + 1, ring), uv(seg, ring), uv(seg, ring + 1)});
      else
        b.polygon({bb, a, d, c},
                  {uv(seg + 1, ring), uv(seg, ring), uv(seg, ring + 1), uv(seg + 1, ring + 1)});
    }
  return b.build(name);
}

std::shared_ptr<Mesh> make_cylinder_mesh(const std::string& name, int segments) {
  FaceBuilder b;
  const float r = 0.5f, h = 0.5f;
  auto at = [&](int i, float y) {
    const float a = glm::two_pi<float>() * float(i) / float(segments);
    return Vec3(r * std::cos(a), y, r * std::sin(a));
  };
  std::vector<Vec3> top, bottom;
  std::vector<Vec2> top_uv, bottom_uv;
  for (int i = 0; i < segments; ++i) {
    // In the game's view from outside, corner i is on the left; u runs left to right once around.
    const float ul = float(i) / float(segments), ur = float(i + 1) / float(segments);
    b.polygon({at(i, -h), at(i + 1, -h), at(i + 1, h), at(i, h)}, {{ul, 1}, {ur, 1}, {ur, 0}, {ul, 0}});
    const Vec3 t = at(i, h), bo = at(segments - i, -h);
    top.push_back(t);
    top_uv.push_back(Vec2(t.x + 0.5f, 0.5f - t.z));
    bottom.push_back(bo);
    bottom_uv.push_back(Vec2(bo.x + 0.5f, 0.5f + bo.z));
  }
  b.polygon(top, top_uv);
  b.polygon(bottom, bottom_uv);
  return b.build(name);
}

const std::vector<std::string>& builtin_mesh_names() {
  static const std::vector<std::string> names = {"cube",    "sphere", "plane",    "quad",
                                                 "diamond", "ramp",   "cylinder", "pyramid"};
  return names;
}

std::shared_ptr<Mesh> make_builtin_mesh(const std::string& name) {
  if (name == "cube") return make_cube();
  if (name == "sphere") {
    // 720 triangles from 64 pixels across, 168 down to 24, 64 below (flat facets hide the difference).
    auto coarse = make_sphere_mesh("sphere 12x8", 12, 8);
    coarse->set_coarser(make_sphere_mesh("sphere 8x5", 8, 5), 24);
    auto sphere = make_sphere_mesh("sphere", 24, 16);
    sphere->set_coarser(std::move(coarse), 64);
    return sphere;
  }
  if (name == "plane") return make_plane();
  if (name == "quad") return make_quad();
  if (name == "diamond") return make_diamond();
  if (name == "ramp") return make_ramp();
  if (name == "cylinder") return make_cylinder_mesh("cylinder", 20);
  if (name == "pyramid") return make_pyramid();
  return nullptr;
}

}  // namespace qe
