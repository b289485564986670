#pragma once
// The colour theme of one visit to the run scene: a pair of images taken at the same index from two parallel
// lists (road surfaces and obstacle surfaces), and a coin flip for which of the two the obstacles wear. Drawn
// once, when the component is created; the surface components read it through Instance.
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/luminance.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/scene/component.h"

namespace quillane {

class ColorManager1 : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<ColorManager1>& t);
  static constexpr int kThemes = 9;
  static qe::Ref<ColorManager1> Instance;

  std::vector<std::shared_ptr<qe::Sprite>> texture;   // the first image of each theme
  std::vector<std::shared_ptr<qe::Sprite>> texture1;  // the second image, parallel to `texture`
  int number = 0;                                     // 0: obstacles wear the first image; 1: the second
  std::shared_ptr<qe::Shader> shader;
  std::shared_ptr<qe::Sprite> selectedImage;
  std::shared_ptr<qe::Sprite> selectedImage1;
  // Remade every frame from `shader` with the second image; nothing shows it. One material, reset in place.
  std::shared_ptr<qe::Material> GameCon;

  ColorManager1() = default;
  ColorManager1(const ColorManager1& o);  // a copy makes its own GameCon

  void awake() override;
  void update() override;
  void late_update() override;

  // The drawn theme index (0 to 8).
  int theme() const { return theme_; }
  // The texture the obstacles wear now.
  std::shared_ptr<qe::Texture> obstacle_texture() const;
  // The tint of the deadly parts: their image in the theme's obstacle colour, darkened until its mean
  // luminance is kHazardLuminance, so that a block stands out from the light road and walls whichever image
  // the coin gave it. `band_tint` does the same for the striped band round a block's foot.
  static constexpr float kHazardLuminance = 0.1f;
  qe::Color hazard_tint() const;
  qe::Color band_tint(const qe::Texture* band) const;

 private:
  std::shared_ptr<qe::Sprite> pick(const std::vector<std::shared_ptr<qe::Sprite>>& list,
                                   const char* field) const;
  int theme_ = 0;
  // The tints worked out for the selection they were worked out for.
  struct Tints {
    const qe::Texture *obstacle = nullptr, *hue_from = nullptr, *band = nullptr;
    qe::Color body{1}, band_tint{1};
    bool body_done = false, band_done = false;
  };
  qe::Color hue() const;
  mutable Tints tints_;
  // The tints of every theme the next visit may draw, worked out a few looks a quiet frame while this one
  // shows, so that the frame the next visit's scene loads finds its tints known.
  void work_out_next_tints();
  size_t next_tint_ = 0;
  std::optional<qe::ScaleSearch> searching_;
};

// The texture a sprite's image lies on (null for no sprite).
inline std::shared_ptr<qe::Texture> texture_of(const std::shared_ptr<qe::Sprite>& s) {
  return s ? s->texture : nullptr;
}

}  // namespace quillane
