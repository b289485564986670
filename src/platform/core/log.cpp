/*
 * Keeps the newest lines in a queue whose front line has the number first_seq_, so a line's number
 * is first_seq_ plus its index.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace qe {

void Log::write(std::string_view line) {
  if (verbose_) std::fprintf(stderr, "[game] %.*s\n", int(line.size()), line.data());
  lines_.emplace_back(line);
  if (lines_.size() > capacity_) {
    lines_.pop_front();
    ++first_seq_;
  }
}

std::vector<std::string> Log::since(uint64_t from) const {
  std::vector<std::string> out;
  // With capacity 3 and five lines written, 2 to 4 remain: since(0) starts at 2. Without this the
  // subtraction would wrap.
  if (from < first_seq_) from = first_seq_;
  for (uint64_t i = from - first_seq_; i < lines_.size(); ++i) out.push_back(lines_[i]);
  return out;
}

bool Log::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t Log::count(std::string_view line) const {
  return size_t(std::count(lines_.begin(), lines_.end(), line));
}

void Log::clear() {
  // Numbering goes on after a clear, so numbers taken earlier stay valid.
  first_seq_ += lines_.size();
  lines_.clear();
}

}  // namespace qe
