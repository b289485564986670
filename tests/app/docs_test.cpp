// The docs that list the command line and the scenario commands say what the program does: README.md's
// option table names every option of the table and no other, and docs/scenario.md's command table is the one
// the runner reads scripts with.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/scenario.h"

namespace quillane {
namespace {

std::string read(const std::string& file) {
  std::ifstream in(std::string(QUILLANE_SOURCE_DIR) + "/" + file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rows of the first table after `heading`.
std::vector<std::string> table_rows(const std::string& text, const std::string& heading) {
  std::vector<std::string> rows;
  std::istringstream in(text.substr(text.find(heading)));
  std::string line;
  bool in_table = false;
  while (std::getline(in, line)) {
    if (line.rfind("|", 0) == 0) {
      in_table = true;
      rows.push_back(line);
    } else if (in_table) {
      break;
    }
  }
  return rows;
}

TEST(Docs, TheReadmeListsEveryOption) {
  std::set<std::string> documented;
  std::vector<std::string> rows = table_rows(read("README.md"), "## Command line");
  ASSERT_GT(rows.size(), 2u);
  for (size_t i = 2; i < rows.size(); ++i) {  // past the header and the rule
    const std::string first = rows[i].substr(1, rows[i].find('|', 1) - 1);
    for (size_t at = first.find('`'); at != std::string::npos; at = first.find('`', at + 1)) {
      const size_t end = first.find('`', at + 1);
      documented.insert(first.substr(at + 1, end - at - 1));
      at = end;
    }
  }
  std::set<std::string> options;
  for (const AppOption& o : app_options()) options.insert(o.arg ? std::string(o.name) + " " + o.arg : o.name);
  EXPECT_EQ(documented, options) << "README.md's option table and the table in src/app/options.cpp differ";
}

TEST(Docs, TheScenarioCommandTableIsTheRunners) {
  std::string expected = "| command | does |\n|---|---|\n";
  for (const ScenarioCommand& c : scenario_commands()) {
    std::string forms;
    for (const char* f : c.forms) forms += (forms.empty() ? "`" : ", `") + std::string(f) + "`";
    expected += "| " + forms + " | " + c.help + " |\n";
  }
  std::string documented;
  for (const std::string& row : table_rows(read("docs/scenario.md"), "# The scenario runner"))
    documented += row + "\n";
  EXPECT_EQ(documented, expected) << "docs/scenario.md's command table should read as above "
                                     "(from src/app/scenario_commands.cpp)";
}

}  // namespace
}  // namespace quillane
