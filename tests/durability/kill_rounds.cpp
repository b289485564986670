#include "kill_rounds.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "platform/prefs/pref_store.h"

extern char** environ;

namespace quillane::durability {

const std::vector<std::string>& growing_keys() {
  static const std::vector<std::string> keys = {"Daimond", "hscore"};
  return keys;
}

namespace {

// Starts the game playing by itself for far longer than any round lasts; its output goes to a file.
pid_t start_game(const KillPlan& plan, uint64_t seed) {
  const std::string prefs = (plan.folder / "prefs.sqlite").string();
  const std::string out = (plan.folder / "game.log").string();
  const std::string seed_text = std::to_string(seed);
  std::vector<std::string> args = {plan.game.string(), "--headless", "--autoplay", "--seconds", "100000",
                                   "--seed",           seed_text,    "--prefs",    prefs};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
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
  std::uniform_int_distribution<int> delay(0, plan.max_delay_ms);
  std::map<std::string, int32_t> before;
  std::vector<std::string> keys_before;

  for (int round = 1; round <= plan.kills; ++round) {
    const std::string at = "kill " + std::to_string(round) + ": ";
    const pid_t pid = start_game(plan, plan.seed * 1000 + uint64_t(round));
    if (pid < 0) {
      report.faults.push_back(at + "cannot start " + plan.game.string());
      break;
    }
    const int ms = delay(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
      report.faults.push_back(at + "the game ended by itself before the kill at " + std::to_string(ms) +
                              " ms (status " + std::to_string(status) + "); see " +
                              (plan.folder / "game.log").string());
    ++report.kills;

    // The next start: the store must open as it is, with nothing set aside.
    std::vector<std::string> log;
    auto store = qe::open_sqlite_store(plan.folder / "prefs.sqlite",
                                       [&log](const std::string& line) { log.push_back(line); });
    for (const std::string& line : log)
      report.faults.push_back(at + "after " + std::to_string(ms) + " ms: " + line);
    for (const auto& e : std::filesystem::directory_iterator(plan.folder))
      if (e.path().filename().string().find(".damaged") != std::string::npos)
        report.faults.push_back(at + "a store was set aside: " + e.path().string());

    std::vector<std::string> keys;
    for (const qe::PrefStore::Entry& e : store->all()) keys.push_back(e.key);
    for (const std::string& k : keys_before)
      if (std::find(keys.begin(), keys.end(), k) == keys.end())
        report.faults.push_back(at + "the key \"" + k + "\" is gone");
    keys_before = keys;

    bool progress = false;
    for (const std::string& k : growing_keys()) {
      const int32_t now = store->get_int(k, 0);
      if (now < before[k])
        report.faults.push_back(at + "\"" + k + "\" went back from " + std::to_string(before[k]) + " to " +
                                std::to_string(now) + " (killed after " + std::to_string(ms) + " ms)");
      progress |= now > before[k];
      before[k] = now;
    }
    report.rounds_with_progress += progress ? 1 : 0;
  }
  report.last = before;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

}  // namespace quillane::durability
