// The game killed again and again in the middle of play loses nothing it stored. QUILLANE_KILLS sets the
// number of kills (bench/kill_soak.sh runs the long form).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kill_rounds.h"

namespace quillane::durability {
namespace {

// An unset or empty variable gives the fallback, while text that is not a number gives 0, as atoi
// does.
int from_env(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST(KilledInPlay, NoStoredValueGoesBackAndNoStoreIsSetAside) {
  KillPlan plan;
  plan.game = QUILLANE_GAME;
  const char* tmp = std::getenv("TEST_TMPDIR");
  plan.folder = std::filesystem::path(tmp ? tmp : "/tmp") / ("kill-" + std::to_string(getpid()));
  // Process ids come round again. A store left by an earlier run would bring its own values into
  // the first round's comparison.
  std::filesystem::remove_all(plan.folder);
  plan.kills = from_env("QUILLANE_KILLS", 30);
  plan.max_delay_ms = from_env("QUILLANE_KILL_MAX_MS", 1200);

  const KillReport r = kill_rounds(plan);
  for (const std::string& f : r.faults) ADD_FAILURE() << f;
  // A lower count means that a start failed and ended the rounds early.
  EXPECT_EQ(r.kills, plan.kills);
  // Without this and the next check, a game that never saved anything would pass, since nothing
  // stored means nothing lost.
  EXPECT_GT(r.rounds_with_progress, 0) << "the game never stored anything before it was killed";
  EXPECT_GT(r.purchases, 0) << "no shopping round bought anything before it was killed";
  std::printf(
      "killed %d times (%d while shopping) in %.1f s; %d rounds stored more; the purchase count rose by %d; "
      "at the end",
      r.kills, r.shopping_rounds, r.seconds, r.rounds_with_progress, r.purchases);
  for (const auto& [k, v] : r.last) std::printf(" %s=%d", k.c_str(), v);
  std::printf("; %zu faults\n", r.faults.size());
  // After a fault the folder stays, with the store and game.log to look into.
  if (r.faults.empty()) std::filesystem::remove_all(plan.folder);
}

}  // namespace
}  // namespace quillane::durability
