/*
 * Checks how default_prefs_path() chooses a path from XDG_DATA_HOME and HOME. Each table row sets
 * both through scoped objects, which restore the earlier values before the next row starts.
 */
#include <cstdlib>
#include <optional>

#include "platform/prefs/pref_store.h"
#include "prefs_test_support.h"

namespace qe {
namespace {

// Sets or clears an environment variable for the length of a scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied before the change below, since setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  // Empty means the variable was unset, which the destructor restores differently from an empty
  // string.
  std::optional<std::string> old_;
};

TEST(DefaultPrefsPath, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A null entry unsets the variable. An empty or relative XDG_DATA_HOME counts as unset.
  const Case cases[] = {
      {"/data", "/home/ada", "/data/quillane/prefs.sqlite"},
      {nullptr, "/home/ada", "/home/ada/.local/share/quillane/prefs.sqlite"},
      {"", "/home/ada", "/home/ada/.local/share/quillane/prefs.sqlite"},
      {"relative/data", "/home/ada", "/home/ada/.local/share/quillane/prefs.sqlite"},
      {nullptr, nullptr, "quillane-prefs.sqlite"},
      {nullptr, "", "quillane-prefs.sqlite"},
  };
  for (const Case& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(default_prefs_path(), std::filesystem::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace qe
