#include "app/assets.h"

#include <thread>

#include "app/assets/image/image_assets.h"
#include "app/assets/sound/sound_assets.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/render_types.h"

namespace quillane {

namespace {
std::shared_ptr<qe::AudioClip> to_clip(PcmClip&& pcm) {
  auto clip = std::make_shared<qe::AudioClip>();
  clip->name = std::move(pcm.name);
  clip->sample_rate = pcm.sample_rate;
  clip->samples = std::move(pcm.samples);
  return clip;
}
}  // namespace

void add_generated_assets(qe::Assets& assets) {
  qe::register_render_assets(assets);
  // The sounds are made on a second core while the images are made here.
  std::vector<std::string> sound_names = sound_clip_names();
  std::vector<PcmClip> sounds(sound_names.size());
  std::thread sound_thread([&] {
    for (size_t i = 0; i < sound_names.size(); ++i) sounds[i] = make_sound_clip(sound_names[i]);
  });
  for (const std::string& name : image_names()) {
    Image img = make_image(name);
    auto tex = std::make_shared<qe::Texture>(img.width, img.height, std::move(img.rgba), name);
    auto sprite = std::make_shared<qe::Sprite>();
    sprite->texture = tex;
    sprite->name = name;
    // The rounded panels stretch by nine-slicing: corners keep their size.
    if (name == "ui_panel") sprite->border = qe::Vec4(32);
    if (name == "ui_button") sprite->border = qe::Vec4(44);
    assets.add<qe::Texture>(name, tex);
    assets.add<qe::Sprite>(name, sprite);
  }
  // The crash's burst spheres.
  auto burst = std::make_shared<qe::Material>(qe::builtin_shader("Lit"));
  burst->color = qe::Color(1.0f, 0.55f, 0.3f, 1);
  assets.add<qe::Material>("mat_burst", burst);
  sound_thread.join();
  for (size_t i = 0; i < sounds.size(); ++i) assets.add<qe::AudioClip>(sound_names[i], to_clip(std::move(sounds[i])));
}

}  // namespace quillane
