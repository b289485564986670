// Ball skins, 256x128 equirectangular. Patterns are laid out on the sphere itself (see
// sphere_map.h) and every one has features that move as the ball turns about its poles, which
// is how the game shows rolling (it slides u as the ball steers and rolls).

#include <array>
#include <cmath>

#include "generators.h"
#include "more_ball_skins.h"
#include "noise.h"
#include "sdf.h"
#include "sphere_map.h"

namespace quillane::imggen {
namespace {

constexpr int kW = 256, kH = 128;

// Soft exclusive-or of two coverages, for patterns that swap colours where they cross.
float flip(float a, float b) {
  return a + b - 2.f * a * b;
}

// Anti-aliased square wave: 1 on the first half of each period, 0 on the second. `units` is the
// pattern coordinate, `px` how many rows one unit spans here.
float square_wave(float units, float period, float px) {
  const float f = wrap(units, period) / period;
  const float sd = f < 0.5f ? std::min(f, 0.5f - f) : -std::min(f - 0.5f, 1.f - f);
  return std::clamp(0.5f + sd * period * px, 0.f, 1.f);
}

// Where a painter looks on the sphere: the direction and its latitude and longitude.
struct Spot {
  vec3 d;
  float lat, lon, cos_lat;
  int x, y;
};

template <class F>
Canvas paint_sphere(const SphereMap& map, F&& f) {
  Canvas c(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      c.at(x, y) =
          vec4(f(Spot{map.dir(x, y), map.latitude(y), map.longitude(x), map.cos_latitude(y), x, y}), 1.f);
  return c;
}

// Walks the map in 8x8 blocks so a painter can narrow its candidates once per block:
// prepare(centre, reach) runs first, reach being the largest chord from the block's centre to
// any of its pixels; then pixel(spot) gives each pixel's colour.
template <class Prepare, class Pixel>
Canvas paint_blocks(const SphereMap& map, Prepare&& prepare, Pixel&& pixel) {
  constexpr int kBlock = 8;
  Canvas c(kW, kH);
  for (int by = 0; by < kH; by += kBlock)
    for (int bx = 0; bx < kW; bx += kBlock) {
      const vec3 centre =
          from_lat_lon(kPi / 2 - kPi * float(by + kBlock / 2) / kH, 2 * kPi * float(bx + kBlock / 2) / kW);
      float reach = 0.f;
      for (int corner = 0; corner < 4; ++corner) {
        const int x = (corner & 1) ? bx + kBlock - 1 : bx, y = (corner & 2) ? by + kBlock - 1 : by;
        reach = std::max(reach, glm::length(map.dir(x, y) - centre));
      }
      prepare(centre, reach + 1e-4f);
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x)
          c.at(x, y) = vec4(
              pixel(Spot{map.dir(x, y), map.latitude(y), map.longitude(x), map.cos_latitude(y), x, y}), 1.f);
    }
  return c;
}

// The two largest of n scores, with their indices.
struct TopTwo {
  float best = -1e9f, second = -1e9f;
  size_t bi = 0, si = 0;
  // Written without branches: the order of scores is random, so branches would mispredict.
  void add(float s, size_t i) {
    const bool first = s > best, runner_up = s > second;
    second = first ? best : (runner_up ? s : second);
    si = first ? bi : (runner_up ? i : si);
    best = first ? s : best;
    bi = first ? i : bi;
  }
};

// Two tones split into halves through the poles, a band round the middle and dots, each
// swapping the tones: reads as one friendly ball and shows every quarter turn.
Canvas default_ball(const SphereMap& map) {
  const vec3 warm = hex(0xff7a3d), cream = hex(0xfff3df);
  const float ra = map.row_angle();
  std::array<vec3, 14> dots;
  for (int i = 0; i < 14; ++i) dots[size_t(i)] = fibonacci_point(i, 14);
  std::vector<vec3> near;
  return paint_blocks(
      map,
      [&](vec3 centre, float reach) {
        near.clear();
        const float limit = reach + (9.5f * ra) * 1.01f;  // dot radius and its soft edge, as a chord
        for (const vec3& c : dots)
          if (glm::length(c - centre) <= limit) near.push_back(c);
      },
      [&](const Spot& s) {
        const float half = coverage(-s.d.x / ra);
        const float band = coverage((std::abs(s.lat) - 0.2f) / ra);
        float closest = -1.f;  // cosine of the angle to the nearest dot
        for (const vec3& c : near) closest = std::max(closest, glm::dot(s.d, c));
        const float dot = coverage(std::sqrt(std::max(0.f, 2.f - 2.f * closest)) / ra - 8.5f);
        return mix(cream, warm, flip(flip(half, 1.f - band), dot));
      });
}

Canvas star_ball(const SphereMap& map) {
  const vec3 night = hex(0x28377e), gold = hex(0xffd447), twinkle = hex(0xdbe4ff);
  Canvas c = paint_sphere(map, [&](const Spot& s) { return mix(night, hex(0x3a4ba0), 0.5f + 0.5f * s.d.y); });
  for (int i = 0; i < 40; ++i) {
    const vec3 at = fibonacci_point(i, 40);
    const float r = 1.4f + unit(hash(uint32_t(i) + 99u)) * 1.2f;
    stamp(
        c, map, Tangent(at, 0.f, map.row_angle()), at, r, [r](vec2 q) { return glm::length(q) - r; },
        twinkle);
  }
  for (int i = 0; i < 16; ++i) {
    const vec3 at = glm::normalize(fibonacci_point(i, 16) + vec3(0.05f, 0.f, 0.03f));
    const float size = 10.f + unit(hash(uint32_t(i))) * 4.f;
    const Star star(vec2(0, 0), size, 0.48f, unit(hash(uint32_t(i) * 7u)) * 1.2f);
    stamp(
        c, map, Tangent(at, 0.f, map.row_angle()), at, size + 1.f, [&](vec2 q) { return star(q) + 0.5f; },
        gold);
  }
  return c;
}

Canvas checker_ball(const SphereMap& map) {
  const vec3 red = hex(0xe8423f), white = hex(0xfff8f0);
  const float ra = map.row_angle();
  return paint_sphere(map, [&](const Spot& s) {
    const float lat = s.lat, lon = s.lon;
    const float cells = square_wave(lat + kPi / 2, kPi / 3, 1.f / ra);
    const float sectors = square_wave(lon + kPi, kPi / 3, std::max(0.05f, s.cos_lat) / ra);
    return mix(white, red, flip(cells, sectors));
  });
}

Canvas zigzag_ball(const SphereMap& map) {
  const std::array<vec3, 4> palette = {hex(0x2ec4b6), hex(0xffd166), hex(0xef476f), hex(0xfff6e6)};
  const float ra = map.row_angle();
  const float band = kPi / 6, amp = 0.14f;
  constexpr float teeth = 9.f;
  return paint_sphere(map, [&](const Spot& s) {
    const float lat = s.lat, lon = s.lon;
    const float t = wrap(lon * teeth / (2 * kPi), 1.f);
    const float tri = std::abs(t - 0.5f) * 4.f - 1.f;  // -1..1 triangle wave
    // The teeth die out towards the poles, which sit in the middle of a band: clean caps.
    const float fade = std::clamp(s.cos_lat * 2.f, 0.f, 1.f);
    const float u = (lat + kPi / 2 + amp * fade * tri) / band + 0.5f;
    const float k = float(floor_int(u)), f = u - k;
    // Edges run at a slope, so the distance to them is shorter than the latitude step.
    const float slope = amp * fade * 4.f * teeth / (2 * kPi) / std::max(0.2f, s.cos_lat);
    const float px = band / ra / std::sqrt(1.f + slope * slope);
    const vec3 a = palette[size_t(int(k) & 3)], b = palette[size_t(int(k + 1) & 3)];
    const vec3 prev = palette[size_t(int(k + 3) & 3)];
    const float to_next = std::clamp(0.5f - (1.f - f) * px, 0.f, 1.f);
    const float to_prev = std::clamp(0.5f - f * px, 0.f, 1.f);
    return mix(mix(a, b, to_next), prev, to_prev);
  });
}

Canvas planet_ball(const SphereMap& map) {
  const std::array<vec3, 6> bands = {hex(0xfbeed6), hex(0xe9c08a), hex(0xd58b55),
                                     hex(0xf5dcb4), hex(0xb86a45), hex(0xecc79a)};
  const float ra = map.row_angle();
  const CoarseField<float> warps(map, 4, [](vec3 d) { return fbm(d * 3.f, 3, 0x91u) - 0.5f; });
  const CoarseField<float> grain(map, 4, [](vec3 d) { return value_noise(d * 9.f, 0x33u) - 0.5f; });
  Canvas c = paint_sphere(map, [&](const Spot& s) {
    const float warp = warps.at(s.x, s.y);
    const float u = (s.lat / kPi + 0.5f) * 9.f + warp * 1.1f;
    const int k = floor_int(u);
    const float f = u - float(k);
    const size_t band = size_t((k % 6 + 6) % 6);
    const vec3 a = bands[band], b = bands[band == 5 ? 0 : band + 1];
    // Mostly flat bands with a short soft blend, the flat-shaded look of the rest of the game.
    vec3 col = mix(a, b, smoothstep(0.78f, 1.f, f));
    return shade_by(col, grain.at(s.x, s.y) * 0.12f);
  });
  const vec3 spot = from_lat_lon(-0.38f, 1.1f);
  const Tangent frame(spot, 0.f, ra);
  stamp(
      c, map, frame, spot, 20.f, [](vec2 q) { return (glm::length(q / vec2(1.f, 0.6f)) - 15.f) * 0.6f; },
      hex(0xc2503a));
  stamp(
      c, map, frame, spot, 14.f, [](vec2 q) { return (glm::length(q / vec2(1.f, 0.55f)) - 8.f) * 0.55f; },
      hex(0xe07a55));
  return c;
}

Canvas watermelon_ball(const SphereMap& map) {
  const vec3 rind = hex(0x69c46a), stripe = hex(0x1f7a3a), speck = hex(0xb9e8a0);
  const float ra = map.row_angle();
  constexpr float stripes = 11.f;
  // Wiggle of the stripes, their width and the mottling of the skin: all slow, so coarse.
  const CoarseField<vec3> slow(map, 4, [](vec3 d) {
    return vec3(fbm(d * 5.f, 2, 0x5eu), value_noise(d * 7.f, 0x77u), value_noise(d * 4.f, 0x42u)) - 0.5f;
  });
  return paint_sphere(map, [&](const Spot& at) {
    const float lat = at.lat, lon = at.lon;
    const vec3 n = slow.at(at.x, at.y);
    const float wiggle = n.x * 0.22f + 0.06f * std::sin(lat * 9.f);
    const float s = wrap((lon + wiggle) * stripes / (2 * kPi), 1.f);
    const float width = 0.30f + n.y * 0.16f;
    const float across = std::abs(s - 0.5f) - width * 0.5f;  // in stripe periods
    const float px = (2 * kPi / stripes) * std::max(0.08f, at.cos_lat) / ra;
    const vec3 skin = mix(rind, speck, smoothstep(-0.05f, 0.25f, n.z) * 0.35f);
    return mix(skin, stripe, coverage(across * px));
  });
}

// A truncated icosahedron blown up onto the sphere: the ray through a pixel leaves through the
// face whose plane it meets first, which gives the real panel shapes.
Canvas football_ball(const SphereMap& map) {
  const float phi = 1.6180340f;
  std::array<vec3, 12> ico = {vec3(-1, phi, 0), vec3(1, phi, 0), vec3(-1, -phi, 0), vec3(1, -phi, 0),
                              vec3(0, -1, phi), vec3(0, 1, phi), vec3(0, -1, -phi), vec3(0, 1, -phi),
                              vec3(phi, 0, -1), vec3(phi, 0, 1), vec3(-phi, 0, -1), vec3(-phi, 0, 1)};
  for (vec3& v : ico) v = glm::normalize(v);
  struct Face {
    vec3 n;  // normal divided by the plane's distance from the centre
    bool pentagon;
  };
  std::vector<Face> faces;
  // Plane distances of a truncated icosahedron with unit edges.
  const float pent = 2.32744f, hexa = 2.26728f;
  for (const vec3& v : ico) faces.push_back({v / pent, true});
  const float edge = glm::dot(ico[0], ico[1]) + 1e-3f;
  for (size_t a = 0; a < 12; ++a)
    for (size_t b = a + 1; b < 12; ++b)
      for (size_t c = b + 1; c < 12; ++c)
        if (glm::dot(ico[a], ico[b]) > edge - 2e-3f && glm::dot(ico[a], ico[c]) > edge - 2e-3f &&
            glm::dot(ico[b], ico[c]) > edge - 2e-3f)
          faces.push_back({glm::normalize(ico[a] + ico[b] + ico[c]) / hexa, false});

  const vec3 white = hex(0xfbfbf8), black = hex(0x23262e), seam = hex(0xb9bcc4);
  const float ra = map.row_angle();
  float longest = 0.f;
  for (const Face& f : faces) longest = std::max(longest, glm::length(f.n));
  std::vector<size_t> near;
  return paint_blocks(
      map,
      [&](vec3 centre, float reach) {
        // A face can only lead somewhere in the block if it is close to the top two here.
        TopTwo top;
        for (size_t i = 0; i < faces.size(); ++i) top.add(glm::dot(centre, faces[i].n), i);
        near.clear();
        for (size_t i = 0; i < faces.size(); ++i)
          if (glm::dot(centre, faces[i].n) >= top.second - 2.f * longest * reach) near.push_back(i);
      },
      [&](const Spot& s) {
        TopTwo top;
        for (size_t i : near) top.add(glm::dot(s.d, faces[i].n), i);
        const Face &own = faces[top.bi], &next = faces[top.si];
        // Distance to the edge between the two leading faces, in rows.
        const float gap = (top.best - top.second) / glm::length(own.n - next.n) / ra;
        vec3 col = mix(next.pentagon ? black : white, own.pentagon ? black : white,
                       std::clamp(0.5f + gap, 0.f, 1.f));
        if (!own.pentagon && !next.pentagon) col = mix(col, seam, coverage(gap - 0.6f));
        return col;
      });
}

// Voronoi cells on the sphere: dark crust plates, glowing cracks between them.
Canvas lava_ball(const SphereMap& map) {
  constexpr int n = 42;
  std::array<vec3, n> sites;
  std::array<float, n> tone;
  for (int i = 0; i < n; ++i) {
    const uint32_t h = hash(uint32_t(i) * 31u + 5u);
    const vec3 jitter = vec3(unit(h), unit(hash(h)), unit(hash(h + 1u))) - 0.5f;
    sites[size_t(i)] = glm::normalize(fibonacci_point(i, n) + jitter * 0.35f);
    tone[size_t(i)] = unit(hash(uint32_t(i)));
  }
  const vec3 crust = hex(0x4a1a14), crust_hi = hex(0x6e2a1c), glow = hex(0xff6a1a), core = hex(0xffd86b);
  const float ra = map.row_angle();
  const CoarseField<float> wobbles(map, 4, [](vec3 d) { return fbm(d * 6.f, 2, 0x1au); });
  std::vector<size_t> near;
  return paint_blocks(
      map,
      [&](vec3 centre, float reach) {
        // Only sites that can be nearest or second nearest somewhere in this block matter
        // (triangle inequality on chord lengths).
        TopTwo top;
        for (size_t i = 0; i < sites.size(); ++i) top.add(-glm::length(sites[i] - centre), i);
        near.clear();
        for (size_t i = 0; i < sites.size(); ++i)
          if (glm::length(sites[i] - centre) <= -top.second + 2.f * reach) near.push_back(i);
      },
      [&](const Spot& s) {
        TopTwo top;
        for (size_t i : near) {
          const vec3 v = s.d - sites[i];
          top.add(-glm::dot(v, v), i);
        }
        // Distance to the bisector between the two nearest sites, in rows.
        const float edge = (top.best - top.second) / (2.f * glm::length(sites[top.bi] - sites[top.si])) / ra;
        const float wobble = wobbles.at(s.x, s.y);
        const vec3 plate = mix(crust, crust_hi, tone[top.bi] * 0.6f + wobble * 0.4f);
        // A soft glow spilling onto the plates beside each crack.
        vec3 col = mix(plate, glow, 0.55f / (1.f + edge * (0.35f + edge * 0.06f)));
        col = mix(col, glow, coverage(edge - 2.1f - wobble * 1.2f));
        return mix(col, core, coverage(edge - 1.0f - wobble * 0.8f));
      });
}

Canvas galaxy_ball(const SphereMap& map) {
  const vec3 space = hex(0x150e38), violet = hex(0x6a2fb0), pink = hex(0xf0589c), cyan = hex(0x45d0ee);
  const CoarseField<vec3> nebula(map, 4, [&](vec3 d) {
    const vec3 w = d * 2.2f + vec3(value_noise(d * 3.f, 0x11u), value_noise(d * 3.f, 0x12u), 0.f) * 1.6f;
    const float cloud = fbm(w, 3, 0x21u);
    const float tint = value_noise(w * 1.3f + vec3(4.f), 0x22u);
    vec3 col = mix(space, violet, smoothstep(0.35f, 0.7f, cloud));
    col = mix(col, mix(pink, cyan, smoothstep(0.35f, 0.65f, tint)), smoothstep(0.55f, 0.8f, cloud) * 0.8f);
    return col;
  });
  Canvas c = paint_sphere(map, [&](const Spot& s) { return nebula.at(s.x, s.y); });
  const float ra = map.row_angle();
  for (int i = 0; i < 110; ++i) {
    const uint32_t h = hash(uint32_t(i) * 13u + 7u);
    const vec3 at = glm::normalize(fibonacci_point(i, 110) +
                                   (vec3(unit(h), unit(hash(h)), unit(hash(h + 9u))) - 0.5f) * 0.2f);
    const float r = 0.8f + unit(hash(h + 3u)) * unit(hash(h + 4u)) * 2.2f;
    stamp(
        c, map, Tangent(at, 0.f, ra), at, r, [r](vec2 q) { return glm::length(q) - r; }, vec3(1.f),
        0.75f + 0.25f * unit(hash(h + 5u)));
  }
  const Star sparkle(vec2(0), 8.f, 0.28f, 0.f, 4);
  for (int i = 0; i < 9; ++i) {
    const vec3 at = glm::normalize(fibonacci_point(i, 9) + vec3(0.2f, 0.1f, -0.1f));
    stamp(
        c, map, Tangent(at, 0.f, ra), at, 9.f, [&sparkle](vec2 q) { return sparkle(q); }, hex(0xfff4d6));
  }
  return c;
}

}  // namespace

Canvas ball_skin(int index) {
  static const SphereMap map(kW, kH);
  switch (index) {
    case 1:
      return star_ball(map);
    case 2:
      return checker_ball(map);
    case 3:
      return zigzag_ball(map);
    case 4:
      return planet_ball(map);
    case 5:
      return watermelon_ball(map);
    case 6:
      return football_ball(map);
    case 7:
      return lava_ball(map);
    case 8:
      return galaxy_ball(map);
    case 9:
      return candy_ball(map);
    case 10:
      return moon_ball(map);
    case 11:
      return gem_ball(map, {hex(0x5a0a1e), hex(0xc8203f), hex(0xff8fa3)}, 40, 0x51u);
    case 12:
      return earth_ball(map);
    case 13:
      return metal_ball(map, {hex(0x4a4f58), hex(0xaab1bb), hex(0xf4f7fb)});
    case 14:
      return gem_ball(map, {hex(0x06402a), hex(0x17a36a), hex(0x9ff5cf)}, 56, 0x92u);
    case 15:
      return metal_ball(map, {hex(0x6b4a12), hex(0xd9a93a), hex(0xfff1b8)});
    default:
      return default_ball(map);
  }
}

}  // namespace quillane::imggen
