// quillane_ui_demo [out.png] [width height]: draws the UI test screen with the real renderer, headless and
// offscreen, and writes a PNG to look at.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/render/renderer.h"
#include "test_screen.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "ui_demo.png";
  qe::BackendConfig cfg;
  if (argc > 3) {
    cfg.width = std::atoi(argv[2]);
    cfg.height = std::atoi(argv[3]);
  }
  auto backend = qe::make_headless_backend(true);
  if (!backend->init(cfg)) return 1;
  uitest::UiWorld u(cfg.width, cfg.height);
  auto* renderer = u.world().add_subsystem(std::make_unique<qe::Renderer>(backend->has_gl()));
  uitest::TestScreen screen(u);
  for (int f = 0; f < 3; ++f) {
    backend->poll(u.world().input());
    u.frame();
  }
  std::printf("ui quads %d, glyph pages %zu\n", renderer->stats().ui_quads, u.ui().glyphs().page_count());
  if (!renderer->screenshot(out)) return 1;
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
