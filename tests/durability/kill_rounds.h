#pragma once
// The game killed at random moments of play: a headless game on a store file of its own is killed (SIGKILL,
// no chance to close anything) after a random delay, the store is opened as the next start would open it,
// and what may only grow is compared with the previous round's. Most rounds the bot plays; every third round
// a script shops instead: it buys balls with the diamonds the bot collected and chooses one.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillane::durability {

struct KillPlan {
  std::filesystem::path game;    // the quillane program
  std::filesystem::path folder;  // holds prefs.sqlite and the game's output
  int kills = 30;
  int max_delay_ms = 1200;  // each kill lands between 0 and this many milliseconds after the start
  uint64_t seed = 16;
};

struct KillReport {
  int kills = 0;
  std::vector<std::string> faults;      // one line per broken promise, empty when all held
  std::map<std::string, int32_t> last;  // the growing values after the last round
  int rounds_with_progress = 0;         // rounds after which some growing value was higher
  int shopping_rounds = 0;              // rounds that shopped rather than played
  int purchases = 0;                    // balls bought in all rounds
  double seconds = 0;                   // wall time of the whole run
};

// The values that never go back: the best score, and the count of purchases. Diamonds only grow while the
// bot plays; they fall only in a round that bought something.
const std::vector<std::string>& growing_keys();

KillReport kill_rounds(const KillPlan& plan);

}  // namespace quillane::durability
