// Colour themes for the road ("a") and the obstacles ("b"), 128x128 and tileable.
// Roads are light and quiet so the ball and the obstacles stand out; obstacles are saturated
// and clearly darker than their road, split into two flat facets and rimmed with a highlight
// so each block's outline reads even in fog. A few themes add a small touch of their own.

#include <array>
#include <cmath>

#include "facets.h"
#include "generators.h"
#include "noise.h"
#include "sdf.h"

namespace quillane::imggen {
namespace {

enum class Road { diagonal, tiles, waves, checker, dunes, grid, lawn, ice, embers };
enum class Accent { none, horizon, sprinkles, neon, sheen, cracks };

struct Theme {
  const char* name;  // for whoever tunes the table
  uint32_t road, road_mark;
  Road pattern;
  uint32_t block, rim;
  Accent accent;
};

constexpr std::array<Theme, kThemes> kThemeTable = {{
    {"sunset", 0xffe6cf, 0xffd5b8, Road::diagonal, 0xec5a6e, 0xff9aa2, Accent::horizon},
    {"mint", 0xdff6e8, 0xc4e9d5, Road::tiles, 0x16a388, 0x7fe0c6, Accent::none},
    {"ocean", 0xd9eff9, 0xbfe0f2, Road::waves, 0x1d4fb8, 0x6fa2ff, Accent::none},
    {"candy", 0xffe6f2, 0xffd3e8, Road::checker, 0xb345de, 0xe6a3ff, Accent::sprinkles},
    {"desert", 0xf7e8c8, 0xebd4a8, Road::dunes, 0xd2643a, 0xffa878, Accent::none},
    {"neon night", 0xe7e3f7, 0xcdc3f1, Road::grid, 0x4a23b8, 0xff5fd8, Accent::neon},
    {"forest", 0xe5efd4, 0xd0e2b8, Road::lawn, 0x2d7f45, 0x8fd39a, Accent::none},
    {"ice", 0xeff8fd, 0xd3e8f5, Road::ice, 0x1597cf, 0xc4f1ff, Accent::sheen},
    {"lava", 0xf4e4da, 0xebc1a8, Road::embers, 0xd23a20, 0xffb347, Accent::cracks},
}};

// Distance to the nearest line of a square grid with spacing s.
float grid_distance(vec2 p, float s) {
  const float gx = wrap(p.x, s), gy = wrap(p.y, s);
  return std::min(std::min(gx, s - gx), std::min(gy, s - gy));
}

struct RoadNoise {
  TileNoise dunes{4, 2, 0xd0u}, lawn{8, 2, 0xf0u};
};

// How much of the marking colour the road shows at p (0..1).
float road_mark(Road pattern, vec2 p, const RoadNoise& noise) {
  switch (pattern) {
    case Road::diagonal: {
      const float t = wrap(p.x + p.y, 32.f);
      return coverage(std::abs(t - 16.f) - 6.f);
    }
    case Road::tiles:
      return coverage(grid_distance(p, 32.f) - 1.5f);
    case Road::waves: {
      const float y = p.y + 4.f * std::sin(p.x * 2 * kPi / 64.f);
      return coverage(std::abs(wrap(y, 32.f) - 16.f) - 1.6f);
    }
    case Road::checker: {
      const float gx = wrap(p.x, 64.f) - 32.f, gy = wrap(p.y, 64.f) - 32.f;
      const float edge = std::min(std::abs(gx), std::abs(gy));
      return std::clamp(0.5f + (gx * gy > 0 ? edge : -edge), 0.f, 1.f);
    }
    case Road::dunes: {
      const float n = noise.dunes(p / 32.f);
      const float y = p.y + 10.f * std::sin(p.x * 2 * kPi / 128.f) + n * 14.f;
      return coverage(std::abs(wrap(y, 21.333f) - 10.667f) - 2.f) * 0.9f;
    }
    case Road::grid: {
      const float line = coverage(grid_distance(p, 32.f) - 1.2f);
      const vec2 node = vec2(wrap(p.x + 16.f, 32.f), wrap(p.y + 16.f, 32.f)) - 16.f;
      return std::max(line, coverage(glm::length(node) - 3.5f) * 0.8f);
    }
    case Road::lawn: {
      // Mown stripes across the road with slightly ragged edges.
      const float y = p.y + (noise.lawn(p / 16.f) - 0.5f) * 5.f;
      return coverage(std::abs(wrap(y, 64.f) - 32.f) - 16.f);
    }
    case Road::ice:
      return 0.f;  // faceted instead, see road()
    case Road::embers: {
      // One speck per 16 px cell, kept inside its cell so the tile still wraps.
      const int cx = floor_int(p.x / 16.f), cy = floor_int(p.y / 16.f);
      const uint32_t h = hash(cx & 7, cy & 7, 0xe3u);
      const vec2 at = vec2(float(cx), float(cy)) * 16.f + 4.f + vec2(unit(h), unit(hash(h))) * 8.f;
      const float r = 1.2f + unit(hash(h + 1u)) * 2.2f;
      return coverage(glm::length(p - at) - r) * (0.6f + 0.4f * unit(hash(h + 2u)));
    }
  }
  return 0.f;
}

Canvas road(const Theme& t) {
  const vec3 base = hex(t.road), mark = hex(t.road_mark);
  const RoadNoise noise;
  FacetMesh ice(4, 32.f, 14.f, 0x1ce1u);
  ice.colour([&](float light, uint32_t) { return mix(mark, base, light); });
  Canvas c(128, 128);
  c.shade([&](vec2 p) {
    const vec3 col = t.pattern == Road::ice ? ice.at(p) : mix(base, mark, road_mark(t.pattern, p, noise));
    return vec4(shade_by(col, tile_grain(int(p.x), int(p.y), 0xabcu) * 0.05f), 1.f);
  });
  return c;
}

// The theme's own touch on its obstacles, kept small so the colour still carries the block.
class Accents {
 public:
  explicit Accents(const Theme& t) : theme_(t), rim_(hex(t.rim)), seams_(4, 2, 0x1a7au) {
    // One sprinkle per 32 px cell, kept inside its cell so the tile still wraps.
    constexpr std::array<uint32_t, 3> colours = {0xffffff, 0xffe27a, 0x8ff0ff};
    for (int cy = 0; cy < 4; ++cy)
      for (int cx = 0; cx < 4; ++cx) {
        const uint32_t h = hash(cx, cy, 0x5bu);
        Sprinkle& s = sprinkles_[size_t(cy * 4 + cx)];
        s.centre = vec2(float(cx), float(cy)) * 32.f + 16.f + (vec2(unit(h), unit(hash(h))) - 0.5f) * 10.f;
        s.along = rotate(vec2(4.f, 0.f), unit(hash(h + 3u)) * kPi);
        s.colour = hex(colours[hash(h + 4u) % 3u]);
      }
  }

  vec3 operator()(vec3 col, vec2 p, float edge) const {
    switch (theme_.accent) {
      case Accent::none:
        return col;
      case Accent::horizon: {
        // Two thin bright bands low on the block, like a sunset over the sea.
        const float a = coverage(std::abs(p.y - 88.f) - 2.5f), b = coverage(std::abs(p.y - 102.f) - 1.5f);
        return mix(col, rim_, std::max(a, b) * 0.55f);
      }
      case Accent::sprinkles: {
        const Sprinkle& s =
            sprinkles_[size_t(std::min(int(p.y / 32.f), 3) * 4 + std::min(int(p.x / 32.f), 3))];
        return mix(col, s.colour, coverage(capsule(p, s.centre - s.along, s.centre + s.along, 2.f)) * 0.85f);
      }
      case Accent::neon:
        return mix(col, rim_, coverage(std::abs(edge - 13.f) - 1.f) * 0.8f);
      case Accent::sheen: {
        const float w = wrap(p.x - p.y, 128.f);
        const float wide = std::abs(w - 40.f) - 7.f, thin = std::abs(w - 62.f) - 2.5f;
        return mix(col, vec3(1.f), std::max(coverage(wide), coverage(thin)) * 0.22f);
      }
      case Accent::cracks: {
        // Glowing seams where slow noise crosses its middle value.
        const float v = seams_(p / 32.f);
        return mix(col, rim_, coverage(std::abs(v - 0.5f) * 60.f - 1.2f) * 0.75f);
      }
    }
    return col;
  }

 private:
  struct Sprinkle {
    vec2 centre, along;
    vec3 colour;
  };
  const Theme& theme_;
  vec3 rim_;
  TileNoise seams_;
  std::array<Sprinkle, 16> sprinkles_;
};

Canvas obstacle(const Theme& t, int index) {
  const vec3 base = hex(t.block), rim = hex(t.rim);
  const Accents accent(t);
  Canvas c(128, 128);
  c.shade([&](vec2 p) {
    // Two flat facets split corner to corner, the upper one catching more light.
    const float split = (p.x + p.y - 128.f) * 0.7071f;
    vec3 col = mix(shade_by(base, 0.07f), shade_by(base, -0.04f), coverage(-split));
    col = shade_by(col, tile_grain(int(p.x), int(p.y), 0x99u + uint32_t(index)) * 0.07f);
    // The highlight along the block's edges: a crisp line and a soft glow inside it.
    const float edge = std::min(std::min(p.x, 128.f - p.x), std::min(p.y, 128.f - p.y));
    col = mix(col, rim, 0.35f / (1.f + edge * (0.17f + edge * 0.014f)));  // soft glow inside the rim
    col = accent(col, p, edge);
    return vec4(mix(col, rim, coverage(edge - 4.f) * 0.9f), 1.f);
  });
  return c;
}

}  // namespace

Canvas theme_surface(int theme, bool is_obstacle) {
  const Theme& t = kThemeTable[size_t(std::clamp(theme, 0, kThemes - 1))];
  return is_obstacle ? obstacle(t, theme) : road(t);
}

}  // namespace quillane::imggen

namespace quillane::imggen {

// The band round the foot of every deadly block: light and dark stripes at 45 degrees, two of each per tile,
// in grey so that the theme tints them. It marks danger by its pattern as well as its colour.
Canvas hazard_band() {
  Canvas c(64, 64);
  c.shade([](vec2 p) {
    const float t = wrap(p.x + p.y, 32.f);
    const float light = coverage(std::abs(t - 16.f) - 8.f);
    return vec4(vec3(0.16f + 0.84f * light), 1.f);
  });
  return c;
}

}  // namespace quillane::imggen
