#include "host/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

static const char AlreadyRunningText[] = "Brickfeud 2 is already running: only one game can run at a time.\n";

static int LockFd = -1;

// 1 locked, 0 held by another process, -1 the file could not be opened here.
// The shared temporary folder gets one lock per user, so that one user's game
// neither stops nor is stopped by another's.
static int TryLock(const std::string& folder, bool perUser) {
  std::string path = folder + "/brickfeud2";
  if (perUser) path += "-" + std::to_string(getuid());
  path += ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    LockFd = fd;
    return 1;
  }
  int err = errno;
  close(fd);
  return err == EWOULDBLOCK ? 0 : -1;
}

bool HostAcquireInstanceLock() {
  if (LockFd >= 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  int r = -1;
  if (runtime && *runtime) r = TryLock(runtime, false);
  if (r < 0) {
    std::error_code ec;
    auto tmp = std::filesystem::temp_directory_path(ec);
    r = TryLock(ec ? std::string("/tmp") : tmp.string(), true);
  }
  // Where no lock file can be made at all, the game runs unguarded.
  if (r == 0) std::fputs(AlreadyRunningText, stderr);
  return r != 0;
}

void HostReleaseInstanceLock() {
  if (LockFd < 0) return;
  flock(LockFd, LOCK_UN);  // for every process sharing the descriptor, a forked child too
  close(LockFd);
  LockFd = -1;
}
