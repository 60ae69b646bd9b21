/*
 * Turns the periodic timer callback into game ticks: the standStill client can veto a whole tick,
 * otherwise TickUpdate advances the counter that WaitForTick polls.
 */
#include "platform/clock.h"

#include "host/timer.h"
#include "platform/file_thread.h"

std::atomic<int32_t> InternalClock{0};
std::atomic<int32_t> fStopClock{0};
std::atomic<const int32_t*> PointerAnim{nullptr};

static TickClients Clients;

void (*FrameWaitHook)() = [] { HostSleep(1); };

void WaitForTick() {
  const int32_t now = InternalClock;
  for (int32_t i = 0; i < 100 && InternalClock == now; i++) FrameWaitHook();
}

void SetTickClients(const TickClients& clients) { Clients = clients; }

int32_t StartTimer() {
  HostTimerStart(TickPeriodMs, TimerCallback);
  return 1;
}

void StopTimer() { HostTimerStop(); }

void TimerCallback() {
  if (Clients.standStill && Clients.standStill()) return;
  TickUpdate();
}

void TickUpdate() {
  if (!fStopClock) {
    int32_t clock = ++InternalClock;
    const int32_t* anim = PointerAnim;
    // One list entry is used every fourth tick, about 68 ms: {5, 9, 0} shows 5, then 9, then
    // passes on the 0 and clears PointerAnim.
    if (anim && clock % 4 == 0) {
      int32_t picture = *anim;
      PointerAnim = picture ? anim + 1 : nullptr;
      if (Clients.setPointerPicture) Clients.setPointerPicture(picture);
    }
    if (Clients.networkTick) Clients.networkTick();
  }
  // Outside the fStopClock test, so the pointer still moves during a load with the clock stopped.
  if (FileLoadDepth > 0 && Clients.pointerDuringLoad) Clients.pointerDuringLoad();
}
