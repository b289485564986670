#pragma once
// The shop: one lasting object that lists the balls for sale, sells them for diamonds through the wallet,
// hands every bought ball to the profile and keeps the purchases under "Players" followed by the item's
// index, with "Counting" one past the highest bought index.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/image.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"

namespace quillane {

class Shop : public qe::Component {
 public:
  struct ShopItem {
    std::shared_ptr<qe::Sprite> Image;
    int Price = 0;
    bool IsPurchased = false;
  };

  static void describe(qe::TypeBuilder<Shop>& t);
  static qe::Ref<Shop> Instance;
  qe::ObjectRef Loading;
  std::vector<ShopItem> ShopItemsList;
  qe::Ref<qe::Animator> NoCoinsAnim;
  qe::Template ItemTemplate;
  qe::ObjectRef g;
  qe::ObjectRef ShopScrollView;
  qe::ObjectRef ShopPanel;
  qe::ObjectRef Player;
  qe::Ref<qe::Button> buyBtn;
  int Count = 0;

  void awake() override;
  void start() override;

  void OpenShop();
  void CloseShop();
  void SaveList();
  void LoadList();
  void RewardAdsLoading();
  void OnShopItemBtnClicked(int itemIndex);

 private:
  void DisableBuyButton();
  void store_purchase(int index);
  void shake_price(int index);
};

}  // namespace quillane

namespace qe {

// Scene form of one item: {"Image": "pic_ball_3", "Price": 120, "IsPurchased": false}.
template <>
struct FieldCodec<quillane::Shop::ShopItem> {
  static constexpr bool kReference = true;  // an item needs its picture
  static void read(quillane::Shop::ShopItem& out, const Json& j, LoadContext& ctx);
  static Json write(const quillane::Shop::ShopItem& item);
  static bool is_set(const quillane::Shop::ShopItem& item) { return item.Image != nullptr; }
  static void remap(quillane::Shop::ShopItem&, const RemapFn&) {}
};

}  // namespace qe
