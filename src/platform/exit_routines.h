// The end of the process: exit routines run in reverse order of registration,
// after the timer and file threads have stopped.
#pragma once
#include <cstdint>

using ExitRoutine = void (*)();

// True on the thread that started the program.
bool IsMainThread();

void RegisterExitRoutine(ExitRoutine routine);
// The routines registered so far, in the order of registration.
int32_t ExitRoutineCount();
ExitRoutine ExitRoutineAt(int32_t index);
// Drops the routines registered after the first count, for a set-up that is
// taken down again by hand (the test fixtures).
void ForgetExitRoutines(int32_t count);
// Stops the timer and the file thread, runs the exit routines registered so
// far (last first), shuts SDL down and ends the process with the code.
[[noreturn]] void ProcessExit(int code);
// True from the first exit routine on.
bool ExitInProgress();
// Runs the exit routines still left and ends the process (a routine that failed
// hands over here).
[[noreturn]] void ContinueExit();
