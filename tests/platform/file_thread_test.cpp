/*
 * Tests how the file thread starts, serves requests and stops, then the cap of its semaphore type.
 * Each thread test starts and stops its own thread, so the next one begins with none running;
 * FileThreadState is 1 after a start and -2 after a stop.
 */
#include "platform/file_thread.h"
#include "platform/packed_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(FileThread, StopWhileWaitingReturnsAfterTheHandshake) {
  StartFileThread();
  EXPECT_EQ(FileThreadState, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let it reach its wait
  StopFileThread();
  EXPECT_EQ(FileThreadState, -2);
  EXPECT_EQ(fFileThreadBusy, 0);
  StopFileThread();  // no thread left: nothing happens
  EXPECT_EQ(FileThreadState, -2);
}

TEST(FileThread, ServesRequestsThenGoesIdle) {
  StartFileThread();
  for (int i = 0; i < 12; i++) {
    // The flag goes up before the release, so the woken thread finds a request to clear.
    fFileRequest = 1;
    ReleaseFileSemaphore();
    WaitForFileIdle();
    EXPECT_EQ(fFileRequest, 0);
  }
  for (int i = 0; i < 12; i++) ReleaseFileSemaphore();  // a burst of wake-ups
  StopFileThread();
  EXPECT_EQ(FileThreadState, -2);
}

TEST(CappedSemaphore, RefusesReleasesBeyondTen) {
  CappedSemaphore sem;
  for (int i = 0; i < 10; i++) EXPECT_TRUE(sem.Release());
  EXPECT_FALSE(sem.Release());
  EXPECT_EQ(sem.Pending(), 10);
  sem.Acquire();
  EXPECT_EQ(sem.Pending(), 9);
  EXPECT_TRUE(sem.Release());
  EXPECT_FALSE(sem.Release());
}

}  // namespace
