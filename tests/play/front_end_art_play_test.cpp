// The front end's pictures as a player sees them: composed scenes, not flat
// fills; every caption readable against what stands behind it; the story's
// letters scrolling over a box that is painted afresh each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "game/game_state.h"
#include "game/housekeeping.h"
#include "media/fonts.h"
#include "media/sound.h"
#include "media/sound_device.h"
#include "platform/mode_stack.h"
#include "play_steps.h"
#include "support/player.h"
#include "ui/front_end.h"

namespace {

constexpr int32_t StartButton = 816;  // the set-up screen's "Start"
constexpr int32_t LastMission = 53;
constexpr int32_t BriefingPage = 544;  // the control panel's briefing button

// With BF_SCREENSHOTS naming a folder, each checked screen is kept there as
// NAME.ppm (how docs/screenshots are made).
void Keep(const Picture& shot, const std::string& name) {
  if (const char* dir = std::getenv("BF_SCREENSHOTS")) {
    std::string file = name;
    for (char& c : file) c = c == ' ' ? '-' : c;
    shot.SavePpm(std::filesystem::path(dir) / (file + ".ppm"));
  }
}

// The relative luminance of a 0xRRGGBB colour.
double Luminance(uint32_t c) {
  auto lin = [](uint32_t v) {
    const double s = double(v) / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c >> 16 & 255) + 0.7152 * lin(c >> 8 & 255) + 0.0722 * lin(c & 255);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// What a picture shows at a glance: how many colours, and whether it holds a flat block of one colour a tenth of the
// screen wide and a tenth high.
struct Look {
  size_t colours = 0;
  bool flatBlock = false;
  std::pair<int32_t, int32_t> blockAt;  // its bottom right corner
};

Look LookAt(const Picture& whole, const ScreenRect& r) {
  Picture p;
  p.width = r.w, p.height = r.h;
  for (int32_t y = r.y; y < r.y + r.h; y++)
    for (int32_t x = r.x; x < r.x + r.w; x++) p.pixels.push_back(whole.at(x, y));
  Look l;
  std::map<uint32_t, int32_t> count;
  const int32_t bw = 800 / 10, bh = 600 / 10;  // a tenth of the screen
  // rows[x]: rows down to this one where the bw pixels ending at x are one colour, the same colour.
  std::vector<int32_t> rows(size_t(p.width), 0);
  for (int32_t y = 0; y < p.height; y++) {
    int32_t run = 0;
    for (int32_t x = 0; x < p.width; x++) {
      const uint32_t c = p.at(x, y);
      count[c]++;
      run = x > 0 && c == p.at(x - 1, y) ? run + 1 : 1;
      const bool flat = run >= bw;
      rows[size_t(x)] = flat && y > 0 && rows[size_t(x)] > 0 && p.at(x, y - 1) == c ? rows[size_t(x)] + 1 : flat ? 1 : 0;
      if (rows[size_t(x)] >= bh && !l.flatBlock) l.flatBlock = true, l.blockAt = {x, y};
    }
  }
  l.colours = count.size();
  return l;
}

// The contrast of a caption against its background: the background is the
// median luminance of the caption's rectangle, the letters the pixels
// farthest from it (the 97th of every hundred, past the antialiased edges).
double CaptionContrast(const Picture& p, const ScreenRect& r) {
  std::vector<double> lum;
  for (int32_t y = std::max(0, r.y); y < std::min(p.height, r.y + r.h); y++)
    for (int32_t x = std::max(0, r.x); x < std::min(p.width, r.x + r.w); x++) lum.push_back(Luminance(p.at(x, y)));
  if (lum.empty()) return 0;
  std::vector<double> sorted = lum;
  std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
  const double back = sorted[sorted.size() / 2];
  std::vector<double> away;
  for (double v : lum) away.push_back(std::fabs(v - back));
  std::vector<size_t> order(lum.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return away[a] < away[b]; });
  return Contrast(back, lum[order[order.size() * 97 / 100]]);
}

// Checks a screen's picture (the part of it the screen's own boxes leave)
// and every caption shown on it.
void CheckScreen(Player& p, const std::string& name, const std::vector<std::string>& captions,
                 ScreenRect picture = {0, 0, 800, 600}) {
  const Picture shot = p.Screen();
  Keep(shot, name);
  const Look l = LookAt(shot, picture);
  EXPECT_GE(l.colours, 96u) << name << ": a picture of few colours";
  EXPECT_FALSE(l.flatBlock) << name << ": a flat block of one colour a tenth of the screen across, ending at "
                               << l.blockAt.first << ", " << l.blockAt.second;
  for (const std::string& c : captions) {
    const auto where = p.WhereIs(c);
    if (!where) {
      ADD_FAILURE() << name << ": \"" << c << "\" is not shown\n" << p.TextDump();
      continue;
    }
    EXPECT_GE(CaptionContrast(shot, *where), 4.5) << name << ": \"" << c << "\" hard to read";
  }
}

double ShareDiffering(const Picture& a, const Picture& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i++) n += a.pixels[i] != b.pixels[i];
  return double(n) / double(std::max<size_t>(1, a.pixels.size()));
}

// The title music plays from the first logo on, through the opening film.
TEST(FrontEndArtPlay, TheTitleMusicStartsWithTheFirstPicture) {
  PlayGame({}, [](Player& p) {
    ASSERT_TRUE(p.WaitForMode(gmShowTitle));
    p.Frames(3);
    const SfxEntry& voice = SfxTable[SND_VOICE];
    if (fSoundOff || !lpDS) GTEST_SKIP() << "no sound device";
    ASSERT_NE(voice.buffer, nullptr) << "no music with the first logo";
    EXPECT_TRUE(lpDS->IsPlaying(voice.buffer));
  });
}

TEST(FrontEndArtPlay, EveryScreenIsAComposedPictureWithReadableCaptions) {
  PlayGame({}, [](Player& p) {
    ASSERT_TRUE(p.WaitForMode(gmShowTitle));
    p.Frames(20);
    const Picture logo = p.Screen();
    CheckScreen(p, "logo", {});
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.WaitForText("New campaign"));
    p.Frames(10);
    CheckScreen(p, "main menu", {"New campaign", "Network game", "Options", "Load a game", "Title", "Quit"});
    EXPECT_GT(ShareDiffering(logo, p.Screen()), 0.3) << "the logo and the menu look alike";

    ASSERT_TRUE(p.ClickButton(mcQuit));
    ASSERT_TRUE(p.WaitForText("Quit Brickfeud 2?"));
    CheckScreen(p, "quit box", {"Quit Brickfeud 2?"});
    p.Key(SDLK_n);
    ASSERT_TRUE(p.WaitForText("New campaign"));

    ASSERT_TRUE(p.ClickButton(mcOptions));
    ASSERT_TRUE(p.WaitForText("Back"));
    p.Frames(5);
    CheckScreen(p, "options", {"Back", "Music volume"});
    ASSERT_TRUE(p.ClickButton(mcBack));
    ASSERT_TRUE(p.WaitForText("New campaign"));

    ASSERT_TRUE(p.ClickButton(mcLoadGame));
    ASSERT_TRUE(p.WaitForText("Back"));
    p.Frames(5);
    CheckScreen(p, "load", {"Back", "Empty Slot"});
    ASSERT_TRUE(p.ClickButton(mcBack));
    ASSERT_TRUE(p.WaitForText("New campaign"));

    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(p.WaitForMode(gmNetGame));
    ASSERT_TRUE(p.WaitForText("The Greens"));
    p.Frames(5);
    CheckScreen(p, "gang choice", {"The Greens", "The Reds", "The Blues", "The Yellows", "Easy", "Start", "Back"});

    ASSERT_TRUE(p.ClickButton(StartButton));
    ASSERT_TRUE(p.WaitForMode(gmMapIntro));
    p.Frames(30);
    CheckScreen(p, "map intro", {}, {0, 0, 800, 352});  // the chapter's text panel below
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcContinue).has_value(); }, 3000, "Continue"));
    ASSERT_TRUE(p.ClickButton(mcContinue));
    ASSERT_TRUE(p.WaitForMode(gmBriefing));
    p.Frames(30);
    ASSERT_TRUE(p.WaitForText("First Steps"));
    p.Frames(60);  // the goals typed out
    CheckScreen(p, "briefing", {"First Steps", "Continue"});
  });
}

// From the title to the first chapter's intro, its film played through and
// its Continue button up.
void ToTheChapterIntro(Player& p) {
  ASSERT_TRUE(play::ToMainMenu(p));
  ASSERT_TRUE(p.ClickButton(mcCampaign));
  ASSERT_TRUE(p.WaitForMode(gmNetGame));
  ASSERT_TRUE(p.ClickButton(StartButton));
  ASSERT_TRUE(p.WaitForMode(gmMapIntro));
  ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcContinue).has_value(); }, 3000, "Continue"));
}

// The chapter intro's text stands on a panel that halves what the film shows
// under it: the panel covers every row of its area, and its shade changes
// from row to row only where the picture beside it does (no band of a shade
// of its own, as from rows the film left to be darkened again frame after
// frame).
TEST(FrontEndArtPlay, TheChapterIntrosPanelShadesItsWholeAreaAlike) {
  PlayGame({}, [](Player& p) {
    ASSERT_NO_FATAL_FAILURE(ToTheChapterIntro(p));
    p.Frames(120);  // the text typed out, the panel drawn many times over
    const Picture shot = p.Screen();
    Keep(shot, "map intro panel");
    // The panel's box (x 48, width 704, from y 352) inside its two bevel rings
    // and the outline round its inside: the text starts at x 64, so the column
    // at x 56 is the panel's own colour down to the outline's bottom row.
    constexpr int32_t Left = 52, Right = 748, Top = 356, Edge = 56, Beside = 44;
    auto luminance = [&](int32_t x, int32_t y) { return Luminance(shot.at(x, y)); };
    auto ground = [&](int32_t y) {  // the colour of most of the row
      std::map<uint32_t, int32_t> count;
      for (int32_t x = Left; x < Right; x++) count[shot.at(x, y)]++;
      return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    };
    int32_t bottom = Top;
    while (bottom < 600 && luminance(Edge, bottom) < luminance(Beside, bottom)) bottom++;
    ASSERT_GE(bottom - Top, 20) << "no panel below the chapter's picture";
    for (int32_t y = Top; y < bottom - 1; y++) {
      SCOPED_TRACE("row " + std::to_string(y));
      EXPECT_NE(ground(y), shot.at(Beside, y)) << "the picture shows through the panel";
      if (y > Top && ground(y) != ground(y - 1))
        EXPECT_NE(shot.at(Beside, y), shot.at(Beside, y - 1)) << "a band in the panel the picture beside it has not";
    }
  });
}

// A local campaign's set-up screen offers no choice of first mission, so no
// empty box stands below its Start row where a network game's choice goes:
// the light rim of such a box would run along its top row.
TEST(FrontEndArtPlay, TheLocalGangChoiceShowsNoEmptyBox) {
  PlayGame({}, [](Player& p) {
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(p.WaitForText("The Greens"));
    p.Frames(5);
    const Picture shot = p.Screen();
    int32_t rim = 0, n = 0;
    for (int32_t x = 302; x < 498; x++, n++) {
      const uint32_t c = shot.at(x, 550);
      rim += (c & 255) >= 110 && (c >> 8 & 255) >= 90;
    }
    EXPECT_LT(rim, n / 2) << rim << " of " << n << " pixels of the row under the Start row are a box's rim";
  });
}

// A box's light rim along a row: most of its pixels brighter than the pixels
// three rows above and below.
int32_t Brightness(const Picture& p, int32_t x, int32_t y) {
  const uint32_t c = p.at(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1));
  return int32_t(c >> 16 & 255) + int32_t(c >> 8 & 255) + int32_t(c & 255);
}
bool RimAlong(const Picture& p, int32_t x, int32_t y, int32_t w) {
  int32_t rim = 0;
  for (int32_t px = x; px < x + w; px++)
    rim += Brightness(p, px, y) > Brightness(p, px, y - 3) + 60 && Brightness(p, px, y) > Brightness(p, px, y + 3) + 60;
  return rim > w / 2;
}
// A box's edge down a column: on four fifths of the rows the picture steps
// the same way from two pixels left of it to two pixels right (a letter's
// stroke is shorter than its line).
bool EdgeDown(const Picture& p, int32_t x, int32_t y, int32_t h) {
  int32_t up = 0, down = 0;
  for (int32_t py = y; py < y + h; py++) {
    const int32_t d = Brightness(p, x + 2, py) - Brightness(p, x - 2, py);
    up += d > 60;
    down += d < -60;
  }
  return std::max(up, down) > h * 4 / 5;
}
// Where a box's edge runs through the rectangle: a rim along one of its inner
// rows (looked at 40 pixels past its ends) or, with columns, an edge down one
// of its inner columns (not for a text's own rectangle, its letters as tall
// as it); "" when none does.
std::string EdgeThrough(const Picture& p, const ScreenRect& r, bool columns = true) {
  const int32_t x0 = std::max(3, r.x - 40), x1 = std::min(797, r.x + r.w + 40);
  for (int32_t y = r.y + 2; y < r.y + r.h - 2; y++)
    if (RimAlong(p, x0, y, x1 - x0)) return "along row " + std::to_string(y);
  for (int32_t x = r.x + 4; columns && x < r.x + r.w - 4; x++)
    if (EdgeDown(p, x, r.y + 1, r.h - 2)) return "down column " + std::to_string(x);
  return "";
}

// The edges of the option and slot screens' panels run round their buttons
// and titles, never through them.
TEST(FrontEndArtPlay, NoPanelEdgeRunsThroughAButtonOrATitle) {
  PlayGame({}, [](Player& p) {
    auto check = [&](const std::string& screen, const std::vector<int32_t>& buttons, const std::string& title) {
      p.Frames(5);
      const Picture shot = p.Screen();
      Keep(shot, screen);
      for (int32_t code : buttons) {
        const std::optional<ScreenRect> b = p.ButtonRect(code);
        if (!b) {
          ADD_FAILURE() << screen << ": no button " << code;
          continue;
        }
        const std::string rim = EdgeThrough(shot, *b);
        EXPECT_EQ(rim, "") << screen << ": an edge runs through button " << code << " at " << b->x << ", " << b->y << " " << b->w << "x" << b->h;
      }
      if (title.empty()) return;
      const std::optional<ScreenRect> t = p.WhereIs(title);
      ASSERT_TRUE(t) << screen << ": \"" << title << "\" is not shown";
      EXPECT_EQ(EdgeThrough(shot, *t, false), "") << screen << ": an edge runs through the title";
    };
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.ClickButton(mcLoadGame));
    ASSERT_TRUE(p.WaitForMode(gmLoadGame));
    ASSERT_TRUE(p.WaitForText("Empty Slot"));
    check("load", {mcBack}, "Load a game");
    ASSERT_TRUE(p.ClickButton(mcBack));
    ASSERT_TRUE(p.WaitForMode(gmMainMenu));
    ASSERT_TRUE(p.ClickButton(mcOptions));
    ASSERT_TRUE(p.WaitForMode(gmChangeOpts));
    ASSERT_TRUE(p.WaitForText("Music volume"));
    check("options", {mcDisplayAnims, mcScrollSpeed, mcBack}, "");
    ASSERT_TRUE(p.ClickButton(mcBack));
    ASSERT_TRUE(p.WaitForMode(gmMainMenu));
    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(play::OnToTheMap(p));
    ASSERT_TRUE(p.ClickButton(527));  // the control panel's Options
    ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
    ASSERT_TRUE(p.WaitForText("Leave the game"));
    check("game options", {mcSaveGame, mcRestart, mcBack, mcLeaveGame}, "");
    ASSERT_TRUE(p.ClickButton(mcSaveGame));
    ASSERT_TRUE(p.WaitForMode(gmSaveGame));
    ASSERT_TRUE(p.WaitForText("Empty Slot"));
    check("save", {mcBack}, "Save the game");
  });
}

// Each chapter opens on its own intro: the campaign started from chapter two
// shows chapter two's town and title, not chapter one's.
TEST(FrontEndArtPlay, TheCampaignFromChapterTwoOpensOnItsOwnIntro) {
  PlayOptions o;
  o.prepare = [](const std::filesystem::path& f) {  // the first chapter won before
    std::ifstream in(f / "SETTINGS" / "SYSTEM.INI", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t at = text.find("CDFlics=Yes");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "CDFlics=No");
    std::ofstream(f / "SETTINGS" / "SYSTEM.INI", std::ios::binary) << text;
  };
  PlayGame(o, [](Player& p) {
    std::map<int32_t, Picture> intro;
    for (const int32_t button : {mcCampaign, mcChapterTwo}) {
      ASSERT_TRUE(play::ToMainMenu(p));
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(button).has_value(); }, 600, "the campaign's button"));
      ASSERT_TRUE(p.ClickButton(button));
      ASSERT_TRUE(p.WaitForMode(gmNetGame));
      ASSERT_TRUE(p.ClickButton(StartButton));
      ASSERT_TRUE(p.WaitForMode(gmMapIntro));
      ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcContinue).has_value(); }, 3000, "Continue"));
      p.Frames(30);  // the film under way
      intro[button] = p.Screen();
      Keep(intro[button], "intro of " + std::to_string(button));
      // Back to the menu: the briefing, then the game left from its options.
      ASSERT_TRUE(play::OnToTheMap(p));
      ASSERT_TRUE(p.ClickButton(527));  // the control panel's Options
      ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
      ASSERT_TRUE(p.ClickButton(mcLeaveGame));
      p.Key(SDLK_y);
    }
    // The two pictures above the text panel, where the film shows.
    int32_t differ = 0;
    for (int32_t y = 0; y < 352; y++)
      for (int32_t x = 0; x < 800; x++) differ += intro[mcCampaign].at(x, y) != intro[mcChapterTwo].at(x, y);
    EXPECT_GT(differ, 800 * 352 / 20) << "chapter two's intro shows chapter one's picture";
  });
}

// The briefing names the mission once, in the name box below its goals, and
// its goals stand in the text box (x 224, width 352) above.
TEST(FrontEndArtPlay, TheBriefingNamesTheMissionOnceBelowItsGoals) {
  PlayGame({}, [](Player& p) {
    ASSERT_NO_FATAL_FAILURE(ToTheChapterIntro(p));
    ASSERT_TRUE(p.ClickButton(mcContinue));
    ASSERT_TRUE(p.WaitForMode(gmBriefing));
    ASSERT_TRUE(p.WaitForText("Have the tenant turn out workers.", 3000)) << "the goals typed out";
    p.Frames(2);
    int32_t named = 0;
    for (const ShownText& t : p.Texts())
      if (t.text.find("First Steps") != std::string::npos) {
        named++;
        EXPECT_GE(t.rect.y, 500) << "the mission's name stands above its name box";
      }
    EXPECT_EQ(named, 1) << "the mission's name is shown " << named << " times\n" << p.TextDump();
    const std::optional<ScreenRect> goals = p.WhereIs("Build a diner.");
    ASSERT_TRUE(goals);
    EXPECT_GE(goals->x, 224);
    EXPECT_LE(goals->x + goals->w, 224 + 352);
  });
}

// Continue waits for its film: a click where it is going to stand, while the
// film plays and it is not shown, leaves the player on the screen (two quick
// clicks on the speed button as a mission is won skipped the next briefing
// unread); once it is shown, the click goes on.
TEST(FrontEndArtPlay, ContinueActsOnlyOnceShown) {
  PlayGame({}, [](Player& p) {
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(p.WaitForMode(gmNetGame));
    ASSERT_TRUE(p.ClickButton(StartButton));
    const ScreenRect place{325, 552, 150, 23};  // Continue's place on the map intro and the briefing
    for (const auto& [screen, name] : {std::pair{gmMapIntro, "map intro"}, std::pair{gmBriefing, "briefing"}}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(p.WaitForMode(screen));
      p.Frames(5);
      ASSERT_FALSE(p.Shows("Continue")) << "the film has not begun\n" << p.TextDump();
      p.Click(place.cx(), place.cy());  // taken in the frame it comes, before the film ends
      p.Frames(3);
      ASSERT_EQ(p.Mode(), screen) << "a click on the place of Continue, not shown yet, left the screen";
      ASSERT_TRUE(p.WaitForText("Continue", 3000));
      const std::optional<ScreenRect> shown = p.ButtonRect(mcContinue);
      ASSERT_TRUE(shown) << "Continue is drawn but cannot be clicked";
      p.Click(shown->cx(), shown->cy());
      ASSERT_TRUE(p.WaitFor([&] { return p.Mode() != screen; }, 120, "the screen left by Continue"));
    }
    ASSERT_TRUE(p.WaitForMode(gmScrollMap));
  });
}

// A gang's picture fills its button: taking the gang changes the picture
// over the whole button, not over a corner of it.
TEST(FrontEndArtPlay, AGangsPictureFillsItsBox) {
  PlayGame({}, [](Player& p) {
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.ClickButton(mcCampaign));
    ASSERT_TRUE(p.WaitForText("The Reds"));
    constexpr int32_t RedsPicture = 801;
    const std::optional<ScreenRect> b = p.ButtonRect(RedsPicture);
    ASSERT_TRUE(b);
    p.Frames(10);  // the free picture played through
    const Picture free = p.Screen();
    ASSERT_TRUE(p.ClickButton(RedsPicture));
    p.Frames(10);
    const Picture taken = p.Screen();
    // Its lower part and its right-hand side, the two-fifths a smaller picture leaves.
    int32_t changed = 0, n = 0;
    for (int32_t y = b->y; y < b->y + b->h; y++)
      for (int32_t x = b->x; x < b->x + b->w; x++)
        if (y >= b->y + b->h * 3 / 5 || x >= b->x + b->w * 4 / 5) n++, changed += free.at(x, y) != taken.at(x, y);
    EXPECT_GT(changed, n * 7 / 10) << changed << " of the " << n << " pixels of the picture's lower and right side changed";
  });
}

// Of the next frames (at most n, fewer when the menu is back), how many show
// a film playing: a picture, neither the menu nor the screen before, that
// moves from frame to frame. (A film plays by the real clock, the harness's
// frames by their own: a count that a loaded machine cannot cut short.)
int32_t FilmFrames(Player& p, const Picture& menu, const Picture& before, int32_t n) {
  int32_t shown = 0;
  Picture last = before;
  for (int32_t i = 0; i < n; i++) {
    p.Frames(1);
    const Picture now = p.Screen();
    if (ShareDiffering(menu, now) < 0.05) break;
    const bool moved = ShareDiffering(menu, now) > 0.3 && ShareDiffering(before, now) > 0.3 && ShareDiffering(last, now) > 0.001;
    std::set<uint32_t> colours;
    for (size_t k = 0; moved && k < now.pixels.size() && colours.size() < 96; k += 7) colours.insert(now.pixels[k]);
    shown += moved && colours.size() >= 96;
    last = now;
  }
  return shown;
}

// Into the first mission's map view through the screens before it; the
// main menu as it showed.
void IntoTheFirstMission(Player& p, Picture& menu) {
  ASSERT_TRUE(play::ToMainMenu(p));
  ASSERT_TRUE(p.WaitForText("New campaign"));
  p.Frames(2);
  menu = p.Screen();
  ASSERT_TRUE(p.ClickButton(mcCampaign));
  ASSERT_TRUE(play::OnToTheMap(p)) << "mode " << p.Mode();
}

// The won campaign's chapter end, then the film of its victory.
TEST(FrontEndArtPlay, WinningShowsAPictureOfIt) {
  PlayGame({}, [](Player& p) {
    Picture menu;
    ASSERT_NO_FATAL_FAILURE(IntoTheFirstMission(p, menu));
    // The campaign's last mission, its goal met (the test stands in for the
    // campaign up to here).
    LevelNo = LastMission;
    for (int32_t s = 2; s <= 4; s++) TeamRecords[TeamOrder[s]].Status |= 0x1;
    ASSERT_TRUE(p.WaitForMode(gmLevelComplete, 20000)) << "mode " << p.Mode();
    ASSERT_TRUE(p.WaitForText("Continue", 3000));
    p.Frames(240);  // a part of the chapter's end typed out
    CheckScreen(p, "level complete", {"Continue"}, {0, 0, 800, 416});  // the chapter's text panel below
    // The town's frame and lamps shine in the player's gang's green: the
    // night town itself holds no such bright green.
    ASSERT_EQ(MyTeam, 1) << "the test plays the Greens";
    const Picture shot = p.Screen();
    int32_t green = 0;
    for (int32_t y = 100; y < 416; y++)
      for (int32_t x = 0; x < 800; x++) {
        const uint32_t c = shot.at(x, y), r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        green += g >= 140 && r <= 90 && b <= 100;
      }
    EXPECT_GT(green, 3000) << "the town is not lit in the gang's colours";
    // The click on Continue leaves the screen; the film of the victory plays on.
    const Picture end = p.Screen();
    ASSERT_TRUE(p.ClickButton(mcContinue));
    EXPECT_GE(FilmFrames(p, menu, end, 40), 10) << "no film of the victory";
    CheckScreen(p, "campaign won", {});
  });
}

// The headquarters' page opened from the map view, its texts drawn.
void OpenTheHeadquartersPage(Player& p) {
  ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
  ASSERT_TRUE(p.WaitForMode(gmHomebase));
  p.Frames(3);
}

// A lost game's reason over a film of the gang's house burning, readable
// whatever screen the player looked at last: the map view, or a page of the
// control panel (whose texts have no background of their own).
TEST(FrontEndArtPlay, LosingShowsAPictureOfIt) {
  struct Route {
    const char* name;
    std::function<void(Player&)> before;
  };
  const Route routes[] = {
      {"from the map view", [](Player&) {}},
      {"from the headquarters' page",
       [](Player& p) {
         ASSERT_TRUE(p.WaitFor([] { return play::WorkersOutside().size() >= 2; }, 400, "the workers outside"));
         OpenTheHeadquartersPage(p);
       }},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.name);
    PlayGame({}, [&](Player& p) {
      Picture menu;
      ASSERT_NO_FATAL_FAILURE(IntoTheFirstMission(p, menu));
      ASSERT_NO_FATAL_FAILURE(r.before(p));
      // The gang deep in debt these four months (the test stands in for a
      // player's spending).
      TeamRecords[MyTeam].Cash = BankruptCash * 100;
      Flags[FlagBankruptSince + MyTeam] = GameTime - BankruptDays + 1;
      ASSERT_TRUE(p.WaitForMode(gmShowEndGame, 200000)) << "mode " << p.Mode();
      ASSERT_TRUE(p.WaitForText("Continue", 3000));
      p.Frames(2);
      CheckScreen(p, std::string("game lost ") + r.name, {"Continue", "You went bankrupt."});
      // The click on Continue leaves the screen; the film of the loss plays on.
      const Picture lost = p.Screen();
      ASSERT_TRUE(p.ClickButton(mcContinue));
      EXPECT_GE(FilmFrames(p, menu, lost, 40), 10) << "no film of the loss";
    });
  }
}

// The briefing shown again from the control panel once the first order is
// met, from the map view or with the headquarters' page open before: the met
// order reads as clearly as the one still to do.
TEST(FrontEndArtPlay, AMetOrderOnTheBriefingIsReadable) {
  struct Route {
    const char* name;
    bool headquartersFirst;
  };
  for (const Route& r : {Route{"from the map view", false}, Route{"from the headquarters' page", true}}) {
    SCOPED_TRACE(r.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      HOUSE* diner = nullptr;
      ASSERT_NO_FATAL_FAILURE(play::BuildTheFirstDiner(p, &diner));
      if (r.headquartersFirst) ASSERT_NO_FATAL_FAILURE(OpenTheHeadquartersPage(p));
      ASSERT_TRUE(p.ClickButton(BriefingPage));
      ASSERT_TRUE(p.WaitForMode(gmBriefing2));
      ASSERT_TRUE(p.WaitForText("Have the tenant turn out workers.", 3000));
      p.Frames(2);
      ASSERT_EQ(ObjectiveFlags[0], 1) << "the diner stands";
      ASSERT_EQ(ObjectiveFlags[1], 0) << "the diner is not let yet";
      CheckScreen(p, std::string("briefing with an order met ") + r.name, {"Your orders"});
      // Each order's own line of the briefing's text (the title, a blank line, then the orders).
      const std::optional<ScreenRect> text = p.WhereIs("Build a diner.");
      ASSERT_TRUE(text);
      const Picture shot = p.Screen();
      const int32_t line = pBodyFont->lineHeight;
      const struct {
        const char* order;
        int32_t line;
      } orders[] = {{"met", 2}, {"still to do", 3}};
      for (const auto& o : orders)
        EXPECT_GE(CaptionContrast(shot, {text->x, text->y + o.line * line, text->w, line}), 4.5)
            << "the order " << o.order << " is hard to read";
    });
  }
}

// The menu buttons' bevel lightens the picture's pixels on its left and
// bottom edges once: however long the menu shows, no dark pixel of the
// picture there turns into a glaring speck of one full channel.
TEST(FrontEndArtPlay, TheMenuBevelLightensThePictureOnce) {
  PlayGame({}, [](Player& p) {
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.WaitForText("New campaign"));
    p.Frames(120);
    const Picture shot = p.Screen();
    int32_t edge = 0, specks = 0;
    for (int32_t code : {mcCampaign, mcLoadGame, mcNetworkGame, mcOptions, mcTitle, mcQuit}) {
      const auto r = p.ButtonRect(code);
      ASSERT_TRUE(r.has_value()) << code;
      std::vector<std::pair<int32_t, int32_t>> lit;
      for (int32_t y = r->y; y < r->y + r->h; y++) lit.push_back({r->x, y}), lit.push_back({r->x + 1, y});
      for (int32_t x = r->x + 2; x < r->x + r->w; x++) lit.push_back({x, r->y + r->h - 1}), lit.push_back({x, r->y + r->h - 2});
      for (const auto& [x, y] : lit) {
        const uint32_t c = shot.at(x, y);
        const uint32_t ch[3] = {c >> 16 & 255, c >> 8 & 255, c & 255};
        const uint32_t hi = std::max({ch[0], ch[1], ch[2]}), lo = std::min({ch[0], ch[1], ch[2]});
        edge++;
        specks += hi >= 240 && lo <= 16;
      }
    }
    EXPECT_LT(specks, edge / 100) << specks << " of the bevel's " << edge << " pixels glare";
  });
}

// The story's letters fly in and scroll up inside their box over the first
// chapter's animation: two frames apart, the box holds no trail of letters
// (a column of the box's pixels left as one frame drew it and the next
// frame drew over it in a streak).
TEST(FrontEndArtPlay, TheStoryScrollsOverABoxPaintedEveryFrame) {
  PlayGame({}, [](Player& p) {
    ASSERT_TRUE(play::ToMainMenu(p));
    // The menu shows the story when left alone.
    ASSERT_TRUE(p.WaitForMode(gmIntroText, 20000));
    p.Frames(60);
    ASSERT_EQ(p.Mode(), gmIntroText);
    const Picture a = p.Screen();
    p.Frames(30);
    ASSERT_EQ(p.Mode(), gmIntroText);
    const Picture b = p.Screen();
    // The box's background: the colour of most of its pixels in each row;
    // the letters are what differs from it. Letters scrolling over a box
    // painted afresh cover a little of it; letters left behind add up frame
    // after frame into trails over much of it.
    constexpr int32_t X = 32, Y = 405, W = 736, H = 187;
    auto covered = [&](const Picture& pic) {
      int32_t n = 0;
      for (int32_t y = Y; y < Y + H; y++) {
        std::map<uint32_t, int32_t> count;
        for (int32_t x = X; x < X + W; x++) count[pic.at(x, y)]++;
        int32_t most = 0;
        for (const auto& [c, k] : count) most = std::max(most, k);
        n += W - most;
      }
      return n;
    };
    const int32_t before = covered(a), after = covered(b);
    EXPECT_GT(before, 0) << "no letters in the story's box";
    EXPECT_LT(before, W * H / 10) << "letters leave trails in the story's box";
    EXPECT_LT(after, W * H / 10) << "letters leave trails in the story's box";
    EXPECT_GT(ShareDiffering(a, b), 0.001) << "the story does not move";
  });
}

// A line that scrolls out over the top of the story's box goes with it: the
// rows above the box show the chapter's picture as they did before any line
// got there, with no smear of the letters' tops left behind.
TEST(FrontEndArtPlay, TheStorysLinesLeaveNothingAboveItsBox) {
  PlayGame({}, [](Player& p) {
    ASSERT_TRUE(play::ToMainMenu(p));
    ASSERT_TRUE(p.WaitForMode(gmIntroText, 20000));
    p.Frames(20);
    ASSERT_EQ(p.Mode(), gmIntroText);
    const Picture before = p.Screen();
    // Lines start every 27 frames at the box's foot; the first rises out of
    // its top shortly before the story ends. Its last picture:
    constexpr int32_t BoxTop = 405, Above = 48;
    Picture after = before;
    bool reachedTop = false;
    for (int32_t i = 0; i < 2000 && p.Mode() == gmIntroText; i++) {
      after = p.Screen();
      for (int32_t y = BoxTop; y < BoxTop + 8 && !reachedTop; y++)
        for (int32_t x = 0; x < 800 && !reachedTop; x++) reachedTop = before.at(x, y) != after.at(x, y);
      p.Frames(1);
    }
    Keep(after, "story");
    ASSERT_TRUE(reachedTop) << "no line reached the top of the story's box";
    int32_t left = 0, rowsHit = 0;
    for (int32_t y = BoxTop - Above; y < BoxTop; y++) {
      int32_t inRow = 0;
      for (int32_t x = 0; x < 800; x++) inRow += before.at(x, y) != after.at(x, y);
      left += inRow;
      rowsHit += inRow > 0;
    }
    EXPECT_EQ(left, 0) << left << " pixels of the " << Above << " rows above the story's box changed, in " << rowsHit
                       << " rows";
  });
}

}  // namespace
