#pragma once
// Gives each pointer (a finger of a touch device, or the mouse) the small number the game sees: 0, 1, ... in
// the order they went down, a lifted finger's number free for the next finger.
#include <cstdint>
#include <vector>

namespace qe {

class FingerMap {
 public:
  struct Key {
    int64_t device, finger;
    bool operator==(const Key&) const = default;
  };
  // The number for a pointer going down (its existing number if it is already down).
  int press(Key k) {
    if (int id = find(k); id >= 0) return id;
    int id = 0;
    while (taken(id)) ++id;
    down_.push_back({k, id});
    return id;
  }
  // -1 when the pointer is not down.
  int find(Key k) const {
    for (auto& d : down_)
      if (d.key == k) return d.id;
    return -1;
  }
  // The number the pointer had (-1 if it was not down); the number is free afterwards.
  int release(Key k) {
    for (size_t i = 0; i < down_.size(); ++i)
      if (down_[i].key == k) {
        const int id = down_[i].id;
        down_.erase(down_.begin() + long(i));
        return id;
      }
    return -1;
  }
  size_t size() const { return down_.size(); }

 private:
  struct Down {
    Key key;
    int id;
  };
  bool taken(int id) const {
    for (auto& d : down_)
      if (d.id == id) return true;
    return false;
  }
  std::vector<Down> down_;
};

}  // namespace qe
