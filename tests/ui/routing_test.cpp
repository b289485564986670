// Who gets a touch: the UI (buttons and lists) or the game; what clicks; scene bindings and code listeners.
#include "ui_test_support.h"

namespace {

using namespace uitest;

// 400 x 200 reference units at the centre. In the 540 x 960 window the canvas scale is 0.5, so the
// button covers x 170 to 370 and y 430 to 530, and points such as (20, 20) are well clear of it.
const RectSettings kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}};

// One canvas with one button whose clicks are counted. The members initialise in order, and canvas
// and button are made through u, so u has to stay first.
struct Routing : ::testing::Test {
  UiWorld u{540, 960};
  GameObject* canvas = u.canvas();
  GameObject* button = u.button("Play", canvas, kCentre);
  int clicks = 0;
  void SetUp() override {
    button->get_component<qe::Button>()->add_listener([this] { ++clicks; });
  }
  // Runs one frame and says whether the game saw a touch in it.
  bool frame_reaches_game() {
    // Touches are shared out during the frame, so the count is read after it: what is left in the
    // input then is what the game's code would see.
    u.frame();
    return u.input().touch_count() > 0;
  }
};

// The owner of a touch is decided where it begins and kept until it ends. Wandering off the button
// changes only the pressed look; the game sees neither the movement nor the release.
TEST_F(Routing, ATouchBeginningOnAButtonNeverReachesTheGame) {
  const Vec2 on = u.center_of(button);
  u.input().finger_down(0, on);
  EXPECT_FALSE(frame_reaches_game());
  EXPECT_TRUE(button->get_component<qe::Button>()->pressed());
  u.input().finger_move(0, Vec2(20, 20));  // dragged far off the button: still the UI's
  EXPECT_FALSE(frame_reaches_game());
  EXPECT_FALSE(button->get_component<qe::Button>()->pressed()) << "the pressed look follows the finger";
  // Ten pixels off the centre is still inside, as the button reaches 100 to each side.
  u.input().finger_move(0, on + Vec2(10, 0));
  EXPECT_FALSE(frame_reaches_game());
  u.input().finger_up(0);
  EXPECT_FALSE(frame_reaches_game());
  EXPECT_EQ(clicks, 1) << "released inside, after wandering off and back";
  // One more frame shows that no late Ended phase leaks to the game after the click.
  EXPECT_FALSE(frame_reaches_game());
}

// The reverse of the rule above: a touch that began on empty screen stays the game's, and lifting
// it over the button is no click.
TEST_F(Routing, ATouchBeginningElsewhereReachesTheGameEvenOverAButtonLater) {
  u.input().finger_down(0, Vec2(20, 20));
  EXPECT_TRUE(frame_reaches_game());
  u.input().finger_move(0, u.center_of(button));
  EXPECT_TRUE(frame_reaches_game());
  u.input().finger_up(0);
  EXPECT_TRUE(frame_reaches_game());  // the Ended phase
  EXPECT_EQ(clicks, 0);
}

// A click needs both ends of the touch on the button; the place of release is what cancels it
// here.
TEST_F(Routing, ReleasingOutsideDoesNotClick) {
  u.input().finger_down(0, u.center_of(button));
  u.frame();
  u.input().finger_move(0, Vec2(10, 10));
  u.frame();
  u.input().finger_up(0);
  u.frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->get_component<qe::Button>()->pressed());
}

// Press and release both arrive before any frame has run, so the button is never seen held. The
// tap must still count, and exactly once; two frames leave time for both phases to be handled.
TEST_F(Routing, AQuickTapBetweenTwoFramesClicks) {
  u.input().finger_down(0, u.center_of(button));
  u.input().finger_up(0);
  u.frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, TwoFingersOnTwoButtonsClickBoth) {
  // Placed at the bottom centre, y 25 to 100 in window pixels, so it does not overlap the first
  // button.
  GameObject* other = u.button("Other", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {300, 150}});
  int other_clicks = 0;
  other->get_component<qe::Button>()->add_listener([&] { ++other_clicks; });
  u.input().finger_down(0, u.center_of(button));
  u.input().finger_down(1, u.center_of(other));
  u.input().finger_down(2, Vec2(10, 900));
  u.frame();
  // Fingers 0 and 1 belong to the buttons, which leaves finger 2 alone. Index 0 therefore counts
  // among the game's touches and is not a finger id.
  EXPECT_EQ(u.input().touch_count(), 1);
  EXPECT_EQ(u.input().touch(0).finger_id, 2);
  u.input().finger_up(0);
  u.input().finger_up(1);
  u.input().finger_up(2);
  u.frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other_clicks, 1);
}

TEST_F(Routing, ButtonsThatAreNotInteractableOrHiddenTakeNoTouch) {
  auto* b = button->get_component<qe::Button>();
  // A button that cannot be used does not swallow the touch: it passes through to the game.
  b->interactable = false;
  u.input().finger_down(0, u.center_of(button));
  EXPECT_TRUE(frame_reaches_game());
  u.input().finger_up(0);
  u.frame();
  EXPECT_EQ(clicks, 0);

  b->interactable = true;
  // Taken while the button is still shown, since a hidden object has no screen rectangle to find
  // the centre of.
  const Vec2 on = u.center_of(button);
  button->set_active(false);
  u.input().finger_down(0, on);
  EXPECT_TRUE(frame_reaches_game());
  u.input().finger_up(0);
  u.frame();
  EXPECT_EQ(clicks, 0);

  // Made non-interactable while held: the release does not click.
  button->set_active(true);
  u.input().finger_down(0, on);
  u.frame();
  // The touch is already the button's, so interactable must be checked again at release and not
  // just when the touch begins.
  b->interactable = false;
  u.input().finger_up(0);
  u.frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Routing, APanelOverAButtonShieldsIt) {
  const Vec2 on = u.center_of(button);
  // A later sibling of the button that fills the canvas, so it is on top at every point.
  GameObject* panel = u.element("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* img = panel->add_component<qe::Image>();
  // The panel has no Button, yet its Image is a raycast target by default and takes the hit, so
  // nothing below is clicked. Once raycast_target is off, the same tap goes through to the button.
  u.tap(on);
  EXPECT_EQ(clicks, 0);
  img->raycast_target = false;
  u.tap(on);
  EXPECT_EQ(clicks, 1);
}

// The tap lands on a child drawn over the button, and the hit is passed up to the Button that
// contains it. Without that, a button's own label or icon would shield it as the panel does above.
TEST_F(Routing, TheLabelOnAButtonIsPartOfIt) {
  GameObject* label = u.element("Label", button, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  label->add_component<qe::Text>()->text = "Play";
  auto* icon =
      u.element("Icon", button)->add_component<qe::Image>();  // a raycast target on top of the button
  (void)icon;
  u.tap(u.center_of(button));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, ShopListenersCarryTheirItem) {
  std::vector<int> bought;
  std::vector<GameObject*> items;
  for (int i = 0; i < 3; ++i) {
    GameObject* b = u.button("Item" + std::to_string(i), canvas,
                             {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100.0f - 300.0f * float(i)}, {500, 250}});
    // i is captured by value, so each listener keeps its own number after the loop has moved on;
    // bought is shared by reference.
    b->get_component<qe::Button>()->add_listener([&bought, i] { bought.push_back(i); });
    items.push_back(b);
  }
  // Every add_listener adds one more; they run in the order they were added.
  items[1]->get_component<qe::Button>()->add_listener([&bought] { bought.push_back(100); });
  u.tap(u.center_of(items[1]));
  u.tap(u.center_of(items[2]));
  EXPECT_EQ(bought, (std::vector<int>{1, 100, 2}));
}

TEST_F(Routing, ClickFromCodeAndTheStateDump) {
  // Runs the listeners within the call, with no touch and no frame. It returns false without
  // calling them if the button is not interactable or the object has no Button.
  EXPECT_TRUE(u.ui().click(button));
  EXPECT_EQ(clicks, 1);
  button->get_component<qe::Button>()->interactable = false;
  EXPECT_FALSE(u.ui().click(button));
  EXPECT_FALSE(u.ui().click(canvas));
  EXPECT_EQ(clicks, 1);

  GameObject* label = u.element("Label", button);
  label->add_component<qe::Text>()->text = "Play again";
  GameObject* hidden = u.element("Hidden", canvas);
  hidden->add_component<qe::Text>()->text = "secret";
  // Inactive objects are left out of the dump, so the label is the one text listed. The button
  // itself is still listed while disabled, with its state given as a flag.
  hidden->set_active(false);
  qe::Json state;
  u.ui().dump(state);
  ASSERT_EQ(state["ui"]["texts"].size(), 1u) << state.dump();
  EXPECT_EQ(state["ui"]["texts"][0]["path"], "Canvas/Play/Label");
  EXPECT_EQ(state["ui"]["texts"][0]["text"], "Play again");
  ASSERT_EQ(state["ui"]["buttons"].size(), 1u);
  EXPECT_EQ(state["ui"]["buttons"][0]["path"], "Canvas/Play");
  EXPECT_EQ(state["ui"]["buttons"][0]["interactable"], false);
}

TEST(Looks, PressedIsDarkerAndDisabledIsFaded) {
  UiWorld u(540, 960);
  GameObject* b = u.button("B", u.canvas(), kCentre);
  auto* button = b->get_component<qe::Button>();
  // Runs a frame before reading, because the draw list shows a change of state only once it has
  // been rebuilt. The lone Image makes exactly one quad.
  auto colour = [&] {
    u.frame();
    EXPECT_EQ(u.ui().draw_list().quads.size(), 1u);
    return u.ui().draw_list().quads.at(0).color;
  };
  const qe::Color normal = colour();
  u.input().finger_down(0, u.center_of(b));
  const qe::Color held = colour();
  EXPECT_LT(held.r, normal.r);
  EXPECT_EQ(held.a, normal.a);
  u.input().finger_up(0);
  // Lets the release be handled first, so the disabled colour is not measured on a button still
  // held.
  u.frame();
  button->interactable = false;
  // The two looks use different channels: pressing lowers the colour and keeps alpha, disabling
  // lowers alpha and keeps the colour.
  const qe::Color disabled = colour();
  EXPECT_LT(disabled.a, 0.6f);
  EXPECT_EQ(disabled.r, normal.r);
}

// ---- scene bindings ----

TEST(SceneBindings, AButtonCallsTheOperationItNames) {
  UiWorld u(540, 960);
  // Restart names the same operation twice, so one tap must count 2. In the Card template the
  // target "." leads to the Counter on the card's own root, since Buy has none, and it must be
  // resolved separately for each copy.
  u.load_scene_text(R"({"name": "Scene", "include": ["templates.json"], "objects": [
    {"name": "Game", "components": [{"type": "Counter"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Restart", "components": [
        {"type": "RectTransform", "size_delta": [400, 200]},
        {"type": "Image"},
        {"type": "Button", "on_click": [{"target": "Game", "component": "Counter", "op": "Bump"},
                                        {"target": "Game", "component": "Counter", "op": "Bump"}]}]}]}]})",
                    R"({"templates": [
    {"name": "Card", "components": [{"type": "Counter"}, {"type": "RectTransform", "size_delta": [200, 100]}],
     "children": [{"name": "Buy", "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "on_click": [{"target": ".", "component": "Counter", "op": "Bump"}]}]}]}]})");
  GameObject* restart = u.world().find("Canvas/Restart");
  u.tap(u.center_of(restart));
  EXPECT_EQ(u.world().find("Game")->get_component<Counter>()->count, 2);

  // A copy of a template calls the copy's own component.
  const qe::ObjectDesc* card = u.world().find_template("Card");
  ASSERT_NE(card, nullptr);
  GameObject* a = u.world().spawn(qe::Template{card}, qe::Vec3(0));
  GameObject* b = u.world().spawn(qe::Template{card}, qe::Vec3(0));
  a->set_parent(u.world().find("Canvas"), false);
  b->set_parent(u.world().find("Canvas"), false);
  // Both copies lie in the same place, so a tap could reach only the upper one; clicking through
  // code picks b for certain. a staying at 0 proves that the copies do not share a target.
  EXPECT_TRUE(u.ui().click(b->find("Buy")));
  EXPECT_EQ(a->get_component<Counter>()->count, 0);
  EXPECT_EQ(b->get_component<Counter>()->count, 1);
}

// Bindings are checked while the scene loads, not at the first click, so a misspelled name is
// reported before the scene can run.
TEST(SceneBindings, BadBindingsAreRefusedWithAClearMessage) {
  struct Case {
    const char* what;
    const char* binding;
    std::vector<std::string> message_parts;
  };
  const Case cases[] = {
      {"unknown component type",
       R"([{"target": "Game", "component": "Nope", "op": "Bump"}])",
       {"'Nope' is not a component type"}},
      {"type missing on the target",
       R"([{"target": "Canvas", "component": "Counter", "op": "Bump"}])",
       {"'Canvas' has no Counter"}},
      {"unknown operation",
       R"([{"target": "Game", "component": "Counter", "op": "Bumpp"}])",
       {"no operation 'Bumpp'", "Bump"}},
      {"no such object",
       R"([{"target": "Gone", "component": "Counter", "op": "Bump"}])",
       {"'Gone' names no object"}},
      {"missing op", R"([{"target": "Game", "component": "Counter"}])", {"\"op\" is missing"}},
      {"not an array", R"({"target": "Game"})", {"expected an array"}},
      {"second entry bad",
       R"([{"target": "Game", "component": "Counter", "op": "Bump"}, 7])",
       {"on_click[1]"}},
  };
  for (const Case& c : cases) {
    UiWorld u;
    // The case's binding is spliced in as the value of on_click; the rest of the scene is valid,
    // so the binding alone can cause the refusal.
    const std::string scene = std::string(R"({"name": "Scene", "objects": [
      {"name": "Game", "components": [{"type": "Counter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Restart", "components": [{"type": "Button", "on_click": )") +
                              c.binding + "}]}]}]}";
    try {
      u.load_scene_text(scene);
      ADD_FAILURE() << c.what << ": was accepted";
    } catch (const qe::SceneError& e) {
      const std::string msg = e.what();
      // Every message must give the scene file, the full path of the button's object and the
      // field. The case's own parts come on top, such as on_click[1], where entries count from 0
      // and a good first entry does not excuse the second.
      for (const std::string& part : std::vector<std::string>{"scene.json", "Canvas/Restart", "on_click"})
        EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
      for (const std::string& part : c.message_parts)
        EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
    }
  }
}

}  // namespace
