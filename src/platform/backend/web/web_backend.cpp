// The browser backend: the SDL backend on the page's canvas (SDL's own emscripten drivers bring the touches,
// the mouse, the keys and WebGL2), with what SDL leaves to the page: the canvas kept at the size the page
// lays it out at times the device pixel ratio, the tab's visibility as the game's focus, the browser's back
// gesture as the back key, the frames paced by the page's animation frames, and the lasting storage.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/web/web_os.h"
#include "platform/backend/web/web_page.h"
#include "platform/input/input.h"

namespace qe {

namespace {

constexpr const char* kCanvas = "#canvas";

class WebBackend;
WebBackend* g_backend = nullptr;  // for the page's calls (the back gesture)

class WebBackend : public SdlBackend {
 public:
  WebBackend() {
    g_backend = this;
    paced_ = false;
  }
  ~WebBackend() override {
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
    g_backend = nullptr;
  }

  bool init(const BackendConfig& c) override {
    if (!SdlBackend::init(c)) return false;
    fit_canvas();
    emscripten_set_visibilitychange_callback(this, false, &WebBackend::visibility_changed);
    return true;
  }

  bool poll(Input& input) override {
    input_ = &input;
    fit_canvas();
    const bool open = SdlBackend::poll(input);
    for (; back_presses_ > 0; --back_presses_) input.press_back();
    return open;
  }

  void present() override {
    SdlBackend::present();  // the browser shows the frame when the animation frame returns
    if (!presented_) page::event("first-frame");
    presented_ = true;
  }

  void run_frames(std::function<bool()> frame) override {
    frame_ = std::move(frame);
    // 0 frames per second: the page's animation frames set the pace (the screen's rate). The call does not
    // return: the page runs the frames from here on.
    emscripten_set_main_loop_arg(&WebBackend::one_frame, this, 0, 1);
  }

  // The store's folder is the one web/storage.js keeps on IndexedDB; every write is copied out at once, so a
  // closed tab loses nothing that was stored.
  std::filesystem::path prefs_path() const override { return "/prefs/prefs.sqlite"; }
  std::function<void()> after_pref_write() override {
    return [] { page::flush_storage(); };
  }
  void serve_state(std::function<std::string(const std::string&)> dump) override { dump_ = std::move(dump); }
  std::string state(const std::string& label) const { return dump_ ? dump_(label) : "null"; }
  std::unique_ptr<Os> make_os() override { return std::make_unique<WebOs>(); }

  void press_back() { ++back_presses_; }
  // The mean time the game's own work took per frame since the last call (ms), for the benchmarks.
  double take_frame_ms() {
    const double mean = frames_ ? work_ms_ / frames_ : 0;
    work_ms_ = 0;
    frames_ = 0;
    return mean;
  }

 private:
  static void one_frame(void* self) {
    auto* b = static_cast<WebBackend*>(self);
    const double t0 = emscripten_get_now();
    const bool go_on = b->frame_();
    b->work_ms_ += emscripten_get_now() - t0;
    ++b->frames_;
    if (go_on) return;
    emscripten_cancel_main_loop();
    page::event("stopped");
  }

  // The page lays the canvas out (full screen on a phone, letterboxed on a landscape screen); its pixels are
  // that size times the device pixel ratio, so that the game draws sharp on a phone's screen.
  void fit_canvas() {
    double css_w = 0, css_h = 0;
    if (emscripten_get_element_css_size(kCanvas, &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = int(std::lround(css_w * ratio)), h = int(std::lround(css_h * ratio));
    if (w <= 0 || h <= 0) return;
    int now_w = 0, now_h = 0;
    emscripten_get_canvas_element_size(kCanvas, &now_w, &now_h);
    if (w != now_w || h != now_h) emscripten_set_canvas_element_size(kCanvas, w, h);
  }

  // A hidden tab gets no animation frames: the game loses its focus (a run pauses) when it shows again; the
  // page holds its sound meanwhile (web/page.js).
  static EM_BOOL visibility_changed(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* b = static_cast<WebBackend*>(self);
    if (b->input_) b->events().set_focus(*b->input_, !e->hidden);
    return EM_FALSE;
  }

  std::function<bool()> frame_;
  std::function<std::string(const std::string&)> dump_;
  Input* input_ = nullptr;
  int back_presses_ = 0;
  double work_ms_ = 0;
  int frames_ = 0;
  bool presented_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() {
  return std::make_unique<WebBackend>();
}

}  // namespace qe

// Called by the page's script.
extern "C" {

// The browser's back gesture (web/page.js catches it with a history entry of its own).
EMSCRIPTEN_KEEPALIVE void quillane_back() {
  if (qe::g_backend) qe::g_backend->press_back();
}

// The scenario runner's state dump as JSON: the page's test hook (window.quillane.dump()).
EMSCRIPTEN_KEEPALIVE const char* quillane_dump(const char* label) {
  static std::string text;
  text = qe::g_backend ? qe::g_backend->state(label ? label : "") : "null";
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE double quillane_frame_ms() {
  return qe::g_backend ? qe::g_backend->take_frame_ms() : 0;
}

}  // extern "C"
