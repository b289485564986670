/*
 * Splits a script line in one pass, recording each word without its quotes and its offset in the
 * raw line, from which rest() later recovers the original spacing.
 */
#include "app/script_line.h"

namespace quillane {
namespace {
// Carriage return counts as blank, so lines ending in CRLF split cleanly.
bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}
}  // namespace

bool split_script_line(std::string_view text, ScriptLine& line, std::string& error) {
  line.words.clear();
  line.starts.clear();
  size_t i = 0, end = 0;
  while (true) {
    while (i < text.size() && blank(text[i])) ++i;
    if (i == text.size() || text[i] == '#') break;
    const size_t start = i;
    std::string word;
    bool quoted = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && (blank(c) || c == '#')) {
        // A `#` ends the word even without a space before it: `up#now` gives `up`.
        break;
      } else {
        word += c;
      }
    }
    if (quoted) {
      error = "a quote is not closed";
      return false;
    }
    line.words.push_back(std::move(word));
    line.starts.push_back(start);
    end = i;
  }
  line.text = std::string(text.substr(0, end));
  return true;
}

std::string ScriptLine::rest(size_t i) const {
  if (i >= words.size()) return {};
  if (i + 1 == words.size()) return words[i];
  // Offsets point at an opening quote, so quotes stay in this form.
  return text.substr(starts[i]);
}

}  // namespace quillane
