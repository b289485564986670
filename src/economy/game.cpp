/*
 * Mirrors the stored "Daimond" total into Coins and from there into the labels. Coins is only a
 * copy: HasEnoughCoins() compares against it, so a caller that needs the total of this moment
 * calls UpdateAllCoinsUIText() first.
 */
#include "economy/game.h"

#include "platform/core/counts.h"

#include "platform/scene/registry.h"

#include <string>

#include "economy/lasting.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"

namespace quillane {

qe::Ref<Game> Game::Instance;

void Game::awake() {
  keep_single(*this, Instance);
}

void Game::update() {
  // A duplicate writes no labels, even if it is updated before its object is gone.
  if (Instance.get() == this) UpdateAllCoinsUIText();
}

void Game::UpdateAllCoinsUIText() {
  Coins = qe::prefs().get_int("Daimond", 0);
  const std::string s = std::to_string(Coins);
  // A label that is gone is skipped: the wallet outlives any screen.
  if (qe::Text* t = text1.get()) t->text = s;
  if (qe::Text* t = text2.get()) t->text = s;
}

void Game::UseCoins(int amount) {
  // -INT32_MIN does not fit an int, so that one amount becomes INT32_MAX.
  Coins = qe::saturating_add(qe::prefs().get_int("Daimond", 0), amount == INT32_MIN ? INT32_MAX : -amount);
  qe::prefs().set_int("Daimond", Coins);
}

void Game::describe(qe::TypeBuilder<Game>& t) {
  t.field("text1", &Game::text1);
  t.field("text2", &Game::text2);
  t.field("Coins", &Game::Coins);
  t.op("UpdateAllCoinsUIText", &Game::UpdateAllCoinsUIText);
  t.statics([] { return qe::Json{{"Instance", Game::Instance.alive()}}; }, [] { Game::Instance = {}; });
}

}  // namespace quillane
