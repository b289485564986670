#pragma once
// The floor for the renderer's benchmark: the least a program can do to show the same instances with raw GL
// (one shader, one instance buffer uploaded each frame, one instanced draw). The renderer's frame is measured
// against it.
#include <vector>

#include "platform/core/types.h"
#include "platform/render/gl.h"
#include "platform/render/mesh.h"

namespace bench {

struct FloorInstance {
  qe::Mat4 model;
  qe::Color color;
};

class RenderFloor {
 public:
  RenderFloor(const qe::Mesh& mesh, int width, int height);
  ~RenderFloor();
  void draw(const qe::Mat4& view_proj, const std::vector<FloorInstance>& instances, qe::Color clear);

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, instances_ = 0;
  GLint view_proj_ = -1, target_ = 0;
  GLsizei index_count_ = 0;
  int width_, height_;
};

}  // namespace bench
