// Memory as a player uses it: the real program played through the harness
// (the display SDL picks: X when DISPLAY is set, else the dummy driver). The
// peak resident size (VmHWM) and the resident size (VmRSS) are read at the
// first frame, at the main menu and then every game minute of a campaign's
// first mission, for as many minutes as asked (default 10, unpaced).
//
//   bench_memory [MINUTES]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/mode_stack.h"
#include "support/player.h"
#include "ui/front_end.h"
#include "world/world_state.h"

namespace {

constexpr int32_t StartButton = 816;       // the set-up screen's Start
// A minute of play at the normal speed: a frame is one lockstep sync of
// TicksPerSync clock ticks.
int32_t FramesPerMinute() { return 60000 / (TickPeriodMs * TicksPerSync); }

// A line of /proc/self/status in kB.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size() + 1);
  return -1;
}

void Report(const char* when) {
  std::printf("%-28s VmHWM %7.1f MB  VmRSS %7.1f MB\n", when, StatusKb("VmHWM") / 1024.0, StatusKb("VmRSS") / 1024.0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::atoi(argv[1]) : 10;
  std::printf("display: %s\n", std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER") ? "X" : "headless");
  PlayOptions options;
  options.tag = "bench-memory";
  long atStart = 0, atEnd = 0;
  PlayGame(options, [&](Player& p) {
    Report("first frame");
    while (p.Mode() == gmShowTitle) p.Key(SDLK_SPACE);
    if (!p.WaitForMode(gmMainMenu)) return;
    p.Frames(30);
    Report("main menu");
    if (!p.ClickButton(mcCampaign) || !p.WaitForMode(gmNetGame) || !p.ClickButton(StartButton)) return;
    if (!p.WaitFor(
            [&] {
              if (p.ButtonRect(mcContinue)) p.ClickButton(mcContinue);
              return p.Mode() == gmScrollMap;
            },
            20000, "the map view"))
      return;
    Report("in the map view");
    for (int m = 1; m <= minutes; m++) {
      p.Frames(FramesPerMinute());
      if (m == 1) atStart = StatusKb("VmRSS");
      atEnd = StatusKb("VmRSS");
      Report(("after " + std::to_string(m) + " min (day " + std::to_string(p.Day()) + ")").c_str());
    }
  });
  if (atStart > 0)
    std::printf("growth from minute 1 to minute %d: %+.1f MB\n", minutes, (atEnd - atStart) / 1024.0);
  Report("at the end");
  return 0;
}
