// Frame time of the renderer under the machine's GL (Mesa's software rasteriser when headless), against the
// floor: the same instances drawn with raw GL and nothing else. Both run in this one process, in alternating
// rounds, so a drift in the machine's speed touches both alike.
//
//   render_bench [frames per round] [rounds]
// Prints, for 600 and 2000 instances: median and 99th percentile frame times of the floor, of the renderer
// without UI and of the renderer with the UI, and the ratios of the medians to the floor's. A frame is timed
// from the start of the world's frame (or the floor's draw) to glFinish. RENDER_BENCH_PNG=prefix writes the
// last frame of each size as prefix_600.png, prefix_2000.png.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "platform/render/renderer.h"
#include "render_floor.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 540, kHeight = 960;

struct Stats {
  double median_ms, p99_ms;
};

Stats summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99)};
}

// The road ahead of the camera: rows of boxes across it, all inside the view so both sides draw every one.
void place_instances(qe::World& w, int n) {
  auto cube = w.assets().find<qe::Mesh>("cube");
  auto lit = qe::builtin_shader("Lit");
  for (int i = 0; i < n; ++i) {
    const int row = i / 10, col = i % 10;
    qe::GameObject* o = w.create_object("box");
    o->transform().set_position({float(col) * 0.9f - 4.05f, 0.0f, 6.0f + float(row) * 1.6f});
    o->transform().set_local_scale(qe::Vec3(0.6f));
    auto* r = o->add_component<qe::MeshRenderer>();
    r->mesh = cube;
    r->renew_material(lit).color = qe::Color(0.4f + 0.06f * float(col), 0.5f, 1.0f - 0.05f * float(col), 1);
  }
}

// About 40 panels, buttons and icons, and a few lines of text made of glyph-sized quads.
void fill_ui(qe::UiDrawList& ui, const qe::Texture& white, const qe::Texture& atlas) {
  auto quad = [&](float x, float y, float w, float h, qe::Color c, const qe::Texture* t, bool glyph) {
    qe::UiQuad q;
    q.texture = t;
    q.p0 = {x, y};
    q.p1 = {x + w, y};
    q.p2 = {x + w, y + h};
    q.p3 = {x, y + h};
    q.color = c;
    q.alpha_only = glyph;
    ui.quads.push_back(q);
  };
  quad(0, kHeight - 100, kWidth, 100, {0.1f, 0.1f, 0.2f, 0.5f}, &white, false);
  for (int i = 0; i < 39; ++i) {
    const float x = float(20 + (i % 6) * 85), y = float(40 + (i / 6) * 110);
    quad(x, y, 70, 70, {1, 1, 1, 0.8f}, &white, false);
  }
  for (int line = 0; line < 4; ++line)
    for (int g = 0; g < 30; ++g) {
      const float x = float(20 + g * 16), y = float(kHeight - 40 - line * 28);
      quad(x, y, 14, 22, {1, 1, 1, 1}, &atlas, true);
      ui.quads.back().uv0 = {float(g % 16) / 16, 1.0f / 16};
      ui.quads.back().uv1 = {float(g % 16 + 1) / 16, 1.0f / 16};
      ui.quads.back().uv2 = {float(g % 16 + 1) / 16, 0};
      ui.quads.back().uv3 = {float(g % 16) / 16, 0};
    }
}

struct Result {
  int instances;
  Stats floor, no_ui, with_ui;
  qe::RenderStats render_stats;
};

Result measure(qe::Backend& backend, int n, int frames, int rounds) {
  qe::Registry reg;
  qe::register_render_types(reg);
  qe::World w(reg);
  qe::register_render_assets(w.assets());
  auto* renderer = w.add_subsystem(std::make_unique<qe::Renderer>(true));
  qe::GameObject* cam = w.create_object("Main Camera");
  cam->transform().set_position({0, 5, -4});
  cam->transform().set_euler({25, 0, 0});
  auto* camera = cam->add_component<qe::Camera>();
  qe::GameObject* sun = w.create_object("Sun");
  sun->transform().set_euler({50, -30, 0});
  sun->add_component<qe::Light>();
  place_instances(w, n);

  // Shared, as the game's textures are: the GPU keeps a copy only of a texture something still holds.
  const auto white = std::make_shared<qe::Texture>(4, 4, std::vector<uint8_t>(64, 255));
  std::vector<uint8_t> glyphs(256 * 256 * 4);
  for (size_t i = 0; i < glyphs.size(); i += 4) glyphs[i] = uint8_t((i / 4) % 251);
  const auto atlas = std::make_shared<qe::Texture>(256, 256, std::move(glyphs));

  // The floor draws the very matrices and colours the renderer draws.
  std::vector<bench::FloorInstance> floor_instances;
  for (qe::MeshRenderer* r : w.components<qe::MeshRenderer>())
    floor_instances.push_back({r->transform().world_matrix(), r->drawn_material().color});
  bench::RenderFloor floor(kWidth, kHeight);
  const qe::Mesh& cube = *w.assets().find<qe::Mesh>("cube");
  const qe::Mat4 view_proj = camera->projection_matrix(float(kWidth) / kHeight) * camera->view_matrix();

  std::vector<double> floor_ms, no_ui_ms, with_ui_ms;
  auto elapsed = [](Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  for (int round = 0; round < rounds + 1; ++round) {  // round 0 warms up all three
    for (int f = 0; f < frames; ++f) {
      const auto t0 = Clock::now();
      floor.draw(view_proj, cube, floor_instances, camera->clear_color);
      qe::gl::Finish();
      if (round) floor_ms.push_back(elapsed(t0));
    }
    for (bool ui : {false, true})
      for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        backend.poll(w.input());
        if (ui) fill_ui(renderer->ui_draw_list(), *white, *atlas);
        w.frame(1.0f / 60.0f);
        qe::gl::Finish();
        if (round) (ui ? with_ui_ms : no_ui_ms).push_back(elapsed(t0));
      }
  }
  if (const char* png = std::getenv("RENDER_BENCH_PNG"))
    renderer->screenshot(std::string(png) + "_" + std::to_string(n) + ".png");
  return {n, summarise(floor_ms), summarise(no_ui_ms), summarise(with_ui_ms), renderer->stats()};
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  auto backend = qe::make_headless_backend(true);
  qe::BackendConfig cfg;
  cfg.width = kWidth;
  cfg.height = kHeight;
  cfg.vsync = false;
  if (!backend->init(cfg) || !backend->has_gl()) {
    std::fprintf(stderr, "render_bench: no offscreen GL context\n");
    return 1;
  }
  std::printf("%s, %dx%d, %d rounds of %d frames each side\n", qe::gl::describe_context().c_str(), kWidth,
              kHeight, rounds, frames);
  std::printf("%9s | %-21s | %-30s | %-30s\n", "", "floor (raw GL)", "renderer, no UI",
              "renderer with the UI");
  std::printf("%9s | %10s %10s | %10s %10s %8s | %10s %10s %8s\n", "instances", "median", "p99", "median",
              "p99", "ratio", "median", "p99", "ratio");
  for (int n : {600, 2000}) {
    const Result r = measure(*backend, n, frames, rounds);
    std::printf("%9d | %7.3f ms %7.3f ms | %7.3f ms %7.3f ms %7.3fx | %7.3f ms %7.3f ms %7.3fx\n",
                r.instances, r.floor.median_ms, r.floor.p99_ms, r.no_ui.median_ms, r.no_ui.p99_ms,
                r.no_ui.median_ms / r.floor.median_ms, r.with_ui.median_ms, r.with_ui.p99_ms,
                r.with_ui.median_ms / r.floor.median_ms);
    std::printf("%9s   renderer's last frame: %d draw calls, %d instances, %lld triangles, %d ui quads\n", "",
                r.render_stats.draw_calls, r.render_stats.instances,
                static_cast<long long>(r.render_stats.triangles), r.render_stats.ui_quads);
  }
  return 0;
}
