#pragma once
// GLSL bodies shared by OpenGL 3.3 core and OpenGL ES 3.0; gl::shader_prefix() supplies the #version line.
namespace qe::shader_src {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;  // LIT defined: the sun and ambient light; otherwise unlit
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace qe::shader_src
