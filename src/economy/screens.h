#pragma once
// The screens of the lasting objects. The wallet, the shop and the profile live for the whole app run, but
// their labels and lists show only on the screens that want them: each screen's own component shows them
// while the screen is up and hides them when the screen goes, whichever way it is left.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace quillane {

// On the shop screen: opens the shop's panel, and closes it (storing the purchases) when the screen goes.
class ShopScreen : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<ShopScreen>& t);
  void start() override;
  void on_destroy() override;
};

// On the my-balls screen: shows the profile's panel (its entries) while the screen is up.
class MyBallsScreen : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<MyBallsScreen>& t);
  void start() override;
  void on_destroy() override;
  // The way back: the profile's own back button.
  void Back();
};

// Shows the wallet's labels on this screen while this object is active: "Corner" (a compact total at the
// top right) and "Banner" (a large one). With outside_run the corner shows only while no run is on, and the
// screen's own run counter (run_counter) shows during the run in its place.
class WalletLabels : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<WalletLabels>& t);
  bool corner = true;
  bool banner = false;
  bool outside_run = false;
  qe::ObjectRef run_counter;

  void update() override;
  void on_destroy() override;

 private:
  void show(bool corner_on, bool banner_on);
};

}  // namespace quillane
