#include "themes/color_manager1.h"

#include <algorithm>

#include "platform/scene/registry.h"

#include "platform/render/luminance.h"
#include "platform/scene/world.h"

namespace quillane {

qe::Ref<ColorManager1> ColorManager1::Instance;

// GameCon and tints_ are left out on purpose: copying the pointer would make two components reset
// the same material in update. A new field has to be added to this list by hand, or copies get its
// default.
ColorManager1::ColorManager1(const ColorManager1& o)
    : Component(o),
      texture(o.texture),
      texture1(o.texture1),
      number(o.number),
      shader(o.shader),
      selectedImage(o.selectedImage),
      selectedImage1(o.selectedImage1),
      theme_(o.theme_) {}

void ColorManager1::awake() {
  Instance = this;
  number = qe::random().range(0, 2);
  // The theme has to be drawn before the two picks, which both read theme_.
  theme_ = qe::random().range(0, kThemes);
  selectedImage = pick(texture, "texture");
  selectedImage1 = pick(texture1, "texture1");
}

// A short list is bad level data: the theme wraps round what is there rather than reading past the end.
std::shared_ptr<qe::Sprite> ColorManager1::pick(const std::vector<std::shared_ptr<qe::Sprite>>& list,
                                                const char* field) const {
  if (list.empty()) {
    qe::log(std::string("ColorManager1: ") + field + " holds no image: the surfaces stay plain");
    return nullptr;
  }
  if (list.size() < size_t(kThemes))
    qe::log(std::string("ColorManager1: ") + field + " holds " + std::to_string(list.size()) +
            " images, fewer than the 9 themes");
  // Theme 7 with 5 images takes index 2. Each list wraps by its own length, so lists of unequal
  // length can pair images from different indices.
  return list[size_t(theme_) % list.size()];
}

void ColorManager1::update() {
  if (!GameCon) GameCon = std::make_shared<qe::Material>(shader);
  qe::Material& m = *GameCon;
  m.shader = shader;
  m.main_texture = texture_of(selectedImage1);
  m.texture_offset = qe::Vec2(0);
  m.texture_scale = qe::Vec2(1);
  m.color = qe::Color(1);
}

// The looks wait for frames that bring nothing into the scene: the run's start (the walls laid behind the
// start going, the first pattern laid) and a stretch of road coming in have enough to do.
void ColorManager1::late_update() {
  if (world().quiet_frame()) work_out_next_tints();
}

std::shared_ptr<qe::Texture> ColorManager1::obstacle_texture() const {
  return texture_of(number != 0 ? selectedImage1 : selectedImage);
}

namespace {

// A theme's obstacle colour, at full strength: the mean colour of its obstacle image with its largest channel
// raised to 1.
qe::Color hue_of(const qe::Texture* obstacle_image) {
  const qe::Color c = qe::mean_color(obstacle_image);
  const float top = std::max({c.r, c.g, c.b, 1e-3f});
  return qe::Color(c.r / top, c.g / top, c.b / top, 1);
}

const qe::Texture* at_theme(const std::vector<std::shared_ptr<qe::Sprite>>& list, size_t theme) {
  return list.empty() ? nullptr : texture_of(list[theme % list.size()]).get();
}

}  // namespace

qe::Color ColorManager1::hue() const {
  return hue_of(texture_of(selectedImage1).get());
}

// Each theme's three tints in turn (the body under either coin, then the band), at four looks a frame: a
// tint takes 25 looks, each a small fraction of a frame.
void ColorManager1::work_out_next_tints() {
  constexpr int kLooksPerFrame = 4;
  for (int look = 0; look < kLooksPerFrame; ++look) {
    if (!searching_) {
      if (next_tint_ >= size_t(kThemes) * 3) return;
      const size_t theme = next_tint_ / 3, kind = next_tint_ % 3;
      if (kind == 2 && !tints_.band) return;  // the band is known once a band asks for its tint
      ++next_tint_;
      const qe::Texture* image1 = at_theme(texture1, theme);
      const qe::Texture* image = kind == 0 ? at_theme(texture, theme) : kind == 1 ? image1 : tints_.band;
      const qe::Color base = kind == 1 ? qe::Color(1) : hue_of(image1);
      searching_.emplace(image, base, kHazardLuminance);
    }
    if (searching_->step()) searching_.reset();
  }
}

qe::Color ColorManager1::hazard_tint() const {
  const qe::Texture* image = obstacle_texture().get();
  const qe::Texture* from = texture_of(selectedImage1).get();
  // With no images both pointers are null and equal the cache's defaults, so body_done is what
  // forces the first calculation. The pointers serve as identity only: new content in the same
  // texture does not trigger a refresh.
  if (!tints_.body_done || tints_.obstacle != image || tints_.hue_from != from) {
    // The obstacle image already carries the theme's colour; the road's image takes it from the tint.
    const qe::Color base = number != 0 ? qe::Color(1) : hue();
    const float k = qe::scale_to_luminance(image, base, kHazardLuminance);
    tints_.body = qe::Color(base.r * k, base.g * k, base.b * k, 1);
    tints_.obstacle = image;
    tints_.hue_from = from;
    tints_.body_done = true;
    // The band tint rests on the same hue, so it is dropped too; otherwise a caller passing the
    // same band would get the previous selection's colour.
    tints_.band_done = false;
  }
  return tints_.body;
}

qe::Color ColorManager1::band_tint(const qe::Texture* band) const {
  hazard_tint();  // refreshes the cache for the selection
  if (!tints_.band_done || tints_.band != band) {
    // Unlike the body, the band takes the hue whichever way the coin fell.
    const qe::Color base = hue();
    const float k = qe::scale_to_luminance(band, base, kHazardLuminance);
    tints_.band_tint = qe::Color(base.r * k, base.g * k, base.b * k, 1);
    tints_.band = band;
    tints_.band_done = true;
  }
  return tints_.band_tint;
}

void ColorManager1::describe(qe::TypeBuilder<ColorManager1>& t) {
  t.field("texture", &ColorManager1::texture);
  t.field("texture1", &ColorManager1::texture1);
  t.field("number", &ColorManager1::number);
  t.field("shader", &ColorManager1::shader);
  t.field("selectedImage", &ColorManager1::selectedImage).optional();
  t.field("selectedImage1", &ColorManager1::selectedImage1).optional();
  t.statics(
      [] {
        ColorManager1* m = ColorManager1::Instance.get();
        return qe::Json{
            {"Instance", m != nullptr}, {"number", m ? m->number : 0}, {"theme", m ? m->theme() : 0}};
      },
      [] { ColorManager1::Instance = {}; });
}

}  // namespace quillane
