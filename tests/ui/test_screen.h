/*
 * Builds a tree of live UI objects inside the caller's UiWorld: a canvas holds the panel, the
 * panel holds the title, the buttons and the list, and the list's content object holds the rows.
 * All of it happens in the constructor, which runs no frame, so a caller steps the world with
 * frame() before drawing or measuring. The members are a reference and plain pointers into that
 * world, which must outlive the screen.
 */
#pragma once
// A small test screen built in code: a rounded panel, a title, two buttons (the second one disabled) and a
// list of six rows. The look test draws it on the CPU; quillane_ui_demo draws it with the real renderer.
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace uitest {

using qe::Color;

struct TestScreen {
  UiWorld& u;
  GameObject *panel, *title, *play, *shop, *list;
  std::vector<GameObject*> rows;

  explicit TestScreen(UiWorld& world) : u(world) {
    auto rounded = u.world().assets().find<qe::Sprite>("ui_rounded");
    auto rounded_large = u.world().assets().find<qe::Sprite>("ui_rounded_large");
    GameObject* canvas = u.canvas();
    panel = u.element("Panel", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-120, -240}});
    auto* pi = panel->add_component<qe::Image>();
    pi->sprite = rounded_large;
    pi->color = Color(1, 1, 1, 0.96f);

    title = u.element("Title", panel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 160}});
    auto* tt = title->add_component<qe::Text>();
    tt->text = "Quillane";
    tt->font_size = 120;
    tt->bold = true;
    tt->color = Color(0.16f, 0.2f, 0.32f, 1);

    auto make_button = [&](const char* name, const char* label, float y, Color c) {
      // Anchor and pivot both sit at the top centre, so y places the button's top edge below the
      // panel's: Play covers 280 to 450 and Shop 490 to 660, a gap of 40.
      GameObject* b = u.button(name, panel, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, y}, {720, 170}});
      auto* img = b->get_component<qe::Image>();
      img->sprite = rounded;
      img->border_scale = 1.6f;
      img->color = c;
      GameObject* l =
          u.element(std::string(name) + "Label", b, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
      auto* t = l->add_component<qe::Text>();
      t->text = label;
      t->font_size = 64;
      t->bold = true;
      t->color = Color(1, 1, 1, 1);
      return b;
    };
    play = make_button("Play", "Play", -280, Color(0.2f, 0.62f, 0.95f, 1));
    shop = make_button("Shop", "Shop", -490, Color(0.98f, 0.62f, 0.2f, 1));
    shop->get_component<qe::Button>()->interactable = false;

    list = u.element("List", panel, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {-120, 760}});
    auto* li = list->add_component<qe::Image>();
    li->sprite = rounded;
    li->color = Color(0.92f, 0.94f, 0.97f, 1);
    GameObject* content = u.world().create_object("Content", list);
    auto* sl = list->add_component<qe::ScrollList>();
    sl->content = content;
    sl->spacing = 18;
    sl->padding = Vec4(24, 24, 24, 24);
    // Six rows overflow the list: 24 + 6 * 150 + 5 * 18 + 24 = 1038 against a height of 760 leaves
    // 278 to scroll.
    for (int i = 0; i < 6; ++i) {
      GameObject* row =
          u.element("Row" + std::to_string(i), content, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 150}});
      auto* ri = row->add_component<qe::Image>();
      ri->sprite = rounded;
      ri->color = i % 2 ? Color(1, 1, 1, 1) : Color(0.84f, 0.9f, 1, 1);
      GameObject* label = u.element("Name", row, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0}});
      auto* t = label->add_component<qe::Text>();
      // The space after the escapes also ends the second one, since a hex escape takes in every
      // hex digit that follows it.
      t->text = "Ball " + std::to_string(i + 1) + "   \xC3\x97 " + std::to_string(100 * (i + 1));
      t->font_size = 52;
      t->alignment = *qe::TextAlignment::parse("middle left");
      rows.push_back(row);
    }
  }
};

}  // namespace uitest
