/*
 * Ties parts of the lasting objects to the life of a screen: a component shows them while its
 * screen is up and hides them in on_destroy(). Panels and labels are found by child name, and a
 * missing child is passed over. Each use of a singleton checks live() first, since it may be
 * absent or already going when a screen starts or ends.
 */
#include "economy/screens.h"

#include "platform/scene/registry.h"

#include "economy/game.h"
#include "economy/profile.h"
#include "economy/shop.h"
#include "game/run_flags.h"
#include "game/ui_text.h"
#include "platform/scene/world.h"

namespace quillane {
namespace {

void set_child_active(qe::GameObject& parent, std::string_view name, bool on) {
  if (qe::GameObject* c = parent.find_child(name)) c->set_active(on);
}

}  // namespace

void ShopScreen::start() {
  if (live(Shop::Instance)) Shop::Instance->OpenShop();
}

void ShopScreen::on_destroy() {
  if (live(Shop::Instance)) Shop::Instance->CloseShop();
}

void ShopScreen::describe(qe::TypeBuilder<ShopScreen>&) {}

void MyBallsScreen::start() {
  if (live(Profile::Instance)) set_child_active(Profile::Instance->game_object(), "Panel", true);
}

void MyBallsScreen::on_destroy() {
  if (!live(Profile::Instance)) return;
  Profile& p = *Profile::Instance;
  set_child_active(p.game_object(), "Panel", false);
  // backButton() switched this on, and the profile outlives the screen, so it would otherwise stay
  // visible on the next one.
  if (qe::GameObject* l = p.Loading.get()) l->set_active(false);
}

void MyBallsScreen::Back() {
  if (live(Profile::Instance))
    Profile::Instance->backButton();
  else
    world().load_scene_async(0);
}

void MyBallsScreen::describe(qe::TypeBuilder<MyBallsScreen>& t) {
  t.op("Back", &MyBallsScreen::Back);
}

void WalletLabels::update() {
  // Worked out anew each frame, as the run flag changes without notice. Without outside_run this
  // stays false: the run counter is kept off and the labels follow their own fields.
  const bool running = outside_run && run_flags::game_starting;
  if (qe::GameObject* own = run_counter.get()) own->set_active(running);
  show(corner && !running, banner && !running);
}

void WalletLabels::on_destroy() {
  show(false, false);
}

void WalletLabels::show(bool corner_on, bool banner_on) {
  if (!live(Game::Instance)) return;
  qe::GameObject& wallet = Game::Instance->game_object();
  set_child_active(wallet, "Corner", corner_on);
  set_child_active(wallet, "Banner", banner_on);
}

void WalletLabels::describe(qe::TypeBuilder<WalletLabels>& t) {
  t.field("corner", &WalletLabels::corner);
  t.field("banner", &WalletLabels::banner);
  t.field("outside_run", &WalletLabels::outside_run);
  t.field("run_counter", &WalletLabels::run_counter).optional();
}

}  // namespace quillane
