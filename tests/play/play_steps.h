// Steps that several of the play tests take the way a player takes them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/team_money.h"
#include "platform/mode_stack.h"
#include "sim/char_types.h"
#include "net/net_game_setup.h"
#include "sim/map_cursor.h"
#include "support/player.h"
#include "ui/front_end.h"
#include "ui/ui_state.h"
#include "world/chain_walks.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kind_ids.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/oppn.h"
#include "world/team_data.h"

namespace play {

// The set-up screen's Join label of the browse list's entry of the game of
// the name (the entries' labels follow the first's); the first entry's while
// the game is not listed.
inline int32_t JoinLabelOf(const std::string& game) {
  constexpr int32_t FirstJoinLabel = 822;
  for (int32_t e = 0; e < 4; e++)
    if (SessionEntries[e].InUse && game == SessionEntries[e].Title) return FirstJoinLabel + e;
  return FirstJoinLabel;
}

// The set-up screen's buttons.
enum SetUp : int32_t { GangPictureFirst = 800, DifficultyFirst = 812, Start = 816 };
// The control panel's page buttons.
enum Page : int32_t { HeadquartersPage = 541, TenantsPage = 724, BuildPage = 656, OptionsPage = 527 };

// Past the logos and the title to the main menu, each picture cut short with
// a key; false when the menu does not come.
inline bool ToMainMenu(Player& p) {
  while (p.Mode() == gmShowTitle) p.Key(SDLK_SPACE);
  return p.WaitForMode(gmMainMenu);
}

// From the title to the map view of the campaign's first mission: the title
// skipped with keys, New campaign, the gang and the difficulty picked, Start,
// then Continue on the map intro and on the briefing.
inline void StartCampaign(Player& p, int32_t gang = 1, int32_t difficulty = 0) {
  ASSERT_TRUE(play::ToMainMenu(p));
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

// From the set-up screen (Start pressed there) or a screen after it on to the
// map view: Continue on every cinematic screen; false when the map view does
// not show.
inline bool OnToTheMap(Player& p) {
  for (int32_t i = 0; i < 40 && p.Mode() != gmScrollMap; i++) {
    const int32_t m = p.Mode();
    if (m == gmNetGame) p.ClickButton(Start);
    else if ((m == gmMapIntro || m == gmBriefing || m == gmBriefing2) && p.ButtonRect(mcContinue))
      p.ClickButton(mcContinue);  // once its film has played and it shows
    p.Frames(30);
  }
  return p.Mode() == gmScrollMap;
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

// The player's newest house of a kind (the last in the house list), or null.
inline HOUSE* MyNewestHouse(int32_t kind) {
  HOUSE* found = nullptr;
  for (HOUSE* h = FirstHouse(); h; h = NextHouse(h))
    if (h->team == MyTeam && h->kind == kind) found = h;
  return found;
}

// The diner picked at the estate agent and its plot put at DinerCell (the
// door turned to the nearest edge), the pointer moved off and back. False
// when a step did not come about.
inline bool PlaceTheDinerPlot(Player& p) {
  ChooseKind(p, HK_DINER1);
  const Cell c = DinerCell();
  return ClickCell(p, c.x, c.y) && PointAt(p, c.x + 1, c.y + 1) && PointAt(p, c.x, c.y);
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

// The player's men out on the map: workers outside, alive.
inline std::vector<OPPN*> WorkersOutside() {
  std::vector<OPPN*> out;
  for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o; o = o->nextteam.get())
    if (o->oppntype == ctWorker && !o->sqf_inhouse && o->htk > 0) out.push_back(o);
  return out;
}

// The panel buttons of the first diner's steps.
enum FirstDinerButton : int32_t {
  ReturnHome = 559, MakeTenant = 701, MakeFixer = 699, Back = 565, TenantRows = 728, OpenHouse = 727, NewTenant = 604,
  FirstClass = 605, BuyTenant = 630
};

// The first house of the tenants' list opened and let to the first class
// once a tenant of it can be bought; ends on the house's data screen.
inline void LetFromTheTenantsList(Player& p) {
  ASSERT_TRUE(p.ClickButton(play::TenantsPage));
  ASSERT_TRUE(p.WaitForMode(gmViewTenants));
  ASSERT_TRUE(p.ClickArea(TenantRows));
  ASSERT_TRUE(p.ClickButton(OpenHouse));
  ASSERT_TRUE(p.WaitForMode(gmHouseData));
  ASSERT_TRUE(p.ClickButton(NewTenant));
  ASSERT_TRUE(p.WaitForMode(gmAssignTenant));
  ASSERT_TRUE(p.ClickArea(FirstClass));
  ASSERT_TRUE(p.WaitFor([&] { return p.ButtonRect(BuyTenant).has_value(); }, 1200, "a tenant to buy"));
  ASSERT_TRUE(p.ClickButton(BuyTenant));
  ASSERT_TRUE(p.WaitForMode(gmHouseData));
}

// Mission 1's first diner, as a player who knows the way gets it built from
// the map view: one worker sent home and made a tenant; the diner's plot put
// by the estate's edge, dragged out for a big garden (or, with bigGarden
// false, bought as it was put down) and bought; the other worker sent to
// build it. Ends on the map view with *built the complete, empty diner and a
// tenant waiting at the headquarters.
inline void BuildTheFirstDiner(Player& p, HOUSE** built, bool bigGarden = true) {
  *built = nullptr;
  const int32_t firstDay = p.Day();
  // The gang's two workers come out of the headquarters; one is clicked on
  // and sent back in.
  ASSERT_TRUE(p.WaitFor([] { return WorkersOutside().size() >= 2; }, 200, "the workers out of the headquarters"));
  OPPN* w = WorkersOutside()[0];
  ASSERT_TRUE(play::ClickCell(p, w->xpos / 16, w->ypos / 16));
  ASSERT_TRUE(p.ClickButton(ReturnHome));

  // The diner: the plot put by the estate's edge, the door facing it, then
  // dragged out for a big garden (short of the headquarters' plot), and bought.
  play::ChooseKind(p, HK_DINER1);
  const HBlk& home = play::HomeEstate();
  const int32_t cx = home.x0 + 7, cy = home.y0 + 4;
  ASSERT_TRUE(play::ClickCell(p, cx, cy));
  ASSERT_TRUE(play::PointAt(p, cx + 1, cy + 1));
  ASSERT_TRUE(play::PointAt(p, cx, cy));
  ASSERT_TRUE(p.WaitForText("Move the plot where"));
  const std::optional<ScreenRect> from = p.CellOnScreen(cx, cy), to = p.CellOnScreen(cx - 6, cy + 10);
  ASSERT_TRUE(from && to);
  if (bigGarden) {
    p.Drag(from->cx(), from->cy(), to->cx(), to->cy());
    p.Click(to->cx(), to->cy());
    p.Click(to->cx(), to->cy());
  } else {
    for (int32_t i = 0; i < 3 && p.Mode() == gmEstateAgent; i++) p.Click(from->cx(), from->cy());
  }
  ASSERT_TRUE(p.WaitForMode(gmScrollMap));
  HOUSE* diner = MyNewestHouse(HK_DINER1);
  ASSERT_TRUE(diner) << "the diner's site is the player's";
  *built = diner;
  const HouseKind& k = HouseKinds[HK_DINER1];
  std::printf("the diner's plot: %d x %d cells, %d x %d at the least\n", diner->sizex + 1, diner->sizey + 1,
              k.footw + 4, k.footh + 4);
  if (bigGarden) EXPECT_GT(diner->extraarea, 0) << "the drag made the garden bigger than a diner's standard one";
  else EXPECT_LE(diner->extraarea, 0) << "the plot kept its least size";

  // The other worker clicked on and sent to the site with a right click.
  OPPN* builder = nullptr;
  for (OPPN* o : WorkersOutside())
    if (o != w) builder = o;
  ASSERT_TRUE(builder);
  ASSERT_TRUE(play::ClickCell(p, builder->xpos / 16, builder->ypos / 16));
  ASSERT_TRUE(p.WaitForText("Idle:"));
  const std::optional<ScreenRect> site = p.CellOnScreen(diner->cornerx, diner->cornery);
  ASSERT_TRUE(site);
  p.RightClick(site->cx(), site->cy());
  ASSERT_TRUE(p.WaitFor([&] { return builder->destSite.get() == diner || builder->currSite.get() == diner; }, 20,
                        "the worker on his way to the site"));

  // At home, the worker made a tenant on the headquarters' page.
  ASSERT_TRUE(p.WaitFor([&] { return w->sqf_inhouse != 0; }, 3000, "the worker at home"));
  ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
  ASSERT_TRUE(p.WaitForMode(gmHomebase));
  ASSERT_TRUE(p.ClickButton(MakeTenant));
  ASSERT_TRUE(p.WaitForText("New tenants on the way"));
  ASSERT_TRUE(p.ClickButton(Back));

  // The diner built.
  ASSERT_TRUE(p.WaitFor([&] { return (diner->FLAGS & HF_COMPLETE) != 0; }, 3000, "the diner built"));
  std::printf("the diner stood on day %d\n", p.Day() - firstDay);
}

// The first diner built as above, then opened from the tenants' list and
// let. Ends on the diner's data screen with *let the diner.
inline void LetTheFirstDiner(Player& p, HOUSE** let, bool bigGarden = true) {
  BuildTheFirstDiner(p, let, bigGarden);
  if (testing::Test::HasFatalFailure() || !*let) return;
  LetFromTheTenantsList(p);
}

// The man of the player's team of that type who is out and alive, if any.
inline OPPN* MyManOutside(int32_t type) {
  for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o; o = o->nextteam.get())
    if (o->oppntype == type && !o->sqf_inhouse && o->htk > 0) return o;
  return nullptr;
}

// The diner's site bought, a worker sent onto it with a right click until
// it stands, then the workers sent home and a fixer trained from them at the
// headquarters. Ends on the map view with the fixer out of the headquarters.
inline void BuildTheDinerAndTrainAFixer(Player& p, HOUSE** diner, OPPN** fixer) {
  *diner = nullptr;
  *fixer = nullptr;
  ASSERT_TRUE(BuyDinerSite(p));
  HOUSE* d = MyNewestHouse(HK_DINER1);
  ASSERT_TRUE(d);
  *diner = d;

  ASSERT_TRUE(p.WaitFor([] { return !WorkersOutside().empty(); }, 300, "a worker out"));
  OPPN* builder = WorkersOutside()[0];
  ASSERT_TRUE(ClickCell(p, builder->xpos / 16, builder->ypos / 16));
  ASSERT_TRUE(p.WaitForText("Idle:"));
  const std::optional<ScreenRect> site = p.CellOnScreen(d->cornerx, d->cornery);
  ASSERT_TRUE(site);
  p.RightClick(site->cx(), site->cy());
  ASSERT_TRUE(p.WaitFor([&] { return (d->FLAGS & HF_COMPLETE) != 0; }, 3000, "the diner built"));

  const int32_t needed = int32_t(MenNeededAtHQ(ctFixer, MyTeam));
  ASSERT_TRUE(p.WaitFor([&] { return int32_t(WorkersOutside().size()) >= needed; }, 600, "the workers out"));
  for (int32_t i = 0; i < needed; i++) {
    OPPN* w = WorkersOutside()[0];
    ASSERT_TRUE(p.WaitFor([&] { return ClickCell(p, w->xpos / 16, w->ypos / 16) && CurrOppn == w; }, 20,
                          "the worker picked"));
    ASSERT_TRUE(p.ClickButton(ReturnHome));
    ASSERT_TRUE(p.WaitFor([&] { return w->destSite.get() || w->sqf_inhouse; }, 20, "the worker going home"));
  }
  auto atHome = [] {
    int32_t n = 0;
    for (OPPN* o = TeamRecords[MyTeam].ManList.get(); o; o = o->nextteam.get())
      n += o->oppntype == ctWorker && o->sqf_inhouse;
    return n;
  };
  ASSERT_TRUE(p.WaitFor([&] { return atHome() >= needed; }, 3000, "the workers at home"));
  ASSERT_TRUE(p.ClickButton(HeadquartersPage));
  ASSERT_TRUE(p.WaitForMode(gmHomebase));
  ASSERT_TRUE(p.ClickButton(MakeFixer));
  ASSERT_TRUE(p.ClickButton(Back));
  ASSERT_TRUE(p.WaitFor([&] { return (*fixer = MyManOutside(ctFixer)) != nullptr; }, 6000, "the fixer out"));
}

// The man picked with a click on the map once he is out.
inline bool PickOnTheMap(Player& p, OPPN* man) {
  return p.WaitFor(
      [&] { return !man->sqf_inhouse && ClickCell(p, man->xpos / 16, man->ypos / 16) && CurrOppn == man; }, 600,
      "the man picked");
}

}  // namespace play
