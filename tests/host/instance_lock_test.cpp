// The single-instance lock: one game per user, and given up for good when
// released, even while a child forked from the game still runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/instance_lock.h"

namespace {

// Whether another start could take the lock file now (a process of its own
// opening the file afresh).
bool AnotherStartCouldLock(const std::filesystem::path& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open((dir / "brickfeud2.lock").c_str(), O_RDWR);
    _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceLock, ReleasedAlsoForAChildForkedWhileItWasHeld) {
  const auto dir = std::filesystem::temp_directory_path() / ("bf_lock_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const char* kept = std::getenv("XDG_RUNTIME_DIR");
  const std::string keptValue = kept ? kept : "";
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);

  ASSERT_TRUE(HostAcquireInstanceLock());
  EXPECT_FALSE(AnotherStartCouldLock(dir));
  // A child that outlives the game's end, as the fatal box's may.
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  HostReleaseInstanceLock();
  EXPECT_TRUE(AnotherStartCouldLock(dir));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  if (kept) setenv("XDG_RUNTIME_DIR", keptValue.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(dir);
}

}  // namespace
