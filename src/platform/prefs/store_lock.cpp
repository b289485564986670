/*
 * Holds a non-blocking exclusive flock through an open descriptor, which moves hand over and the
 * destructor closes to release; under Emscripten the lock stays empty.
 */
#include "platform/prefs/store_lock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qe {

StoreLock StoreLock::take([[maybe_unused]] const std::filesystem::path& store) {
  StoreLock lock;
#ifndef __EMSCRIPTEN__
  const std::string file = store.string() + ".lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return lock;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno, which tells a held lock from other failures.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) throw StoreInUse("another copy of the game is using " + store.string());
    return lock;
  }
  lock.fd_ = fd;
#endif
  return lock;
}

StoreLock& StoreLock::operator=(StoreLock&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    // The source is left at -1 so its destructor cannot close the descriptor now owned here.
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
}

StoreLock::~StoreLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace qe
