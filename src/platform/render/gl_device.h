#pragma once
// The GL side of the renderer: programs, GPU copies of meshes and textures, the streaming buffers, and the
// submission of a FramePlan. Needs a current context with the gl:: table loaded, and is used only on the
// thread that owns it.
//
// Meshes and textures stay plain CPU data. The device keeps the map from their ids to GL objects, uploads on
// first draw and again when the version moves on, and holds a weak reference to each: after drawing, the GL
// objects of every mesh and texture whose last shared_ptr has gone (on whatever thread) are deleted. A
// texture not drawn for kIdleFrames gives its GPU copy up as well (its pixels stay on the CPU side, and its
// next draw uploads them again): the driver holds what the screen shows lately, not every theme, picture and
// text size ever drawn, so a long session's memory stays flat.
#include <cstdint>
#include <memory>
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
  // Ten seconds of frames at the game's 60 a second: a theme of the last run, the shop's pictures once the
  // shop is left, a text size no longer shown.
  static constexpr uint64_t kIdleFrames = 600;
  // GPU copies held right now (the white texture and the streaming buffers not counted).
  size_t live_textures() const { return textures_.size(); }
  size_t live_meshes() const { return meshes_.size(); }

 private:
  struct Program {
    GLuint id = 0;
    GLint view_proj = -1, camera = -1, light_dir = -1, light_color = -1, ambient = -1, fog_color = -1,
          fog = -1;
    GLint screen = -1, tint = -1;
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> source;  // expired: free at the end of the frame
  };
  struct GpuTexture {
    GLuint name = 0;
    uint64_t version = 0;
    uint64_t drawn = 0;                                    // the last frame that drew it
    bool repeat = false, linear = false, mipmaps = false;  // as uploaded
    bool white = false;  // every texel is opaque white (drawn as no texture)
    std::weak_ptr<const Texture> source;
  };
  Program build_program(const char* name, const char* vs, const char* fs, const char* defines);
  const GpuMesh& gpu_mesh(const Mesh& m);
  void upload(const Mesh& m, GpuMesh& g);
  // white_ for no texture or one with no pixels.
  GLuint gpu_texture(const Texture* t);
  // white_ also for a texture that is opaque white all over (the shader then skips the fetch).
  GLuint plain_or_texture(const Texture* t);
  // The texture's GPU copy, uploaded or refreshed as needed; null for no texture or one with no pixels.
  const GpuTexture* gpu_copy(const Texture* t);
  void upload(const Texture& t, GpuTexture& g) const;
  // Only rows [first, end) of level 0 (a texture without mipmaps whose other rows the copy holds already).
  void upload_rows(const Texture& t, GpuTexture& g, int first, int end) const;
  void set_scene_uniforms(const Program& p, const SceneParams& s);
  void draw_meshes(const std::vector<MeshBatch>& batches, const SceneParams& s);
  void draw_trails(const FramePlan& plan);
  void draw_ui(const FramePlan& plan);
  // After drawing: frees the GPU copies whose mesh or texture is gone, and those of textures long undrawn.
  void release_unused();
  void queue_release(const GpuMesh& g);
  void delete_released();

  bool ok_ = false;
  // Mipmapped textures sample the nearer level only, not a blend of two (software rasterisers).
  bool one_mip_level_only_ = false;
  uint64_t frame_ = 0;  // frames drawn
  GLint target_fbo_ = 0;
  int last_width_ = 0, last_height_ = 0;
  // Meshes: [lit][textured]. UI: plain colour, texture x colour, glyph coverage x colour, glyphs with
  // outline.
  Program mesh_[2][2], trail_, ui_plain_, ui_textured_, ui_alpha_, ui_outlined_;
  GLuint white_ = 0;
  // The UI samples level 0 only, whatever mipmaps a texture has: it draws at pixel scale, and full trilinear
  // filtering costs dearly where pixels are expensive. [linear][repeat]
  GLuint ui_samplers_[2][2] = {};
  GLuint instance_vbo_ = 0;
  GLuint trail_vao_ = 0, trail_vbo_ = 0;
  GLuint ui_vao_ = 0, ui_vbo_ = 0, ui_ibo_ = 0;
  size_t ui_index_quads_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;       // by Mesh::id()
  std::unordered_map<uint64_t, GpuTexture> textures_;  // by Texture::id()
  struct ReleaseQueue {                                // GL names to delete together, after drawing
    std::vector<GLuint> vertex_arrays, buffers, textures;
  } release_;
};

}  // namespace qe
