// Steps that several of the play tests take the way a player takes them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/game_state.h"
#include "game/team_data.h"
#include "platform/mode_stack.h"
#include "sim/map_cursor.h"
#include "support/player.h"
#include "ui/front_end.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"

namespace play {

// The set-up screen's buttons.
enum SetUp : int32_t { GangPictureFirst = 800, DifficultyFirst = 812, Start = 816 };
// The control panel's page buttons.
enum Page : int32_t { HeadquartersPage = 541, TenantsPage = 724, BuildPage = 656, OptionsPage = 527 };

// From the title to the map view of the campaign's first mission: the title
// skipped with keys, New campaign, the gang and the difficulty picked, Start,
// then Continue on the map intro and on the briefing.
inline void StartCampaign(Player& p, int32_t gang = 1, int32_t difficulty = 0) {
  while (p.Mode() == gmShowTitle) p.Key(SDLK_SPACE);
  ASSERT_TRUE(p.WaitForMode(gmMainMenu));
  ASSERT_TRUE(p.ClickButton(mcCampaign));
  ASSERT_TRUE(p.WaitForMode(gmNetGame));
  ASSERT_TRUE(p.ClickButton(GangPictureFirst + gang));
  ASSERT_TRUE(p.ClickButton(DifficultyFirst + difficulty));
  ASSERT_TRUE(p.ClickButton(Start));
  for (int32_t screen : {gmMapIntro, gmBriefing}) {
    ASSERT_TRUE(p.WaitForMode(screen));
    ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(mcContinue).has_value(); }, 3000, "Continue"));
    ASSERT_TRUE(p.ClickButton(mcContinue));
  }
  ASSERT_TRUE(p.WaitForMode(gmScrollMap));
}

// The estate the player starts on: the block of the headquarters.
inline const HBlk& HomeEstate() { return HBlkList[TeamRecords[MyTeam].HQ->hblk]; }

// The estate agent open with the kind chosen in its list by the Down and Up keys.
inline void ChooseKind(Player& p, int32_t kind) {
  if (p.Mode() != gmEstateAgent) {
    ASSERT_TRUE(p.ClickButton(BuildPage));
    ASSERT_TRUE(p.WaitForMode(gmEstateAgent));
  }
  for (int32_t i = 0; i < 60 && CurrHouseNo < kind; i++) p.Key(SDLK_DOWN);
  for (int32_t i = 0; i < 60 && CurrHouseNo > kind; i++) p.Key(SDLK_UP);
  ASSERT_EQ(CurrHouseNo, kind);
}

// The pointer moved over the map cell.
inline bool PointAt(Player& p, int32_t cx, int32_t cy) {
  const std::optional<ScreenRect> at = p.CellOnScreen(cx, cy);
  if (!at) return false;
  p.MoveTo(at->cx(), at->cy());
  return true;
}

// A click on the map cell.
inline bool ClickCell(Player& p, int32_t cx, int32_t cy) {
  const std::optional<ScreenRect> at = p.CellOnScreen(cx, cy);
  if (!at) return false;
  p.Click(at->cx(), at->cy());
  return true;
}

// Whether a shown text holds the words, however its lines were broken (the
// runs of spaces a line break leaves count as one).
inline bool ShowsWrapped(const Player& p, const std::string& words) {
  auto squeeze = [](const std::string& t) {
    std::string out;
    for (char c : t)
      if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
  };
  for (const ShownText& t : p.Texts()) {
    std::string plain;
    for (char c : t.text) plain += uint8_t(c) < 32 ? ' ' : c;
    if (squeeze(plain).find(words) != std::string::npos) return true;
  }
  return false;
}

// A cell of the home estate near its edge, with room round it for a diner's plot.
struct Cell {
  int32_t x, y;
};
inline Cell DinerCell() {
  const HBlk& home = HomeEstate();
  return {home.x0 + 6, home.y0 + 4};
}

// A diner's site bought at that cell as a player buys it: the kind picked, the
// plot placed and dragged a cell, bought, and the map back. False when a step
// did not come about.
inline bool BuyDinerSite(Player& p) {
  ChooseKind(p, HK_DINER1);
  const Cell c = DinerCell();
  bool done = ClickCell(p, c.x, c.y) && PointAt(p, c.x + 1, c.y + 1);
  for (int32_t i = 0; i < 3 && done; i++) done = ClickCell(p, c.x, c.y);
  return done && p.WaitForMode(gmScrollMap);
}

// The installation's settings file with one of its lines changed.
inline void ChangeSetting(const std::filesystem::path& folder, const std::string& from, const std::string& to) {
  const std::filesystem::path file = folder / "SETTINGS" / "SYSTEM.INI";
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace play
