// Scroll lists: entries stacked top to bottom with spacing and padding, dragging, coasting, clamping to the
// content, clipping to the viewport, and buttons inside a list.
#include "ui_test_support.h"

namespace {

using namespace uitest;

struct ScrollFixture : ::testing::Test {
  // 1080 x 1920 window: reference pixels are window pixels. The viewport is 1000 x 600, its top at y = 1260.
  UiWorld u;
  GameObject* canvas = u.canvas();
  GameObject* viewport =
      u.element("List", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 600}});
  GameObject* content = u.world().create_object("Content", viewport);
  qe::ScrollList* list = viewport->add_component<qe::ScrollList>();
  std::vector<GameObject*> entries;

  void SetUp() override {
    viewport->add_component<qe::Image>();
    list->content = content;
    list->spacing = 20;
    list->padding = Vec4(10, 30, 10, 40);
    for (int i = 0; i < 5; ++i) add(200);
    u.frame();
  }
  GameObject* add(float height) {
    GameObject* e = u.button("Entry" + std::to_string(entries.size()), content,
                             {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, height}});
    entries.push_back(e);
    return e;
  }
  float top_of(GameObject* e) {
    auto r = u.ui().screen_rect(e);
    return r ? r->y + r->w : -1;
  }
  // A drag of `dy` window pixels upward over `steps` frames, starting at `from`; the finger lifts at once.
  void drag(Vec2 from, float dy, int steps) {
    u.input().finger_down(0, from);
    u.frame();
    for (int i = 1; i <= steps; ++i) {
      u.input().finger_move(0, from + Vec2(0, dy * float(i) / float(steps)));
      u.frame();
    }
    u.input().finger_up(0);
    u.frame();
  }
};

TEST_F(ScrollFixture, EntriesStackFromTheTopWithSpacingAndPadding) {
  // Entries span the list's width less the side padding, whatever their own anchors said.
  for (int i = 0; i < 2; ++i)
    expect_box(u.ui().screen_rect(entries[size_t(i)]), Vec4(50, 1260 - 30 - 220 * i - 200, 980, 200),
               "entry " + std::to_string(i));
  EXPECT_FLOAT_EQ(list->content_height(), 30 + 5 * 200 + 4 * 20 + 40);
  EXPECT_FLOAT_EQ(list->max_offset(), 1150 - 600);
  // A hidden entry leaves no gap.
  entries[1]->set_active(false);
  u.frame();
  EXPECT_FLOAT_EQ(top_of(entries[2]), 1260 - 30 - 220);
  EXPECT_FLOAT_EQ(list->content_height(), 1150 - 220);
}

TEST_F(ScrollFixture, ScrollingIsClampedToTheContent) {
  list->set_scroll_offset(10000);
  EXPECT_FLOAT_EQ(list->scroll_offset(), 550);
  u.frame();
  // At the end the last entry's bottom sits the bottom padding above the viewport's bottom.
  auto last = u.ui().screen_rect(entries[4]);
  ASSERT_TRUE(last);
  EXPECT_FLOAT_EQ(last->y, 660 + 40);
  list->set_scroll_offset(-50);
  EXPECT_FLOAT_EQ(list->scroll_offset(), 0);
  // Dragging far past either end stops there.
  drag(Vec2(540, 800), 3000, 10);
  u.frames(120);
  EXPECT_FLOAT_EQ(list->scroll_offset(), 550);
  drag(Vec2(540, 1200), -3000, 10);
  u.frames(120);
  EXPECT_FLOAT_EQ(list->scroll_offset(), 0);
  // Content shorter than the viewport does not scroll at all.
  for (size_t i = 1; i < entries.size(); ++i) u.world().destroy(entries[i]);
  u.frame();
  drag(Vec2(540, 800), 300, 5);
  EXPECT_FLOAT_EQ(list->scroll_offset(), 0);
}

TEST_F(ScrollFixture, TheContentFollowsTheFingerThenCoastsAndSlowsDown) {
  const Vec2 from(540, 1100);
  u.input().finger_down(0, from);
  u.frame();
  EXPECT_EQ(u.input().touch_count(), 0) << "a touch on a list belongs to the UI";
  for (int i = 1; i <= 4; ++i) {
    u.input().finger_move(0, from + Vec2(0, 40.0f * float(i)));
    u.frame();
  }
  EXPECT_NEAR(list->scroll_offset(), 160, 1e-3f) << "the content stays under the finger";
  u.input().finger_up(0);
  u.frame();
  float last = list->scroll_offset(), last_step = 1e9f;
  for (int i = 0; i < 15; ++i) {
    u.frame();
    const float step = list->scroll_offset() - last;
    EXPECT_GT(step, 0) << "frame " << i << " after the release still moves";
    EXPECT_LT(step, last_step) << "and slows down";
    last_step = step;
    last = list->scroll_offset();
  }
  u.frames(600);
  EXPECT_EQ(list->velocity(), 0);
  EXPECT_LE(list->scroll_offset(), list->max_offset());

  // Without inertia it stops where the finger let go.
  list->inertia = false;
  list->set_scroll_offset(0);
  drag(from, 100, 4);
  const float at_release = list->scroll_offset();
  u.frames(10);
  EXPECT_FLOAT_EQ(list->scroll_offset(), at_release);
}

TEST_F(ScrollFixture, EntriesOutsideTheViewportAreClippedAndUntouchable) {
  // Entry 2 straddles the viewport's bottom edge (660); entries 3 and 4 are wholly below it.
  EXPECT_FALSE(u.ui().screen_rect(entries[3]).has_value());
  EXPECT_FALSE(u.ui().screen_rect(entries[4]).has_value());
  expect_box(u.ui().screen_rect(entries[2]), Vec4(50, 660, 980, 1260 - 30 - 440 - 660), "clipped entry 2");
  bool saw_clip = false;
  for (const qe::UiQuad& q : u.ui().draw_list().quads) {
    if (q.clip.z == 0) continue;
    saw_clip = true;
    EXPECT_EQ(q.clip, Vec4(40, 660, 1000, 600));
    EXPECT_GT(std::max({q.p0.y, q.p2.y}), 660) << "quads wholly outside the viewport are left out";
  }
  EXPECT_TRUE(saw_clip);
  // A touch just below the viewport, on the hidden part of entry 2, reaches the game.
  u.input().finger_down(0, Vec2(540, 600));
  u.frame();
  EXPECT_EQ(u.input().touch_count(), 1);
  u.input().finger_up(0);
  u.frame();
}

TEST_F(ScrollFixture, AButtonInAListClicksOnATapAndScrollsOnADrag) {
  int clicks = 0;
  entries[0]->get_component<qe::Button>()->add_listener([&] { ++clicks; });
  const Vec2 on = u.center_of(entries[0]);
  u.tap(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(list->scroll_offset(), 0);
  drag(on, 150, 5);
  EXPECT_EQ(clicks, 1) << "a drag is no click";
  EXPECT_GT(list->scroll_offset(), 100);
  // A button that is not interactable passes the drag to its list.
  entries[0]->get_component<qe::Button>()->interactable = false;
  list->set_scroll_offset(0);
  drag(u.center_of(entries[0]), 100, 5);
  EXPECT_GT(list->scroll_offset(), 50);
}

TEST(ScrollList, EntriesFromATemplate) {
  UiWorld u;
  u.load_scene_text(R"({"name": "Scene", "include": ["templates.json"], "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Shop", "components": [
         {"type": "RectTransform", "size_delta": [900, 1200]},
         {"type": "ScrollList", "content": "Canvas/Shop/Content", "spacing": 10}],
       "children": [{"name": "Content"}]}]}]})",
                    R"({"templates": [{"name": "Row", "components": [
         {"type": "RectTransform", "size_delta": [0, 180]}, {"type": "Image"}]}]})");
  auto* list = u.world().find("Canvas/Shop")->get_component<qe::ScrollList>();
  const qe::Template row{u.world().find_template("Row")};
  std::vector<GameObject*> rows;
  for (int i = 0; i < 10; ++i) rows.push_back(list->add_entry(row));
  u.frame();
  EXPECT_FLOAT_EQ(list->content_height(), 10 * 180 + 9 * 10);
  EXPECT_EQ(rows[3]->parent(), u.world().find("Canvas/Shop/Content"));
  expect_box(u.ui().screen_rect(rows[1]), Vec4(90, 1560 - 190 - 180, 900, 180), "second row");
  list->clear_entries();
  u.frame();
  EXPECT_EQ(u.world().find("Canvas/Shop/Content")->child_count(), 0u);
  EXPECT_FLOAT_EQ(list->content_height(), 0);
}

}  // namespace
