/*
 * Turns a FramePlan into OpenGL calls: draw clears the target, marks the areas opaque UI will
 * cover, then draws opaque meshes, transparent meshes, trails and the UI, in that order. Meshes
 * and textures are uploaded the first time a batch uses them and kept in maps keyed by the
 * source's id, with a version beside each GL name that tells when to upload again. Each draw ends
 * by deleting the copies whose source is gone. A one-texel white texture stands in for absent and
 * all-white textures, which lets the draw loops choose shaders that sample nothing. Construction,
 * drawing and destruction all need the GL context current and its functions loaded.
 */
#include "platform/render/gl_device.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/render/render_log.h"
#include "platform/render/shader_sources.h"

namespace qe {

namespace {
// Returns the shader name, which the caller must delete, or 0 after logging the driver's message.
// The null length array passed to ShaderSource makes GL read the text up to its terminating zero.
GLuint compile(GLenum kind, const std::string& src, const char* what) {
  GLuint s = gl::CreateShader(kind);
  const char* text = src.c_str();
  gl::ShaderSource(s, 1, &text, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    render_warn(std::string("the ") + what + " shader does not compile: " + log);
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

// Must stay in step with gl_format below: TexImage2D takes both, and they have to name the same
// channels. A format that is neither r8 nor rg8 falls through to four channels.
GLint gl_internal(TexelFormat f) {
  return f == TexelFormat::r8 ? GL_R8 : f == TexelFormat::rg8 ? GL_RG8 : GL_RGBA8;
}
GLenum gl_format(TexelFormat f) {
  return f == TexelFormat::r8 ? GL_RED : f == TexelFormat::rg8 ? GL_RG : GL_RGBA;
}

// Power-of-two textures get their smaller levels made here rather than by glGenerateMipmap: under Mesa's
// software GL the first glGenerateMipmap compiles the driver's blit shaders, about 100 ms of a cold start.
// Each texel averages its four in the level above as that blit does (each pair in a row first, halves
// rounded up), so the levels match Mesa's bit for bit. Other sizes keep glGenerateMipmap (their levels do not
// halve evenly). False: nothing uploaded past level 0.
bool upload_mip_chain(const Texture& t, GLint internal, GLenum format) {
  // Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, but 96 & 95 is
  // 64. The test for n > 0 keeps 0 out, which would pass otherwise.
  auto pow2 = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
  int w = t.width(), h = t.height();
  if (!pow2(w) || !pow2(h)) return false;
  const int n = t.texel_bytes();
  std::vector<uint8_t> src = t.rgba(), dst;
  // Runs until both sides are 1, since GL counts a mipmapped texture as complete only with the
  // whole chain. An 8x2 texture gets 4x1, 2x1 and 1x1 as levels 1 to 3; a 1x1 texture needs none
  // and still returns true.
  for (GLint level = 1; w > 1 || h > 1; ++level) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    dst.resize(size_t(nw) * size_t(nh) * size_t(n));
    // With an offset of 0 a texel is averaged with itself, (2p + 1) >> 1 = p, so a side that is
    // already 1 passes through unchanged and nothing past the edge is read.
    const int dx = w > 1 ? n : 0;  // the texel to the right, in bytes (none in one column)
    const size_t dy = h > 1 ? size_t(w) * size_t(n) : 0;  // the texel below
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        // The top left of the four source texels. In an 8-wide level, x = 3 and y = 1 give row 2,
        // column 6, so texel 22, which is byte 88 at four bytes per texel.
        const uint8_t* p =
            &src[(size_t(y) * (h > 1 ? 2 : 1) * size_t(w) + size_t(x) * (w > 1 ? 2 : 1)) * size_t(n)];
        uint8_t* q = &dst[(size_t(y) * size_t(nw) + size_t(x)) * size_t(n)];
        for (int c = 0; c < n; ++c) {
          // The rounding happens at each step, so the order matters: 10, 11 over 20, 20 gives top
          // 11, bottom 20 and result 16, though the exact mean is 15.25.
          const int top = (p[c] + p[c + dx] + 1) >> 1, bottom = (p[c + dy] + p[c + dy + dx] + 1) >> 1;
          q[c] = uint8_t((top + bottom + 1) >> 1);
        }
      }
    // Writes to whatever texture is bound, so the caller binds it first. It also relies on the
    // caller's unpack alignment of 1, because small levels of one- or two-byte texels have rows
    // shorter than four bytes.
    gl::TexImage2D(GL_TEXTURE_2D, level, internal, nw, nh, 0, format, GL_UNSIGNED_BYTE, dst.data());
    // The level just made is the source of the next; the old source's storage is reused for it,
    // and is large enough because levels only shrink.
    src.swap(dst);
    w = nw;
    h = nh;
  }
  return true;
}
}  // namespace

GlDevice::GlDevice() : one_mip_level_only_(gl::software_rasteriser()) {
  // The framebuffer bound at construction becomes the target of all later drawing and reading, so
  // the wanted one must be bound before the device is created.
  gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_fbo_);
  using namespace shader_src;
  // Indexed [lit][textured], the two conditions draw_meshes uses as subscripts.
  mesh_[1][1] =
      build_program("lit textured mesh", kMeshVertex, kMeshFragment, "#define LIT 1\n#define TEXTURED 1\n");
  mesh_[1][0] = build_program("lit mesh", kMeshVertex, kMeshFragment, "#define LIT 1\n");
  mesh_[0][1] = build_program("unlit textured mesh", kMeshVertex, kMeshFragment, "#define TEXTURED 1\n");
  mesh_[0][0] = build_program("unlit mesh", kMeshVertex, kMeshFragment, "");
  trail_ = build_program("trail", kTrailVertex, kTrailFragment, "");
  ui_plain_ = build_program("plain ui", kUiVertex, kUiFragment, "#define PLAIN 1\n");
  ui_textured_ = build_program("textured ui", kUiVertex, kUiFragment, "");
  ui_alpha_ = build_program("glyph ui", kUiVertex, kUiFragment, "#define ALPHA_ONLY 1\n");
  ui_outlined_ = build_program("outlined glyph ui", kUiVertex, kUiFragment, "#define OUTLINED 1\n");
  // One failed program makes the whole device not ok, but construction carries on, so the
  // destructor finds the same set of objects either way.
  ok_ = trail_.id && ui_plain_.id && ui_textured_.id && ui_alpha_.id && ui_outlined_.id;
  for (auto& row : mesh_)
    for (Program& p : row) ok_ = ok_ && p.id;

  const uint8_t white[4] = {255, 255, 255, 255};
  gl::GenTextures(1, &white_);
  gl::BindTexture(GL_TEXTURE_2D, white_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete, so the filter has to be set.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  gl::GenBuffers(1, &instance_vbo_);
  // A sampler bound to a unit overrides the texture's own filter and wrap settings. The UI
  // therefore reads level 0 only, even from a texture whose parameters ask for mipmaps when a mesh
  // uses it.
  for (int linear = 0; linear < 2; ++linear)
    for (int repeat = 0; repeat < 2; ++repeat) {
      GLuint& s = ui_samplers_[linear][repeat];
      gl::GenSamplers(1, &s);
      const GLint filter = linear ? GL_LINEAR : GL_NEAREST, wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      gl::SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
      gl::SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
      gl::SamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
      gl::SamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    }

  gl::GenVertexArrays(1, &trail_vao_);
  gl::GenBuffers(1, &trail_vbo_);
  gl::BindVertexArray(trail_vao_);
  // VertexAttribPointer stores the buffer bound at that moment in the vertex array, so the buffer
  // must be bound first. draw_trails can then refill the buffer without describing the layout
  // again.
  gl::BindBuffer(GL_ARRAY_BUFFER, trail_vbo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex), nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                          reinterpret_cast<void*>(offsetof(TrailVertex, color)));

  gl::GenVertexArrays(1, &ui_vao_);
  gl::GenBuffers(1, &ui_vbo_);
  gl::GenBuffers(1, &ui_ibo_);
  gl::BindVertexArray(ui_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  // The index buffer binding belongs to the vertex array, so it is made while ui_vao_ is bound,
  // and binding ui_vao_ later brings it back.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, outline)));
  gl::BindVertexArray(0);
}

GlDevice::~GlDevice() {
  for (auto& [id, m] : meshes_) queue_release(m);
  for (auto& [id, t] : textures_) release_.textures.push_back(t.name);
  delete_released();
  gl::DeleteTextures(1, &white_);
  // The four samplers lie in a row in the 2x2 array, so the address of the first serves as a list
  // of four names.
  gl::DeleteSamplers(4, &ui_samplers_[0][0]);
  GLuint buffers[] = {instance_vbo_, trail_vbo_, ui_vbo_, ui_ibo_};
  gl::DeleteBuffers(4, buffers);
  GLuint vaos[] = {trail_vao_, ui_vao_};
  gl::DeleteVertexArrays(2, vaos);
  for (Program* p : {&mesh_[0][0], &mesh_[0][1], &mesh_[1][0], &mesh_[1][1], &trail_, &ui_plain_,
                     &ui_textured_, &ui_alpha_, &ui_outlined_})
    if (p->id) gl::DeleteProgram(p->id);
}

void GlDevice::release_unused() {
  // Nothing of this frame is drawn after this point, and a weak reference expires once, for good: an expired
  // entry is never looked up again.
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.source.expired()) {
      // The names are queued before the erase, which destroys the entry holding them; erase then
      // returns the next valid iterator.
      queue_release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  // Unlike meshes, a texture also goes while its source still lives, once kIdleFrames frames have
  // passed since it was last requested. Should it be drawn again, gpu_copy finds no entry and
  // uploads it anew.
  for (auto it = textures_.begin(); it != textures_.end();)
    if (it->second.source.expired() || frame_ - it->second.drawn >= kIdleFrames) {
      release_.textures.push_back(it->second.name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  delete_released();
}

// Only notes the names; delete_released does the deleting. The caller must drop or stop using the
// entry afterwards, or its names would be queued twice.
void GlDevice::queue_release(const GpuMesh& g) {
  release_.vertex_arrays.push_back(g.vao);
  release_.buffers.push_back(g.vbo);
  release_.buffers.push_back(g.ibo);
}

void GlDevice::delete_released() {
  if (!release_.vertex_arrays.empty())
    gl::DeleteVertexArrays(GLsizei(release_.vertex_arrays.size()), release_.vertex_arrays.data());
  if (!release_.buffers.empty()) gl::DeleteBuffers(GLsizei(release_.buffers.size()), release_.buffers.data());
  if (!release_.textures.empty())
    gl::DeleteTextures(GLsizei(release_.textures.size()), release_.textures.data());
  // The lists must be emptied after deletion: GL may hand the same names out again, and a stale
  // entry would then delete a live object.
  release_.vertex_arrays.clear();
  release_.buffers.clear();
  release_.textures.clear();
}

// Compiles and links one variant of a shader pair; the defines choose the variant. On failure it
// logs and returns the default Program, whose id the constructor tests.
GlDevice::Program GlDevice::build_program(const char* name, const char* vs, const char* fs,
                                          const char* defines) {
  Program p;
  // The version line has to come before everything else in a GLSL source, so the defines go after
  // the prefix and ahead of the shader text.
  const std::string prefix = std::string(gl::shader_prefix()) + defines;
  GLuint v = compile(GL_VERTEX_SHADER, prefix + vs, name);
  GLuint f = compile(GL_FRAGMENT_SHADER, prefix + fs, name);
  if (!v || !f) return p;
  GLuint id = gl::CreateProgram();
  // No attribute locations are bound before linking, so the shader text itself has to fix the
  // numbers that the VertexAttribPointer calls use.
  gl::AttachShader(id, v);
  gl::AttachShader(id, f);
  gl::LinkProgram(id);
  // An attached shader is only marked here; GL frees it together with the program.
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetProgramInfoLog(id, sizeof log, nullptr, log);
    render_warn(std::string("the ") + name + " program does not link: " + log);
    gl::DeleteProgram(id);
    return p;
  }
  p.id = id;
  // A uniform that the variant lacks, or that the compiler dropped, gives -1. GL ignores writes to
  // location -1, and set_scene_uniforms tests for it to skip whole groups.
  p.view_proj = gl::GetUniformLocation(id, "u_view_proj");
  p.camera = gl::GetUniformLocation(id, "u_camera");
  p.light_dir = gl::GetUniformLocation(id, "u_light_dir");
  p.light_color = gl::GetUniformLocation(id, "u_light_color");
  p.ambient = gl::GetUniformLocation(id, "u_ambient");
  p.fog_color = gl::GetUniformLocation(id, "u_fog_color");
  p.fog = gl::GetUniformLocation(id, "u_fog");
  p.screen = gl::GetUniformLocation(id, "u_screen");
  p.tint = gl::GetUniformLocation(id, "u_tint");
  // Uniform1i writes to the current program, hence UseProgram first. The sampler stays on unit 0
  // for good, which is where the draw loops bind; uploads use unit 1.
  gl::UseProgram(id);
  if (GLint tex = gl::GetUniformLocation(id, "u_texture"); tex >= 0) gl::Uniform1i(tex, 0);
  return p;
}

// A new id creates the GL objects and uploads, an unchanged version returns at once, and a changed
// version uploads again. An upload leaves vertex array 0 bound, so the caller must bind the
// returned one afterwards.
const GlDevice::GpuMesh& GlDevice::gpu_mesh(const Mesh& m) {
  auto [it, fresh] = meshes_.try_emplace(m.id());
  GpuMesh& g = it->second;
  if (fresh) {
    gl::GenVertexArrays(1, &g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::GenBuffers(1, &g.ibo);
    // If no shared_ptr owns the mesh, this reference is empty and counts as expired, so
    // release_unused drops the copy at the end of the frame.
    g.source = m.weak_from_this();
  } else if (g.version == m.version()) {
    return g;
  }
  upload(m, g);  // a changed mesh keeps its buffers: the new data replaces the old storage
  return g;
}

void GlDevice::upload(const Mesh& m, GpuMesh& g) {
  g.version = m.version();
  g.index_count = GLsizei(m.indices().size());
  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices().size() * sizeof(MeshVertex)), m.vertices().data(),
                 GL_STATIC_DRAW);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices().size() * sizeof(uint32_t)),
                 m.indices().data(), GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Attributes 3 to 8 advance once per instance instead of once per vertex. Their pointers are
  // left unset here, because draw_meshes aims them at each batch's part of the instance buffer.
  for (GLuint a = 3; a <= 8; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribDivisor(a, 1);
  }
  gl::BindVertexArray(0);
}

// Returns null for a missing texture, one without area, or one with fewer bytes than its size
// calls for, which would make GL read past the end of the pixels. The pointer leads into
// textures_, so it must not be kept past release_unused.
const GlDevice::GpuTexture* GlDevice::gpu_copy(const Texture* t) {
  if (!t || t->width() <= 0 || t->height() <= 0 ||
      t->rgba().size() < size_t(t->width()) * size_t(t->height()) * size_t(t->texel_bytes()))
    return nullptr;
  auto [it, fresh] = textures_.try_emplace(t->id());
  GpuTexture& g = it->second;
  // Set on every request, not just on upload, since release_unused counts idle frames from it.
  g.drawn = frame_;
  if (fresh) {
    gl::GenTextures(1, &g.name);
    g.source = t->weak_from_this();
  } else if (g.repeat == t->repeat && g.linear == t->linear && g.mipmaps == t->mipmaps) {
    if (g.version == t->version()) return &g;
    int first = 0, end = 0;
    // Sending only the changed rows is limited to textures without mipmaps, because the smaller
    // levels would keep the old picture. If no row range is available, the full upload below runs.
    if (!t->mipmaps && t->rows_changed_since(g.version, first, end)) {
      upload_rows(*t, g, first, end);
      return &g;
    }
  }
  upload(*t, g);  // a changed texture keeps its GL name: the new level 0 replaces the old storage
  return &g;
}

void GlDevice::upload(const Texture& t, GpuTexture& g) const {
  // On a unit of its own, so that an upload between two draws leaves the texture the draws bound in place.
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, g.name);
  // GL assumes rows padded to four bytes by default; a 3-wide r8 texture has 3-byte rows and would
  // come out skewed.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint internal = gl_internal(t.format());
  const GLenum format = gl_format(t.format());
  gl::TexImage2D(GL_TEXTURE_2D, 0, internal, t.width(), t.height(), 0, format, GL_UNSIGNED_BYTE,
                 t.rgba().data());
  const bool mipmaps_here = t.mipmaps && upload_mip_chain(t, internal, format);
  const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.linear ? GL_LINEAR : GL_NEAREST);
  GLint min = t.linear ? GL_LINEAR : GL_NEAREST;
  if (t.mipmaps) {
    if (!mipmaps_here) gl::GenerateMipmap(GL_TEXTURE_2D);
    // Blending two levels doubles the texel reads of every pixel; where the CPU shades the pixels, the nearer
    // level alone looks the same on the game's soft-edged surfaces and costs half.
    min = !t.linear             ? GL_NEAREST_MIPMAP_NEAREST
          : one_mip_level_only_ ? GL_LINEAR_MIPMAP_NEAREST
                                : GL_LINEAR_MIPMAP_LINEAR;
  }
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  // The draw loops bind textures without choosing a unit, so unit 0 must be active again.
  gl::ActiveTexture(GL_TEXTURE0);
  g.version = t.version();
  g.repeat = t.repeat;
  g.linear = t.linear;
  g.mipmaps = t.mipmaps;
  // Limited to rgba8 because the other formats do not sample as white: a full r8 texel reads as
  // (1, 0, 0, 1). Alpha has to be 255 as well.
  g.white = t.format() == TexelFormat::rgba8 &&
            std::all_of(t.rgba().begin(), t.rgba().end(), [](uint8_t v) { return v == 255; });
}

// Replaces rows first up to but not including end in the existing storage. Clamping end to at
// least first keeps the count from going negative: rows -2 to 5 of a 4-row texture become 0 to 4.
void GlDevice::upload_rows(const Texture& t, GpuTexture& g, int first, int end) const {
  first = std::clamp(first, 0, t.height());
  end = std::clamp(end, first, t.height());
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, g.name);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const size_t row = size_t(t.width()) * size_t(t.texel_bytes());
  // For a 64-wide rgba8 texture a row is 256 bytes, so rows 10 to 12 cover bytes 2560 up to 3072.
  const auto from = t.rgba().begin() + ptrdiff_t(size_t(first) * row),
             to = from + ptrdiff_t(size_t(end - first) * row);
  // For an empty range from may be the end iterator, which must not be dereferenced.
  if (end > first)
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, t.width(), end - first, gl_format(t.format()),
                      GL_UNSIGNED_BYTE, &*from);
  gl::ActiveTexture(GL_TEXTURE0);
  g.version = t.version();
  // Can only turn white off. The other rows are not looked at, so a texture that becomes white row
  // by row counts as white only after its next full upload.
  g.white = g.white && std::all_of(from, to, [](uint8_t v) { return v == 255; });
}

GLuint GlDevice::gpu_texture(const Texture* t) {
  const GpuTexture* g = gpu_copy(t);
  return g ? g->name : white_;
}

GLuint GlDevice::plain_or_texture(const Texture* t) {
  const GpuTexture* g = gpu_copy(t);
  // Texel times colour is the colour where every texel is 1: the UI's white sprite costs no fetch per pixel.
  return g && !g->white ? g->name : white_;
}

void GlDevice::set_scene_uniforms(const Program& p, const SceneParams& s) {
  gl::UseProgram(p.id);
  if (p.view_proj < 0) return;  // a program the compiler stripped to nothing
  gl::UniformMatrix4fv(p.view_proj, 1, GL_FALSE, &s.view_proj[0][0]);
  gl::Uniform3fv(p.camera, 1, &s.camera_position[0]);
  gl::Uniform3fv(p.fog_color, 1, &s.fog_color[0]);
  gl::Uniform2f(p.fog, s.fog_start, s.fog_end);
  gl::Uniform4fv(p.tint, 1, &s.tint[0]);
  // Unlit programs have no light direction, so one test skips all three lighting uniforms.
  if (p.light_dir >= 0) {
    gl::Uniform3fv(p.light_dir, 1, &s.light_direction[0]);
    gl::Uniform3fv(p.light_color, 1, &s.light_color[0]);
    gl::Uniform3fv(p.ambient, 1, &s.ambient[0]);
  }
}

// Draws the batches in the order given and changes program or texture only when they differ from
// the previous ones. The instance buffer must already hold the plan's instances.
void GlDevice::draw_meshes(const std::vector<MeshBatch>& batches, const SceneParams& s) {
  const Program* current = nullptr;
  GLuint bound_texture = UINT32_MAX;
  for (const MeshBatch& b : batches) {
    const GLuint tex = plain_or_texture(b.texture);
    // A plain surface skips the texture fetch altogether.
    const Program* p = &mesh_[b.shader->lit][tex != white_];
    if (p != current) {
      set_scene_uniforms(*p, s);
      current = p;
    }
    // The plain shaders sample nothing, so white is not bound and bound_texture keeps describing
    // unit 0. Textures A, white, A therefore need a single bind.
    if (tex != bound_texture && tex != white_) {
      gl::BindTexture(GL_TEXTURE_2D, tex);
      bound_texture = tex;
    }
    const GpuMesh& m = gpu_mesh(*b.mesh);
    gl::BindVertexArray(m.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    // The draw call has no parameter for a first instance, so the attribute pointers are moved
    // instead: a batch with first_instance 10 starts 10 * sizeof(InstanceData) bytes in. The
    // pointers live in the mesh's vertex array, which may serve several batches, so they are set
    // for each one.
    const size_t base = size_t(b.first_instance) * sizeof(InstanceData);
    // A matrix takes four attribute slots, 3 to 6, one Vec4 in each.
    for (GLuint c = 0; c < 4; ++c)
      gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + c * sizeof(Vec4)));
    gl::VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    gl::VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<void*>(base + offsetof(InstanceData, uv_transform)));
    gl::DrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr,
                              GLsizei(b.instance_count));
  }
}

// Relies on the state draw has set for transparent things: blending on, depth test on, depth
// writes off. The vertices form a plain triangle list, three to a triangle.
void GlDevice::draw_trails(const FramePlan& plan) {
  if (plan.trail_vertices.empty()) return;
  set_scene_uniforms(trail_, plan.scene);
  gl::BindVertexArray(trail_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, trail_vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.trail_vertices.size() * sizeof(TrailVertex)),
                 plan.trail_vertices.data(), GL_STREAM_DRAW);
  // Shows the triangles from both sides. Culling stays off afterwards, which suits the UI, and
  // draw turns it on again for the next frame's meshes.
  gl::Disable(GL_CULL_FACE);
  gl::DrawArrays(GL_TRIANGLES, 0, GLsizei(plan.trail_vertices.size()));
}

void GlDevice::draw_ui(const FramePlan& plan) {
  if (plan.ui_batches.empty()) return;
  const size_t quads = plan.ui_vertices.size() / 4;
  gl::BindVertexArray(ui_vao_);
  if (quads > ui_index_quads_) {
    // The same two triangles per quad, grown to the largest list seen so far.
    ui_index_quads_ = std::max(quads, ui_index_quads_ * 2);
    std::vector<uint32_t> idx;
    idx.reserve(ui_index_quads_ * 6);
    // Quad 2 owns vertices 8 to 11 and gets the indices 8, 9, 10, 8, 10, 11.
    for (uint32_t q = 0; q < ui_index_quads_; ++q)
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                   GL_STATIC_DRAW);
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.ui_vertices.size() * sizeof(UiVertex)),
                 plan.ui_vertices.data(), GL_STREAM_DRAW);
  // Without a depth test the batches cover one another purely by their order in the list.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  // Alpha is blended with a source factor of one so that an opaque target stays opaque: alpha 0.5
  // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Program* current = nullptr;
  // These two mirror the GL state at this point, blending just enabled and the scissor off since
  // draw's clears; the loop issues calls only when they change.
  bool scissor = false, blending = true;
  // What the batches before bound (the meshes' texture is not known here: the first bind always happens).
  GLuint bound_texture = UINT32_MAX, bound_sampler = UINT32_MAX;
  Vec4 clip(0);  // the scissor rectangle last set
  // The tint each UI program was last given (programs keep their uniforms between frames: set every frame).
  Tint tints[4];
  bool tint_set[4] = {false, false, false, false};
  const Program* programs[4] = {&ui_plain_, &ui_textured_, &ui_alpha_, &ui_outlined_};
  for (const UiBatch& b : plan.ui_batches) {
    const GLuint tex = b.alpha_only ? gpu_texture(b.texture) : plain_or_texture(b.texture);
    // Outlined wins over glyph, and both win over plain, so a glyph batch without a texture still
    // uses its own shader and samples the white texel.
    const int kind = b.outlined ? 3 : b.alpha_only ? 2 : tex == white_ ? 0 : 1;
    const Program* p = programs[kind];
    if (p != current) {
      gl::UseProgram(p->id);
      gl::Uniform2f(p->screen, float(plan.width), float(plan.height));
      current = p;
    }
    if (!tint_set[kind] || tints[kind] != b.tint) {
      gl::Uniform4fv(p->tint, 1, &b.tint[0]);
      tints[kind] = b.tint;
      tint_set[kind] = true;
    }
    if (p != &ui_plain_) {
      if (tex != bound_texture) gl::BindTexture(GL_TEXTURE_2D, bound_texture = tex);
      // A batch without a texture takes the linear, clamped sampler.
      const bool linear = !b.texture || b.texture->linear, repeat = b.texture && b.texture->repeat;
      if (ui_samplers_[linear][repeat] != bound_sampler)
        gl::BindSampler(0, bound_sampler = ui_samplers_[linear][repeat]);
    }
    // Equal flags mean the state is wrong for this batch: blending on for an opaque one, or off
    // for one that needs it.
    if (blending == b.opaque) {
      blending = !b.opaque;
      blending ? gl::Enable(GL_BLEND) : gl::Disable(GL_BLEND);
    }
    // A width of zero or less means no clipping at all, whereas a height of zero or less with a
    // positive width clips everything away.
    if (b.clip.z > 0) {
      if (!scissor) gl::Enable(GL_SCISSOR_TEST);
      scissor = true;
      // GL keeps the rectangle while the test is disabled, so it is remembered across unclipped
      // batches. The starting value has width 0 and can never equal a rectangle that reaches this
      // line.
      if (b.clip != clip)
        gl::Scissor(GLint(b.clip.x), GLint(b.clip.y), GLsizei(std::max(b.clip.z, 0.0f)),
                    GLsizei(std::max(b.clip.w, 0.0f)));
      clip = b.clip;
    } else if (scissor) {
      gl::Disable(GL_SCISSOR_TEST);
      scissor = false;
    }
    // The last argument is a byte offset into the index buffer: first_quad 5 starts at 5 * 6 * 4 =
    // 120.
    gl::DrawElements(GL_TRIANGLES, GLsizei(b.quad_count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(size_t(b.first_quad) * 6 * sizeof(uint32_t)));
  }
  if (scissor) gl::Disable(GL_SCISSOR_TEST);
  // A sampler left on unit 0 would override the filters and mipmaps of the next frame's mesh
  // textures.
  gl::BindSampler(0, 0);
}

void GlDevice::draw(const FramePlan& plan) {
  // Advanced before any texture is requested, so that everything used in this frame carries its
  // number.
  ++frame_;
  last_width_ = plan.width;
  last_height_ = plan.height;
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target_fbo_));
  gl::Viewport(0, 0, plan.width, plan.height);
  // Clears obey the scissor rectangle and the depth mask, so both are reset before the frame is
  // cleared.
  gl::Disable(GL_SCISSOR_TEST);
  gl::ActiveTexture(GL_TEXTURE0);
  const Color& cc = plan.scene.clear_color;
  gl::ClearColor(cc.r, cc.g, cc.b, 1.0f);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (plan.scene.has_camera && (!plan.hidden.empty() || !plan.filled.empty())) {
    // Depth at the near plane where opaque UI will cover the frame: the world's fragments there fail the
    // depth test before they are shaded, and the UI paints those pixels afterwards as before (or they take
    // the quad's colour now, for the quads that are this clear).
    gl::Enable(GL_SCISSOR_TEST);
    const GLfloat nearest = 0;
    for (const glm::ivec4& r : plan.hidden) {
      gl::Scissor(r.x, r.y, r.z, r.w);
      gl::ClearBufferfv(GL_DEPTH, 0, &nearest);
    }
    for (const FramePlan::Fill& f : plan.filled) {
      gl::Scissor(f.rect.x, f.rect.y, f.rect.z, f.rect.w);
      gl::ClearBufferfv(GL_DEPTH, 0, &nearest);
      gl::ClearColor(f.colour.r, f.colour.g, f.colour.b, 1.0f);
      gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    gl::Disable(GL_SCISSOR_TEST);
  }
  if (plan.scene.has_camera) {
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    // The left-handed view mirrors the picture: faces wound counter-clockwise (outside view, right-handed
    // cross product) appear clockwise on screen.
    gl::FrontFace(GL_CW);
    gl::Disable(GL_BLEND);
    if (!plan.instances.empty()) {
      // Opaque and transparent batches share this one upload, each finding its part through
      // first_instance.
      gl::BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.instances.size() * sizeof(InstanceData)),
                     plan.instances.data(), GL_STREAM_DRAW);
    }
    draw_meshes(plan.opaque, plan.scene);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones in front, but they write no depth, so
    // they do not cut out others drawn later behind them.
    gl::DepthMask(GL_FALSE);
    draw_meshes(plan.transparent, plan.scene);
    draw_trails(plan);
    gl::DepthMask(GL_TRUE);
  }
  draw_ui(plan);
  gl::BindVertexArray(0);
  release_unused();
}

// Copies the last drawn frame out of the target. Before a draw with a positive size it returns
// false and leaves the outputs untouched.
bool GlDevice::read_pixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (last_width_ <= 0 || last_height_ <= 0) return false;
  width = last_width_;
  height = last_height_;
  std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(target_fbo_));
  // Rows are packed without padding, as the size of raw and the row arithmetic below assume.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL's rows run bottom up; images run top down. The frame is opaque whatever alpha the blending left.
  rgba.resize(raw.size());
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y) {
    // In a frame 3 rows high, output row 0 comes from GL's row 2 and output row 2 from row 0.
    const uint8_t* src = &raw[size_t(height - 1 - y) * row];
    uint8_t* dst = &rgba[size_t(y) * row];
    for (size_t i = 0; i < row; i += 4) {
      dst[i] = src[i];
      dst[i + 1] = src[i + 1];
      dst[i + 2] = src[i + 2];
      dst[i + 3] = 255;
    }
  }
  return true;
}

}  // namespace qe
