#include "render_floor.h"

#include <cstddef>
#include <cstdio>
#include <string>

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

RenderFloor::RenderFloor(const qe::Mesh& mesh, int width, int height) : width_(width), height_(height) {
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
  index_count_ = GLsizei(mesh.indices().size());
  GenVertexArrays(1, &vao_);
  BindVertexArray(vao_);
  GenBuffers(1, &vbo_);
  BindBuffer(GL_ARRAY_BUFFER, vbo_);
  BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(qe::MeshVertex)),
             mesh.vertices().data(), GL_STATIC_DRAW);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(qe::MeshVertex), nullptr);
  GenBuffers(1, &ibo_);
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)),
             mesh.indices().data(), GL_STATIC_DRAW);
  GenBuffers(1, &instances_);
  BindBuffer(GL_ARRAY_BUFFER, instances_);
  for (GLuint c = 0; c < 4; ++c) {
    EnableVertexAttribArray(3 + c);
    VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(FloorInstance),
                        reinterpret_cast<void*>(c * sizeof(qe::Vec4)));
    VertexAttribDivisor(3 + c, 1);
  }
  EnableVertexAttribArray(7);
  VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(FloorInstance),
                      reinterpret_cast<void*>(offsetof(FloorInstance, color)));
  VertexAttribDivisor(7, 1);
  BindVertexArray(0);
}

RenderFloor::~RenderFloor() {
  using namespace qe::gl;
  GLuint buffers[] = {vbo_, ibo_, instances_};
  DeleteBuffers(3, buffers);
  DeleteVertexArrays(1, &vao_);
  DeleteProgram(program_);
}

void RenderFloor::draw(const qe::Mat4& view_proj, const std::vector<FloorInstance>& instances,
                       qe::Color clear) {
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
  BindVertexArray(vao_);
  BindBuffer(GL_ARRAY_BUFFER, instances_);
  BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(FloorInstance)), instances.data(),
             GL_STREAM_DRAW);
  DrawElementsInstanced(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr, GLsizei(instances.size()));
  BindVertexArray(0);
}

}  // namespace bench
