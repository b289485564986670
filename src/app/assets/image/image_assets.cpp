/*
 * Keeps one table that pairs each image name with the function that paints it, and answers every
 * lookup from it. The lists of names, of images for later and of groups are all read off that
 * table, so they follow its order and a new entry shows up in them by itself. Painting happens
 * only when an image is asked for, either singly by name or by group, where a ball's skin is
 * painted once and reused for its picture.
 */
#include "image_assets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "generators.h"

namespace quillane {
namespace {

struct Entry {
  std::string name;
  std::function<imggen::Canvas()> paint;
  int skin = -1;  // a ball's skin, or (with picture) the skin a shop picture is painted from
  bool picture = false;
  bool measured = false;  // see Image::measured
};

constexpr int kPictureSize = 256;

const std::vector<Entry>& catalogue() {
  // Built on the first call, which C++ makes safe when several threads arrive together, and only
  // read afterwards, so references and iterators into it stay valid.
  static const std::vector<Entry> entries = [] {
    using namespace imggen;
    std::vector<Entry> e;
    e.push_back({"ball_default", [] { return ball_skin(0); }, 0});
    // Skins go in ahead of the pictures: groups keep table order, and a picture can reuse its skin
    // only if that was painted earlier.
    for (int i = 1; i < kBallSkins; ++i)
      e.push_back({"ball_" + std::to_string(i), [i] { return ball_skin(i); }, i});
    // The pictures the shop and the my-balls screen show: "pic_" and the skin's name.
    for (int i = 0; i < kBallSkins; ++i)
      e.push_back({i == 0 ? std::string("pic_ball_default") : "pic_ball_" + std::to_string(i),
                   [i] { return ball_picture(ball_skin(i), kPictureSize); }, i, true});
    for (int t = 0; t < kThemes; ++t) {
      e.push_back({"theme_a_" + std::to_string(t), [t] { return theme_surface(t, false); }, -1, false, true});
      e.push_back({"theme_b_" + std::to_string(t), [t] { return theme_surface(t, true); }, -1, false, true});
    }
    for (int i = 0; i < kWalls; ++i)
      e.push_back({"wall_" + std::to_string(i), [i] { return wall_texture(i); }});
    e.push_back({"hazard_band", hazard_band, -1, false, true});
    e.push_back({"diamond", diamond_texture});
    e.push_back({"blob_shadow", blob_shadow});
    e.push_back({"white", white_texture});
    for (const NamedIcon& icon : icons()) e.push_back({icon.name, icon.paint});
    // Nine-slice borders: ui_panel 32 px, ui_button 44 px (corner radius plus the soft edge).
    e.push_back({"ui_panel", [] { return rounded_panel(28.f); }});
    e.push_back({"ui_button", [] { return rounded_panel(40.f); }});
    e.push_back({"ui_round", round_panel});
    return e;
  }();
  return entries;
}

Image missing_image(std::string_view name) {
  Image img{std::string(name), 2, 2, {}};
  img.rgba = {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255};
  return img;
}

}  // namespace

std::vector<std::string> image_names() {
  std::vector<std::string> names;
  for (const Entry& e : catalogue()) names.push_back(e.name);
  return names;
}

Image make_image(std::string_view name) {
  for (const Entry& e : catalogue())
    if (e.name == name) {
      Image img = imggen::to_image(e.paint(), e.name);
      // The canvas knows nothing of this flag, so it is copied from the entry after conversion.
      img.measured = e.measured;
      return img;
    }
  // A string_view need not end in a null, hence the explicit length.
  std::fprintf(stderr, "quillane: no image named \"%.*s\", showing a checker instead\n", int(name.size()),
               name.data());
  return missing_image(name);
}

std::vector<LaterImage> images_for_later() {
  std::vector<LaterImage> later;
  for (const Entry& e : catalogue())
    if (e.picture) later.push_back({e.name, kPictureSize, kPictureSize});
  return later;
}

std::vector<std::vector<std::string>> image_groups() {
  std::vector<std::vector<std::string>> groups;
  // Maps a skin index to its position in groups, SIZE_MAX meaning none yet. ball_default opens
  // group 0, and pic_ball_default, also skin 0, later joins it there.
  std::vector<size_t> group_of_skin;
  for (const Entry& e : catalogue()) {
    if (e.skin < 0) {
      groups.push_back({e.name});
      continue;
    }
    if (size_t(e.skin) >= group_of_skin.size()) group_of_skin.resize(size_t(e.skin) + 1, SIZE_MAX);
    // Taken after the resize, which could move the elements and leave the reference dangling.
    size_t& g = group_of_skin[size_t(e.skin)];
    if (g == SIZE_MAX) {
      g = groups.size();
      groups.emplace_back();
    }
    groups[g].push_back(e.name);
  }
  return groups;
}

std::vector<Image> make_image_group(const std::vector<std::string>& names) {
  // The skins painted so far in this group, kept only while it is painted.
  std::vector<std::pair<int, imggen::Canvas>> skins;
  auto skin = [&](int index) -> const imggen::Canvas* {
    for (auto& [i, c] : skins)
      if (i == index) return &c;
    return nullptr;
  };
  std::vector<Image> made;
  for (const std::string& name : names) {
    const auto e =
        std::find_if(catalogue().begin(), catalogue().end(), [&](const Entry& x) { return x.name == name; });
    // Unknown names also go this way and come back as the checker, so the result has one image per
    // name, in order.
    if (e == catalogue().end() || e->skin < 0) {
      made.push_back(make_image(name));
      continue;
    }
    if (e->picture) {
      // Without its skin earlier in the list, the picture's own painter makes one: slower, same
      // pixels. The pointer is used before skins can grow again.
      const imggen::Canvas* painted = skin(e->skin);
      made.push_back(
          imggen::to_image(painted ? imggen::ball_picture(*painted, kPictureSize) : e->paint(), name));
      continue;
    }
    skins.emplace_back(e->skin, e->paint());
    made.push_back(imggen::to_image(skins.back().second, name));
  }
  return made;
}

Image make_app_icon(int size) {
  return imggen::to_image(imggen::app_icon(size), "app_icon_" + std::to_string(size));
}

}  // namespace quillane
