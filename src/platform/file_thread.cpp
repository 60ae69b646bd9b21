/*
 * Runs one background thread that sleeps on a capped semaphore and calls the refill callback when
 * it wakes with fFileRequest set. The callbacks must be set before the start. Stopping turns
 * FileThreadState to -1; the loop ends on a negative state and steps it to -2, which the stopping
 * thread waits for before it joins.
 */
#include "platform/file_thread.h"

#include <thread>


std::atomic<int32_t> FileThreadState{0};
std::atomic<int32_t> fFileThreadBusy{0};
std::atomic<int32_t> fFileRequest{0};

CappedSemaphore FileSemaphore;
static std::thread FileThread;
static FileThreadWork Work;

void SetFileThreadWork(const FileThreadWork& work) { Work = work; }

bool CappedSemaphore::Release() {
  if (pending_.fetch_add(1) >= Maximum) {
    pending_.fetch_sub(1);
    return false;
  }
  sem_.release();
  return true;
}

void CappedSemaphore::Acquire() {
  sem_.acquire();
  pending_.fetch_sub(1);
}

bool ReleaseFileSemaphore() { return FileSemaphore.Release(); }

void FileThreadProc() {
  while (FileThreadState >= 0) {
    FileSemaphore.Acquire();
    fFileThreadBusy = 1;
    if (fFileRequest && Work.refill) Work.refill();
    fFileThreadBusy = 0;
  }
  FileThreadState.fetch_sub(1);  // -1 becomes -2: the thread has left its loop
}

void StartFileThread() {
  if (FileThread.joinable()) return;
  FileThreadState = 0;
  if (Work.reset) Work.reset();
  fFileRequest = 0;
  fFileThreadBusy = 0;
  FileThread = std::thread(FileThreadProc);
  FileThreadState = 1;
}

void StopFileThread() {
  if (!FileThread.joinable()) return;
  if (FileThread.get_id() == std::this_thread::get_id()) {
    FileThread.detach();  // a fatal error on the file thread itself
    return;
  }
  FileThreadState = -1;
  // The thread may be asleep in Acquire and must wake to see the -1. A refused release does no
  // harm: wake-ups already pending bring it round.
  FileSemaphore.Release();
  while (FileThreadState == -1) std::this_thread::yield();
  FileThread.join();
}

bool FileThreadIdle() {
  return !fFileThreadBusy && !fFileRequest && (!Work.idle || Work.idle());
}
