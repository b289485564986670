#pragma once
// What the render module adds to a program: its components and its built-in assets.
namespace qe {

class Registry;
class Assets;

// MeshRenderer, Camera, Light, TrailRenderer.
void register_render_types(Registry& registry);
// The built-in meshes ("cube", "sphere", ...; see mesh.h), the shaders "Lit", "Unlit", "Transparent",
// "UnlitTransparent". (Textures come from the game's image generators.)
void register_render_assets(Assets& assets);

}  // namespace qe
