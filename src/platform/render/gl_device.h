#pragma once
// The GL side of the renderer: programs, GPU copies of meshes and textures, the streaming buffers, and the
// submission of a FramePlan. Needs a current context with the gl:: table loaded.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/frame_plan.h"
#include "platform/render/gl.h"

namespace qe {

class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // False when a program failed to build (the message went to stderr): the renderer falls back to null mode.
  bool ok() const { return ok_; }
  void draw(const FramePlan& plan);
  // The last drawn frame, RGBA, row 0 on top.
  bool read_pixels(std::vector<uint8_t>& rgba, int& width, int& height);

 private:
  struct Program {
    GLuint id = 0;
    GLint view_proj = -1, camera = -1, light_dir = -1, light_color = -1, ambient = -1, fog_color = -1,
          fog = -1;
    GLint screen = -1;
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
  };
  Program build_program(const char* name, const char* vs, const char* fs, const char* defines);
  const GpuMesh& gpu_mesh(const Mesh& m);
  GLuint gpu_texture(const Texture* t);
  // white_ for no texture and for a texture that is opaque white all over (the shader then skips the fetch).
  GLuint plain_or_texture(const Texture* t);
  void set_scene_uniforms(const Program& p, const SceneParams& s);
  void draw_meshes(const std::vector<MeshBatch>& batches, const SceneParams& s);
  void draw_trails(const FramePlan& plan);
  void draw_ui(const FramePlan& plan);
  void free_released_textures();
  static void on_texture_released(uint64_t owner, uint32_t id);

  bool ok_ = false;
  uint64_t serial_;
  GLint target_fbo_ = 0;
  int last_width_ = 0, last_height_ = 0;
  // Meshes: [lit][textured]. UI: plain colour, texture x colour, glyph coverage x colour.
  Program mesh_[2][2], trail_, ui_plain_, ui_textured_, ui_alpha_;
  GLuint white_ = 0;
  // The UI samples level 0 only, whatever mipmaps a texture has: it draws at pixel scale, and full trilinear
  // filtering costs dearly where pixels are expensive. [linear][repeat]
  GLuint ui_samplers_[2][2] = {};
  GLuint instance_vbo_ = 0;
  GLuint trail_vao_ = 0, trail_vbo_ = 0;
  GLuint ui_vao_ = 0, ui_vbo_ = 0, ui_ibo_ = 0;
  size_t ui_index_quads_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<GLuint, bool> textures_;  // every texture name this device made
  std::vector<GLuint> released_;
};

}  // namespace qe
