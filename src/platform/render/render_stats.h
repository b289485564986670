#pragma once
// What a frame drew (without GL: what it would have drawn), for the state dump, tests and benchmarks.
#include <cstddef>
#include <cstdint>

namespace qe {

struct RenderStats {
  int draw_calls = 0;     // 3D batches, trails and UI batches of the last frame
  int instances = 0;      // mesh instances drawn
  int64_t triangles = 0;  // triangles of the 3D meshes and trails
  int ui_quads = 0;
  int trails = 0;  // trails with at least one segment
  size_t live_materials = 0;
  // GPU copies the GL device holds after the frame (0 without GL): flat while textured objects come and go.
  size_t gpu_textures = 0, gpu_meshes = 0;
  uint64_t frames = 0;  // frames rendered so far
};

}  // namespace qe
