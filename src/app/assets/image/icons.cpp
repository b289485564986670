// UI icons: white shapes on transparent (the UI tints them), except the diamond, which shows
// its own colours. Strokes are 14 px wide with round ends throughout, so the set reads as one
// family at any size.

#include <array>
#include <cmath>

#include "facets.h"
#include "generators.h"
#include "sdf.h"

namespace quillane::imggen {
namespace {

constexpr float kStroke = 7.f;  // half width of every line

// The colour stays white even where alpha is 0 and only the coverage varies, so filtering never
// pulls a dark fringe from the transparent part.
template <class Sdf>
Canvas white_icon(Sdf&& sdf) {
  Canvas c(128, 128, vec4(1, 1, 1, 0));
  shade_shape(c, sdf, [](vec2, float a) { return vec4(1, 1, 1, a); });
  return c;
}

Canvas play() {
  // Subtracting 9 from the distance moves the edge out by 9 px and rounds the corners, so the left
  // side at x = 50 ends up at 41.
  return white_icon([](vec2 p) { return polygon(p, {{50, 36}, {50, 92}, {96, 64}}) - 9.f; });
}

Canvas pause() {
  return white_icon([](vec2 p) {
    // Off the pixel grid, so the long straight edges are anti-aliased too.
    return unite(rounded_box(p, vec2(45.5f, 64.f), vec2(11.3f, 30.3f), 7.f),
                 rounded_box(p, vec2(82.5f, 64.f), vec2(11.3f, 30.3f), 7.f));
  });
}

Canvas more() {
  return white_icon([](vec2 p) {
    return unite(circle(p, vec2(34, 64), 11.f),
                 unite(circle(p, vec2(64, 64), 11.f), circle(p, vec2(94, 64), 11.f)));
  });
}

Canvas shop() {
  // Angles grow clockwise because y points down: a sweep of pi from pi is the upper half circle,
  // while the smile's 0.2 pi to 0.8 pi bends below its centre.
  const Arc handle(vec2(64, 46), 19.f, kPi, kPi, 6.f);
  const Arc smile(vec2(64, 64), 16.f, 0.2f * kPi, 0.6f * kPi, 5.f);
  return white_icon([&](vec2 p) {
    const float body = polygon(p, {{33, 50}, {95, 50}, {100, 104}, {28, 104}}) - 6.f;
    return cut(unite(body, handle(p)), smile(p));
  });
}

Canvas settings() {
  return white_icon([](vec2 p) {
    const vec2 q = p - vec2(64);
    constexpr float sector = 2 * kPi / 8;
    // k is the nearest of eight tooth directions; turning the point back by it lets one tooth on
    // the +x axis stand for all of them. A point at (0, 42) has angle pi / 2, so k = 2 and it
    // lands on the tooth's centre (42, 0).
    const float k = std::round(std::atan2(q.y, q.x) / sector);
    const vec2 local = rotate(q, -k * sector);
    const float tooth = rounded_box(local, vec2(42, 0), vec2(10, 10), 4.f);
    const float gear = unite(circle(q, vec2(0), 38.f), tooth);
    return cut(gear, circle(q, vec2(0), 15.f));
  });
}

Canvas exit_door() {
  return white_icon([](vec2 p) {
    // The absolute distance turns the filled box into an outline reaching 6.5 px to either side of
    // its edge.
    const float frame = std::abs(rounded_box(p, vec2(50, 64), vec2(28, 44), 12.f)) - kStroke + 0.5f;
    // The gap for the arrow is cut before the arrow joins; the other order would cut the arrow
    // too.
    const float doorway = cut(frame, rounded_box(p, vec2(84, 64), vec2(16, 24), 0.f));
    const float shaft = capsule(p, vec2(52, 64), vec2(108, 64), kStroke);
    const float head = unite(capsule(p, vec2(108, 64), vec2(90, 46), kStroke),
                             capsule(p, vec2(108, 64), vec2(90, 82), kStroke));
    return unite(doorway, unite(shaft, head));
  });
}

Canvas rate() {
  const Star star(vec2(64, 68), 52.f, 0.46f);
  return white_icon([&](vec2 p) { return star(p) + 1.f; });
}

template <class Extra>
Canvas speaker_and(Extra&& extra) {
  return white_icon([&](vec2 p) {
    const float box = rounded_box(p, vec2(30, 64), vec2(11, 15), 4.f);
    const float cone = polygon(p, {{38, 52}, {60, 32}, {60, 96}, {38, 76}}) - 4.f;
    return unite(unite(box, cone), extra(p));
  });
}

Canvas sound_on() {
  // Each sweep is twice the size of its start angle, so both arcs lie evenly about the +x axis.
  const Arc near(vec2(60, 64), 20.f, -0.27f * kPi, 0.54f * kPi, 6.f);
  const Arc far(vec2(60, 64), 40.f, -0.29f * kPi, 0.58f * kPi, 6.f);
  return speaker_and([&](vec2 p) { return unite(near(p), far(p)); });
}

Canvas sound_off() {
  return speaker_and([](vec2 p) {
    return unite(capsule(p, vec2(80, 48), vec2(110, 80), 6.5f),
                 capsule(p, vec2(80, 80), vec2(110, 48), 6.5f));
  });
}

Canvas restart() {
  const vec2 c(64, 66);
  // The ring starts 0.25 rad clockwise past the top and leaves 1.35 rad open, about 51 px at this
  // radius, as room for the arrow head.
  const float r = 38.f, a0 = -0.5f * kPi + 0.25f, sweep = 2 * kPi - 1.35f;
  const float a1 = a0 + sweep;
  const vec2 radial(std::cos(a1), std::sin(a1)), along(-std::sin(a1), std::cos(a1));
  const vec2 end = c + r * radial;
  // along is the direction of travel at a1, so the tip sits 18 px past the ring's end and the base
  // 6 px behind it, 17 px to each side.
  const std::array<vec2, 3> head = {end + along * 18.f, end - along * 6.f + radial * 17.f,
                                    end - along * 6.f - radial * 17.f};
  const Arc ring(c, r, a0, sweep, kStroke);
  return white_icon([&](vec2 p) { return unite(ring(p), polygon(p, head) - 2.f); });
}

Canvas home() {
  return white_icon([](vec2 p) {
    const float roof = polygon(p, {{20, 60}, {64, 22}, {108, 60}}) - 5.f;
    const float chimney = rounded_box(p, vec2(89, 34), vec2(6, 12), 2.f);
    const float body = rounded_box(p, vec2(64, 82), vec2(32, 28), 6.f);
    // The door runs to y = 98 + 18 = 116, past the body's bottom at 82 + 28 = 110, so the cut is
    // open below and its lower round corners do not show.
    const float door = rounded_box(p, vec2(64, 98), vec2(10, 18), 5.f);
    return cut(unite(unite(roof, chimney), body), door);
  });
}

Canvas video() {
  return white_icon([](vec2 p) {
    const float screen = rounded_box(p, vec2(64, 64), vec2(50, 38), 14.f);
    const float triangle = polygon(p, {{56, 50}, {56, 78}, {80, 64}}) - 4.f;
    return cut(screen, triangle);
  });
}

Canvas share() {
  return white_icon([](vec2 p) {
    const vec2 a(90, 30), b(36, 64), c(90, 98);
    const float dots = unite(circle(p, a, 16.f), unite(circle(p, b, 16.f), circle(p, c, 16.f)));
    return unite(dots, unite(capsule(p, a, b, 5.f), capsule(p, b, c, 5.f)));
  });
}

Canvas back() {
  return white_icon([](vec2 p) {
    const vec2 tip(24, 64);
    return unite(capsule(p, tip, vec2(104, 64), kStroke),
                 unite(capsule(p, tip, vec2(56, 32), kStroke), capsule(p, tip, vec2(56, 96), kStroke)));
  });
}

Canvas balls() {
  return white_icon([](vec2 p) {
    const vec2 front(64, 84);
    const float rear = unite(circle(p, vec2(38, 46), 24.f), circle(p, vec2(90, 46), 24.f));
    const float ball = circle(p, front, 30.f);
    // The cutting circle is 6 px larger in radius than the front ball and leaves a clear ring
    // around it. It must apply to the rear balls alone, so the front one joins afterwards.
    return unite(cut(rear, circle(p, front, 36.f)), ball);
  });
}

Canvas trophy() {
  const Star star(vec2(64, 47), 14.f, 0.45f);
  const Arc left(vec2(36, 42), 13.f, 0.5f * kPi, kPi, 5.f), right(vec2(92, 42), 13.f, -0.5f * kPi, kPi, 5.f);
  return white_icon([&](vec2 p) {
    // The larger of two distances keeps what lies in both shapes, here the part of the circle
    // below y = 22. It ends at 44 + 30 = 74 and the stem starts at 84 - 14 = 70, so they overlap.
    const float bowl = std::max(circle(p, vec2(64, 44), 30.f), 22.f - p.y);
    const float rim = rounded_box(p, vec2(64, 22), vec2(33, 6), 3.f);
    const float handles = unite(left(p), right(p));
    const float stem = rounded_box(p, vec2(64, 84), vec2(7, 14), 2.f);
    const float base = rounded_box(p, vec2(64, 104), vec2(28, 8), 4.f);
    const float cup = unite(unite(bowl, rim), unite(handles, unite(stem, base)));
    return cut(cup, star(p));
  });
}

// The gem in colour: flat facets, light from the upper left.
Canvas diamond() {
  const vec2 t0(38, 28), t2(90, 28), g0(14, 52), g1(42, 52), gm(64, 52), g2(86, 52), g3(114, 52),
      tip(64, 112);
  struct Facet {
    std::array<vec2, 3> v;
    vec3 colour;
  };
  const std::array<Facet, 8> facets = {{
      {{g0, t0, g1}, hex(0x9ff3ff)},
      {{t0, gm, g1}, hex(0xd9fbff)},
      {{t0, t2, gm}, hex(0x7de6fb)},
      {{t2, g2, gm}, hex(0x5fd3f3)},
      {{t2, g3, g2}, hex(0x3cb8e8)},
      {{g0, g1, tip}, hex(0x43c6ee)},
      {{g1, g2, tip}, hex(0x26a6e2)},
      {{g2, g3, tip}, hex(0x1a82cf)},
  }};
  std::array<Triangle, 8> shapes;
  for (size_t i = 0; i < facets.size(); ++i)
    shapes[i] = Triangle(facets[i].v[0], facets[i].v[1], facets[i].v[2]);
  const std::array<vec2, 5> outline = {t0, t2, g3, tip, g0};
  // Transparent pixels keep a facet colour so filtering never darkens the edge.
  Canvas c(128, 128, vec4(facets[2].colour, 0.f));
  shade_shape(
      c, [&](vec2 p) { return polygon(p, outline) - 2.f; },
      [&](vec2 p, float a) {
        if (a <= 0.f) return vec4(facets[2].colour, 0.f);
        // The outline is 2 px larger than the facets, so rim pixels can lie outside all eight; the
        // smallest distance still names the nearest facet, whose colour carries on outwards.
        return vec4(blend_facets(
                        8, [&](int i) { return shapes[size_t(i)](p); },
                        [&](int i) { return facets[size_t(i)].colour; }),
                    a);
      });
  return c;
}

// The size has to match the entries: with fewer, the rest would be null names and painters handed
// out by icons().
constexpr std::array<NamedIcon, 17> kIcons = {{
    {"icon_play", play},
    {"icon_pause", pause},
    {"icon_more", more},
    {"icon_shop", shop},
    {"icon_settings", settings},
    {"icon_exit", exit_door},
    {"icon_rate", rate},
    {"icon_diamond", diamond},
    {"icon_sound_on", sound_on},
    {"icon_sound_off", sound_off},
    {"icon_restart", restart},
    {"icon_home", home},
    {"icon_video", video},
    {"icon_share", share},
    {"icon_back", back},
    {"icon_balls", balls},
    {"icon_trophy", trophy},
}};

}  // namespace

std::span<const NamedIcon> icons() {
  return kIcons;
}

}  // namespace quillane::imggen
