/*
 * Turns the world into a FramePlan once a frame and has the GlDevice draw it. Without a device,
 * render() only stores the frame's size, time and UI quads, and stats() builds the plan from them
 * when asked. The UI list is emptied on both paths, so quads have to be filled in again for the
 * next frame.
 */
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"

#include "platform/render/frame_plan.h"
#include "platform/render/gl.h"
#include "platform/render/gl_device.h"
#include "platform/render/material.h"
#include "platform/render/render_log.h"
#include "platform/render/texture_file.h"
#include "platform/render/warm_up.h"

namespace qe {

Renderer::Renderer(bool with_gl) : plan_(std::make_unique<FramePlan>()) {
  if (!with_gl) return;
  if (!gl::loaded()) {
    render_warn("no GL functions are loaded; drawing nothing");
    return;
  }
  device_ = std::make_unique<GlDevice>();
  if (!device_->ok()) {
    render_warn("the shaders did not build on " + gl::describe_context() + "; drawing nothing");
    // With the device gone, has_gl() is false and the other methods take the same path as in null
    // mode.
    device_.reset();
  }
}

// Defined here because the header only declares FramePlan and GlDevice, and unique_ptr needs the
// complete types to delete them.
Renderer::~Renderer() = default;

void Renderer::render() {
  World& w = World::current();
  const int width = std::max(1, w.input().screen_width()), height = std::max(1, w.input().screen_height());
  ++stats_.frames;
  if (!device_) {
    pending_width_ = width;
    pending_height_ = height;
    pending_time_ = w.clock().time();
    // The swap hands over the quads without copying them; clear() then drops the older ones that
    // came back in exchange.
    pending_ui_.quads.swap(ui_.quads);
    ui_.clear();
    plan_stale_ = true;
    // Trails still age and clear while nothing is drawn.
    for (TrailRenderer* t : w.components<TrailRenderer>()) t->expire(pending_time_);
    return;
  }
  plan_->build(width, height, w.clock().time(), ui_);
  device_->draw(*plan_);
  // count() is handed the whole of stats_, so the running frame total is kept aside and put back
  // after it.
  const uint64_t frames = stats_.frames;
  plan_->count(stats_);
  stats_.frames = frames;
  stats_.live_materials = Material::live_count();
  stats_.gpu_textures = device_->live_textures();
  stats_.gpu_meshes = device_->live_meshes();
  ui_.clear();
}

void Renderer::warm_up(int width, int height) {
  if (!device_) return;
  const WarmUpFrame f = make_warm_up_frame(std::max(1, width), std::max(1, height));
  draw_off_record(f.plan);
  // Waits until GL has carried out the commands, so their cost falls here and not in the first
  // frame.
  gl::Finish();
}

void Renderer::draw_off_record(const FramePlan& plan) {
  if (device_) device_->draw(plan);
}

// Builds the plan at most once per frame in null mode: the flag is cleared here and set again by
// the next render(). With GL the flag stays false and the numbers from render() are returned as
// they are.
RenderStats Renderer::stats() const {
  if (plan_stale_) {
    plan_->build(pending_width_, pending_height_, pending_time_, pending_ui_);
    const uint64_t frames = stats_.frames;
    plan_->count(stats_);
    stats_.frames = frames;
    stats_.live_materials = Material::live_count();
    plan_stale_ = false;
  }
  return stats_;
}

void Renderer::dump(Json& state) {
  // Called for its effect: it brings stats_ up to date before the fields are read below.
  stats();
  state["render"] = {{"gl", has_gl()},
                     {"draw_calls", stats_.draw_calls},
                     {"instances", stats_.instances},
                     {"triangles", stats_.triangles},
                     {"ui_quads", stats_.ui_quads},
                     {"trails", stats_.trails},
                     {"materials", stats_.live_materials},
                     {"gpu_textures", stats_.gpu_textures},
                     {"gpu_meshes", stats_.gpu_meshes}};
}

bool Renderer::read_pixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return device_ && device_->read_pixels(rgba, width, height);
}

bool Renderer::screenshot(const std::filesystem::path& png) {
  if (!device_) {
    render_warn("no screenshot '" + png.string() + "': nothing is drawn without a GL context");
    return false;
  }
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!device_->read_pixels(rgba, w, h)) {
    render_warn("no screenshot '" + png.string() + "': no frame has been rendered yet");
    return false;
  }
  return write_png(png, w, h, rgba);
}

}  // namespace qe
