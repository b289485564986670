#pragma once
// One line of a scenario script split into words. Words are separated by spaces; double quotes hold a word
// with spaces in it ("Main Camera/Child"); `#` outside quotes starts a comment.
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

struct ScriptLine {
  int number = 0;                  // 1 for the first line of the script
  std::string text;                // the line without its comment and trailing spaces
  std::vector<std::string> words;  // the command word first, quotes removed
  std::vector<size_t> starts;      // where each word starts in `text`

  // The line from word `i` on, for a value that may hold spaces. One word on its own is that word (so a value
  // written in quotes is its content); more are the text as written.
  std::string rest(size_t i) const;
};

// False with `error` when a quote is not closed.
bool split_script_line(std::string_view text, ScriptLine& line, std::string& error);

}  // namespace quillane
