#pragma once
// The wallet: one lasting object that shows the diamond total on its two labels and spends diamonds when the
// shop sells a ball. The stored "Daimond" is the balance; the wallet re-reads it every frame.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/ui/text.h"

namespace quillane {

class Game : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Game>& t);
  static qe::Ref<Game> Instance;
  qe::Ref<qe::Text> text1;
  qe::Ref<qe::Text> text2;
  int Coins = 0;

  void awake() override;
  void update() override;

  void UpdateAllCoinsUIText();
  // Spends from the stored total as it is now, so a diamond picked up or rewarded since the last frame's
  // read is kept. The caller has checked that the total covers `amount`.
  void UseCoins(int amount);
  bool HasEnoughCoins(int amount) const { return Coins >= amount; }
};

}  // namespace quillane
