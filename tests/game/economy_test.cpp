// The wallet, the shop and the profile: buying, what is stored and when, what a relaunch finds, the choice
// of ball, and the lasting objects across scene loads.
#include <gtest/gtest.h>

#include "economy/ball_pictures.h"
#include "economy/game.h"
#include "economy/profile.h"
#include "economy/shop.h"
#include "game_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "run/move_ment.h"
#include "run/ui_manager.h"

namespace quillane::testing {
namespace {

// Plays the shop and the profile through their real buttons and compares the screen objects with
// what the preference store holds. A typical test fills the store, boots, runs a frame so that the
// wallet has read its total, then clicks and looks at both sides. The store belongs to the fixture
// and outlives an app, which is how a second boot finds earlier purchases. Two numberings meet
// here: shop items are counted by their place in the shop, avatars by their place in the list of
// owned balls.
class EconomyTest : public GameTest {
 protected:
  Shop& shop() { return *Shop::Instance; }
  Profile& profile() { return *Profile::Instance; }
  qe::GameObject* entry(int k) { return shop().ShopScrollView->child(size_t(k)); }
  // The helpers and tests rely on the order of an entry's children: child 1 is the part that
  // shakes on a refused purchase, child 2 is the buy button, and the button's first child holds
  // the caption.
  qe::Button& buy_button(int k) { return *entry(k)->child(2)->get_component<qe::Button>(); }
  std::string caption(int k) { return entry(k)->child(2)->child(0)->get_component<qe::Text>()->text; }
  int price(int k) { return shop().ShopItemsList[size_t(k)].Price; }
  // A tap on item k's buy button, as its listener sees it.
  void buy(int k) { buy_button(k).click(); }
  // `a` is a position among the owned balls. With balls 0 and 2 owned, 1 clicks ball 2.
  void click_avatar(int a) {
    profile().AvatarsScrollView->child(size_t(a))->get_component<qe::Button>()->click();
  }
  std::vector<int> owned() {
    std::vector<int> out;
    for (size_t i = 0; i < shop().ShopItemsList.size(); ++i)
      if (shop().ShopItemsList[i].IsPurchased) out.push_back(int(i));
    return out;
  }
  // The app is killed now: the next start finds exactly what the store holds at this moment.
  void kill_and_relaunch() {
    auto snapshot = qe::make_memory_store();
    for (const auto& e : store->all()) {
      if (e.is_int)
        snapshot->set_int(e.key, e.int_value);
      else
        snapshot->set_string(e.key, e.string_value);
    }
    // The running app keeps its own pointer to the old store, so whatever it writes while boot()
    // tears it down goes there and not into the snapshot. A value that is only saved on shutdown
    // would therefore be lost, as in a real kill.
    store = std::move(snapshot);
    boot();
    frames(1);
  }
  template <class T>
  size_t live_count() {
    size_t n = 0;
    // Null entries in the component list are skipped, so that only components still present are
    // counted.
    for (T* c : w().components<T>()) n += c != nullptr;
    return n;
  }
  std::shared_ptr<qe::Texture> skin(const std::string& name) { return w().assets().find<qe::Texture>(name); }
};

TEST_F(EconomyTest, BuyingWithExactlyThePriceOrOneShort) {
  struct Case {
    int extra;  // diamonds beyond the price
    bool bought;
  };
  for (Case c : {Case{0, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.extra);
    // A fresh store for each case. Otherwise the ball bought in the first case would already be
    // owned in the second.
    store = qe::make_memory_store();
    const int k = 4;
    boot();
    frames(1);
    // Written after the boot because the price is read from the running shop. The frame that
    // follows lets the wallet pick up the new total.
    store->set_int("Daimond", price(k) + c.extra);
    frames(1);
    buy(k);
    EXPECT_EQ(store->get_int("Daimond", -1), c.bought ? 0 : price(k) - 1);
    EXPECT_EQ(shop().ShopItemsList[size_t(k)].IsPurchased, c.bought);
    EXPECT_EQ(buy_button(k).interactable, !c.bought);
    EXPECT_EQ(caption(k), c.bought ? "PURCHASED" : "BUY");
    EXPECT_EQ(store->get_string("Players4", "none"), c.bought ? "4" : "none") << "stored at once";
    // The first ball is owned from the start, so one purchase makes two.
    EXPECT_EQ(profile().AvatarsList.size(), c.bought ? 2u : 1u);
    EXPECT_EQ(w().log().contains("You don't have enough coins!!"), !c.bought);
    auto* pop = w().find("Shop/Panel/NoDiamonds")->get_component<qe::Animation>();
    EXPECT_EQ(pop->is_playing("pop"), !c.bought) << "the not-enough-diamonds animation";
    EXPECT_EQ(entry(k)->child(1)->get_component<qe::Animation>()->is_playing("shake"), !c.bought);
    // The label is only compared after another frame, since the wallet refreshes it as it runs and
    // not within the click.
    frames(1);
    EXPECT_EQ(label(w(), "Wallet/Corner/Value"), std::to_string(c.bought ? 0 : price(k) - 1));
  }
}

TEST_F(EconomyTest, APurchaseSurvivesTheAppBeingKilledRightAfter) {
  boot();
  frames(1);
  store->set_int("Daimond", 500);
  // No frame runs between the click and the kill, so both the payment and the ball have to reach
  // the store inside the click itself.
  buy(7);
  kill_and_relaunch();
  EXPECT_EQ(store->get_int("Daimond", -1), 500 - price(7));
  EXPECT_EQ(owned(), (std::vector<int>{0, 7}));
  EXPECT_EQ(caption(7), "PURCHASED");
  EXPECT_FALSE(buy_button(7).interactable);
  EXPECT_EQ(profile().AvatarsList.size(), 2u);
}

TEST_F(EconomyTest, EveryStoredPurchaseLoadsWhateverCountingSays) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> players;
    int counting;
    std::vector<int> owned;
  };
  // Ball 0 is expected even where it is not stored. Counting neither hides a purchase, as with
  // item 15 at a count of 0, nor adds one, as with a count of 40. A stored value has to be a
  // number that names an existing item: "four" and "99" are both passed over, and the rest still
  // load.
  const std::vector<Case> cases = {
      {"items 0 and 5 with Counting 2", {{0, "0"}, {5, "5"}}, 2, {0, 5}},
      {"a purchase at a high index", {{15, "15"}}, 0, {0, 15}},
      {"Counting beyond the items, only item 0 stored", {{0, "0"}}, 40, {0}},
      {"a damaged value marks nothing", {{4, "four"}, {6, "6"}}, 7, {0, 6}},
      {"a value naming no ball", {{3, "99"}}, 4, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store = qe::make_memory_store();
    for (auto& [i, v] : c.players) store->set_string("Players" + std::to_string(i), v);
    store->set_int("Counting", c.counting);
    boot();
    frames(1);
    EXPECT_EQ(owned(), c.owned);
    EXPECT_EQ(profile().AvatarsList.size(), c.owned.size());
  }
}

TEST_F(EconomyTest, ClosingTheShopStoresTheMarksWithoutGrowingCounting) {
  store->set_string("Players5", "5");
  store->set_int("Counting", 6);
  // Scene 3 is the shop's screen, so the shop is already open when the first CloseShop comes.
  boot(nullptr, 3);
  frames(2);
  for (int i = 0; i < 3; ++i) {
    shop().CloseShop();
    shop().OpenShop();
  }
  // Three rounds rather than one, so that a close that adds to the count would show: it must still
  // be 6. Item 0 was not stored by the test, yet its mark has to be there at the end.
  EXPECT_EQ(store->get_int("Counting", -1), 6);
  EXPECT_EQ(store->get_string("Players0", ""), "0");
  EXPECT_EQ(store->get_string("Players5", ""), "5");
}

TEST_F(EconomyTest, SpendingKeepsADiamondPickedUpInTheFrameOfThePurchase) {
  store->set_int("Daimond", 25);
  boot();
  frames(1);
  ASSERT_EQ(Game::Instance->Coins, 25);
  // A pickup and a purchase between two of the wallet's reads.
  store->set_int("Daimond", store->get_int("Daimond", 0) + 1);
  // The wallet still remembers 25 while the store holds 26. Taking the price off the stored total
  // leaves 1; writing back 25 - 25 would lose the new diamond.
  buy(1);  // costs 25
  EXPECT_EQ(store->get_int("Daimond", -1), 1);

  // The other way round: the wallet read one short, a pickup made it enough, and that buys the ball.
  store->set_int("Daimond", price(2) - 1);
  // This frame makes the wallet remember a total one short of the price. No frame follows the next
  // write, so a check against the remembered total would refuse the purchase.
  frames(1);
  store->set_int("Daimond", price(2));
  buy(2);
  EXPECT_TRUE(shop().ShopItemsList[2].IsPurchased) << "the price is checked against the stored total";
}

TEST_F(EconomyTest, ALaterWalletShopOrProfileRemovesItselfAndTheFirstKeepsItsState) {
  store->set_int("Daimond", 300);
  boot();
  frames(1);
  buy(3);
  Game* wallet = Game::Instance.get();
  Shop* first_shop = Shop::Instance.get();
  Profile* first_profile = Profile::Instance.get();
  // Set to a value other than 0 so that the reset by the duplicate profile can be seen.
  UI_Manager::number = 1;
  for (const char* t : {"Wallet", "Shop", "Profile"}) w().spawn(*w().find_template(t), qe::Vec3(0));
  EXPECT_EQ(UI_Manager::number, 0) << "a profile being created resets the restart flag, a duplicate too";
  // Gives the duplicates a frame to be gone before the live ones are counted. The pointers saved
  // above then show that the first objects stayed and not the new ones.
  frames(1);
  EXPECT_EQ(Game::Instance.get(), wallet);
  EXPECT_EQ(Shop::Instance.get(), first_shop);
  EXPECT_EQ(Profile::Instance.get(), first_profile);
  EXPECT_EQ(live_count<Game>(), 1u);
  EXPECT_EQ(live_count<Shop>(), 1u);
  EXPECT_EQ(live_count<Profile>(), 1u);
  EXPECT_EQ(owned(), (std::vector<int>{0, 3}));
  EXPECT_EQ(profile().AvatarsList.size(), 2u);
  store->set_int("Daimond", 9);
  frames(1);
  EXPECT_EQ(label(w(), "Wallet/Corner/Value"), "9") << "the first wallet's labels keep updating";
}

TEST_F(EconomyTest, ARestartStartsTheRunAtOnceBecauseNoSceneHoldsAProfile) {
  boot();
  start_run();
  UI_Manager::number = 1;  // what the restart button sets before it reloads the scene
  w().load_scene(0);
  frames(2);
  // Creating a profile sets this flag to 0, even when it is a duplicate. A profile placed in the
  // home scene would thus clear it on a restart and bring the start panel back.
  EXPECT_EQ(UI_Manager::number, 1);
  EXPECT_TRUE(UI_Manager::GameStarting);
  EXPECT_FALSE(shown("Canvas/StartPanal"));
  EXPECT_EQ(live_count<Profile>(), 1u);
}

TEST_F(EconomyTest, EntriesAreTintedAndTheChoiceIsStored) {
  store->set_string("Players2", "2");
  store->set_int("Counting", 3);
  boot();
  frames(1);
  ASSERT_EQ(profile().AvatarsList.size(), 2u);
  // List position 1 holds shop item 2, because items that are not owned take no place in the list.
  EXPECT_EQ(profile().AvatarsList[1].Image, shop().ShopItemsList[2].Image);
  auto tint = [&](int a) {
    return profile().AvatarsScrollView->child(size_t(a))->get_component<qe::Image>()->color;
  };
  const qe::Color active = profile().ActiveAvatarColor, plain = profile().DefaultAvatarColor;
  EXPECT_EQ(tint(0), active) << "the first ball is chosen on a fresh start";
  struct Case {
    int touch;
    int avartar;
    qe::Color first, second;
    const char* skin;
  };
  // The second case taps the ball that is already chosen, which must leave it chosen and tinted.
  // The third goes back, so that a tint left behind on the earlier choice would be noticed.
  for (Case c : {Case{1, 1, plain, active, "ball_2"}, Case{1, 1, plain, active, "ball_2"},
                 Case{0, 0, active, plain, "ball_default"}}) {
    SCOPED_TRACE(c.touch);
    click_avatar(c.touch);
    EXPECT_EQ(tint(0), c.first);
    EXPECT_EQ(tint(1), c.second);
    EXPECT_EQ(Profile::newSelectedIndex, c.touch);
    EXPECT_EQ(Profile::BallTexture, skin(c.skin));
    EXPECT_EQ(store->get_int("Avataring", -1), c.touch);
    EXPECT_EQ(store->get_int("Avartar", -1), c.avartar);
  }
  // A purchase adds an entry at the end and leaves the choice alone.
  store->set_int("Daimond", 1000);
  // The choice is moved off the first ball before buying, so that a purchase that reset it to 0 or
  // jumped to the new entry would fail.
  click_avatar(1);
  buy(9);
  EXPECT_EQ(profile().AvatarsList.size(), 3u);
  EXPECT_EQ(Profile::newSelectedIndex, 1);
  EXPECT_EQ(tint(2), plain);
}

TEST_F(EconomyTest, TheChosenBallIsKeptAcrossALaunchAndRollsInTheFirstRun) {
  store->set_string("Players5", "5");
  store->set_int("Counting", 6);
  store->set_int("Daimond", 1000);
  boot();
  frames(1);
  // Bought in this run, so listed after ball 5 now and before it at the next start.
  buy(2);
  // The list is now 0, 5, 2, so position 2 is ball 2.
  click_avatar(2);
  ASSERT_EQ(Profile::BallTexture, skin("ball_2"));
  kill_and_relaunch();
  EXPECT_EQ(Profile::BallTexture, skin("ball_2"));
  // After the relaunch the list is 0, 2, 5 and ball 2 has moved to position 1. Restoring the old
  // position 2 would pick ball 5, so the ball itself has to be remembered and its position worked
  // out again. The stored position is corrected too.
  EXPECT_EQ(Profile::newSelectedIndex, 1);
  EXPECT_EQ(store->get_int("Avartar", -1), 1);
  frames(1);
  auto* r = MoveMent::Instance->get_component<qe::MeshRenderer>();
  EXPECT_EQ(r->drawn_material().main_texture, skin("ball_2")) << "the run's ball wears it from the start";
}

TEST_F(EconomyTest, AStoredChoiceThatNamesNoOwnedBallFallsBackToTheFirst) {
  // Nothing has been bought, so the list has a single entry: position 1 lies past its end, and
  // ball 6 is not owned.
  store->set_int("Avartar", 1);
  store->set_int("Avataring", 6);
  boot();
  frames(1);
  EXPECT_EQ(Profile::newSelectedIndex, 0);
  EXPECT_EQ(store->get_int("Avartar", -1), 0);
  EXPECT_EQ(Profile::BallTexture, skin("ball_default"));
}

TEST_F(EconomyTest, EachScreenShowsTheWalletLabelsItWants) {
  boot();
  frames(1);
  EXPECT_TRUE(shown("Wallet/Corner")) << "home, before the run";
  EXPECT_FALSE(shown("Canvas/Hud/Gems"));
  start_run();
  frames(1);
  EXPECT_FALSE(shown("Wallet/Corner"));
  EXPECT_TRUE(shown("Canvas/Hud/Gems")) << "the run's own counter";
  // The wallet, the shop and the profile outlive the scene change, so they have to switch their
  // own parts on and off to suit the new screen. Scene 3 is the shop, 1 the profile, and 5 shows
  // neither the banner nor the shop.
  w().load_scene_now(3);
  frames(2);
  EXPECT_TRUE(shown("Wallet/Banner"));
  EXPECT_FALSE(shown("Wallet/Corner"));
  EXPECT_TRUE(shown("Shop/Panel"));
  w().load_scene_now(5);
  frames(1);
  EXPECT_FALSE(shown("Wallet/Banner"));
  EXPECT_FALSE(shown("Shop/Panel"));
  w().load_scene_now(1);
  frames(2);
  EXPECT_TRUE(shown("Wallet/Corner"));
  EXPECT_TRUE(shown("Profile/Panel"));
  tap("Canvas/Back");
  // The tap only asks for the way home; the scene change and the hiding of the panel and its
  // loading sign are over within these frames.
  frames(3);
  EXPECT_EQ(w().active_scene_index(), 0);
  EXPECT_FALSE(shown("Profile/Panel"));
  EXPECT_FALSE(shown("Profile/Panel/Loading"));
}

// The shop's ball pictures are left out of the start-up: on the home screen their textures are there, at
// their size, with no pixels; the first screen past home paints them, to the bytes the painter gives.
TEST_F(EconomyTest, BallPicturesArePaintedWhenAScreenPastHomeFirstLoads) {
  boot();
  frames(1);
  auto picture = w().assets().find<qe::Sprite>("pic_ball_3");
  ASSERT_TRUE(picture && picture->texture);
  EXPECT_EQ(picture->texture->width(), 256);
  EXPECT_TRUE(picture->texture->rgba().empty());
  // The shop item and the asset share one sprite. Its texture is therefore filled in place later,
  // and nothing has to be handed to the shop again.
  EXPECT_EQ(shop().ShopItemsList[3].Image, picture);
  w().load_scene_now(3);
  // Read straight after the load with no frame in between, so the painting has to be part of
  // loading the scene.
  EXPECT_EQ(picture->texture->rgba(), make_image("pic_ball_3").rgba);
  // Straight to a screen past home, as a script may start.
  boot({}, 1);
  EXPECT_EQ(w().assets().find<qe::Texture>("pic_ball_15")->rgba(), make_image("pic_ball_15").rgba);
}

}  // namespace
}  // namespace quillane::testing
