#include "platform/clock.h"

#include "host/timer.h"
#include "net/network.h"
#include "platform/file_thread.h"
#include "platform/window_proc.h"
#include "ui/mouse_pointer.h"

std::atomic<int32_t> InternalClock{0};
std::atomic<int32_t> fStopClock{0};
std::atomic<const int32_t*> PointerAnim{nullptr};

int32_t StartTimer() {
  HostTimerStart(TickPeriodMs, TimerCallback);
  return 1;
}

void StopTimer() { HostTimerStop(); }

void TimerCallback() {
  if (fSuspended && !fNetworkGame) return;
  TickUpdate();
}

void TickUpdate() {
  if (!fStopClock) {
    int32_t clock = ++InternalClock;
    const int32_t* anim = PointerAnim;
    if (anim && clock % 4 == 0) {
      if (*anim == 0) {
        PointerAnim = nullptr;
        SetPointerPicture(0);
      } else {
        SetPointerPicture(*anim);
        PointerAnim = anim + 1;
      }
    }
    NetworkTick();
  }
  if (FileLoadDepth > 0 && MousePointer) MouseUpdate(MousePointer);
}
