/*
 * Runs a game program as a child process inside a data tree of its own and watches it from
 * outside. The folder makers build the tree, StartGame forks into it with dummy SDL drivers and
 * sends the output to files, and the waiting functions poll the process or a file every 20 ms.
 * Reaping is state they share: WaitForExit and StillRunning both collect an ended child, and its
 * status cannot be read again after that.
 */
#include "support/game_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/net_session.h"
#include "host/udp.h"
#include "support/paths.h"

namespace fs = std::filesystem;

Folders MakeFolders(const std::string& tag) {
  Folders f{FreshTempDir(tag), FreshTempDir(tag + "-rt")};
  fs::copy(GameDataDir(), f.work, fs::copy_options::recursive);
  return f;
}

Folders MakeSharedArtFolders(const std::string& tag) {
  Folders f{FreshTempDir(tag), FreshTempDir(tag + "-rt")};
  for (const auto& e : fs::directory_iterator(GameDataDir())) {
    const std::string name = e.path().filename().string();
    // The link target is made absolute because a relative one would be resolved against the folder
    // that holds the link.
    if (e.is_directory() && (name == "GFX" || name == "FLICS" || name == "SFX"))
      fs::create_directory_symlink(fs::absolute(e.path()), f.work / name);
    else
      fs::copy(e.path(), f.work / name, fs::copy_options::recursive);
  }
  return f;
}

pid_t StartGame(const Folders& f, const GameStart& how) {
  std::vector<std::string> argv{how.program.empty() ? GameBinary() : how.program};
  argv.insert(argv.end(), how.args.begin(), how.args.end());
  pid_t pid = fork();
  if (pid == 0) {
    // From here to execv only the child is changed, so the test's own folder and environment stay
    // as they were. A relative program path is resolved after this chdir, against the work folder.
    if (chdir(f.work.c_str()) != 0) _exit(126);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", f.runtime.c_str(), 1);
    // Set after the defaults, so a run can override the dummy drivers or the runtime folder by
    // name.
    for (const auto& [name, value] : how.env) setenv(name.c_str(), value.c_str(), 1);
    int out = open((f.runtime / how.out).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sharing one descriptor shares one file offset, so the two streams interleave; opening the
    // same file twice would let them overwrite each other.
    int err = how.err.empty() ? out : open((f.runtime / how.err).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    // _exit leaves out the exit handlers and buffered output inherited from the test process.
    _exit(127);
  }
  return pid;
}

int WaitForExit(pid_t pid, std::chrono::seconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    // This is the raw wait status, so an exit code of 3 comes back as 768 and needs WEXITSTATUS.
    if (r == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

bool StillRunning(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == 0;
}

bool WaitForText(pid_t pid, const fs::path& file, const std::string& text, std::chrono::seconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ReadFile(file).find(text) != std::string::npos) return true;
    // Only a process that has not been reaped yet can still be waited on.
    if (kill(pid, 0) != 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadFile(file);
  size_t at = text.find(from);
  // A failed ASSERT returns from this function alone: the file stays untouched and the caller
  // carries on.
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

uint16_t TestGamePort() {
  const char* given = std::getenv("BF_TEST_PORT_FIRST");
  const int32_t first = given && std::atoi(given) > 1024 && std::atoi(given) < 65000 ? std::atoi(given) : 43400;
  // If portCount were 8, there would be 12 windows, and window 3 would begin at 43424.
  const int32_t window = HostNetConfig{}.portCount, windows = 96 / window;
  // Starting from the process id spreads test processes over the windows; the static then moves on
  // with each try, so successive calls begin at different windows.
  static int32_t next = int32_t(getpid() % windows);
  for (int32_t tries = 0; tries < windows; tries++) {
    const uint16_t port = uint16_t(first + next * window);
    next = (next + 1) % windows;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = HostLoopbackAddress(port);
    const bool free = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0) close(fd);
    if (free) return port;
  }
  // No window's first port could be bound; callers have to treat 0 as no port.
  return 0;
}

std::string LoopbackWindow(uint16_t first) {
  std::string peers;
  for (int32_t k = 0; k < HostNetConfig{}.portCount; k++)
    peers += (k ? ",127.0.0.1:" : "127.0.0.1:") + std::to_string(first + k);
  return peers;
}
