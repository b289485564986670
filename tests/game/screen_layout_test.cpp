// Every screen laid out on the phones and tablets the game meets (16:9 to 21:9 phones and a 4:3 tablet, held
// upright): what is drawn stays on the screen, and no two things a player reads or taps lie on each other,
// nor on the ball where the ball is in view. Measured on what the UI really draws (each element's quads),
// so a text counts by its glyphs, not by its rect.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "game_fixture.h"
#include "platform/ads/ad_system.h"
#include "platform/render/camera.h"
#include "platform/render/luminance.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace quillane::testing {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
// Half the pixels of the real phones: the layout only depends on the shape.
constexpr Shape kShapes[] = {
    {"16:9", 540, 960}, {"19.5:9", 540, 1170}, {"20:9", 540, 1200}, {"21:9", 540, 1260}, {"4:3", 768, 1024}};

struct Box {
  qe::Vec2 lo{1e9f}, hi{-1e9f};
  void add(qe::Vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Whether the two lie on each other, or closer than -margin apart when margin is negative.
  bool overlaps(const Box& o, float margin) const {
    return std::min(hi.x, o.hi.x) - std::max(lo.x, o.lo.x) > margin &&
           std::min(hi.y, o.hi.y) - std::max(lo.y, o.lo.y) > margin;
  }
};

struct Element {
  const qe::GameObject* object;
  std::string name;
  Box box;
};

bool is_ancestor(const qe::GameObject* a, const qe::GameObject* of) {
  for (const qe::GameObject* p = of ? of->parent() : nullptr; p; p = p->parent())
    if (p == a) return true;
  return false;
}

// The mean colour of what a sprite shows: its rectangle of its texture (the UI's pictures share one).
qe::Color picture_mean(const qe::Sprite* s) {
  const qe::Texture* t = s ? s->texture.get() : nullptr;
  if (!t || s->rect.z <= 0 || s->rect.w <= 0) return qe::mean_color(t);
  std::vector<uint8_t> part;
  for (int y = int(s->rect.y); y < int(s->rect.y + s->rect.w); ++y) {
    const auto row = t->rgba().begin() + ptrdiff_t((size_t(y) * size_t(t->width()) + size_t(s->rect.x)) * 4);
    part.insert(part.end(), row, row + ptrdiff_t(s->rect.z) * 4);
  }
  return qe::summarize_pixels(part).mean;
}

// Why a label does not read at 4.5:1 (empty when it does): against its own outline, or else against the
// opaque panel it sits on. Over the 3D scene, or on a see-through pill, only an outline makes it readable.
std::string unreadable(const qe::Text& t, const qe::GameObject* o) {
  const float ink = qe::relative_luminance(t.color);
  if (t.outline.a >= 0.9f && t.outline_width > 0) {
    const float c = qe::contrast_ratio(ink, qe::relative_luminance(t.outline));
    return c >= 4.5f ? "" : "has an outline at only " + std::to_string(c) + ":1";
  }
  for (const qe::GameObject* p = o; p; p = p->parent()) {
    const auto* img = p->get_component<qe::Image>();
    if (!img || img->color.a < 0.9f) continue;
    const qe::Color under = img->color * picture_mean(img->sprite.get());
    const float c = qe::contrast_ratio(ink, qe::relative_luminance(under));
    return c >= 4.5f ? "" : "reads at only " + std::to_string(c) + ":1 on " + p->path();
  }
  return "lies on the 3D scene with no outline";
}

class ScreenLayout : public GameTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    width = GetParam().width;
    height = GetParam().height;
  }

  // What the last frame drew, element by element, from the topmost screen-wide layer up (what lies under a
  // dimmed backdrop is out of play while it shows).
  std::vector<Element> drawn() {
    auto* ui = w().subsystem<qe::UiSystem>();
    std::vector<Element> out;
    std::map<const void*, size_t> at;
    for (const qe::UiQuad& q : ui->draw_list().quads) {
      if (q.color.a < 0.05f || !q.owner) continue;
      Box b;
      for (qe::Vec2 p : {q.p0, q.p1, q.p2, q.p3}) b.add(p);
      if (q.clip.z > 0) {
        b.lo = glm::max(b.lo, qe::Vec2(q.clip.x, q.clip.y));
        b.hi = glm::min(b.hi, qe::Vec2(q.clip.x + q.clip.z, q.clip.y + q.clip.w));
        if (b.hi.x <= b.lo.x || b.hi.y <= b.lo.y) continue;
      }
      // The parts of a slider (track, fill, handle) lie on each other by design: they count as the slider.
      const auto* o = static_cast<const qe::GameObject*>(q.owner);
      for (const qe::GameObject* p = o; p; p = p->parent())
        if (p->get_component<qe::Slider>()) o = p;
      auto [it, fresh] = at.try_emplace(o, out.size());
      if (fresh) {
        out.push_back({o, o->path(), b});
      } else {
        out[it->second].box.add(b.lo);
        out[it->second].box.add(b.hi);
      }
    }
    // What the topmost screen-wide backdrop covers, and the backdrop itself, are out of play.
    size_t first = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const Box& b = out[i].box;
      if (b.hi.x - b.lo.x >= float(width) - 1 && b.hi.y - b.lo.y >= float(height) - 1) first = i + 1;
    }
    return {out.begin() + std::ptrdiff_t(first), out.end()};
  }

  // The ball as the camera shows it, if it is in view.
  std::optional<Element> ball() {
    qe::GameObject* b = w().find("Ball");
    const qe::Camera* cam = qe::Camera::main();
    if (!b || !b->active_in_hierarchy() || !cam) return std::nullopt;
    const qe::Mat4 vp = cam->projection_matrix(float(width) / float(height)) * cam->view_matrix();
    Element e{b, "the ball", {}};
    const qe::Vec3 c = b->transform().position();
    for (int i = 0; i < 8; ++i) {
      const qe::Vec3 corner = c + 0.5f * qe::Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      const qe::Vec4 clip = vp * qe::Vec4(corner, 1);
      if (clip.w <= 0) return std::nullopt;
      const qe::Vec2 ndc = qe::Vec2(clip) / clip.w;
      e.box.add((ndc * 0.5f + 0.5f) * qe::Vec2(float(width), float(height)));
    }
    return e;
  }

  // Everything wrong with the screen now, one line each.
  std::string faults(const std::string& screen, bool with_ball) {
    frames(1);
    std::vector<Element> els = drawn();
    std::ostringstream out;
    for (const Element& e : els)
      if (e.box.lo.x < -1 || e.box.lo.y < -1 || e.box.hi.x > float(width) + 1 ||
          e.box.hi.y > float(height) + 1)
        out << screen << ": " << e.name << " leaves the screen\n";
    for (const Element& e : els)
      if (const auto* t = e.object->get_component<qe::Text>(); t && !t->text.empty())
        if (const std::string why = unreadable(*t, e.object); !why.empty())
          out << screen << ": " << e.name << " (\"" << t->text << "\") " << why << "\n";
    if (with_ball)
      if (auto b = ball()) els.push_back(*b);
    for (size_t i = 0; i < els.size(); ++i)
      for (size_t j = i + 1; j < els.size(); ++j) {
        const Element &a = els[i], &b = els[j];
        if (a.object == b.object || is_ancestor(a.object, b.object) || is_ancestor(b.object, a.object))
          continue;
        if (a.box.overlaps(b.box, -2.0f)) out << screen << ": " << a.name << " overlaps " << b.name << "\n";
      }
    return out.str();
  }
};

TEST_P(ScreenLayout, TheHomeScreenTheRunAndTheirPanels) {
  boot();
  std::string f;
  seconds(1.2);
  f += faults("home", true);
  tap("Canvas/StartPanal/MoreGames");
  seconds(0.5);
  f += faults("more games", false);
  tap("Canvas/MoreGamesPanel/Card/Close");
  seconds(0.2);
  tap("Canvas/StartPanal/Play");
  seconds(3.5);
  f += faults("run", true);
  tap("Canvas/Hud/Pause");
  frames(30);
  f += faults("pause", false);
  tap("Canvas/PausePanel/Card/Resume");
  frames(240);  // the 3-2-1 countdown
  call("Ball", "Game_Stop", "Decection");
  frames(90);
  f += faults("game over", false);
  EXPECT_EQ(f, "");
}

TEST_P(ScreenLayout, TheOtherScreens) {
  boot();
  std::string f;
  for (int scene : {1, 2, 3, 5}) {
    w().load_scene_now(scene);
    seconds(1.5);
    f += faults("scene " + std::to_string(scene), false);
  }
  EXPECT_EQ(f, "");
}

// With the ad network filling, a banner strip lies along the bottom of every screen: nothing a player reads
// or taps may lie under it. The full-screen ads the app start brings are closed as they come.
TEST_P(ScreenLayout, LeavesTheBannerItsStrip) {
  settings = {"ads.fill_rate=1", "ads.load_latency=0.2", "ads.frequency_cap=100000"};
  boot();
  auto* ads = w().subsystem<qe::AdSystem>();
  auto settle = [&](double s) {
    for (int i = 0; i < int(s * 60); ++i) {
      if (ads->network().showing()) ads->close_showing();
      frames(1);
    }
  };
  std::string f;
  settle(3);
  f += faults("home with the banner", true);
  tap("Canvas/StartPanal/Play");
  settle(3.5);
  f += faults("run with the banner", true);
  call("Ball", "Game_Stop", "Decection");
  settle(1.5);
  f += faults("game over with the banner", false);
  for (int scene : {1, 2, 3, 5}) {
    w().load_scene_now(scene);
    settle(1.5);
    f += faults("scene " + std::to_string(scene) + " with the banner", false);
  }
  EXPECT_EQ(f, "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           std::string n = i.param.name;
                           std::replace(n.begin(), n.end(), ':', 'x');
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

}  // namespace
}  // namespace quillane::testing
