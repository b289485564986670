#pragma once
// The floors for the renderer's benchmarks: the least a program can do to show the same instances with raw
// GL. Both draw a frame's visible instances from one instance buffer uploaded each frame, one instanced draw
// a mesh run, in one program, with none of the engine's machinery (no sorting of their own, no materials, no
// state tracking, no UI):
// - RenderFloor, the unlit floor: one flat colour an instance (no texture, no light, no fog). The figures of
//   earlier sessions are against it.
// - ShadedFloor: what the player sees of those instances: the same meshes, the game's textures bound with
//   the same filtering, the same per-vertex light and per-pixel fog, blending where the game blends.
// Neither draws the UI or the trails.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/gl.h"
#include "platform/render/mesh.h"

namespace qe {
class FramePlan;
class Texture;
}  // namespace qe

namespace bench {

struct FloorInstance {
  qe::Mat4 model;
  qe::Color color;
};

// GPU copies of meshes, made on first sight: positions, normals and texture coordinates, and the instance
// attributes 3-8 enabled with a divisor of one.
class FloorMeshes {
 public:
  struct Gpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
  };
  ~FloorMeshes();
  const Gpu& get(const qe::Mesh& mesh);

 private:
  std::unordered_map<uint64_t, Gpu> meshes_;
};

class RenderFloor {
 public:
  RenderFloor(int width, int height);
  ~RenderFloor();
  // One mesh, these instances.
  void draw(const qe::Mat4& view_proj, const qe::Mesh& mesh, const std::vector<FloorInstance>& instances,
            qe::Color clear);
  // Every mesh instance a frame of the renderer drew (its visible ones), in its runs.
  void draw(const qe::FramePlan& plan);

 private:
  void begin(const qe::Mat4& view_proj, qe::Color clear);

  GLuint program_ = 0, instances_ = 0;
  GLint view_proj_ = -1, target_ = 0;
  FloorMeshes meshes_;
  int width_, height_;
};

class ShadedFloor {
 public:
  ShadedFloor(int width, int height);
  ~ShadedFloor();
  void draw(const qe::FramePlan& plan);

 private:
  struct Gpu {
    GLuint name = 0;
    uint64_t version = 0;
    uint64_t drawn = 0;  // the frame it was last drawn in
  };
  GLuint texture(const qe::Texture* t);
  // Gives up the copies of textures undrawn for as long as the game's device keeps them (the themes of
  // earlier runs), so that the floor's memory does not climb over a long run while the game's stays flat.
  void release_idle();

  GLuint program_ = 0, instances_ = 0, white_ = 0;
  GLint target_ = 0;
  GLint view_proj_ = -1, camera_ = -1, fog_ = -1, fog_color_ = -1, tint_ = -1;
  GLint light_dir_ = -1, light_color_ = -1, ambient_ = -1, sky_ = -1;
  FloorMeshes meshes_;
  std::unordered_map<uint64_t, Gpu> textures_;
  uint64_t frame_ = 0;
  bool nearest_mip_;  // as the game samples mipmaps on a software rasteriser
  int width_, height_;
};

}  // namespace bench
