/*
 * Builds and fills the two overlays of the house ads, a full-screen card and a bottom banner. Each
 * is made the first time it is needed, or again if it was destroyed, and starts inactive; showing
 * fills it from a creative and turns it on, hiding turns it off for reuse. update_full_screen()
 * then sets the timer, close button and progress from the times it is handed, so it has to follow
 * show_full_screen() before the frame is drawn. Children are looked up by path, so the names in
 * the build functions and in the find() calls must change together.
 */
#include "platform/ads/house_screens.h"

#include <algorithm>
#include <cmath>

#include "platform/render/image.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace qe {
namespace {

// Above every canvas of the game's scenes.
constexpr int kBannerOrder = 900;
// Higher than the banner, so a full-screen ad covers it as well.
constexpr int kFullScreenOrder = 1000;
const Color kInk{0.13f, 0.14f, 0.18f, 1};
const Color kGrey{0.38f, 0.4f, 0.47f, 1};  // 4.5:1 and more on the white card

// Anchors are fractions of the parent, and position and size are in canvas units from there. Equal
// anchors give a box of the stated size; anchors apart stretch it with the parent, and size is
// then added to that span.
struct Place {
  Vec2 anchor_min{0.5f}, anchor_max{0.5f}, position{0}, size{100};
};

GameObject* node(World& w, GameObject* parent, const char* name, const Place& p) {
  GameObject* o = w.create_object(name, parent);
  auto* r = o->add_component<RectTransform>();
  r->anchor_min = p.anchor_min;
  r->anchor_max = p.anchor_max;
  r->anchored_position = p.position;
  r->size_delta = p.size;
  return o;
}

Image* image(World& w, GameObject* o, const char* sprite, Color c) {
  auto* i = o->add_component<Image>();
  // Without a sprite the image is a plain coloured rectangle, as for the backdrop; the icons start
  // so and get theirs when a creative is shown.
  if (sprite) i->sprite = w.assets().find<Sprite>(sprite);
  i->color = c;
  return i;
}

Text* text(GameObject* o, float size, Color c, bool bold, bool wrap = false) {
  auto* t = o->add_component<Text>();
  t->font_size = size;
  t->color = c;
  t->bold = bold;
  t->wrap = wrap;
  // Light text gets the game's dark outline, so that it reads on any colour a creative brings.
  if (c.r + c.g + c.b > 2.0f) {
    // White sums to 3 and gets the outline; kGrey sums to 1.25 and does not.
    t->outline = Color(0.04f, 0.05f, 0.1f, 1);
    // At size 50 the width comes to 3, at size 100 to 6; smaller text keeps the minimum of 3.
    t->outline_width = std::max(3.0f, std::round(size * 0.06f));
  }
  return t;
}

Place stretch() {
  return {Vec2(0), Vec2(1), Vec2(0), Vec2(0)};
}

GameObject* root(World& w, const char* name, int order) {
  GameObject* o = w.create_object(name);
  o->add_component<Canvas>()->sort_order = order;
  o->add_component<RectTransform>()->stretch();
  // The overlay outlives a change of scene, so an ad that is up stays up.
  w.dont_destroy_on_load(o);
  return o;
}

// The alpha is fixed at 1, so a translucent creative still gets a backdrop that hides the game.
Color darker(Color c, float k) {
  return Color(c.r * k, c.g * k, c.b * k, 1);
}

}  // namespace

GameObject* HouseScreens::full_screen() {
  if (GameObject* o = full_.get(); o && !o->destroyed()) return o;
  full_ = build_full_screen();
  return full_.get();
}

GameObject* HouseScreens::banner() {
  if (GameObject* o = banner_.get(); o && !o->destroyed()) return o;
  banner_ = build_banner();
  return banner_.get();
}

GameObject* HouseScreens::build_full_screen() {
  World& w = world_;
  GameObject* r = root(w, kFullScreenRoot, kFullScreenOrder);
  // The backdrop takes every touch, so nothing of the game beneath is pressed or steered through the ad.
  GameObject* back = node(w, r, "Backdrop", stretch());
  image(w, back, nullptr, Color(0.08f, 0.09f, 0.13f, 1));
  // A white tint leaves the colour as it is, so touching the backdrop shows no reaction.
  back->add_component<Button>()->pressed_tint = Color(1);

  GameObject* badge = node(w, r, "Badge", {Vec2(0, 1), Vec2(0, 1), Vec2(110, -90), Vec2(130, 64)});
  image(w, badge, "ui_panel", Color(1.0f, 0.8f, 0.25f, 1));
  text(node(w, badge, "Caption", stretch()), 36, kInk, true)->text = "Ad";

  text(node(w, r, "Timer", {Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -90), Vec2(640, 80)}), 44, Color(1), true);

  GameObject* close = node(w, r, "Close", {Vec2(1, 1), Vec2(1, 1), Vec2(-100, -90), Vec2(120, 120)});
  image(w, close, "ui_round", Color(1, 1, 1, 0.92f));
  // The callback is looked up at the press, so one button serves each ad in turn. It must not lead
  // straight to hide_full_screen(), which would clear on_close_ while it is running; the ads layer
  // just ends the showing and hides a frame later.
  close->add_component<Button>()->add_listener([this] {
    if (on_close_) on_close_();
  });
  text(node(w, close, "Cross", stretch()), 64, kInk, true)->text = "\u00d7";

  GameObject* card = node(w, r, "Card", {Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(900, 1240)});
  image(w, card, "ui_panel", Color(1));
  // Measured down from the top of the 1240-high card, the art takes 60 to 660, the title 705 to
  // 815 and the text 815 to 965. The action button sits 75 to 225 above the bottom edge.
  GameObject* art = node(w, card, "Art", {Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -360), Vec2(600, 600)});
  image(w, art, "ui_panel", Color(0.2f, 0.5f, 0.8f, 1));
  image(w, node(w, art, "Icon", {Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(380, 380)}), nullptr, Color(1))
      ->preserve_aspect = true;
  text(node(w, card, "Title", {Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -760), Vec2(820, 110)}), 70, kInk, true);
  text(node(w, card, "Text", {Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -890), Vec2(780, 150)}), 44, kGrey, false,
       true);
  GameObject* action = node(w, card, "Action", {Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 150), Vec2(600, 150)});
  image(w, action, "ui_button", Color(0.2f, 0.5f, 0.8f, 1));
  text(node(w, action, "Caption", stretch()), 50, Color(1), true);

  // The video's progress, along the bottom of the screen.
  GameObject* bar = node(w, r, "Progress", {Vec2(0, 0), Vec2(1, 0), Vec2(0, 14), Vec2(0, 28)});
  image(w, bar, nullptr, Color(1, 1, 1, 0.18f));
  // Starts with no width, both anchors being at the left edge; update_full_screen() moves the
  // right anchor to the share watched.
  GameObject* fill = node(w, bar, "Fill", {Vec2(0), Vec2(0, 1), Vec2(0), Vec2(0)});
  fill->get_component<RectTransform>()->pivot = Vec2(0, 0.5f);
  image(w, fill, nullptr, Color(1.0f, 0.8f, 0.25f, 1));
  r->set_active(false);
  return r;
}

// At a width of 1080 the 320 x 50 shape would be 168.75 high; 168 is used. The strip is placed by
// its centre, so 84 puts its lower edge on the screen's.
GameObject* HouseScreens::build_banner() {
  World& w = world_;
  GameObject* r = root(w, kBannerRoot, kBannerOrder);
  // The standard banner's 320 x 50 shape across the bottom of a 1080-wide screen.
  GameObject* strip = node(w, r, "Strip", {Vec2(0, 0), Vec2(1, 0), Vec2(0, 84), Vec2(0, 168)});
  image(w, strip, nullptr, Color(0.2f, 0.5f, 0.8f, 1));
  GameObject* icon_box =
      node(w, strip, "IconBox", {Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(110, 0), Vec2(128, 128)});
  image(w, icon_box, "ui_round", Color(1, 1, 1, 0.95f));
  image(w, node(w, icon_box, "Icon", {Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(84, 84)}), nullptr, Color(1))
      ->preserve_aspect = true;
  // On a 1080-wide strip the line runs from 210 to 970, between the icon's disc, which ends at
  // 174, and the badge, which begins at 992.
  GameObject* line = node(w, strip, "Text", {Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(590, 0), Vec2(760, 120)});
  // The parsed value is used directly, so the words must stay ones that parse() accepts.
  text(line, 46, Color(1), true)->alignment = *TextAlignment::parse("middle left");
  GameObject* badge = node(w, strip, "Badge", {Vec2(1, 1), Vec2(1, 1), Vec2(-50, -30), Vec2(76, 44)});
  image(w, badge, "ui_panel", Color(1.0f, 0.8f, 0.25f, 1));
  text(node(w, badge, "Caption", stretch()), 28, kInk, true)->text = "Ad";
  r->set_active(false);
  return r;
}

// A path that leads nowhere, or to an object without text, is passed over in silence.
void HouseScreens::set_text(const char* path, const std::string& s) {
  if (GameObject* o = full_screen()->find(path))
    if (auto* t = o->get_component<Text>()) t->text = s;
}

void HouseScreens::show_full_screen(AdKind kind, const HouseCreative& c, std::function<void()> on_close) {
  GameObject* r = full_screen();
  on_close_ = std::move(on_close);
  r->find("Backdrop")->get_component<Image>()->color = darker(c.color, 0.35f);
  r->find("Card/Art")->get_component<Image>()->color = c.color;
  auto* icon = r->find("Card/Art/Icon")->get_component<Image>();
  icon->sprite = c.icon.empty() ? nullptr : world_.assets().find<Sprite>(c.icon);
  // With no sprite the image would be a white square over the art, so it is made fully
  // transparent.
  icon->color = Color(1, 1, 1, icon->sprite ? 1.0f : 0.0f);
  r->find("Card/Action")->get_component<Image>()->color = c.color;
  // A creative without an action text gets no button.
  r->find("Card/Action")->set_active(!c.action.empty());
  set_text("Card/Title", c.title);
  set_text("Card/Text", c.text);
  set_text("Card/Action/Caption", c.action);
  r->find("Progress")->set_active(kind == AdKind::Rewarded);
  r->set_active(true);
}

void HouseScreens::update_full_screen(AdKind kind, double shown_for, double close_after,
                                      double reward_seconds, bool earned) {
  GameObject* r = full_screen();
  GameObject* close = r->find("Close");
  if (kind == AdKind::Rewarded) {
    // Rounded up, so the count reaches 0 only at the end: with a length of 5 and 3.2 s shown, 1.8
    // is left, the timer says 2 and the bar stands at 0.64.
    const double left = std::max(0.0, reward_seconds - shown_for);
    set_text("Timer", earned ? "Reward earned!" : "Reward in " + std::to_string(int(std::ceil(left))));
    close->set_active(true);  // closing before the end forfeits the reward
    // A length of zero counts as complete, which also avoids dividing by it.
    const double share = reward_seconds > 0 ? std::clamp(shown_for / reward_seconds, 0.0, 1.0) : 1.0;
    r->find("Progress/Fill")->get_component<RectTransform>()->anchor_max = Vec2(float(share), 1);
  } else {
    // With a wait of 2, the timer says 2 at 0.5 s and the cross is hidden; at 2.0 s the timer goes
    // blank and the cross appears.
    const double left = close_after - shown_for;
    close->set_active(left <= 0);
    set_text("Timer", left > 0 ? std::to_string(int(std::ceil(left))) : "");
  }
}

void HouseScreens::hide_full_screen() {
  // Dropping the callback keeps a late press from reaching an ad that has gone. The screen is
  // taken from full_ and not through full_screen(), which would build one just to hide it.
  on_close_ = nullptr;
  if (GameObject* o = full_.get()) o->set_active(false);
}

bool HouseScreens::full_screen_up() const {
  GameObject* o = full_.get();
  return o && o->active_self();
}

// Also called while the banner is up, to change its creative in place.
void HouseScreens::show_banner(const HouseCreative& c) {
  GameObject* r = banner();
  r->find("Strip")->get_component<Image>()->color = c.color;
  auto* icon = r->find("Strip/IconBox/Icon")->get_component<Image>();
  icon->sprite = c.icon.empty() ? nullptr : world_.assets().find<Sprite>(c.icon);
  // The icon takes the strip's colour, and with no sprite it is made transparent so that the disc
  // stays empty.
  icon->color = Color(c.color.r, c.color.g, c.color.b, icon->sprite ? 1.0f : 0.0f);  // on a white disc
  if (auto* t = r->find("Strip/Text")->get_component<Text>()) t->text = c.text;
  r->set_active(true);
}

void HouseScreens::hide_banner() {
  if (GameObject* o = banner_.get()) o->set_active(false);
}

bool HouseScreens::banner_up() const {
  GameObject* o = banner_.get();
  return o && o->active_self();
}

}  // namespace qe
