#include "app/assets.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/render/image.h"
#include "platform/render/luminance.h"
#include "platform/render/material.h"
#include "platform/render/render_types.h"
#include "platform/ui/sprite_atlas.h"

namespace quillane {

namespace {
// A page in the browser runs the game on one thread: there the pictures and sounds are made in turn when
// they are first needed.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// The pieces of work, each writing only its own slots of the result, so any number of threads can share
// them and the result comes out in the same order however they are shared. The slowest come first (the
// musics, then the balls, each a skin and its shop picture when both are made), so that no thread is left
// with a long one at the end.
struct Jobs {
  std::vector<std::string> sounds;
  std::vector<std::vector<std::string>> images;
  std::vector<PcmClip> made_sounds = std::vector<PcmClip>(sounds.size());
  std::vector<std::vector<Image>> made_images = std::vector<std::vector<Image>>(images.size());
  // Beside each image, the sums of its pixels when the game reads its colour (Image::measured), made on the
  // thread that painted it.
  using Summary = std::shared_ptr<const qe::PixelSummary>;
  std::vector<std::vector<Summary>> summaries = std::vector<std::vector<Summary>>(images.size());
  std::atomic<size_t> next{0};

  size_t count() const { return sounds.size() + images.size(); }
  void run(size_t job) {
    if (job < sounds.size())
      made_sounds[job] = make_sound_clip(sounds[job]);
    else
      paint(job - sounds.size());
  }
  void paint(size_t group) {
    made_images[group] = make_image_group(images[group]);
    for (const Image& img : made_images[group])
      summaries[group].push_back(
          img.measured ? std::make_shared<const qe::PixelSummary>(qe::summarize_pixels(img.rgba)) : nullptr);
  }
  void work() {
    for (size_t job = next++; job < count(); job = next++) run(job);
  }
  // This thread and the helpers share the work.
  void work_on_threads() {
    std::vector<std::thread> helpers;
    if (kThreads)
      for (unsigned i = 1; i < worker_count(); ++i) helpers.emplace_back([this] { work(); });
    work();
    for (std::thread& t : helpers) t.join();
  }
  std::vector<Image> take_images(std::vector<Summary>* sums = nullptr) {
    std::vector<Image> all;
    for (size_t g = 0; g < made_images.size(); ++g)
      for (size_t i = 0; i < made_images[g].size(); ++i) {
        all.push_back(std::move(made_images[g][i]));
        if (sums) sums->push_back(std::move(summaries[g][i]));
      }
    return all;
  }

  // Threads beside the main one, which opens the window and builds the shaders meanwhile: enough to finish
  // the images and sounds before it does, few enough to leave it a core.
  static unsigned worker_count() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1u, 4u);
  }
};

GeneratedAssets make_all() {
  std::vector<LaterImage> later = images_for_later();
  std::vector<std::vector<std::string>> groups = image_groups();
  for (auto& g : groups)
    std::erase_if(g, [&](const std::string& name) {
      return std::any_of(later.begin(), later.end(), [&](const LaterImage& l) { return l.name == name; });
    });
  std::erase_if(groups, [](const std::vector<std::string>& g) { return g.empty(); });
  Jobs jobs{sound_clip_names(), std::move(groups)};
  jobs.work_on_threads();
  GeneratedAssets made;
  made.images = jobs.take_images(&made.summaries);
  made.sounds = std::move(jobs.made_sounds);
  made.later = std::move(later);
  return made;
}
}  // namespace

std::future<GeneratedAssets> generate_assets_async() {
  return std::async(kThreads ? std::launch::async : std::launch::deferred, make_all);
}

std::vector<Image> paint_images(const std::vector<std::string>& names) {
  std::vector<std::vector<std::string>> groups;
  for (const std::string& name : names) groups.push_back({name});
  Jobs jobs{{}, std::move(groups)};
  jobs.work_on_threads();
  return jobs.take_images();
}

std::vector<std::shared_ptr<qe::Texture>> add_generated_assets(qe::Assets& assets, GeneratedAssets&& made) {
  qe::register_render_assets(assets);
  auto add = [&assets](const std::shared_ptr<qe::Texture>& tex) {
    auto sprite = std::make_shared<qe::Sprite>();
    sprite->texture = tex;
    sprite->name = tex->name();
    // The rounded panels stretch by nine-slicing: corners keep their size.
    if (tex->name() == "ui_panel") sprite->border = qe::Vec4(32);
    if (tex->name() == "ui_button") sprite->border = qe::Vec4(44);
    assets.add<qe::Texture>(tex->name(), tex);
    assets.add<qe::Sprite>(tex->name(), sprite);
  };
  for (size_t i = 0; i < made.images.size(); ++i) {
    Image& img = made.images[i];
    auto tex = std::make_shared<qe::Texture>(img.width, img.height, std::move(img.rgba), img.name);
    if (i < made.summaries.size() && made.summaries[i]) qe::keep_summary(*tex, std::move(made.summaries[i]));
    add(tex);
  }
  // The UI's small pictures (its icons and the round and rounded panels its buttons are made of) share one
  // texture, so that a screen's buttons and icons draw together rather than one draw a picture.
  std::vector<std::shared_ptr<qe::Sprite>> pictures;
  for (const Image& img : made.images)
    if (img.name.starts_with("icon_") || img.name == "ui_panel" || img.name == "ui_button" ||
        img.name == "ui_round")
      pictures.push_back(assets.find<qe::Sprite>(img.name));
  qe::pack_sprites(pictures, "ui_pictures");
  std::vector<std::shared_ptr<qe::Texture>> later;
  for (const LaterImage& l : made.later) {
    later.push_back(std::make_shared<qe::Texture>(l.width, l.height, std::vector<uint8_t>{}, l.name));
    add(later.back());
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
  return later;
}

}  // namespace quillane
