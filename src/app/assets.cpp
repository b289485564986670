#include "app/assets.h"

#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/render_types.h"

namespace quillane {

namespace {
// A page in the browser runs the game on one thread: there the pictures and sounds are made in turn when
// they are first needed.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

void make_sounds(GeneratedAssets& made) {
  for (const std::string& name : sound_clip_names()) made.sounds.push_back(make_sound_clip(name));
}
void make_images(GeneratedAssets& made) {
  for (const std::string& name : image_names()) made.images.push_back(make_image(name));
}
}  // namespace

std::future<GeneratedAssets> generate_assets_async() {
  if (!kThreads) {
    return std::async(std::launch::deferred, [] {
      GeneratedAssets made;
      make_images(made);
      make_sounds(made);
      return made;
    });
  }
  return std::async(std::launch::async, [] {
    GeneratedAssets made;
    std::thread sounds([&made] { make_sounds(made); });
    make_images(made);
    sounds.join();
    return made;
  });
}

void add_generated_assets(qe::Assets& assets, GeneratedAssets&& made) {
  qe::register_render_assets(assets);
  for (Image& img : made.images) {
    auto tex = std::make_shared<qe::Texture>(img.width, img.height, std::move(img.rgba), img.name);
    auto sprite = std::make_shared<qe::Sprite>();
    sprite->texture = tex;
    sprite->name = img.name;
    // The rounded panels stretch by nine-slicing: corners keep their size.
    if (img.name == "ui_panel") sprite->border = qe::Vec4(32);
    if (img.name == "ui_button") sprite->border = qe::Vec4(44);
    assets.add<qe::Texture>(img.name, tex);
    assets.add<qe::Sprite>(img.name, sprite);
  }
  for (PcmClip& pcm : made.sounds) {
    auto clip = std::make_shared<qe::AudioClip>();
    clip->name = pcm.name;
    clip->sample_rate = pcm.sample_rate;
    clip->samples = std::move(pcm.samples);
    assets.add<qe::AudioClip>(pcm.name, clip);
  }
  // The crash's burst spheres: plain, so that each wears the colour of the part of the ball it came from.
  auto burst = std::make_shared<qe::Material>(qe::builtin_shader("Lit"));
  assets.add<qe::Material>("mat_burst", burst);
}

}  // namespace quillane
