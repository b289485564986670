// quillane_render_demo [out.png] [width height]: builds a little run in code (a road of boxes, the ball and
// its trail, obstacles, a jump pad, a diamond, fog, a few UI quads), renders it headless offscreen and writes
// a PNG.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"

namespace {

using qe::Color;
using qe::Vec3;

// Makes a 64 by 64 RGBA texture with n vertical bands, starting with a. Integer division picks the
// band: with n = 6, x = 10 gives 60 / 64 = 0 and colour a, while x = 11 gives 66 / 64 = 1 and
// colour b. Channels must lie in 0 to 1 to fit a byte; fractions are cut off, so 0.3 becomes 76.
std::shared_ptr<qe::Texture> stripes(Color a, Color b, int n) {
  const int s = 64;
  std::vector<uint8_t> px(size_t(s * s * 4));
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const Color c = ((x * n / s) % 2 == 0) ? a : b;
      for (int k = 0; k < 4; ++k) px[size_t((y * s + x) * 4 + k)] = uint8_t(c[k] * 255);
    }
  return std::make_shared<qe::Texture>(s, s, std::move(px), "stripes");
}

// The mesh name serves both as the object's name and as the asset key, so many objects here share
// the name "cube".
qe::GameObject* box(qe::World& w, const char* mesh, Vec3 pos, Vec3 scale, Color c,
                    const char* shader = "Lit") {
  qe::GameObject* o = w.create_object(mesh);
  o->transform().set_position(pos);
  o->transform().set_local_scale(scale);
  auto* r = o->add_component<qe::MeshRenderer>();
  r->mesh = w.assets().find<qe::Mesh>(mesh);
  r->renew_material(qe::builtin_shader(shader)).color = c;
  return o;
}

// Sizes are fixed in pixels and do not scale with the picture; only the bar's width and the
// anchoring to an edge or the middle follow w and h. At a height of 1920 the bar spans y 1830 to
// 1920.
void add_ui(qe::UiDrawList& ui, int w, int h) {
  auto quad = [&](float x, float y, float qw, float qh, Color c) {
    qe::UiQuad q;
    q.p0 = {x, y};
    q.p1 = {x + qw, y};
    q.p2 = {x + qw, y + qh};
    q.p3 = {x, y + qh};
    q.color = c;
    ui.quads.push_back(q);
  };
  const float fw = float(w), fh = float(h);
  quad(0, fh - 90, fw, 90, {0.1f, 0.12f, 0.2f, 0.45f});  // the score bar
  quad(20, fh - 70, 50, 50, {0.35f, 0.85f, 1.0f, 1});    // the diamond icon
  // Digits start at x = 85, 113, 141 and 169; each is 22 wide, which leaves gaps of 6.
  for (int i = 0; i < 4; ++i) quad(85 + float(i) * 28, fh - 66, 22, 42, {1, 1, 1, 0.95f});  // digits
  quad(fw - 80, fh - 75, 60, 60, {1, 1, 1, 0.85f});                                         // pause button
  quad(fw / 2 - 150, 60, 300, 90, {1.0f, 0.55f, 0.2f, 0.95f});                              // a big button
}

}  // namespace

// Returns 1 if the backend fails to start or the picture cannot be written, otherwise 0. The
// backend and registry are declared before the world, so they outlive it.
int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "render_demo.png";
  qe::BackendConfig cfg;
  // The size is taken only when both numbers are given; a width alone leaves the configured
  // defaults.
  if (argc > 3) {
    cfg.width = std::atoi(argv[2]);
    cfg.height = std::atoi(argv[3]);
  }
  cfg.offscreen_msaa = 4;
  auto backend = qe::make_headless_backend(true);
  if (!backend->init(cfg)) return 1;

  qe::Registry reg;
  qe::register_render_types(reg);
  qe::World w(reg);
  qe::register_render_assets(w.assets());
  auto* renderer = w.add_subsystem(std::make_unique<qe::Renderer>(backend->has_gl()));

  // The road: alternating light slabs, with low walls along both sides.
  for (int i = 0; i < 16; ++i) {
    // The step of 10 matches the slab's length scale, so slabs centred at 0, 10, up to 150 meet
    // end to end. Change both together.
    const float z = float(i) * 10.0f;
    const Color c = i % 2 ? Color(0.93f, 0.93f, 0.96f, 1) : Color(0.84f, 0.86f, 0.93f, 1);
    box(w, "cube", {0, -0.5f, z}, {8, 1, 10}, c);
    box(w, "cube", {-4.25f, 0.25f, z}, {0.5f, 0.5f, 10}, {0.45f, 0.55f, 0.95f, 1});
    box(w, "cube", {4.25f, 0.25f, z}, {0.5f, 0.5f, 10}, {0.45f, 0.55f, 0.95f, 1});
  }
  // Obstacles.
  const Color hot[] = {
      {1.0f, 0.35f, 0.4f, 1}, {1.0f, 0.75f, 0.2f, 1}, {0.55f, 0.9f, 0.4f, 1}, {0.75f, 0.45f, 1, 1}};
  for (int i = 0; i < 12; ++i) {
    // The remainder scatters obstacles over whole positions from -3 to 3 and gives the same
    // picture on every run: i = 0, 1, 2, 3, 4 yield x = -3, -1, 1, 3, -2. Depth runs from 18 to
    // 117.
    const float x = float((i * 37) % 7) - 3.0f, z = 18.0f + float(i) * 9.0f;
    if (i % 3 == 2)
      box(w, "pyramid", {x, 0.5f, z}, {1, 1, 1}, hot[i % 4]);
    else
      box(w, "cube", {x, 0.5f, z}, {1, 1, 1}, hot[i % 4]);
  }
  box(w, "ramp", {1.5f, 0.25f, 14}, {2, 0.5f, 2.5f}, {1.0f, 0.85f, 0.25f, 1});
  auto* gem = box(w, "diamond", {-1.5f, 0.9f, 12}, {0.8f, 0.8f, 0.8f}, {0.45f, 0.9f, 1.0f, 1});
  gem->transform().set_euler({0, 20, 0});
  box(w, "cylinder", {3, 0.6f, 30}, {1, 1.2f, 1}, {0.3f, 0.8f, 0.75f, 1});
  box(w, "sphere", {-2.5f, 0.5f, 40}, {1, 1, 1}, {1, 1, 1, 0.5f}, "Transparent");

  // The ball, its trail, the camera and the sun.
  qe::GameObject* ball = box(w, "sphere", {0, 0.5f, 0}, {1, 1, 1}, {1, 1, 1, 1});
  ball->get_component<qe::MeshRenderer>()->material().main_texture =
      stripes({1, 0.3f, 0.35f, 1}, {1, 0.92f, 0.9f, 1}, 6);
  auto* trail = ball->add_component<qe::TrailRenderer>();
  trail->set_color({0.3f, 0.7f, 1.0f, 0.65f});
  trail->start_width = 0.8f;
  qe::GameObject* cam = w.create_object("Main Camera");
  auto* camera = cam->add_component<qe::Camera>();
  // The camera ends near z = 2.3, so the first obstacle lies about 16 ahead, before the fog
  // starts, and the last about 115 ahead, past its end.
  camera->fog_start = 25;
  camera->fog_end = 110;
  qe::GameObject* sun = w.create_object("Sun");
  sun->transform().set_euler({50, -30, 0});
  sun->add_component<qe::Light>();

  // Roll the ball forward with a little weave so the trail has a curve; the camera follows behind and above.
  for (int f = 0; f < 40; ++f) {
    // Time comes from the frame number, not a clock, so runs repeat exactly. The last step has t =
    // 0.65, which puts the ball at z = 9.8 after a turn of 390 degrees.
    const float t = float(f) / 60.0f;
    const Vec3 p(1.2f * std::sin(t * 5.0f), 0.5f, 2.0f + t * 12.0f);
    ball->transform().set_position(p);
    ball->transform().set_euler({t * 600.0f, 0, 0});
    // Derived from the ball's new position in the same step, so the camera does not lag a frame
    // behind.
    cam->transform().set_position(p + Vec3(0, 4.5f, -7.5f));
    cam->transform().set_euler({22, 0, 0});
    // The quads are queued just before the last frame, the one the screenshot should show.
    if (f == 39) add_ui(renderer->ui_draw_list(), cfg.width, cfg.height);
    backend->poll(w.input());
    w.frame(1.0f / 60.0f);
  }
  const qe::RenderStats s = renderer->stats();
  std::printf("draw calls %d, instances %d, triangles %lld, trails %d, ui quads %d\n", s.draw_calls,
              s.instances, static_cast<long long>(s.triangles), s.trails, s.ui_quads);
  if (!renderer->screenshot(out)) return 1;
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
