// Fights on a campaign map with the generated data set: one man's blows on
// another all tell, each one taking strength, though the man he strikes hits
// back (an exchange, where a struck man swings again as soon as he stops
// reeling: the shortest gap between one man's blows).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign_fixture.h"
#include "game/housekeeping.h"
#include "world/team_ids.h"

namespace {

using campaign::Me;
using campaign::Mission;

struct Blows {
  int32_t count = 0;      // blows the victim took
  int32_t told = 0;       // of them, blows that took strength
  std::string gaps;       // ticks between blows, "-" after one that did not tell
};

// Runs the game until the victim is down or out of the fight (at most
// `days` days), noting every blow the attacker lands: a blow sets the
// victim's lastrecoiltime, a knock-out blow knocks it out instead. A blow
// tells when it takes the attacker's force (or all that is left); a blow of
// the victim's own costs it less than that.
Blows Watch(Mission& m, OPPN* victim, OPPN* attacker, int32_t days) {
  Blows b;
  const int32_t id = victim->id, end = LoopCounter + days * SubTicksPerDay();
  int32_t last = victim->lastrecoiltime, at = last;
  while (LoopCounter < end && victim->id == id && victim->htk > 0 && attacker->htk > 0) {
    const int32_t htk = victim->htk;
    m.RunTicks(1);
    if (victim->id != id) break;
    const bool knockedOut = victim->htk == 0 && (victim->flags & 0x4000000);
    if (victim->lastrecoiltime == last && !knockedOut) continue;
    const bool told = htk - victim->htk >= std::min(attacker->force, htk);
    b.count++;
    b.told += told;
    b.gaps += " " + std::to_string(LoopCounter - at) + (told ? "" : "-");
    last = victim->lastrecoiltime;
    at = LoopCounter;
  }
  return b;
}

struct Exchange {
  const char* name;
  int32_t tool;    // the player's gangster's weapon, bought at the tool shop
  int32_t victim;  // the rival man's type
};

// The player's gangster with each weapon attacks a rival Worker, Fixer and
// Gangster, who attacks him back: every blow of the gangster tells.
TEST(Fights, EveryBlowOfAGangstersWeaponTellsInAnExchange) {
  const Exchange cases[] = {
      {"knife on a Worker", TOOL_GKNIFE, ctWorker},     {"knife on a Fixer", TOOL_GKNIFE, ctFixer},
      {"knife on a Gangster", TOOL_GKNIFE, ctGangster}, {"pistol on a Worker", TOOL_GPISTOL, ctWorker},
      {"pistol on a Fixer", TOOL_GPISTOL, ctFixer},     {"pistol on a Gangster", TOOL_GPISTOL, ctGangster},
      {"shotgun on a Worker", TOOL_GSHOTGUN, ctWorker}, {"shotgun on a Fixer", TOOL_GSHOTGUN, ctFixer},
      {"shotgun on a Gangster", TOOL_GSHOTGUN, ctGangster}, {"Uzi on a Worker", TOOL_GUZI, ctWorker},
      {"Uzi on a Fixer", TOOL_GUZI, ctFixer},           {"Uzi on a Gangster", TOOL_GUZI, ctGangster},
  };
  for (const Exchange& c : cases) {
    SCOPED_TRACE(c.name);
    Mission m(30);
    m.RunDays(2);  // the clock well past any man's recoil time
    int32_t x, y;
    ASSERT_TRUE(campaign::OpenGround(&x, &y));
    OPPN* mine = CreateChar(Me, ctGangster, x, y);
    OPPN* rival = CreateChar(Mission::Slot(2), c.victim, x + 12, y);
    ASSERT_TRUE(mine && rival);
    m.Queue({cmdBuyTool, uint16_t(OppnIndex(mine)), uint16_t(mine->id), uint16_t(c.tool)});
    m.RunTicks(3);
    ASSERT_EQ(mine->tool, c.tool);
    m.Queue({cmdAttack, uint16_t(OppnIndex(rival)), uint16_t(rival->id), uint16_t(mine->id), uint16_t(OppnIndex(mine)), 0});
    m.Queue({cmdAttack, uint16_t(OppnIndex(mine)), uint16_t(mine->id), uint16_t(rival->id), uint16_t(OppnIndex(rival)), 0});
    const int32_t rivalBlows = mine->lastrecoiltime;
    const Blows b = Watch(m, rival, mine, 30);
    EXPECT_NE(mine->lastrecoiltime, rivalBlows) << "the rival hit back";
    EXPECT_GE(b.count, 2) << b.gaps;
    EXPECT_EQ(b.told, b.count) << "gaps:" << b.gaps;
    EXPECT_TRUE(rival->htk == 0 || mine->htk == 0) << "one of them went down within 30 days";
  }
}

// A police officer struck by a rival's man strikes back: every one of his
// blows tells on a Worker, a Fixer and a Gangster.
TEST(Fights, EveryBlowOfAnOfficerTellsInAnExchange) {
  for (int32_t type : {ctWorker, ctFixer, ctGangster}) {
    SCOPED_TRACE(CharTypes[type].name);
    Mission m(30);
    m.RunDays(2);
    int32_t x, y;
    ASSERT_TRUE(campaign::OpenGround(&x, &y));
    OPPN* officer = CreateChar(TEAM_COUNCIL, ctPolice, x, y);
    OPPN* rival = CreateChar(Mission::Slot(2), type, x + 12, y);
    ASSERT_TRUE(officer && rival);
    ASSERT_EQ(officer->tool, TOOL_POLICE);
    m.Queue({cmdAttack, uint16_t(OppnIndex(officer)), uint16_t(officer->id), uint16_t(rival->id), uint16_t(OppnIndex(rival)), 0});
    const Blows b = Watch(m, rival, officer, 30);
    EXPECT_GE(b.count, 2) << b.gaps;
    EXPECT_EQ(b.told, b.count) << "gaps:" << b.gaps;
  }
}

}  // namespace
