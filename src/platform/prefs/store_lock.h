#pragma once
// One copy of the game per store. Two copies on one file would each write the totals they read at start,
// and the one that finished last would overwrite what the other collected. The lock is an advisory lock on
// `store`.lock, held for as long as the store is open; the system drops it when the process ends, however
// it ends, so a killed game never leaves the store locked.
#include <filesystem>
#include <stdexcept>

namespace qe {

// Another copy of the game has the store open.
class StoreInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StoreLock {
 public:
  // Takes the lock of the store at `store`. Throws StoreInUse when another process holds it. Where no lock
  // file can be made (a read-only folder), there is nothing to protect: the lock is empty and the store
  // opens as it would.
  static StoreLock take(const std::filesystem::path& store);
  StoreLock() = default;
  StoreLock(StoreLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  StoreLock& operator=(StoreLock&& o) noexcept;
  StoreLock(const StoreLock&) = delete;
  ~StoreLock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace qe
