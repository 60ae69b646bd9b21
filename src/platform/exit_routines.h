// The end of the process: exit routines run in reverse order of registration,
// after the timer and file threads have stopped.
#pragma once
#include <cstdint>

// A routine the end of the process runs.
using ExitRoutine = void (*)();

// True on the thread that started the program.
bool IsMainThread();

// Adds a routine; the last registered runs first.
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

// Where the end goes once the exit routines have run and SDL is shut down:
// null ends the process. A test that plays the program in its own process
// sets one that throws, so the program's own ways out come back to the test.
extern void (*ProcessEndHook)(int code);
// Clears the ended state, for a second start of the program in one process.
void ResetProcessExit();
