/*
 * Builds one touchable entry for each owned ball and keeps the choice as a tint, a static skin and
 * stored numbers. start() fills the list from the shop and then restores the earlier choice; a
 * click stores a place and selects through it; the shop appends a ball at each sale. AvatarsList
 * and the scroll view's children must stay in step, because one index is used for both. A place in
 * launch_order() is a different number from a list index, and the two must not be mixed.
 */
#include "economy/profile.h"

#include "platform/scene/registry.h"

#include <algorithm>
#include <climits>
#include <string>

#include "economy/ball_pictures.h"
#include "economy/button_extension.h"
#include "economy/game.h"
#include "economy/lasting.h"
#include "economy/shop.h"
#include "game/run_flags.h"
#include "game/ui_text.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "track/opsticle.h"

namespace quillane {

qe::Ref<Profile> Profile::Instance;
std::shared_ptr<qe::Texture> Profile::BallTexture;
int Profile::Position = 0;
int Profile::newSelectedIndex = 0;
int Profile::previousSelectedIndex = 0;

void Profile::awake() {
  // These values are static and outlive a scene. They are set before keep_single(), so this
  // happens even when this profile turns out to be a duplicate.
  run_flags::restart_number = 0;
  opsticle::Distance = 60;
  opsticle::smallCube_Destance = 100;
  keep_single(*this, Instance);
}

void Profile::start() {
  // The ball chosen before the app was closed ("Avartar" 0 means the first ball), read before the list
  // selects the first ball.
  const int chosen = qe::prefs().get_int("Avartar", 0) != 0 ? qe::prefs().get_int("Avataring", 0) : 0;
  Position = 1;
  world().os().set_screen_sleep_timeout(-1);
  // Must run before launch_order(), which sorts the entries made here.
  GetAvailableAvatars();
  previousSelectedIndex = 0;
  newSelectedIndex = 0;
  // Kept when it still names an owned ball.
  const std::vector<int> order = launch_order();
  if (chosen > 0 && chosen < int(order.size())) SelectAvatar(order[size_t(chosen)]);
  if (live(Game::Instance)) Game::Instance->UpdateAllCoinsUIText();
}

void Profile::GetAvailableAvatars() {
  if (live(Shop::Instance)) {
    Shop& shop = *Shop::Instance;
    // The purchase marks are loaded here because the shop's own start() may not have run yet.
    shop.LoadList();
    for (size_t k = 0; k < shop.ShopItemsList.size(); ++k)
      if (shop.ShopItemsList[k].IsPurchased) AddAvatar(shop.ShopItemsList[k].Image);
  }
  // With no owned ball this does nothing, and BallTexture stays as it was.
  SelectAvatar(newSelectedIndex);
}

// Also called by the shop right after a sale, so a new ball goes to the end of the list whatever
// its place in the shop; launch_order() accounts for that.
void Profile::AddAvatar(std::shared_ptr<qe::Sprite> img) {
  AvatarsList.push_back(Avatar{img});
  qe::GameObject* entry = world().spawn(*AvatarUITemplate.desc, qe::Vec3(0), AvatarsScrollView.get());
  g = entry;
  entry->set_name("Avatar" + std::to_string(AvatarsList.size() - 1));  // a name of its own, for scripts
  if (qe::GameObject* picture = entry->child(0))
    if (auto* i = picture->get_component<qe::Image>()) i->sprite = img;
  // The listener keeps the entry's list index, which stays right as long as entries are only
  // appended and never moved.
  if (auto* b = entry->get_component<qe::Button>())
    ButtonExtension::AddEventListener<int>(*b, int(AvatarsList.size()) - 1,
                                           [this](int index) { OnAvatarClick(index); });
}

void Profile::tint(int index, const qe::Color& c) {
  // A negative index would turn into a huge one in the cast to size_t.
  if (index < 0) return;
  if (qe::GameObject* entry = AvatarsScrollView->child(size_t(index)))
    if (auto* i = entry->get_component<qe::Image>()) i->color = c;
}

void Profile::SelectAvatar(int AvatarIndex) {
  // Nothing to choose from, or a place past the list: the choice stays as it is.
  if (AvatarIndex < 0 || AvatarIndex >= int(AvatarsList.size())) return;
  previousSelectedIndex = newSelectedIndex;
  newSelectedIndex = AvatarIndex;
  // The old entry is tinted first: when the same ball is selected again both indexes are equal,
  // and the active colour has to be the one that remains.
  tint(previousSelectedIndex, DefaultAvatarColor);
  tint(newSelectedIndex, ActiveAvatarColor);
  BallTexture = skin_of(AvatarsList[size_t(newSelectedIndex)].Image);
  qe::prefs().set_int("Avartar", newSelectedIndex != 0 ? 1 : 0);
}

// Sorts list indexes by the shop index of their picture. If items 0 and 5 are owned at the start
// and item 3 is bought later, the list holds items 0, 5, 3 and the result is {0, 2, 1}: place 1 is
// list index 2, the ball just bought.
std::vector<int> Profile::launch_order() const {
  auto item_of = [](const std::shared_ptr<qe::Sprite>& img) {
    if (!live(Shop::Instance)) return INT_MAX;
    const auto& items = Shop::Instance->ShopItemsList;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Image == img) return int(i);
    // A picture found in no shop item sorts last, and the stable sort keeps such entries in list
    // order.
    return INT_MAX;
  };
  std::vector<int> order(AvatarsList.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return item_of(AvatarsList[size_t(a)].Image) < item_of(AvatarsList[size_t(b)].Image);
  });
  return order;
}

// Turns the clicked list index into its launch place, stores that, and selects through the value
// read back, the same mapping start() uses. In the example at launch_order(), a click on entry 2
// stores 1, and order[1] gives entry 2 again.
void Profile::OnAvatarClick(int AvatarIndex) {
  const std::vector<int> order = launch_order();
  const int place = int(std::find(order.begin(), order.end(), AvatarIndex) - order.begin());
  qe::prefs().set_int("Avataring", place);
  const int back = qe::prefs().get_int("Avataring", 0);
  if (back >= 0 && back < int(order.size())) SelectAvatar(order[size_t(back)]);
}

void Profile::backButton() {
  // The load goes on after this call returns, so Loading is shown meanwhile;
  // MyBallsScreen::on_destroy() hides it again.
  if (qe::GameObject* l = Loading.get()) l->set_active(true);
  world().load_scene_async(0);
}

void Profile::describe(qe::TypeBuilder<Profile>& t) {
  t.field("AvatarUITemplate", &Profile::AvatarUITemplate);
  t.field("AvatarsScrollView", &Profile::AvatarsScrollView);
  t.field("ActiveAvatarColor", &Profile::ActiveAvatarColor);
  t.field("DefaultAvatarColor", &Profile::DefaultAvatarColor);
  t.field("CurrentAvatar", &Profile::CurrentAvatar).optional();
  t.field("Loading", &Profile::Loading);
  t.op("backButton", &Profile::backButton);
  t.statics(
      [] {
        return qe::Json{{"Instance", Profile::Instance.alive()},
                        {"Position", Profile::Position},
                        {"newSelectedIndex", Profile::newSelectedIndex},
                        {"previousSelectedIndex", Profile::previousSelectedIndex},
                        {"avatars", live(Profile::Instance) ? Profile::Instance->AvatarsList.size() : 0}};
      },
      [] {
        Profile::Instance = {};
        Profile::Position = 0;
        Profile::BallTexture = nullptr;
        Profile::newSelectedIndex = 0;
        Profile::previousSelectedIndex = 0;
      });
}

}  // namespace quillane
