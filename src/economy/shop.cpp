#include "economy/shop.h"

#include "platform/scene/registry.h"

#include <charconv>
#include <string>

#include "economy/ad_calls.h"
#include "economy/button_extension.h"
#include "economy/game.h"
#include "economy/lasting.h"
#include "economy/profile.h"
#include "game/ui_text.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"
#include "platform/ui/animation.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace quillane {

qe::Ref<Shop> Shop::Instance;

namespace {

std::string players_key(int index) {
  return "Players" + std::to_string(index);
}

// The item index a stored "Players" value names, or -1 for text that is not a plain decimal index.
int parse_index(const std::string& s) {
  int v = -1;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (err != std::errc() || end != s.data() + s.size() || v < 0) return -1;
  return v;
}

qe::Text* text_at(qe::GameObject* o) {
  return o ? o->get_component<qe::Text>() : nullptr;
}

}  // namespace

void Shop::awake() {
  keep_single(*this, Instance);
}

void Shop::start() {
  // The video shows itself once it has loaded; the list is built whatever happens here.
  try {
    call_ad_controller("RequestRewardAd");
  } catch (...) {
  }
  Count = qe::prefs().get_int("Counting", 0);
  // The stored purchases first, so that every entry, item 0's included, is built with its mark.
  LoadList();
  const int n = int(ShopItemsList.size());
  for (int k = 0; k < n; ++k) {
    qe::GameObject* entry = world().spawn(*ItemTemplate.desc, qe::Vec3(0), ShopScrollView.get());
    g = entry;
    entry->set_name("Item" + std::to_string(k));  // a name of its own, for scripts and tests
    if (auto* img = entry->child(0) ? entry->child(0)->get_component<qe::Image>() : nullptr)
      img->sprite = ShopItemsList[size_t(k)].Image;
    if (qe::GameObject* price = entry->child(1))
      if (qe::Text* t = text_at(price->child(0))) t->text = std::to_string(ShopItemsList[size_t(k)].Price);
    qe::GameObject* button = entry->child(2);
    buyBtn = button ? button->get_component<qe::Button>() : nullptr;
    if (!buyBtn) {
      qe::log("a shop entry has no buy button at its child 2");
      continue;
    }
    if (ShopItemsList[size_t(k)].IsPurchased) DisableBuyButton();
    ButtonExtension::AddEventListener<int>(*buyBtn, k, [this](int i) { OnShopItemBtnClicked(i); });
  }
}

void Shop::DisableBuyButton() {
  buyBtn->interactable = false;
  if (qe::Text* t = text_at(buyBtn->game_object().child(0))) t->text = "PURCHASED";
}

void Shop::OnShopItemBtnClicked(int itemIndex) {
  if (itemIndex < 0 || itemIndex >= int(ShopItemsList.size())) return;
  ShopItem& item = ShopItemsList[size_t(itemIndex)];
  if (item.IsPurchased) return;  // a second tap in the frame of a purchase
  // The stored total, not last frame's: a diamond picked up or rewarded this frame counts.
  Game::Instance->UpdateAllCoinsUIText();
  if (Game::Instance->Coins < item.Price) {
    if (qe::Animator* a = NoCoinsAnim.get()) a->set_trigger("NoDaimond");
    shake_price(itemIndex);
    qe::log("You don't have enough coins!!");
    return;
  }
  // The ball is stored before the diamonds go, so that no moment exists in which they are spent and the
  // ball is not owned.
  item.IsPurchased = true;
  store_purchase(itemIndex);
  Game::Instance->UseCoins(item.Price);
  qe::GameObject* entry = ShopScrollView->child(size_t(itemIndex));
  qe::GameObject* button = entry ? entry->child(2) : nullptr;
  buyBtn = button ? button->get_component<qe::Button>() : nullptr;
  if (buyBtn) DisableBuyButton();
  Game::Instance->UpdateAllCoinsUIText();
  if (live(Profile::Instance)) Profile::Instance->AddAvatar(item.Image);
}

// The entry's price holder shakes when it carries a "shake" clip.
void Shop::shake_price(int index) {
  qe::GameObject* entry = ShopScrollView->child(size_t(index));
  qe::GameObject* price = entry ? entry->child(1) : nullptr;
  if (auto* a = price ? price->get_component<qe::Animation>() : nullptr)
    if (a->clips.find("shake")) a->play("shake");
}

void Shop::store_purchase(int index) {
  qe::prefs().set_string(players_key(index), std::to_string(index));
  if (Count <= index) {
    Count = index + 1;
    qe::prefs().set_int("Counting", Count);
  }
}

void Shop::OpenShop() {
  LoadList();
  if (qe::GameObject* p = Player.get()) p->set_active(false);
  ShopPanel->set_active(true);
}

void Shop::CloseShop() {
  SaveList();
  if (qe::GameObject* p = Player.get()) p->set_active(true);
  ShopPanel->set_active(false);
}

void Shop::SaveList() {
  for (int i = 0; i < int(ShopItemsList.size()); ++i)
    if (ShopItemsList[size_t(i)].IsPurchased) store_purchase(i);
}

void Shop::LoadList() {
  // Every item's key is read, whatever "Counting" says: a purchase is found at any index, and a key that was
  // never written marks nothing.
  const int n = int(ShopItemsList.size());
  for (int i = 0; i < n; ++i) {
    const std::string stored = qe::prefs().get_string(players_key(i), "");
    if (stored.empty()) continue;
    const int index = parse_index(stored);
    if (index < 0 || index >= n) {
      qe::log("the stored purchase " + players_key(i) + " holds \"" + stored + "\", which names no ball");
      continue;
    }
    ShopItemsList[size_t(index)].IsPurchased = true;
    qe::log(stored);
  }
}

void Shop::RewardAdsLoading() {
  call_ad_controller("ShowRewardAd");
}

void Shop::describe(qe::TypeBuilder<Shop>& t) {
  t.field("Loading", &Shop::Loading).optional();
  t.field("ShopItemsList", &Shop::ShopItemsList);
  t.field("NoCoinsAnim", &Shop::NoCoinsAnim);
  t.field("ItemTemplate", &Shop::ItemTemplate);
  t.field("ShopScrollView", &Shop::ShopScrollView);
  t.field("ShopPanel", &Shop::ShopPanel);
  t.field("Player", &Shop::Player).optional();
  t.field("Count", &Shop::Count);
  t.op("OpenShop", &Shop::OpenShop);
  t.op("CloseShop", &Shop::CloseShop);
  t.op("SaveList", &Shop::SaveList);
  t.op("LoadList", &Shop::LoadList);
  t.op("RewardAdsLoading", &Shop::RewardAdsLoading);
  t.statics([] { return qe::Json{{"Instance", Shop::Instance.alive()}}; }, [] { Shop::Instance = {}; });
}

}  // namespace quillane

namespace qe {

void FieldCodec<quillane::Shop::ShopItem>::read(quillane::Shop::ShopItem& out, const Json& j,
                                                LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("a shop item is {\"Image\": sprite, \"Price\": diamonds}, got " + j.dump());
  if (!j.contains("Image")) ctx.fail("a shop item needs its \"Image\"");
  FieldCodec<std::shared_ptr<Sprite>>::read(out.Image, j["Image"], ctx);
  if (j.contains("Price")) FieldCodec<int>::read(out.Price, j["Price"], ctx);
  if (out.Price < 0) ctx.fail("a shop item's price cannot be below 0");
  if (j.contains("IsPurchased")) FieldCodec<bool>::read(out.IsPurchased, j["IsPurchased"], ctx);
}

Json FieldCodec<quillane::Shop::ShopItem>::write(const quillane::Shop::ShopItem& item) {
  return Json{{"Image", FieldCodec<std::shared_ptr<Sprite>>::write(item.Image)},
              {"Price", item.Price},
              {"IsPurchased", item.IsPurchased}};
}

}  // namespace qe
