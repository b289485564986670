// Where elements land on screen and what a touch hits: anchors, pivots, the canvas scale rule, the object's
// scale and rotation about the pivot, draw order, hidden objects.
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace {

using namespace uitest;

TEST(CanvasScale, FitsTheReferenceAreaAndCoversTheWindow) {
  struct Case {
    Vec2 window;
    float scale;
  };
  for (const Case& c : {Case{{1080, 1920}, 1.0f}, Case{{540, 960}, 0.5f}, Case{{1080, 2340}, 1.0f},
                        Case{{1920, 1080}, 0.5625f}, Case{{720, 1920}, 2.0f / 3.0f}}) {
    EXPECT_NEAR(qe::Canvas::scale_for({1080, 1920}, c.window), c.scale, 1e-5f)
        << c.window.x << "x" << c.window.y;
    UiWorld u(int(c.window.x), int(c.window.y));
    GameObject* canvas = u.canvas();
    GameObject* full = u.element("Full", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // A stretched element covers the whole window, whatever its shape.
    expect_box(u.ui().screen_rect(full), Vec4(0, 0, c.window), "stretched element");
    // A fixed-size element keeps its reference size times the scale, centred.
    GameObject* box =
        u.element("Box", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    const Vec2 size = Vec2(1080, 1920) * c.scale;
    expect_box(u.ui().screen_rect(box), Vec4((c.window - size) * 0.5f, size), "reference-sized element",
               0.05f);
  }
}

TEST(RectLayout, AnchorsPivotsAndPositionsPlaceTheRect) {
  struct Case {
    const char* what;
    RectSettings rect;
    Vec4 box;  // at 1080 x 1920, scale 1
  };
  const Case cases[] = {
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 910, 200, 100}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}}, {970, 1810, 100, 100}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}}, {50, 100, 980, 1720}},
      {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}}, {0, 1770, 1080, 150}},
      {"pivot at its corner", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}}, {540, 960, 100, 100}},
      {"stretched, moved", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {30, -40}, {-60, 80}}, {60, 880, 1020, 80}},
  };
  for (const Case& c : cases) {
    for (int half = 0; half < 2; ++half) {  // the same layout on a window half the size
      const float k = half ? 0.5f : 1.0f;
      UiWorld u(int(1080 * k), int(1920 * k));
      GameObject* e = u.element("E", u.canvas(), c.rect);
      expect_box(u.ui().screen_rect(e), c.box * k, std::string(c.what) + (half ? " (half size)" : ""));
      EXPECT_NEAR(e->get_component<qe::RectTransform>()->rect_size().x, c.box.z, 1e-3f) << c.what;
    }
  }
}

TEST(RectLayout, ChildrenLayOutInsideTheirParent) {
  UiWorld u;
  GameObject* panel = u.element("Panel", u.canvas(), {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}});
  GameObject* child = u.element("Child", panel, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
  expect_box(u.ui().screen_rect(child), Vec4(440, 440, 50, 50), "child in the panel's top-right corner");
  // An object with no rect of its own fills its parent.
  GameObject* plain = u.world().create_object("Plain", panel);
  expect_box(u.ui().screen_rect(plain), Vec4(100, 200, 400, 300), "object without a RectTransform");
}

TEST(HitTest, ScaleAndRotationApplyAroundThePivot) {
  UiWorld u(540, 960);  // canvas scale 0.5
  GameObject* canvas = u.canvas();
  // A 400 x 100 bar whose pivot is its left end, at the canvas centre (window 270, 480).
  GameObject* bar = u.button("Bar", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {400, 100}});
  const Vec2 pivot(270, 480);
  EXPECT_EQ(u.ui().element_at(pivot + Vec2(190, 0)), bar);
  EXPECT_EQ(u.ui().element_at(pivot + Vec2(-10, 0)), nullptr);

  bar->transform().set_local_scale({0.5f, 0.5f, 1});  // shrinks toward the pivot: 100 x 25 window pixels
  EXPECT_EQ(u.ui().element_at(pivot + Vec2(90, 0)), bar);
  EXPECT_EQ(u.ui().element_at(pivot + Vec2(110, 0)), nullptr);
  EXPECT_EQ(u.ui().element_at(pivot + Vec2(50, 15)), nullptr);
  expect_box(u.ui().screen_rect(bar), Vec4(270, 467.5f, 100, 25), "scaled bar");

  bar->transform().set_local_scale({1, 1, 1});
  bar->transform().set_local_euler({0, 0, 90});  // now points up from the pivot
  EXPECT_EQ(u.ui().element_at(pivot + Vec2(0, 190)), bar);
  EXPECT_EQ(u.ui().element_at(pivot + Vec2(190, 0)), nullptr);
  EXPECT_EQ(u.ui().element_at(pivot + Vec2(0, -20)), nullptr);
  expect_box(u.ui().screen_rect(bar), Vec4(245, 480, 50, 200), "rotated bar", 0.05f);

  // A parent's scale carries down to its children.
  bar->transform().set_local_euler({0, 0, 0});
  canvas->transform().set_local_scale(
      {3, 3, 3});  // the canvas object's own transform does not scale the canvas
  GameObject* holder =
      u.element("Holder", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  GameObject* inner = u.button("Inner", holder, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  holder->transform().set_local_scale({2, 2, 1});
  expect_box(u.ui().screen_rect(inner), Vec4(170, 380, 200, 200), "child of a scaled parent");
}

TEST(HitTest, TopmostInDrawOrderAndHiddenObjectsTakeNothing) {
  UiWorld u;
  GameObject* back_canvas = u.canvas("Back", 5);
  GameObject* front_canvas = u.canvas("Front", 1);
  const RectSettings centre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}};
  GameObject* first = u.button("First", front_canvas, centre);
  GameObject* second = u.button("Second", front_canvas, centre);
  const Vec2 mid(540, 960);
  EXPECT_EQ(u.ui().element_at(mid), second) << "a later sibling draws over an earlier one";
  GameObject* over = u.button("Over", back_canvas, centre);
  EXPECT_EQ(u.ui().element_at(mid), over) << "the canvas with the higher sort order is on top";
  back_canvas->set_active(false);
  EXPECT_EQ(u.ui().element_at(mid), second);
  second->set_active(false);
  EXPECT_EQ(u.ui().element_at(mid), first);
  EXPECT_FALSE(u.ui().screen_rect(second).has_value());
  first->get_component<qe::Image>()->raycast_target = false;  // the button still takes touches on its rect
  EXPECT_EQ(u.ui().element_at(mid), first);
  front_canvas->set_active(false);
  EXPECT_EQ(u.ui().element_at(mid), nullptr);
  EXPECT_FALSE(u.ui().screen_rect(first).has_value());
}

TEST(RectLayout, EachElementIsFoundAfterEveryLayout) {
  // Found by object from one layout to the next: elements made in any order, one hidden, one added.
  UiWorld u;
  GameObject* canvas = u.canvas();
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    const int at = (i * 5) % 12;  // not the order they are made in
    GameObject* parent = i % 3 == 2 ? boxes.back() : canvas;
    boxes.push_back(u.element("Box" + std::to_string(at), parent,
                              {{0, 0}, {0, 0}, {0, 0}, {float(at * 10), float(at * 20)}, {5, 5}}));
  }
  auto expect_all = [&](const char* when) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      const GameObject* b = boxes[i];
      if (!b->active_in_hierarchy()) {
        EXPECT_FALSE(u.ui().screen_rect(boxes[i]).has_value()) << when << ": " << b->name();
        continue;
      }
      const Vec2 at = Vec2(b->get_component<qe::RectTransform>()->anchored_position);
      Vec2 origin = at;
      if (b->parent() != canvas)
        origin += Vec2(b->parent()->get_component<qe::RectTransform>()->anchored_position);
      expect_box(u.ui().screen_rect(boxes[i]), Vec4(origin, 5, 5), b->name().c_str());
    }
  };
  expect_all("first layout");
  boxes[1]->set_active(false);  // and the box under it
  boxes.push_back(u.element("Late", canvas, {{0, 0}, {0, 0}, {0, 0}, {500, 7}, {5, 5}}));
  u.frame();
  expect_all("after a change");
  EXPECT_FALSE(u.ui().screen_rect(u.world().create_object("Loose")).has_value()) << "outside every canvas";
}

}  // namespace
