/*
 * Draws a frame's instanced meshes with direct GL calls and little else, as the yardstick a full
 * renderer is timed against. One floor paints flat instance colours, the other adds light, fog,
 * tint and textures. Both take as their target the framebuffer bound when they are built, so that
 * one must be bound first, in a current context. A draw of a plan uploads what its batches need,
 * clears the target, sends all instances in one buffer, then draws opaque batches before
 * transparent ones. Meshes and textures are kept between frames by id.
 */
#include "render_floor.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/render/frame_plan.h"
#include "platform/render/gl_device.h"
#include "platform/render/image.h"

namespace bench {

namespace {
// The attribute locations are a contract with FloorMeshes::get and draw_instances: 0 is the mesh's
// position, 3 to 6 the four columns of the instance's matrix, 7 its colour. A number changed here
// must change there too.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
uniform mat4 u_view_proj;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_view_proj * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
}
)";
const char* kFragment = R"(
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color; }
)";

// The picture the game's mesh shaders make, in one program: an unlit surface is lit by an ambient of one and
// no sun, a plain one samples a white texel. Lighting per vertex (every face has its own vertices), the
// texture and the fog per pixel.
const char* kShadedVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_uv_transform;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform vec2 u_fog;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec2 u_sky;
out vec4 v_color;
out float v_fog;
out vec2 v_uv;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  vec3 inv_sq = 1.0 / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (a_normal * inv_sq));
  float sun = max(dot(n, -u_light_dir), 0.0);
  v_color = vec4(a_color.rgb * (u_ambient * (u_sky.x + u_sky.y * n.y) + u_light_color * sun), a_color.a);
  v_fog = (distance(world.xyz, u_camera) - u_fog.x) / (u_fog.y - u_fog.x);
  v_uv = a_uv * a_uv_transform.xy + a_uv_transform.zw;
  gl_Position = u_view_proj * world;
}
)";
// Fog follows a smooth curve: a quarter of the way in, f = 0.25 mixes 0.0625 * 2.5, about 0.16, of
// the fog colour. The tint comes after the fog, so it changes fogged pixels too, and it leaves
// alpha alone.
const char* kShadedFragment = R"(
in vec4 v_color;
in float v_fog;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec3 u_fog_color;
uniform vec4 u_tint;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 c = v_color * texture(u_texture, v_uv);
  float f = clamp(v_fog, 0.0, 1.0);
  o_color = vec4(mix(c.rgb, u_fog_color, f * f * (3.0 - 2.0 * f)) * u_tint.a + u_tint.rgb, c.a);
}
)";

// The bodies above carry no version line of their own; shader_prefix() goes in front of each. A
// failed compile is reported on stderr and the shader's name is still returned.
GLuint compile(GLenum kind, const char* body) {
  const std::string src = std::string(qe::gl::shader_prefix()) + body;
  const char* text = src.c_str();
  GLuint s = qe::gl::CreateShader(kind);
  qe::gl::ShaderSource(s, 1, &text, nullptr);
  qe::gl::CompileShader(s);
  GLint ok = 0;
  qe::gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    qe::gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "floor: a shader does not compile: %s\n", log);
  }
  return s;
}

GLuint link(const char* vertex, const char* fragment) {
  using namespace qe::gl;
  GLuint program = CreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, vertex), f = compile(GL_FRAGMENT_SHADER, fragment);
  AttachShader(program, v);
  AttachShader(program, f);
  LinkProgram(program);
  // GL only marks an attached shader for deletion, so both live as long as the program and go with
  // it.
  DeleteShader(v);
  DeleteShader(f);
  return program;
}

// The frame as the game's begins it: its target, the clear colour, depth test and culling, no blending.
void begin_frame(GLint target, int width, int height, qe::Color clear) {
  using namespace qe::gl;
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
  Viewport(0, 0, width, height);
  ClearColor(clear.r, clear.g, clear.b, 1);
  // A clear obeys the depth mask, so writes must be on before it, or the depth of the last frame
  // would stay.
  DepthMask(GL_TRUE);
  Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LEQUAL);
  Enable(GL_CULL_FACE);
  // Clockwise triangles count as front faces, the opposite of GL's default; without this the
  // culling would drop the faces turned to the camera.
  FrontFace(GL_CW);
  // ShadedFloor::draw leaves blending on when it ends, so each frame has to turn it off for its
  // opaque batches.
  Disable(GL_BLEND);
}

// Points the instance attributes at a run of the instance buffer and draws it. uv_offset 0: no texture
// placement (the unlit floor's instances have none).
void draw_instances(const FloorMeshes::Gpu& m, GLuint buffer, size_t first, size_t count, size_t stride,
                    size_t color_offset, size_t uv_offset) {
  using namespace qe::gl;
  BindVertexArray(m.vao);
  BindBuffer(GL_ARRAY_BUFFER, buffer);
  // The draw call has no first-instance argument, so the pointers move instead. With a stride of
  // 80, a run starting at instance 3 has its base at byte 240 and its matrix columns at 240, 256,
  // 272 and 288.
  const size_t base = first * stride;
  for (GLuint c = 0; c < 4; ++c)
    VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                        reinterpret_cast<void*>(base + c * sizeof(qe::Vec4)));
  VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                      reinterpret_cast<void*>(base + color_offset));
  // Zero is free to mean "none", since the matrix occupies the start of an instance.
  if (uv_offset)
    VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(base + uv_offset));
  DrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

// Giving the buffer a new store each time lets the driver hand out fresh memory instead of waiting
// for draws that still read the old one.
void upload_instances(GLuint buffer, const void* data, size_t bytes) {
  qe::gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
  qe::gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}
}  // namespace

FloorMeshes::~FloorMeshes() {
  using namespace qe::gl;
  for (auto& [id, m] : meshes_) {
    GLuint buffers[] = {m.vbo, m.ibo};
    DeleteBuffers(2, buffers);
    DeleteVertexArrays(1, &m.vao);
  }
}

// Uploads a mesh the first time its id is seen and returns the kept copy after that. Vertices
// changed later under the same id are not picked up.
const FloorMeshes::Gpu& FloorMeshes::get(const qe::Mesh& mesh) {
  using namespace qe::gl;
  Gpu& m = meshes_[mesh.id()];
  // A new entry has no vertex array yet, so a nonzero name marks a mesh already uploaded.
  if (m.vao) return m;
  m.index_count = GLsizei(mesh.indices().size());
  GenVertexArrays(1, &m.vao);
  BindVertexArray(m.vao);
  GenBuffers(1, &m.vbo);
  BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(qe::MeshVertex)),
             mesh.vertices().data(), GL_STATIC_DRAW);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(qe::MeshVertex), nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(qe::MeshVertex),
                      reinterpret_cast<void*>(offsetof(qe::MeshVertex, normal)));
  EnableVertexAttribArray(2);
  VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(qe::MeshVertex),
                      reinterpret_cast<void*>(offsetof(qe::MeshVertex, uv)));
  GenBuffers(1, &m.ibo);
  // The vertex array records this binding, so it must be made while m.vao is bound; draw_instances
  // then needs to bind only the array to have its indices.
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)),
             mesh.indices().data(), GL_STATIC_DRAW);
  // A divisor of 1 advances these attributes once per instance, not per vertex. Their pointers are
  // left to draw_instances, as they differ for each run.
  for (GLuint a = 3; a <= 8; ++a) {
    EnableVertexAttribArray(a);
    VertexAttribDivisor(a, 1);
  }
  BindVertexArray(0);
  return m;
}

RenderFloor::RenderFloor(int width, int height) : width_(width), height_(height) {
  using namespace qe::gl;
  GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
  program_ = link(kVertex, kFragment);
  view_proj_ = GetUniformLocation(program_, "u_view_proj");
  GenBuffers(1, &instances_);
}

RenderFloor::~RenderFloor() {
  qe::gl::DeleteBuffers(1, &instances_);
  qe::gl::DeleteProgram(program_);
}

// The program must be current before its matrix is set, because glUniform calls act on the program
// in use.
void RenderFloor::begin(const qe::Mat4& view_proj, qe::Color clear) {
  begin_frame(target_, width_, height_, clear);
  qe::gl::UseProgram(program_);
  qe::gl::UniformMatrix4fv(view_proj_, 1, GL_FALSE, &view_proj[0][0]);
}

void RenderFloor::draw(const qe::Mat4& view_proj, const qe::Mesh& mesh,
                       const std::vector<FloorInstance>& instances, qe::Color clear) {
  const FloorMeshes::Gpu& m = meshes_.get(mesh);
  begin(view_proj, clear);
  upload_instances(instances_, instances.data(), instances.size() * sizeof(FloorInstance));
  draw_instances(m, instances_, 0, instances.size(), sizeof(FloorInstance), offsetof(FloorInstance, color),
                 0);
  qe::gl::BindVertexArray(0);
}

void RenderFloor::draw(const qe::FramePlan& plan) {
  using namespace qe::gl;
  // A first pass uploads new meshes, so no upload falls between the clear and the draws.
  for (const auto* list : {&plan.opaque, &plan.transparent})
    for (const qe::MeshBatch& b : *list) meshes_.get(*b.mesh);
  begin(plan.scene.view_proj, plan.scene.clear_color);
  upload_instances(instances_, plan.instances.data(), plan.instances.size() * sizeof(qe::InstanceData));
  // Both lists are drawn alike here, transparent batches included: no blending, and depth writes
  // stay on.
  for (const auto* list : {&plan.opaque, &plan.transparent})
    for (const qe::MeshBatch& b : *list)
      draw_instances(meshes_.get(*b.mesh), instances_, b.first_instance, b.instance_count,
                     sizeof(qe::InstanceData), offsetof(qe::InstanceData, color), 0);
  BindVertexArray(0);
}

ShadedFloor::ShadedFloor(int width, int height)
    : nearest_mip_(qe::gl::software_rasteriser()), width_(width), height_(height) {
  using namespace qe::gl;
  GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
  program_ = link(kShadedVertex, kShadedFragment);
  view_proj_ = GetUniformLocation(program_, "u_view_proj");
  camera_ = GetUniformLocation(program_, "u_camera");
  fog_ = GetUniformLocation(program_, "u_fog");
  fog_color_ = GetUniformLocation(program_, "u_fog_color");
  tint_ = GetUniformLocation(program_, "u_tint");
  light_dir_ = GetUniformLocation(program_, "u_light_dir");
  light_color_ = GetUniformLocation(program_, "u_light_color");
  ambient_ = GetUniformLocation(program_, "u_ambient");
  sky_ = GetUniformLocation(program_, "u_sky");
  UseProgram(program_);
  // The sampler reads texture unit 0 for good; draw makes that unit active before it binds
  // textures.
  Uniform1i(GetUniformLocation(program_, "u_texture"), 0);
  GenBuffers(1, &instances_);
  // One white texel stands in where a batch has no usable texture: multiplying by it leaves the
  // colour as it was, so one program serves both cases.
  const uint8_t white[4] = {255, 255, 255, 255};
  GenTextures(1, &white_);
  BindTexture(GL_TEXTURE_2D, white_);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with only one level the texture would be
  // incomplete and not sample as white.
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

ShadedFloor::~ShadedFloor() {
  using namespace qe::gl;
  for (auto& [id, t] : textures_) DeleteTextures(1, &t.name);
  DeleteTextures(1, &white_);
  DeleteBuffers(1, &instances_);
  DeleteProgram(program_);
}

// Returns the GL name for a texture, uploading it when it is new or its version has changed. May
// leave the 2D binding of the active unit changed.
GLuint ShadedFloor::texture(const qe::Texture* t) {
  using namespace qe::gl;
  // Too few bytes for the size also falls back to white, since the upload would read past the end:
  // a 4x4 texture of four-byte texels needs 64.
  if (!t || t->width() <= 0 || t->height() <= 0 ||
      t->rgba().size() < size_t(t->width()) * size_t(t->height()) * size_t(t->texel_bytes()))
    return white_;
  Gpu& g = textures_[t->id()];
  // Marked before the early return, so that a texture in steady use is not taken for idle by
  // release_idle.
  g.drawn = frame_;
  if (g.name && g.version == t->version()) return g.name;
  if (!g.name) GenTextures(1, &g.name);
  g.version = t->version();
  BindTexture(GL_TEXTURE_2D, g.name);
  // Rows are tightly packed. At GL's default alignment of 4, a one-byte texture 5 wide would be
  // read as 8 bytes a row.
  PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool single = t->format() == qe::TexelFormat::r8;
  TexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0,
             single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, t->rgba().data());
  const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->linear ? GL_LINEAR : GL_NEAREST);
  GLint min = t->linear ? GL_LINEAR : GL_NEAREST;
  if (t->mipmaps) {
    // Built from level 0, so it has to follow the upload and is repeated for each new version.
    GenerateMipmap(GL_TEXTURE_2D);
    // A linear texture blends between two mip levels, except on a software rasteriser, where it
    // takes the nearest level and so reads fewer texels.
    min = !t->linear     ? GL_NEAREST_MIPMAP_NEAREST
          : nearest_mip_ ? GL_LINEAR_MIPMAP_NEAREST
                         : GL_LINEAR_MIPMAP_LINEAR;
  }
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  return g.name;
}

void ShadedFloor::draw(const qe::FramePlan& plan) {
  using namespace qe::gl;
  const qe::SceneParams& s = plan.scene;
  for (const auto* list : {&plan.opaque, &plan.transparent})
    for (const qe::MeshBatch& b : *list) {
      meshes_.get(*b.mesh);
      texture(b.texture);
    }
  begin_frame(target_, width_, height_, s.clear_color);
  ActiveTexture(GL_TEXTURE0);
  UseProgram(program_);
  UniformMatrix4fv(view_proj_, 1, GL_FALSE, &s.view_proj[0][0]);
  Uniform3fv(camera_, 1, &s.camera_position[0]);
  // The shader maps distance to fog between these two: with 10 and 50, a point 30 away gets 0.5.
  // They must differ, as it divides by their difference.
  Uniform2f(fog_, s.fog_start, s.fog_end);
  Uniform3fv(fog_color_, 1, &s.fog_color[0]);
  Uniform4fv(tint_, 1, &s.tint[0]);
  Uniform3fv(light_dir_, 1, &s.light_direction[0]);
  upload_instances(instances_, plan.instances.data(), plan.instances.size() * sizeof(qe::InstanceData));
  // Neither 0 nor 1, so the first batch always sets the light uniforms; later ones do so only when
  // lit changes.
  int lit = -1;
  // No texture has the name 0, so the first batch always binds its own, whatever the upload pass
  // left bound.
  GLuint bound = 0;
  for (const auto* list : {&plan.opaque, &plan.transparent}) {
    if (list == &plan.transparent) {
      Enable(GL_BLEND);
      // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
      // * 0.5 = 1, where the colour's factors would give 0.75.
      BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent surfaces are still hidden by opaque ones, but do not hide each other through
      // the depth buffer.
      DepthMask(GL_FALSE);
    }
    for (const qe::MeshBatch& b : *list) {
      if (int(b.shader->lit) != lit) {
        lit = b.shader->lit;
        const qe::Vec3 none(0), one(1);
        Uniform3fv(light_color_, 1, lit ? &s.light_color[0] : &none[0]);
        Uniform3fv(ambient_, 1, lit ? &s.ambient[0] : &one[0]);
        // Scales the ambient by the normal's height: 0.88 + 0.12 = 1 facing up, 0.76 facing down.
        // Unlit batches get a constant 1.
        Uniform2f(sky_, lit ? 0.88f : 1.0f, lit ? 0.12f : 0.0f);
      }
      if (const GLuint t = texture(b.texture); t != bound) {
        BindTexture(GL_TEXTURE_2D, t);
        bound = t;
      }
      draw_instances(meshes_.get(*b.mesh), instances_, b.first_instance, b.instance_count,
                     sizeof(qe::InstanceData), offsetof(qe::InstanceData, color),
                     offsetof(qe::InstanceData, uv_transform));
    }
  }
  DepthMask(GL_TRUE);
  BindVertexArray(0);
  // Runs before the counter moves on, so textures drawn in this frame have an age of 0.
  release_idle();
  ++frame_;
}

// Frees textures not drawn for kIdleFrames frames. One that is drawn again later gets a new entry
// and a new upload; the white texel is outside the map and stays.
void ShadedFloor::release_idle() {
  for (auto it = textures_.begin(); it != textures_.end();)
    if (frame_ - it->second.drawn >= qe::GlDevice::kIdleFrames) {
      qe::gl::DeleteTextures(1, &it->second.name);
      // Erasing yields the next entry, so the iterator is advanced by hand only when nothing was
      // erased.
      it = textures_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace bench
