/*
 * Runs the game as a child process round after round, kills it after a random delay and checks
 * what its preference store kept. Each round opens the same store file the last one left and
 * compares its keys and growing values with those remembered from the round before, so the rounds
 * depend on their order. Faults are gathered as text, which lets later rounds run on after a bad
 * one. A game that cannot be started ends the loop early.
 */
#include "kill_rounds.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "platform/prefs/pref_store.h"

// POSIX leaves this declaration to the program; it is passed on so that the game runs in the
// caller's environment.
extern char** environ;

namespace quillane::durability {

const std::vector<std::string>& growing_keys() {
  static const std::vector<std::string> keys = {"Daimond", "hscore", "Counting"};
  return keys;
}

namespace {

// A player who shops between runs: buys the first balls the diamonds pay for, chooses the second ball they
// own, and then waits on the home screen until the kill.
constexpr const char* kShopping = R"(seconds 1.2
scene 3
frames 2
press Shop/Panel/List/Items/Item1/Buy
press Shop/Panel/List/Items/Item2/Buy
press Shop/Panel/List/Items/Item3/Buy
scene 1
frames 2
press Profile/Panel/Grid/Avatar1
scene 0
seconds 100000
)";

// Starts the game, playing by itself or shopping by script, for far longer than any round lasts; its output
// goes to a file.
pid_t start_game(const KillPlan& plan, uint64_t seed, bool shopping) {
  const std::string prefs = (plan.folder / "prefs.sqlite").string();
  const std::string out = (plan.folder / "game.log").string();
  const std::string seed_text = std::to_string(seed);
  std::vector<std::string> args = {plan.game.string(), "--headless", "--seed", seed_text, "--prefs", prefs};
  if (shopping) {
    const std::filesystem::path script = plan.folder / "shopping.txt";
    // Written in the first shopping round and reused after that. The temporary stream closes here,
    // so the script is complete before the game starts.
    if (!std::filesystem::exists(script)) std::ofstream(script) << kShopping;
    args.insert(args.end(), {"--script", script.string()});
  } else {
    args.insert(args.end(), {"--autoplay", "--seconds", "100000"});
  }
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change until the spawn has
  // returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Appending keeps the output of all rounds in one log. The actions run in the order they are
  // added, so stdout must be opened before stderr is made a copy of it.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawn returns an error number and may leave pid unspecified on failure, so the -1 that
  // the caller tests is set here. It does not search PATH either: plan.game must be a path.
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

}  // namespace

KillReport kill_rounds(const KillPlan& plan) {
  KillReport report;
  const auto t0 = std::chrono::steady_clock::now();
  std::filesystem::create_directories(plan.folder);
  std::mt19937_64 random(plan.seed);
  // Both ends are included, so a delay of 0 kills the game right after its start. The maximum must
  // not be negative.
  std::uniform_int_distribution<int> delay(0, plan.max_delay_ms);
  // Starts empty, and operator[] gives 0 for a key not seen yet, so the first round is compared
  // with zeros.
  std::map<std::string, int32_t> before;
  std::vector<std::string> keys_before;

  for (int round = 1; round <= plan.kills; ++round) {
    const std::string at = "kill " + std::to_string(round) + ": ";
    // Rounds 3, 6, 9 and so on shop: 10 of the default 30.
    const bool shopping = round % 3 == 0;
    // Each round gets a seed of its own: plan seed 16 and round 3 give 16003.
    const pid_t pid = start_game(plan, plan.seed * 1000 + uint64_t(round), shopping);
    if (pid < 0) {
      report.faults.push_back(at + "cannot start " + plan.game.string());
      break;
    }
    const int ms = delay(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // A game that has already ended keeps its process id until waitpid collects it, so the signal
    // cannot hit another process.
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting makes sure the game is gone, and its file locks with it, before the store is opened
    // below.
    waitpid(pid, &status, 0);
    // A shopping script stops by itself when there was nothing to buy (no second ball to choose).
    if (!shopping && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
      report.faults.push_back(at + "the game ended by itself before the kill at " + std::to_string(ms) +
                              " ms (status " + std::to_string(status) + "); see " +
                              (plan.folder / "game.log").string());
    ++report.kills;
    report.shopping_rounds += shopping ? 1 : 0;

    // The next start: the store must open as it is, with nothing set aside.
    std::vector<std::string> log;
    // Any line the store logs while it opens becomes a fault. The callback holds a reference to
    // log, which is declared first and so outlives the store.
    auto store = qe::open_sqlite_store(plan.folder / "prefs.sqlite",
                                       [&log](const std::string& line) { log.push_back(line); });
    for (const std::string& line : log)
      report.faults.push_back(at + "after " + std::to_string(ms) + " ms: " + line);
    for (const auto& e : std::filesystem::directory_iterator(plan.folder))
      if (e.path().filename().string().find(".damaged") != std::string::npos)
        report.faults.push_back(at + "a store was set aside: " + e.path().string());

    std::vector<std::string> keys;
    for (const qe::PrefStore::Entry& e : store->all()) keys.push_back(e.key);
    // New keys may appear, but a key once seen must be there after every later round.
    for (const std::string& k : keys_before)
      if (std::find(keys.begin(), keys.end(), k) == keys.end())
        report.faults.push_back(at + "the key \"" + k + "\" is gone");
    keys_before = keys;

    bool progress = false;
    // This has to come before the loop below, which moves before["Counting"] on. A count that goes
    // from 2 to 5 gives 3 purchases; a fall adds nothing here and is reported in the loop.
    const int32_t bought = store->get_int("Counting", 0) - before["Counting"];
    report.purchases += std::max(bought, 0);
    for (const std::string& k : growing_keys()) {
      const int32_t now = store->get_int(k, 0);
      // Diamonds may fall only together with a purchase: 50 to 20 passes if Counting rose in the
      // same round, and is a fault if it did not.
      if (now < before[k] && !(k == "Daimond" && bought > 0))
        report.faults.push_back(at + "\"" + k + "\" went back from " + std::to_string(before[k]) + " to " +
                                std::to_string(now) + " (killed after " + std::to_string(ms) + " ms)");
      progress |= now > before[k];
      // The mark moves even after a fall, so one loss is reported once and not again in each later
      // round.
      before[k] = now;
    }
    // The chosen ball is one the player owns: its place in the list of owned balls.
    int owned = 0;
    // rfind with position 0 tests for a prefix, so each key that begins with "Players" counts as
    // one owned ball.
    for (const std::string& k : keys) owned += k.rfind("Players", 0) == 0 ? 1 : 0;
    // With 3 owned, 0 to 2 are valid and 3 is a fault. A store with no owned ball listed still
    // allows 0, which is also the value read when nothing was chosen.
    if (const int32_t chosen = store->get_int("Avataring", 0); chosen < 0 || chosen >= std::max(owned, 1))
      report.faults.push_back(at + "the chosen ball " + std::to_string(chosen) + " is not one of the " +
                              std::to_string(owned) + " owned");
    report.rounds_with_progress += progress ? 1 : 0;
  }
  report.last = before;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

}  // namespace quillane::durability
