// Saved games as a player meets them: a damaged slot shows as damaged on the
// Load screen, and choosing it says why and leaves the program running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/mode_stack.h"
#include "play_steps.h"
#include "support/player.h"
#include "ui/front_end.h"
#include "world/saved_slots.h"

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

TEST(SavedGamesPlay, ADamagedSlotShowsAsDamagedAndChoosingItKeepsTheProgramRunning) {
  PlayGame({}, [&](Player& p) {
    StartCampaign(p);
    OpenOptions(p);
    SaveInSlot(p, 3, "estate");
    SaveInSlot(p, 4, "kept");
    LeaveToMenu(p);
    // The map's first tile number goes out of the map's tile range.
    auto bytes = ReadBytes(SlotFolder(p) / "SLOT3.DAT");
    const int64_t maps = SlotSectionAt(bytes.data(), bytes.size(), ssMaps);
    ASSERT_GT(maps, 0);
    bytes[size_t(maps) + 8] = 0xFF;
    bytes[size_t(maps) + 9] = 0x1F;
    WriteBytes(SlotFolder(p) / "SLOT3.DAT", bytes);

    OpenLoadScreen(p);
    EXPECT_TRUE(p.WaitForText("Damaged: map tile")) << p.TextDump();
    EXPECT_FALSE(p.Shows("estate"));
    ASSERT_TRUE(p.ClickButton(mcSlotFirst + 3));
    EXPECT_TRUE(p.WaitForText("The saved game is damaged (map tile)")) << p.TextDump();
    p.Key(SDLK_SPACE);
    p.Frames(10);
    EXPECT_EQ(p.Mode(), gmLoadGame);
    EXPECT_FALSE(p.Shows("The saved game is damaged")) << p.TextDump();
    EXPECT_TRUE(p.Shows("kept"));
    // A good slot still loads.
    ASSERT_TRUE(p.ClickButton(mcSlotFirst + 4));
    IntoTheMap(p);
  });
}

}  // namespace
