#pragma once
// The debug log: every line the game writes is kept (the newest lines, bounded) so that tests and the
// scenario runner can read them, and is printed to stderr when verbose.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qe {

class Log {
 public:
  explicit Log(size_t capacity = 4096) : capacity_(capacity) {}
  void write(std::string_view line);
  void set_verbose(bool v) { verbose_ = v; }
  // Sequence number of the next line to be written; lines are numbered from 0 for the life of the log.
  uint64_t next_seq() const { return first_seq_ + lines_.size(); }
  // The kept lines numbered `from` and later.
  std::vector<std::string> since(uint64_t from) const;
  bool contains(std::string_view line) const;
  size_t count(std::string_view line) const;
  void clear();

 private:
  size_t capacity_;
  bool verbose_ = false;
  uint64_t first_seq_ = 0;
  std::deque<std::string> lines_;
};

}  // namespace qe
