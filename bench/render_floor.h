#pragma once
// The floor for the renderer's benchmarks: the least a program can do to show the same instances with raw GL
// (one unlit shader, one instance buffer uploaded each frame, one instanced draw a mesh run). The renderer's
// frame is measured against it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/gl.h"
#include "platform/render/mesh.h"

namespace qe {
class FramePlan;
}

namespace bench {

struct FloorInstance {
  qe::Mat4 model;
  qe::Color color;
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
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
  };
  const GpuMesh& upload(const qe::Mesh& mesh);
  void begin(const qe::Mat4& view_proj, qe::Color clear);
  void draw_run(const GpuMesh& m, size_t first, size_t count, size_t stride, size_t color_offset);

  GLuint program_ = 0, instances_ = 0;
  GLint view_proj_ = -1, target_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  int width_, height_;
};

}  // namespace bench
