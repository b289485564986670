/*
 * Builds a tileable relief of flat triangles and looks up its colour at a point. The constructor
 * fixes shapes, light and ids, two facets per cell in row order, and at() finds facets by that
 * order, so the two must change together. The colours come from FacetMesh::colour, which has to
 * run before at() is used.
 */
#include "facets.h"

#include <cmath>

#include "noise.h"

namespace quillane::imggen {

FacetMesh::FacetMesh(int cells, float cell_px, float relief, uint32_t seed) : cells_(cells), cell_(cell_px) {
  // Hashes take the wrapped index but the position does not: with 8 cells, corner(8, j) has the
  // jitter and height of corner(0, j), 8 cells further right, so opposite borders match.
  auto wrap_i = [cells](int i) { return ((i % cells) + cells) % cells; };
  auto corner = [&](int i, int j) {
    const uint32_t h = hash(wrap_i(i), wrap_i(j), seed);
    const vec2 jitter = vec2(unit(h), unit(hash(h))) - 0.5f;
    return vec3((vec2(float(i), float(j)) + jitter * 0.55f) * cell_px,
                unit(hash(wrap_i(i), wrap_i(j), seed ^ 0x51ed27u)) * relief);
  };
  const vec3 sun = glm::normalize(vec3(-0.55f, -0.7f, 0.9f));
  auto add = [&](vec3 a, vec3 b, vec3 c, uint32_t id) {
    Facet f{};
    f.shape = Triangle(vec2(a), vec2(b), vec2(c));
    vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    if (normal.z < 0) normal = -normal;
    f.light = std::max(0.f, glm::dot(normal, sun));
    f.id = id;
    facets_.push_back(f);
  };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const vec3 v0 = corner(i, j), v1 = corner(i + 1, j), v2 = corner(i + 1, j + 1), v3 = corner(i, j + 1);
      const uint32_t id = hash(i, j, seed ^ 0x77u);
      if (hash(i, j, seed ^ 0xa5a5u) & 1u) {
        add(v0, v1, v2, id);
        add(v0, v2, v3, hash(id));
      } else {
        add(v0, v1, v3, id);
        add(v1, v2, v3, hash(id));
      }
    }
}

Triangle::Triangle(vec2 a, vec2 b, vec2 c) {
  // Wind the corners one way so every edge normal points outwards.
  if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(b, c);
  const std::array<vec2, 3> v = {a, b, c};
  for (size_t e = 0; e < 3; ++e) {
    const vec2 p0 = v[e], p1 = v[(e + 1) % 3];
    // With y down, an edge from (0, 0) to (1, 0) gets the normal (0, -1), away from a third corner
    // at (0, 1).
    const vec2 n = glm::normalize(vec2(p1.y - p0.y, p0.x - p1.x));
    edges_[e] = vec3(n, -glm::dot(n, p0));
  }
}

vec3 FacetMesh::at(vec2 p) const {
  const int ci = floor_int(p.x / cell_), cj = floor_int(p.y / cell_);
  // Most pixels lie well inside one facet, nothing to blend there: try the own cell's two
  // first and stop as soon as one holds the pixel.
  std::array<const Facet*, 18> near;
  std::array<vec2, 18> local;
  std::array<float, 18> dist;
  int n = 0;
  auto consider = [&](int i, int j) {
    // i and j stay within one cell of the grid, so a single fold wraps them.
    const int ii = i < 0 ? i + cells_ : (i >= cells_ ? i - cells_ : i);
    const int jj = j < 0 ? j + cells_ : (j >= cells_ ? j - cells_ : j);
    for (size_t k = 0; k < 2; ++k) {
      near[size_t(n)] = &facets_[(size_t(jj) * size_t(cells_) + size_t(ii)) * 2 + k];
      // The point moves instead of the stored triangle: with 8 cells, i = -1 reads column 7 and
      // shifts p right by 8 cells.
      local[size_t(n)] = p - vec2(float(i - ii), float(j - jj)) * cell_;
      dist[size_t(n)] = near[size_t(n)]->shape(local[size_t(n)]);
      // Facets that do not hold the point measure 0 or more, so blend_facets would clamp t to 1
      // here anyway. n is not advanced, which leaves the hit at near[n] for the caller.
      if (dist[size_t(n)] < -1.f) return true;
      ++n;
    }
    return false;
  };
  if (consider(ci, cj)) return near[size_t(n)]->colour;
  for (int j = cj - 1; j <= cj + 1; ++j)
    for (int i = ci - 1; i <= ci + 1; ++i)
      if ((i != ci || j != cj) && consider(i, j)) return near[size_t(n)]->colour;
  return blend_facets(
      n, [&](int i) { return dist[size_t(i)]; }, [&](int i) { return near[size_t(i)]->colour; });
}

}  // namespace quillane::imggen
