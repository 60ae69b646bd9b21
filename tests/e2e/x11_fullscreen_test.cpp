// The real program on a real X server with no window manager: full screen is
// asked for at start, which nothing carries out, so the game itself must
// make the window cover the screen and place the picture in it; Alt+Enter
// then shows the same picture in an 800 x 600 window.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/window_system.h"
#include "support/game_process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool HaveTool(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A run with leaks ends with this status, apart from any the game gives.
constexpr int LeakExit = 23;
const std::pair<std::string, std::string> LeakCheck{"ASAN_OPTIONS", "detect_leaks=1:exitcode=23"};

// The leaks in a run's log that are the game's own: each with a frame in the
// game's sources or in a library the game calls itself. The libraries those
// load for themselves (the X server's GL driver, the message bus) keep a few
// bytes to the end; the GL driver is unloaded before the check, so its frames
// go unnamed or wrongly named.
std::string OwnLeaks(const std::string& log) {
  const std::string sources = (fs::path(__FILE__).parent_path().parent_path().parent_path() / "src").string() + "/";
  std::string own;
  for (size_t at = log.find(" leak of "); at != std::string::npos; at = log.find(" leak of ", at + 1)) {
    const size_t end = log.find("\n\n", at);
    const std::string block = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const size_t first = block.find("#1 ");  // frame 0 is the allocator
    if (first == std::string::npos) continue;
    const std::string frames = block.substr(first);
    bool ours = frames.find(sources) != std::string::npos;
    for (const char* lib : {"/libSDL2", "/libfluidsynth"})
      ours = ours || frames.find(lib) != std::string::npos;
    if (ours) own += block + "\n";
  }
  return own;
}

// A clean end: status 0, or the leak status when every leak is the system's.
void ExpectCleanEnd(int status, const std::string& log) {
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << log;
  EXPECT_EQ(OwnLeaks(log), "");
  const int code = WEXITSTATUS(status);
  EXPECT_TRUE(code == 0 || (code == LeakExit && log.find("ERROR: LeakSanitizer") != std::string::npos))
      << code << "\n" << log;
}

// An X server of its own, 1024 x 768, with no window manager. It writes its
// display number and the newline apart; a pipe closed between the two ends
// the server, so the pipe stays open while it runs.
struct XServer {
  pid_t pid = -1;
  int pipe_read = -1;
  std::string display;

  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    pipe_read = fds[0];
    if (pid < 0) return false;
    std::string number;  // the display number and a newline, once it is ready
    while (number.find('\n') == std::string::npos && number.size() < 16) {
      char c;
      ssize_t n = read(pipe_read, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      number += c;
    }
    display = ":" + std::to_string(std::atoi(number.c_str()));
    return true;
  }
  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (pipe_read >= 0) close(pipe_read);
  }
};

// The game started on the X server with its debug log, leaks checked at exit.
pid_t StartOnX(const Folders& f, const XServer& x, std::vector<std::string> args = {}) {
  return StartGame(f, GameStart{std::move(args),
                                {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.display}, {"BRICKFEUD_DEBUG_LOG", "1"}, LeakCheck},
                                "game.log",
                                "", ""});
}

struct Geometry {
  int x = -1, y = -1, w = 0, h = 0;
  std::string window;
};

Geometry GameWindow(const std::string& display) {
  Geometry g;
  std::string out = RunCommand("DISPLAY=" + display +
                        " xdotool search --name 'Brickfeud 2' getwindowgeometry --shell 2>/dev/null");
  auto value = [&](const char* key) {
    size_t at = out.find(std::string(key) + "=");
    return at == std::string::npos ? std::string() : out.substr(at + std::strlen(key) + 1, out.find('\n', at) - at - std::strlen(key) - 1);
  };
  g.window = value("WINDOW");
  if (g.window.empty()) return g;
  g.x = std::atoi(value("X").c_str());
  g.y = std::atoi(value("Y").c_str());
  g.w = std::atoi(value("WIDTH").c_str());
  g.h = std::atoi(value("HEIGHT").c_str());
  return g;
}

Geometry WaitForWindowSize(const std::string& display, int w, int h, std::chrono::seconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  Geometry g;
  while (std::chrono::steady_clock::now() < end) {
    g = GameWindow(display);
    if (g.w == w && g.h == h) return g;
    std::this_thread::sleep_for(100ms);
  }
  return g;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
};

// The whole screen, read back as a binary PPM.
Picture Screenshot(const std::string& display, const fs::path& file) {
  Picture p;
  RunCommand("DISPLAY=" + display + " import -window root -depth 8 ppm:" + file.string() + " 2>/dev/null");
  std::string data = ReadFile(file);
  int maxval = 0, used = 0;
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &p.w, &p.h, &maxval, &used) != 3 || maxval != 255) return {};
  used++;  // the one white-space byte after the header
  if (p.w <= 0 || p.h <= 0 || data.size() < size_t(used) + size_t(p.w) * p.h * 3) return {};
  p.rgb.assign(data.begin() + used, data.begin() + used + size_t(p.w) * p.h * 3);
  return p;
}

// Bytes of the picture that are clearly lit.
int64_t Lit(const Picture& p) {
  int64_t lit = 0;
  for (unsigned char c : p.rgb) lit += c > 32;
  return lit;
}

// Distinct colours in a box of the picture (clipped to it).
size_t Colours(const Picture& p, int x0, int y0, int w, int h) {
  std::set<uint32_t> seen;
  for (int y = std::max(0, y0); y < std::min(p.h, y0 + h); y++)
    for (int x = std::max(0, x0); x < std::min(p.w, x0 + w); x++) {
      const unsigned char* c = p.At(x, y);
      seen.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    }
  return seen.size();
}

// Share of the pixels that differ clearly between two screenshots of one size.
double Changed(const Picture& a, const Picture& b) {
  if (a.w != b.w || a.h != b.h || a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1;
  int64_t bad = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3) {
    int d = 0;
    for (int c = 0; c < 3; c++) d = std::max(d, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
    bad += d > 64;
  }
  return double(bad) / double(a.rgb.size() / 3);
}

// Screenshots until two in a row show a drawn picture that hardly changed in
// between: the screen is up and no screen change is under way.
Picture WaitForSteadyScreen(const std::string& display, const fs::path& file, std::chrono::seconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  Picture last = Screenshot(display, file);
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(300ms);
    Picture now = Screenshot(display, file);
    if (Lit(now) > int64_t(800) * 600 / 4 && Changed(last, now) < 0.02) return now;
    last = now;
  }
  return last;
}

// Share of the 800 x 600 picture at (wx, wy) of the windowed screenshot that
// differs clearly from the same place of the full-screen one, which shows it
// scaled to 1024 x 768.
double Mismatch(const Picture& full, const Picture& windowed, int wx, int wy) {
  int64_t bad = 0, all = 0;
  for (int y = 2; y < 598; y += 2)
    for (int x = 2; x < 798; x += 2) {
      const unsigned char* a = windowed.At(wx + x, wy + y);
      const unsigned char* b = full.At((x * 1024 + 512) / 800, (y * 768 + 384) / 600);
      int d = 0;
      for (int c = 0; c < 3; c++) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
      bad += d > 64;
      all++;
    }
  return double(bad) / double(all);
}

}  // namespace

TEST(X11FullScreen, WithoutAWindowManagerThePictureFillsTheScreenAndTheWindowShowsTheSame) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  XServer x;
  ASSERT_TRUE(x.Start()) << "Xvfb did not start";
  Folders f = MakeFolders("e2e-x11");
  pid_t pid = StartOnX(f, x, {"-J3"});

  Geometry g = WaitForWindowSize(x.display, 1024, 768, 60s);
  EXPECT_EQ(g.w, 1024) << ReadFile(f.runtime / "game.log");
  EXPECT_EQ(g.h, 768);
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.y, 0);
  // The main menu stands still: keys skip the title sequence until it comes.
  for (int i = 0; i < 40 && ReadFile(f.runtime / "game.log").find("Mode MainMenu\n") == std::string::npos; i++) {
    RunCommand("DISPLAY=" + x.display + " xdotool search --name 'Brickfeud 2' key --window %@ space 2>/dev/null");
    std::this_thread::sleep_for(1s);
  }
  Picture full = WaitForSteadyScreen(x.display, f.runtime / "full.ppm", 60s);
  ASSERT_EQ(full.w, 1024);
  ASSERT_EQ(full.h, 768);

  ASSERT_FALSE(g.window.empty());
  RunCommand("DISPLAY=" + x.display + " xdotool key --window " + g.window + " alt+Return");
  Geometry win = WaitForWindowSize(x.display, 800, 600, 30s);
  ASSERT_EQ(win.w, 800);
  ASSERT_EQ(win.h, 600);
  ASSERT_TRUE(win.x >= 0 && win.y >= 0 && win.x + 800 <= 1024 && win.y + 600 <= 768);
  Picture windowed = WaitForSteadyScreen(x.display, f.runtime / "windowed.ppm", 60s);
  ASSERT_EQ(windowed.w, 1024);

  // Something is drawn, and it is the same picture in both.
  EXPECT_GT(Lit(windowed), int64_t(800) * 600 / 4);
  EXPECT_LT(Mismatch(full, windowed, win.x, win.y), 0.05);

  EXPECT_TRUE(StillRunning(pid));
  kill(pid, SIGTERM);
  const int status = WaitForExit(pid, 30s);
  ExpectCleanEnd(status, ReadFile(f.runtime / "game.log"));
}

// The X display going away under the game (the desktop session ends): one
// line says so and the game ends the normal way, its settings written and
// everything it allocated given back.
TEST(X11DisplayLost, TheGameEndsTheNormalWayAndSaysSoOnce) {
  if (!HaveTool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XServer x;
  ASSERT_TRUE(x.Start()) << "Xvfb did not start";
  Folders f = MakeFolders("e2e-x11-lost");
  Replace(f.work / "SETTINGS/SYSTEM.INI", "ScrollSpeed=3", "ScrollSpeed=9");
  pid_t pid = StartOnX(f, x);
  const fs::path log = f.runtime / "game.log";
  ASSERT_TRUE(WaitForText(pid, log, "Mode ShowTitle\n", 60s)) << ReadFile(log);
  kill(x.pid, SIGKILL);
  waitpid(x.pid, nullptr, 0);
  x.pid = -1;
  const int status = WaitForExit(pid, 30s);
  const std::string text = ReadFile(log);
  ExpectCleanEnd(status, text);
  const std::string line = "The display " + x.display + " has gone: the game ends.\n";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.find(line), text.rfind(line)) << text;
  EXPECT_EQ(text.find("terminate called"), std::string::npos) << text;
  EXPECT_NE(text.find("Memory in use at exit: 0\n"), std::string::npos) << text;
  const std::string ini = ReadFile(f.work / "SETTINGS/SYSTEM.INI");
  EXPECT_NE(ini.find("\r\nScrollSpeed=5\r\n"), std::string::npos) << ini;
}

// GL drawn on the processor (an X server without direct rendering, or asked
// for) is left alone: the window is presented by SDL's software renderer and
// no GL driver is loaded into the game.
TEST(X11Renderer, NoGlDriverWhereGlWouldBeSoftware) {
  if (!HaveTool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XServer x;
  ASSERT_TRUE(x.Start()) << "Xvfb did not start";
  const struct {
    const char* what;
    const char* display;
    const char* driver;
    const char* always;
    bool software;
  } cases[] = {
      {"an X server without direct rendering", x.display.c_str(), "x11", nullptr, true},
      {"the same, SDL choosing the driver", x.display.c_str(), nullptr, nullptr, true},
      {"the dummy driver", x.display.c_str(), "dummy", nullptr, false},
      {"no display", nullptr, nullptr, nullptr, false},
      {"software GL asked for", nullptr, "dummy", "1", true},
      {"software GL asked against", nullptr, "dummy", "0", false},
  };
  const auto put = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  const char* keep[] = {"DISPLAY", "SDL_VIDEODRIVER", "LIBGL_ALWAYS_SOFTWARE"};
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* k : keep)
    if (const char* v = std::getenv(k)) kept.push_back({k, v});
  for (const auto& c : cases) {
    put("DISPLAY", c.display);
    put("SDL_VIDEODRIVER", c.driver);
    put("LIBGL_ALWAYS_SOFTWARE", c.always);
    EXPECT_EQ(HostGlIsSoftware(), c.software) << c.what;
  }
  for (const char* k : keep) unsetenv(k);
  for (const auto& [k, v] : kept) setenv(k.c_str(), v.c_str(), 1);

  Folders f = MakeFolders("e2e-x11-renderer");
  pid_t pid = StartOnX(f, x);
  const fs::path log = f.runtime / "game.log";
  ASSERT_TRUE(WaitForText(pid, log, "Mode ShowTitle\n", 60s)) << ReadFile(log);
  for (int i = 0; i < 40 && ReadFile(log).find("Mode MainMenu\n") == std::string::npos; i++) {
    RunCommand("DISPLAY=" + x.display + " xdotool search --name 'Brickfeud 2' key --window %@ space 2>/dev/null");
    std::this_thread::sleep_for(1s);
  }
  const std::string maps = ReadFile("/proc/" + std::to_string(pid) + "/maps");
  ASSERT_NE(maps.find("libSDL2"), std::string::npos) << "the game's own maps were not read";
  for (const char* gl : {"libGLX", "libEGL", "_dri.so", "libLLVM"})
    EXPECT_EQ(maps.find(gl), std::string::npos) << gl << " is loaded";
  kill(pid, SIGTERM);
  const int status = WaitForExit(pid, 30s);
  ExpectCleanEnd(status, ReadFile(log));
}

// A player's way through the game: the title, the main menu, a new campaign
// (with -J2 from the second chapter) through the set-up screen, the map
// intro and the briefing into the map view; Esc and a yes back to the main
// menu, Esc and a yes there to end the program. Each step is asked for again
// until the next screen has come, since a slow game may miss an event.
TEST(X11Play, FromTheTitleThroughTheMenuAndTheSetUpIntoAMissionAndBack) {
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  XServer x;
  ASSERT_TRUE(x.Start()) << "Xvfb did not start";
  Folders f = MakeFolders("e2e-x11-play");
  pid_t pid = StartOnX(f, x, {"-J2"});
  const fs::path log = f.runtime / "game.log";
  Geometry g = WaitForWindowSize(x.display, 1024, 768, 60s);
  ASSERT_FALSE(g.window.empty()) << ReadFile(log);
  auto count = [&](const std::string& text) {
    const std::string t = ReadFile(log);
    int n = 0;
    for (size_t at = t.find(text); at != std::string::npos; at = t.find(text, at + 1)) n++;
    return n;
  };
  // The game shows 800 x 600 scaled to the whole 1024 x 768 screen.
  auto click = [&](int gx, int gy) {
    RunCommand("DISPLAY=" + x.display + " xdotool mousemove " + std::to_string(gx * 1024 / 800) + " " +
               std::to_string(gy * 768 / 600) + " sleep 0.2 click 1");
  };
  auto key = [&](const char* k) {
    RunCommand("DISPLAY=" + x.display + " xdotool search --name 'Brickfeud 2' key --window %@ " + k + " 2>/dev/null");
  };
  // Repeats the action until the log holds `text` `times` times.
  auto until = [&](const std::string& text, int times, const std::function<void()>& action) {
    for (int i = 0; i < 40; i++) {
      if (count(text) >= times) return true;
      if (!StillRunning(pid)) return false;
      if (action) action();
      std::this_thread::sleep_for(1500ms);
    }
    return count(text) >= times;
  };

  ASSERT_TRUE(until("Mode MainMenu\n", 1, [&] { key("space"); })) << ReadFile(log);  // keys skip the title
  ASSERT_TRUE(until("Mode NetGame\n", 1, [&] { click(202, 440); })) << ReadFile(log);  // New campaign
  Picture setup = WaitForSteadyScreen(x.display, f.runtime / "setup.ppm", 30s);
  ASSERT_TRUE(until("Mode MapIntro\n", 1, [&] { click(162, 518); })) << ReadFile(log);  // Start
  EXPECT_EQ(count("Map LEV02.DAT loaded for mission 11\n"), 1) << ReadFile(log);
  ASSERT_TRUE(until("Mode Briefing\n", 1, [&] { click(400, 563); })) << ReadFile(log);  // Continue
  ASSERT_TRUE(until("Mode ScrollMap\n", 1, [&] { click(400, 563); })) << ReadFile(log);  // Continue

  // The map view: the whole picture is drawn and it is not the set-up screen.
  Picture map = WaitForSteadyScreen(x.display, f.runtime / "map.ppm", 30s);
  if (const char* keep = std::getenv("BF_MAP_SHOT")) fs::copy_file(f.runtime / "map.ppm", keep, fs::copy_options::overwrite_existing);
  ASSERT_EQ(map.w, 1024);
  EXPECT_GT(Lit(map), int64_t(1024) * 768 / 4);
  EXPECT_GT(Changed(setup, map), 0.3);
  // The view opens on the team's headquarters with the council's prison in
  // the block below left and its hospital above right, drawn from the art
  // set's renders when it is installed: houses of many colours where they
  // stand, where the empty block above left and the open ground of the
  // block below have few.
  if (fs::exists("/usr/share/games/lincity-ng/images/tiles/resmedlow.png")) {
    EXPECT_GT(Colours(map, 440, 260, 120, 80), size_t(2500)) << "headquarters";
    EXPECT_GT(Colours(map, 90, 430, 130, 90), size_t(2500)) << "prison";
    EXPECT_GT(Colours(map, 920, 40, 100, 90), size_t(2500)) << "hospital";
    EXPECT_LT(Colours(map, 150, 110, 130, 90), size_t(1500)) << "the block above left";
    EXPECT_LT(Colours(map, 330, 420, 130, 80), size_t(1500)) << "the block below";
  }
  std::this_thread::sleep_for(2s);  // the game steps run

  // Esc asks whether to leave and y answers (an Esc that finds the question up answers it no).
  bool asked = false;
  ASSERT_TRUE(until("Mode MainMenu\n", 2, [&] {
    key(asked ? "y" : "Escape");
    asked = !asked;
  })) << ReadFile(log);
  EXPECT_GE(count("Mode ExitGame\n"), 1);
  EXPECT_GE(count("Mode EndGame\n"), 1);

  int status = -1;
  asked = false;
  for (int i = 0; i < 30 && status == -1; i++) {
    key(asked ? "y" : "Escape");
    asked = !asked;
    const auto end = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < end) {
      int st;
      if (waitpid(pid, &st, WNOHANG) == pid) {
        status = st;
        break;
      }
      std::this_thread::sleep_for(50ms);
    }
  }
  if (status == -1) kill(pid, SIGKILL);
  const std::string text = ReadFile(log);
  ExpectCleanEnd(status, text);
  EXPECT_FALSE(fs::exists(f.work / "error.log")) << ReadFile(f.work / "error.log");
  // The timer's markers drove the game step while the map view ran.
  const size_t at = text.find("Synchronisation steps: ");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_GE(std::atoi(text.c_str() + at + 23), 10) << text;
}
