#include "support/paths.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders still held, each with the process that made it. What is left
// when the process exits (a test that ends it from inside) goes then; a
// forked child leaves its parent's folders alone.
struct LiveFolders {
  std::mutex lock;
  std::vector<std::pair<fs::path, pid_t>> held;
  ~LiveFolders() {
    std::error_code ec;
    for (const auto& [path, pid] : held)
      if (pid == getpid()) fs::remove_all(path, ec);
  }
  void Add(const fs::path& p) {
    std::lock_guard<std::mutex> g(lock);
    held.emplace_back(p, getpid());
  }
  void Drop(const fs::path& p) {
    std::lock_guard<std::mutex> g(lock);
    for (size_t i = 0; i < held.size(); i++)
      if (held[i].first == p) {
        held.erase(held.begin() + std::ptrdiff_t(i));
        return;
      }
  }
};

LiveFolders& Live() {
  static LiveFolders live;
  return live;
}

}  // namespace

TempDir::TempDir(const std::string& tag) {
  static std::atomic<int> n{0};
  path_ = fs::temp_directory_path() / ("bf2-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(n++));
  fs::remove_all(path_);
  fs::create_directories(path_);
  owner_ = getpid();
  Live().Add(path_);
}

TempDir::~TempDir() { Remove(); }

TempDir::TempDir(TempDir&& other) noexcept
    : path_(std::exchange(other.path_, {})), owner_(std::exchange(other.owner_, 0)) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::exchange(other.path_, {});
    owner_ = std::exchange(other.owner_, 0);
  }
  return *this;
}

void TempDir::Remove() {
  if (path_.empty() || owner_ != getpid()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  Live().Drop(path_);
  path_.clear();
}
