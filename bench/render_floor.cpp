#include "render_floor.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/render/frame_plan.h"

namespace bench {

namespace {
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

GLuint compile(GLenum kind, const char* body) {
  const std::string src = std::string(qe::gl::shader_prefix()) + body;
  const char* text = src.c_str();
  GLuint s = qe::gl::CreateShader(kind);
  qe::gl::ShaderSource(s, 1, &text, nullptr);
  qe::gl::CompileShader(s);
  return s;
}
}  // namespace

RenderFloor::RenderFloor(int width, int height) : width_(width), height_(height) {
  using namespace qe::gl;
  GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
  program_ = CreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, kVertex), f = compile(GL_FRAGMENT_SHADER, kFragment);
  AttachShader(program_, v);
  AttachShader(program_, f);
  LinkProgram(program_);
  DeleteShader(v);
  DeleteShader(f);
  view_proj_ = GetUniformLocation(program_, "u_view_proj");
  GenBuffers(1, &instances_);
}

RenderFloor::~RenderFloor() {
  using namespace qe::gl;
  for (auto& [id, m] : meshes_) {
    GLuint buffers[] = {m.vbo, m.ibo};
    DeleteBuffers(2, buffers);
    DeleteVertexArrays(1, &m.vao);
  }
  DeleteBuffers(1, &instances_);
  DeleteProgram(program_);
}

const RenderFloor::GpuMesh& RenderFloor::upload(const qe::Mesh& mesh) {
  using namespace qe::gl;
  GpuMesh& m = meshes_[mesh.id()];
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
  GenBuffers(1, &m.ibo);
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)),
             mesh.indices().data(), GL_STATIC_DRAW);
  for (GLuint c = 0; c < 5; ++c) {
    EnableVertexAttribArray(3 + c);
    VertexAttribDivisor(3 + c, 1);
  }
  BindVertexArray(0);
  return m;
}

void RenderFloor::begin(const qe::Mat4& view_proj, qe::Color clear) {
  using namespace qe::gl;
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target_));
  Viewport(0, 0, width_, height_);
  ClearColor(clear.r, clear.g, clear.b, 1);
  DepthMask(GL_TRUE);
  Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Enable(GL_DEPTH_TEST);
  Enable(GL_CULL_FACE);
  FrontFace(GL_CW);
  Disable(GL_BLEND);
  UseProgram(program_);
  UniformMatrix4fv(view_proj_, 1, GL_FALSE, &view_proj[0][0]);
}

void RenderFloor::draw_run(const GpuMesh& m, size_t first, size_t count, size_t stride, size_t color_offset) {
  using namespace qe::gl;
  BindVertexArray(m.vao);
  BindBuffer(GL_ARRAY_BUFFER, instances_);
  const size_t base = first * stride;
  for (GLuint c = 0; c < 4; ++c)
    VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                        reinterpret_cast<void*>(base + c * sizeof(qe::Vec4)));
  VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                      reinterpret_cast<void*>(base + color_offset));
  DrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

void RenderFloor::draw(const qe::Mat4& view_proj, const qe::Mesh& mesh,
                       const std::vector<FloorInstance>& instances, qe::Color clear) {
  using namespace qe::gl;
  const GpuMesh& m = upload(mesh);
  begin(view_proj, clear);
  BindBuffer(GL_ARRAY_BUFFER, instances_);
  BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(FloorInstance)), instances.data(),
             GL_STREAM_DRAW);
  draw_run(m, 0, instances.size(), sizeof(FloorInstance), offsetof(FloorInstance, color));
  BindVertexArray(0);
}

void RenderFloor::draw(const qe::FramePlan& plan) {
  using namespace qe::gl;
  for (const auto* list : {&plan.opaque, &plan.transparent})
    for (const qe::MeshBatch& b : *list) upload(*b.mesh);
  begin(plan.scene.view_proj, plan.scene.clear_color);
  BindBuffer(GL_ARRAY_BUFFER, instances_);
  BufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.instances.size() * sizeof(qe::InstanceData)),
             plan.instances.data(), GL_STREAM_DRAW);
  for (const auto* list : {&plan.opaque, &plan.transparent})
    for (const qe::MeshBatch& b : *list)
      draw_run(meshes_[b.mesh->id()], b.first_instance, b.instance_count, sizeof(qe::InstanceData),
               offsetof(qe::InstanceData, color));
  BindVertexArray(0);
}

}  // namespace bench
