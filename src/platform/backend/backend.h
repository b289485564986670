#pragma once
// The platform under the game: a window (or none), a GL context (or none), input events and the OS services.
// One backend per program, made before the world and destroyed after it (the renderer's GL objects belong to
// the backend's context).
//
//   auto backend = qe::make_sdl_backend();            // or make_headless_backend(render_offscreen)
//   if (!backend->init(config)) return 1;              // the reason is on stderr
//   world.set_os(backend->make_os());
//   world.add_subsystem(std::make_unique<qe::Renderer>(backend->has_gl()));
//   backend->run_frames([&] { return backend->poll(world.input()) && (world.frame(dt), backend->present(),
//   true); });
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace qe {

class Input;
class Os;

struct BackendConfig {
  int width = 540, height = 960;  // window size in screen points (pixels for the headless backend)
  bool fullscreen = false;
  bool vsync = true;  // tolerated where the driver cannot set it
  bool want_gl = true;
  std::string title = "Quillane";
  int msaa_samples = 4;  // the window's multisampling; 0 for none (headless offscreen ignores it
                         // unless set explicitly with offscreen_msaa)
  int offscreen_msaa = 0;
  // The window's icon: icon_size x icon_size straight-alpha RGBA pixels, top row first; none when empty.
  int icon_size = 0;
  std::vector<uint8_t> icon_rgba;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // False, with the reason on stderr, when the platform cannot be opened as asked.
  virtual bool init(const BackendConfig& config) = 0;
  // Feeds this frame's platform events to the input: touches (pixels, origin bottom left), the back key,
  // focus changes and the drawable size. False once the player closed the window.
  virtual bool poll(Input& input) = 0;
  virtual void present() = 0;
  virtual bool has_gl() const = 0;
  virtual glm::ivec2 drawable_size() const = 0;
  // Seconds since init on a monotonic clock: only the app's frame timer reads it, never gameplay.
  virtual double wall_seconds() const = 0;
  virtual std::unique_ptr<Os> make_os() = 0;
  // Calls `frame` until it returns false: a loop on the desktop; in the browser, once per animation frame of
  // the page, and run_frames itself never returns (the page keeps running), so what `frame` uses must not
  // live on the caller's stack.
  virtual void run_frames(std::function<bool()> frame) {
    while (frame()) {
    }
  }
  // Where this platform keeps the preference store; empty for the desktop's default place.
  virtual std::filesystem::path prefs_path() const { return {}; }
  // What must follow every write to the store (the browser copies its file to the page's lasting storage).
  virtual std::function<void()> after_pref_write() { return {}; }
  // The scenario runner's state dump, for a page's test hook to read (the browser).
  virtual void serve_state(std::function<std::string(const std::string& label)> /*dump*/) {}
};

// A window through SDL2 with an OpenGL 3.3 core (or OpenGL ES 3.0) context; in the browser, the page's canvas
// with WebGL2 (backend/web).
std::unique_ptr<Backend> make_sdl_backend();
// No window and no audio device. With render_offscreen, a GL context renders into an offscreen surface (SDL's
// offscreen video driver, or EGL directly) for screenshots; without it there is no GL at all and the renderer
// runs in null mode.
std::unique_ptr<Backend> make_headless_backend(bool render_offscreen);
// Whether a window can be opened here (a desktop session, a phone).
bool display_available();

}  // namespace qe
