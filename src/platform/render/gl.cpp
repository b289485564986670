/*
 * Defines the table of GL function pointers and answers questions about the context they came
 * from. load() fills the table and records whether the context is OpenGL ES. Until it has
 * succeeded, describe_context() and software_rasteriser() give fixed answers instead of calling
 * through null pointers. shader_prefix() goes by the recorded kind of context, so shaders must be
 * built after load().
 */
#include "platform/render/gl.h"

#include <cstdio>
#include <cstring>

namespace qe::gl {

#define QE_GL_DEFINE(type, name) type name = nullptr;
QE_GL_FUNCTIONS(QE_GL_DEFINE)
#undef QE_GL_DEFINE

namespace {
bool g_loaded = false;
bool g_gles = false;
}  // namespace

bool load(GetProcFn get_proc) {
  g_loaded = false;
  bool ok = true;
// Clearing ok at the first missing name keeps later misses quiet, so one message is printed.
#define QE_GL_LOAD(type, name)                                                             \
  name = reinterpret_cast<type>(get_proc("gl" #name));                                     \
  if (!name && ok) {                                                                       \
    std::fprintf(stderr, "renderer: the GL context has no gl%s; drawing is off\n", #name); \
    ok = false;                                                                            \
  }
  QE_GL_FUNCTIONS(QE_GL_LOAD)
#undef QE_GL_LOAD
  if (!ok) return false;
  // GetString is itself an entry of the table, so it is called only once every pointer is known to
  // be set.
  const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
  g_gles = version && std::strstr(version, "OpenGL ES") != nullptr;
  g_loaded = true;
  return true;
}

bool loaded() {
  return g_loaded;
}
bool is_gles() {
  return g_gles;
}

const char* shader_prefix() {
  return g_gles ? "#version 300 es\nprecision highp float;\nprecision mediump int;\n" : "#version 330 core\n";
}

std::string describe_context() {
  if (!g_loaded) return "no GL";
  auto str = [](GLenum e) {
    const char* s = reinterpret_cast<const char*>(GetString(e));
    return std::string(s ? s : "?");
  };
  return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

bool software_rasteriser() {
  if (!g_loaded) return false;
  const char* r = reinterpret_cast<const char*>(GetString(GL_RENDERER));
  if (!r) return false;
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (std::strstr(r, name)) return true;
  return false;
}

}  // namespace qe::gl
