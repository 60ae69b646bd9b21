#include "platform/exit_routines.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "host/window.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/memory.h"
#include "platform/clock.h"
#include "platform/file_thread.h"

static const std::thread::id MainThread = std::this_thread::get_id();
bool IsMainThread() { return std::this_thread::get_id() == MainThread; }

constexpr int MaxExitRoutines = 32;

static ExitRoutine Routines[MaxExitRoutines];
static int RoutineCount;
static bool Exiting;
static int ExitCode;

void RegisterExitRoutine(ExitRoutine routine) {
  if (RoutineCount == MaxExitRoutines) FatalError("Too many exit routines", 0);
  Routines[RoutineCount++] = routine;
}

bool ExitInProgress() { return Exiting; }

int32_t ExitRoutineCount() { return RoutineCount; }
ExitRoutine ExitRoutineAt(int32_t index) {
  return index >= 0 && index < RoutineCount ? Routines[index] : nullptr;
}

void ForgetExitRoutines(int32_t count) {
  if (count >= 0 && count < RoutineCount) RoutineCount = count;
}

void ContinueExit() {
  // Each routine is taken off before it runs, so one that fails and hands over
  // here is not run again.
  while (RoutineCount > 0) Routines[--RoutineCount]();
  ErrLog("ERR.TXT", "Memory in use at exit: %lld", static_cast<long long>(MemTotal));
  HostQuit();
  std::fflush(nullptr);
  if (!IsMainThread()) _exit(ExitCode);  // the main thread may still be running
  if (ProcessEndHook) ProcessEndHook(ExitCode);
  std::exit(ExitCode);
}

void (*ProcessEndHook)(int code);

void ResetProcessExit() {
  Exiting = false;
  ExitCode = 0;
}

void ProcessExit(int code) {
  if (!Exiting) {
    Exiting = true;
    ExitCode = code;
    // Nothing the exit routines release may still be in use by another thread.
    StopTimer();
    StopFileThread();
  }
  ContinueExit();
}
