// The start-up test of the network: a real UDP socket on loopback.
#include <gtest/gtest.h>

#include "net/lockstep.h"
#include "net/network.h"
#include "platform/exit_routines.h"

TEST(NetworkStart, FindsLoopbackClearsBusyAndRegistersTheShutdown) {
  const int32_t before = ExitRoutineCount();
  fNetworkAvailable = 0;
  fNetworkBusy = 1;
  TestNetwork();
  EXPECT_EQ(fNetworkAvailable, 1);
  EXPECT_EQ(fNetworkBusy, 0);
  ASSERT_EQ(ExitRoutineCount(), before + 1);
  EXPECT_EQ(ExitRoutineAt(before), ShutdownNetwork);

  ShutdownNetwork();
  EXPECT_EQ(fNetworkAvailable, 0);
  ShutdownNetwork();  // nothing left to close
  EXPECT_EQ(fNetworkAvailable, 0);
  ForgetExitRoutines(before);
}
