/*
 * Adds the economy's component types to the registry, each under a string equal to its class name,
 * as one step of register_game_types().
 */
#include "economy/entry_grid.h"
#include "economy/game.h"
#include "economy/profile.h"
#include "economy/screens.h"
#include "economy/shop.h"
#include "game/register.h"

namespace quillane {

void register_economy_types(qe::Registry& r) {
  r.add<Game>("Game");
  r.add<Shop>("Shop");
  r.add<Profile>("Profile");
  r.add<ShopScreen>("ShopScreen");
  r.add<MyBallsScreen>("MyBallsScreen");
  r.add<WalletLabels>("WalletLabels");
  r.add<EntryGrid>("EntryGrid");
}

}  // namespace quillane
