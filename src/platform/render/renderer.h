#pragma once
// The renderer: draws the world once a frame, after everything else (the world's render step).
//
// Order: clear to the main camera's clear colour; opaque mesh renderers, grouped into one instanced draw per
// mesh and material look (shader and texture; colour and texture placement are per instance); transparent
// ones back to front; trails; then the UI draw list on top (the UI fills it in its after-frame step; the
// renderer clears it once drawn). A plain quad over the whole view is not drawn as such: opaque, it hides
// what lies beneath and becomes the clear colour; see-through, it tints the colours drawn beneath it.
//
// Null mode (no GL context: tests, the headless game without --screenshot): everything runs, nothing is
// drawn, and the statistics still count what would have been drawn.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/render_stats.h"
#include "platform/render/ui_draw_list.h"
#include "platform/scene/world.h"

namespace qe {

class FramePlan;
class GlDevice;

class Renderer : public Subsystem {
 public:
  // with_gl: a GL context is current and gl::load() succeeded (the backend's has_gl()).
  explicit Renderer(bool with_gl);
  ~Renderer() override;

  void render() override;
  void dump(Json& state) override;

  UiDrawList& ui_draw_list() { return ui_; }
  // What the last frame drew (without GL: what it would have drawn).
  RenderStats stats() const;
  bool has_gl() const { return device_ != nullptr; }
  // Draws one of everything off the record (the next frame clears it), so that the driver builds its shader
  // variants now, while the app is still starting, instead of in the first frame. Nothing without GL.
  void warm_up(int width, int height);
  // Draws `plan` off the record: the next frame clears it, nothing counts it. What it draws for the first
  // time (textures to upload, shader variants for their states) is then ready for the frame that shows it.
  void draw_off_record(const FramePlan& plan);
  // The last frame's drawing as planned (current after a frame with GL): benchmarks draw it again with raw
  // GL.
  const FramePlan& plan() const { return *plan_; }

  // Reads back the frame just rendered (call it after the world's frame and before the backend's present) and
  // writes it as a PNG. False, with a message, in null mode or when the file cannot be written.
  bool screenshot(const std::filesystem::path& png);
  // The same pixels in memory: RGBA, row 0 on top. False in null mode.
  bool read_pixels(std::vector<uint8_t>& rgba, int& width, int& height);

 private:
  std::unique_ptr<FramePlan> plan_;
  std::unique_ptr<GlDevice> device_;
  UiDrawList ui_;
  mutable RenderStats stats_;
  // Without GL the frame is planned only when someone asks what it would have drawn.
  mutable bool plan_stale_ = false;
  mutable UiDrawList pending_ui_;
  int pending_width_ = 1, pending_height_ = 1;
  double pending_time_ = 0;
};

}  // namespace qe
