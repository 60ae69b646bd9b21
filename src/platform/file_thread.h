// The file I/O thread that refills the film spool buffer in the background.
#pragma once
#include <atomic>
#include <cstdint>
#include <semaphore>

// 0 not started, 1 running, -1 told to stop, -2 stopped.
extern std::atomic<int32_t> FileThreadState;
extern std::atomic<int32_t> fFileThreadBusy;  // the thread is serving a wake-up
extern std::atomic<int32_t> fFileRequest;     // a spool refill is wanted

// Count of whole-file loads in progress on the main thread.
extern std::atomic<int32_t> FileLoadDepth;

// A counting semaphore that refuses releases beyond its maximum instead of
// overflowing it.
class CappedSemaphore {
 public:
  static constexpr int32_t Maximum = 10;
  bool Release();
  void Acquire();
  int32_t Pending() const { return pending_.load(); }

 private:
  std::counting_semaphore<Maximum> sem_{0};
  std::atomic<int32_t> pending_{0};
};

extern CappedSemaphore FileSemaphore;  // released once per request to the file thread

// The file thread's work above the platform (the film spooler), set by the
// start-up before the thread starts; a null entry is skipped.
struct FileThreadWork {
  void (*refill)();  // a wake-up with fFileRequest set runs it
  bool (*idle)();    // false while the spooler is opening or closing a file
  void (*reset)();   // clears the spooler's requests when the thread starts
};
// Sets the work the file thread does above the platform.
void SetFileThreadWork(const FileThreadWork& work);

// Starts the thread (nothing when it runs already).
void StartFileThread();
// Returns once the thread has left its loop; nothing when it never started.
void StopFileThread();
// The thread's loop: one serving per wake-up until told to stop.
void FileThreadProc();
// Wakes the file thread once; false when 10 wake-ups are already pending.
bool ReleaseFileSemaphore();

// True when the file I/O thread is not busy, has no request pending and the
// spooler is idle.
bool FileThreadIdle();
