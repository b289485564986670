#pragma once
// Meshes: flat-shaded triangle lists made in code. Every face has its own vertices, so each vertex carries
// its face's normal and the shapes read as crisp low-poly facets under one directional light.
//
// Built-in shapes, all centred on the origin and fitting a unit box unless noted:
//   "cube", "sphere" (unit diameter, 24 x 16, with coarser stand-ins for when it is small on screen), "plane"
//   (unit, in x/z, facing +y), "quad" (unit, in x/y, facing -z: toward a camera looking along +z), "diamond"
//   (a cut gem, table up), "ramp" (a wedge: flat bottom, rising toward +z, tall face at +z), "cylinder" (unit
//   diameter and height, along y), "pyramid" (square base, apex up).
// Texture coordinates have v = 0 at the top row of the image, as everywhere in the engine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/resource_stamp.h"

namespace qe {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Plain CPU data, as textures are: the GL device keeps the GPU copy, keyed by id(), and frees it once the
// last shared_ptr to the mesh is gone.
class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
  const std::string& name() const { return name_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangle_count() const { return indices_.size() / 3; }
  // Radius of the sphere around the origin that holds every vertex: the renderer's visibility test.
  float bounding_radius() const { return radius_; }
  // Unique for the life of the program (never reused): the GL device's key for the GPU copy.
  uint64_t id() const { return stamp_.id(); }
  // Moves on when a mesh is assigned over this one: the GPU copy is made again.
  uint64_t version() const { return stamp_.version(); }

  // Level of detail: a coarser stand-in drawn in this mesh's place while it covers fewer than
  // `below_pixels` pixels across on screen (it may have a coarser one of its own). A crash's burst of small
  // spheres then costs a few thousand triangles, not a hundred thousand.
  void set_coarser(std::shared_ptr<const Mesh> coarser, float below_pixels);
  // The mesh to draw at `pixels` across on screen: this one or one of its stand-ins.
  const Mesh& for_size(float pixels) const;

 private:
  std::string name_;
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  float radius_ = 0;
  ResourceStamp stamp_;
  std::shared_ptr<const Mesh> coarser_;
  float coarser_below_ = 0;
};

// The built-in shapes by name (see above); null for an unknown name.
std::shared_ptr<Mesh> make_builtin_mesh(const std::string& name);
const std::vector<std::string>& builtin_mesh_names();

// Builders for shapes with other proportions (the built-ins use these).
std::shared_ptr<Mesh> make_sphere_mesh(const std::string& name, int segments, int rings);
std::shared_ptr<Mesh> make_cylinder_mesh(const std::string& name, int segments);

}  // namespace qe
