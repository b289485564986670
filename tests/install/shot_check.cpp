// shot_check: reads screenshots of the game's window the way a player looks at them.
//   shot_check drawn SHOT             the window shows the game's world, not a blank frame or the loading
//                                     overlay
//   shot_check started HOME SHOT      the start panel's play button is gone: a run is on
//   shot_check steered left|right BEFORE AFTER
//                                     the ball went that way: the camera rides with the ball, so the road
//                                     slides the other way across the lower half of the screen
// Exit code 0 when it holds, 1 when it does not (with what was seen), 2 on a bad call.
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

double distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

struct Shot {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};

  bool load(const char* file) {
    int n = 0;
    px.reset(stbi_load(file, &w, &h, &n, 3));
    if (!px) std::fprintf(stderr, "shot_check: cannot read %s: %s\n", file, stbi_failure_reason());
    return px != nullptr && w >= 64 && h >= 64;
  }
  Rgb at(int x, int y) const {
    const unsigned char* p = px.get() + (size_t(y) * size_t(w) + size_t(x)) * 3;
    return {double(p[0]), double(p[1]), double(p[2])};
  }
  // Mean colour of the box given in fractions of the window.
  Rgb mean(double x0, double y0, double x1, double y1) const {
    Rgb m;
    int n = 0;
    for (int y = int(y0 * h); y < int(y1 * h); ++y)
      for (int x = int(x0 * w); x < int(x1 * w); ++x, ++n) {
        const Rgb c = at(x, y);
        m.r += c.r, m.g += c.g, m.b += c.b;
      }
    if (n > 0) m.r /= n, m.g /= n, m.b /= n;
    return m;
  }
};

// The spread of brightness: a blank or single-colour frame has none.
double spread(const Shot& s) {
  double sum = 0, sq = 0;
  const double n = double(s.w) * s.h;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const Rgb c = s.at(x, y);
      const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      sum += l, sq += l * l;
    }
  return std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
}

// How much of each half of the screen's lower half shows the road's colour (0..1).
struct RoadSides {
  double left = 0, right = 0;
  double lean() const { return right - left; }  // > 0: the road lies to the right
};
RoadSides road_sides(const Shot& s, Rgb road) {
  long left = 0, right = 0, all = 0;
  for (int y = int(0.5 * s.h); y < int(0.95 * s.h); ++y, all += s.w / 2)
    for (int x = 0; x < s.w / 2 * 2; ++x)
      if (distance(s.at(x, y), road) < 40) ++(x < s.w / 2 ? left : right);
  return {double(left) / double(all), double(right) / double(all)};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "drawn" && argc == 3) {
    Shot s;
    if (!s.load(argv[2])) return 1;
    // The loading overlay covers the screen in one colour; the game's world has sky above and road below.
    const double d = spread(s),
                 sky_to_road = distance(s.mean(0.02, 0.02, 0.1, 0.05), s.mean(0.02, 0.95, 0.1, 0.98));
    std::printf("drawn: brightness spread %.1f, top to bottom %.0f\n", d, sky_to_road);
    return d > 12 && sky_to_road > 40 ? 0 : 1;
  }
  if (what == "started" && argc == 4) {
    Shot home, now;
    if (!home.load(argv[2]) || !now.load(argv[3])) return 1;
    // The round play button in the middle of the start panel.
    const Rgb before = home.mean(0.42, 0.53, 0.48, 0.59), after = now.mean(0.42, 0.53, 0.48, 0.59);
    const double d = distance(before, after);
    std::printf("started: the play button's place changed by %.0f (of 441)\n", d);
    return d > 60 ? 0 : 1;
  }
  if (what == "steered" && argc == 5 && (!std::strcmp(argv[2], "left") || !std::strcmp(argv[2], "right"))) {
    Shot before, after;
    if (!before.load(argv[3]) || !after.load(argv[4])) return 1;
    // With the ball in the middle the road fills the lower half on both sides of its trail.
    const Rgb a = before.mean(0.15, 0.75, 0.3, 0.8), b = before.mean(0.7, 0.75, 0.85, 0.8);
    const Rgb road{(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
    const RoadSides s0 = road_sides(before, road), s1 = road_sides(after, road);
    std::printf(
        "steered: road colour %.0f,%.0f,%.0f covers %.0f%% | %.0f%% of the lower half's left | right "
        "before, %.0f%% | %.0f%% after\n",
        road.r, road.g, road.b, 100 * s0.left, 100 * s0.right, 100 * s1.left, 100 * s1.right);
    if (distance(a, b) > 40 || s0.left + s0.right < 1.0) {
      std::printf("steered: no road to follow in the first shot\n");
      return 1;
    }
    // The ball going right takes the camera with it, and the road slides to the left.
    const double shift = s0.lean() - s1.lean();
    return (std::strcmp(argv[2], "right") ? -shift : shift) > 0.25 ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: shot_check drawn SHOT | started HOME SHOT | steered left|right BEFORE AFTER\n");
  return 2;
}
