// Saved games as a player meets them: a damaged slot shows as damaged on the
// Load screen, and choosing it says it cannot be loaded and leaves the program
// running; a lost mission is played again from its start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/housekeeping.h"
#include "game/team_money.h"
#include "platform/mode_stack.h"
#include "play_steps.h"
#include "support/player.h"
#include "ui/front_end.h"
#include "world/saved_slots.h"
#include "world/team_data.h"
#include "world/world_state.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The saved-game folder of the installation, in the letter case it has.
fs::path SlotFolder(const Player& p) {
  for (const auto& e : fs::directory_iterator(p.Folder()))
    if (e.is_directory()) {
      std::string n = e.path().filename().string();
      for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
      if (n == "SAVEGAME") return e.path();
    }
  return p.Folder() / "SAVEGAME";
}

constexpr int32_t SetUpStart = 816;  // the game set-up screen's Start

// Through the set-up, introduction and briefing screens into the map view.
void IntoTheMap(Player& p) {
  for (int32_t i = 0; i < 100 && p.Mode() != gmScrollMap; i++) {
    p.Frames(10);
    if (p.Mode() == gmNetGame) p.ClickButton(SetUpStart);
    else if (p.ButtonRect(mcContinue)) p.ClickButton(mcContinue);
  }
  ASSERT_EQ(p.Mode(), gmScrollMap);
}

// From the title into the map view of the campaign's first mission.
void StartCampaign(Player& p) {
  ASSERT_TRUE(play::ToMainMenu(p));
  ASSERT_TRUE(p.ClickButton(mcCampaign));
  IntoTheMap(p);
}

constexpr int32_t PanelOptions = 527;  // the game panel's Options button

// From the map view through the panel's Options into the in-game options.
void OpenOptions(Player& p) {
  for (int32_t i = 0; i < 4 && !p.ButtonRect(PanelOptions); i++) {
    p.Key(SDLK_ESCAPE);  // a message box up first
    p.Frames(10);
  }
  ASSERT_TRUE(p.ClickButton(PanelOptions));
  ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
}

// Saved from the in-game options into the slot under the name; back in them.
void SaveInSlot(Player& p, int32_t slot, const std::string& name) {
  ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcSaveGame).has_value(); }, 300, "the Save button"));
  ASSERT_TRUE(p.ClickButton(mcSaveGame));
  ASSERT_TRUE(p.WaitForMode(gmSaveGame));
  ASSERT_TRUE(p.ClickButton(mcSlotFirst + slot));
  p.Frames(3);
  for (int32_t i = 0; i < 12; i++) p.Key(SDLK_BACKSPACE);
  p.Type(name);
  p.Key(SDLK_RETURN);
  ASSERT_TRUE(p.WaitForMode(gmInGameOpts));
}

// Out of the in-game options, leaving the game, into the main menu.
void LeaveToMenu(Player& p) {
  ASSERT_TRUE(p.ClickButton(mcLeaveGame));
  for (int32_t i = 0; i < 20 && p.Mode() != gmMainMenu; i++) {
    p.Frames(10);
    if (p.Shows("?")) p.Key(SDLK_y);
  }
  ASSERT_TRUE(p.WaitForMode(gmMainMenu));
}

void OpenLoadScreen(Player& p) {
  ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcLoadGame).has_value(); }, 300, "the Load button"));
  ASSERT_TRUE(p.ClickButton(mcLoadGame));
  ASSERT_TRUE(p.WaitForMode(gmLoadGame));
}

// A slot damaged inside and one written by another build: the Load screen
// shows both as damaged saved games, and choosing either says in a player's
// words that it cannot be loaded, without the program's reason; the program
// runs on and a good slot still loads.
TEST(SavedGamesPlay, ADamagedSlotShowsAsDamagedAndChoosingItKeepsTheProgramRunning) {
  struct Damage {
    int32_t slot;
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* said;
  };
  const Damage damages[] = {
      {3, "a map tile out of range",
       [](std::vector<uint8_t>& bytes) {
         const int64_t maps = SlotSectionAt(bytes.data(), bytes.size(), ssMaps);
         ASSERT_GT(maps, 0);
         bytes[size_t(maps) + 8] = 0xFF;
         bytes[size_t(maps) + 9] = 0x1F;
       },
       "This saved game is damaged and cannot be loaded."},
      {5, "another build's number", [](std::vector<uint8_t>& bytes) { bytes[4] ^= 0x5A; },
       "This saved game was made by another version of the game and cannot be loaded."},
  };
  PlayGame({}, [&](Player& p) {
    StartCampaign(p);
    OpenOptions(p);
    for (const Damage& d : damages) SaveInSlot(p, d.slot, "estate" + std::to_string(d.slot));
    SaveInSlot(p, 4, "kept");
    LeaveToMenu(p);
    for (const Damage& d : damages) {
      const fs::path file = SlotFolder(p) / ("SLOT" + std::to_string(d.slot) + ".DAT");
      auto bytes = ReadBytes(file);
      d.change(bytes);
      WriteBytes(file, bytes);
    }

    OpenLoadScreen(p);
    EXPECT_TRUE(p.WaitForText("Damaged saved game")) << p.TextDump();
    for (const Damage& d : damages) {
      SCOPED_TRACE(d.what);
      EXPECT_FALSE(p.Shows("estate" + std::to_string(d.slot)));
      ASSERT_TRUE(p.ClickButton(mcSlotFirst + d.slot));
      EXPECT_TRUE(p.WaitFor([&] { return play::ShowsWrapped(p, d.said); }, 600, d.said)) << p.TextDump();
      for (const char* inner : {"map tile", "damaged (", "version of the game)"}) EXPECT_FALSE(play::ShowsWrapped(p, inner)) << inner;
      p.Key(SDLK_SPACE);
      p.Frames(10);
      EXPECT_EQ(p.Mode(), gmLoadGame);
      EXPECT_FALSE(play::ShowsWrapped(p, d.said)) << p.TextDump();
    }
    EXPECT_TRUE(p.Shows("kept"));
    // A good slot still loads.
    ASSERT_TRUE(p.ClickButton(mcSlotFirst + 4));
    IntoTheMap(p);
  });
}

// A saved game with one byte changed inside its records, as a disk may leave
// it: the file has no checksum, so some such games load. Each one, chosen
// through the Load screen, is either refused in the player's words or loads
// and plays on for days without the program ending.
TEST(SavedGamesPlay, AGameWithAByteChangedInItsRecordsIsRefusedOrPlaysOn) {
  struct Change {
    uint32_t section;
    const char* name;
  };
  const Change sections[] = {{ssTeams, "team records"}, {ssHouses, "house records"},
                             {ssOppns, "object records"}, {ssHBlks, "house blocks"}};
  PlayGame({}, [&](Player& p) {
    StartCampaign(p);
    ASSERT_TRUE(p.WaitDays(2));
    OpenOptions(p);
    SaveInSlot(p, 3, "estate");
    LeaveToMenu(p);
    const fs::path file = SlotFolder(p) / "SLOT3.DAT";
    const std::vector<uint8_t> good = ReadBytes(file);
    int64_t starts[5];
    for (size_t i = 0; i < 4; i++) starts[i] = SlotSectionAt(good.data(), good.size(), sections[i].section);
    starts[4] = SlotSectionAt(good.data(), good.size(), ssTubes);
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state] {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      return uint32_t(state >> 11);
    };
    int32_t loaded = 0, refused = 0;
    for (size_t i = 0; i < 4; i++) {
      ASSERT_GT(starts[i], 0) << sections[i].name;
      ASSERT_GT(starts[i + 1], starts[i]) << sections[i].name;
      for (int32_t k = 0; k < 3; k++) {
        const size_t at = size_t(starts[i]) + next() % size_t(starts[i + 1] - starts[i]);
        const uint8_t flip = uint8_t(1u << (next() % 8));
        const std::string what = std::string(sections[i].name) + ": byte " + std::to_string(at) + " ^ " +
                                 std::to_string(flip);
        SCOPED_TRACE(what);
        std::vector<uint8_t> bad = good;
        bad[at] ^= flip;
        WriteBytes(file, bad);
        OpenLoadScreen(p);
        ASSERT_TRUE(p.ClickButton(mcSlotFirst + 3));
        p.Frames(10);
        if (p.Mode() == gmLoadGame) {
          EXPECT_TRUE(play::ShowsWrapped(p, "cannot be loaded.")) << p.TextDump();
          refused++;
          p.Key(SDLK_SPACE);
          p.Frames(5);
          ASSERT_TRUE(p.ClickButton(mcBack));
          ASSERT_TRUE(p.WaitForMode(gmMainMenu));
          continue;
        }
        IntoTheMap(p);
        EXPECT_TRUE(p.WaitDays(3)) << what;
        loaded++;
        OpenOptions(p);
        LeaveToMenu(p);
      }
    }
    std::printf("games with a byte changed: %d loaded and played on, %d refused\n", loaded, refused);
  });
}

// The pixels of the left part of a rectangle (the pointer kept off it) that differ between two pictures.
int32_t Changed(const Picture& a, const Picture& b, const ScreenRect& r, int32_t width) {
  int32_t n = 0;
  for (int32_t y = r.y; y < r.y + r.h; y++)
    for (int32_t x = r.x; x < r.x + width; x++) n += a.at(x, y) != b.at(x, y);
  return n;
}

TEST(SavedGamesPlay, ALostMissionIsPlayedAgainFromItsStartOnTheLoadScreen) {
  PlayGame({}, [&](Player& p) {
    StartCampaign(p);
    const int32_t level = LevelNo, startDay = GameTime, startCash = GetTeamCash(MyTeam);
    ASSERT_TRUE(p.WaitDays(3));
    ASSERT_GT(GameTime, startDay);
    // The gang deep in debt these four months (the test stands in for a player's spending).
    TeamRecords[MyTeam].Cash = BankruptCash * 100;
    Flags[FlagBankruptSince + MyTeam] = GameTime - BankruptDays + 1;
    ASSERT_TRUE(p.WaitForMode(gmShowEndGame, 200000)) << "mode " << p.Mode();
    ASSERT_TRUE(p.WaitForText("Continue", 3000));
    ASSERT_TRUE(p.ClickButton(mcContinue));
    ASSERT_TRUE(p.WaitForMode(gmMainMenu, 6000)) << "mode " << p.Mode();
    OpenLoadScreen(p);
    ASSERT_TRUE(p.WaitForText("The start of the mission")) << p.TextDump();
    const auto row = p.ButtonRect(mcSlotFirst + AutoSaveSlot);
    ASSERT_TRUE(row.has_value()) << "the mission start's row is a slot button of the Load screen";
    // The row lights up under the pointer.
    p.MoveTo(790, 590);
    p.Frames(5);
    const Picture away = p.Screen();
    p.MoveTo(row->x + row->w - 8, row->cy());
    p.Frames(5);
    EXPECT_GT(Changed(away, p.Screen(), *row, row->w - 60), 0) << "the row does not light up";
    ASSERT_TRUE(p.ClickButton(mcSlotFirst + AutoSaveSlot));
    IntoTheMap(p);
    EXPECT_EQ(LevelNo, level);
    EXPECT_EQ(GameTime, startDay) << "the mission's start, not the day it was lost";
    EXPECT_EQ(GetTeamCash(MyTeam), startCash);
    EXPECT_EQ(Flags[FlagBankruptSince + MyTeam], 0);
    ASSERT_TRUE(p.WaitDays(2)) << "the mission plays again";
  });
}

}  // namespace
