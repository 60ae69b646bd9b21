// A ghost of the player's possessing a rival's man on a campaign map: the
// man goes over to the player's gang while the ghost holds him and back to
// his own when it lets go; the ghost hovers over him while it holds him and
// walks again after; in mission 40 a possessed gangster of slot 3 is what the
// mission asks for, and a possessed rival fixer beaten to death.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "game/mission_setup.h"
#include "media/sprite_numbers.h"
#include "sim/script_data.h"
#include "sim/subactions.h"
#include "sim/undes_acts.h"
#include "sim/undes_ids.h"
#include "support/kept_screen.h"
#include "ui/input_codes.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"

namespace {

using campaign::Me;
using campaign::Mission;

// Whether the ghost shows one of the first n frames of its type's animation a.
bool Shows(const OPPN* g, int32_t a, int32_t n) {
  for (int32_t f = 0; f < n; f++)
    if (g->frameno == spr::CharFrame(ctGhost, a, f)) return true;
  return false;
}

// A ghosts' abode of the team by the player's headquarters, its ghost sent
// out on the possession act and aimed at the man through the orders; true
// once the man is possessed.
bool Possess(Mission& m, int32_t team, OPPN* v) {
  HOUSE* abode = CreateMissionHouse(HK_GHOST, team, TeamRecords[Me].HQ->hblk, 2, 2, 0);
  if (!abode) return false;
  abode->FLAGS |= HF_PRODUCES;
  m.Queue({cmdCommandUndes, uint16_t(HouseIndex(abode)), uint16_t(abode->id), uint16_t(ACT_GHOST2_POSSESS)});
  m.RunTicks(12);
  OPPN* ghost = abode->tenantOppn;
  if (!ghost) return false;
  m.Queue({cmdTargetUndes, uint16_t(OppnIndex(ghost)), uint16_t(ghost->id), uint16_t(ACT_GHOST2_POSSESS),
           uint16_t(v->xpos), uint16_t(v->ypos)});
  for (int32_t t = 0; t < 4000 && !(v->flags & 0x200000); t++) m.RunTicks(1);
  return v->flags & 0x200000;
}

// The men selected, the pointer over the target in the map view and the
// right button pressed, as the player orders an attack; the words go out.
// The pointer, the map view and the map's origin are put back after.
void RightClickOn(const std::vector<OPPN*>& men, const OPPN* target) {
  ClearSelection(1);
  for (OPPN* g : men) SelectOppn(g);
  const bool ownPointer = !MousePointer;
  if (ownPointer) MousePointer = MousePointerInit();
  MousePointerObject* p = MousePointer;
  const KeptScreenPlaces screen;
  const int32_t keptX = Xorigin, keptY = Yorigin;
  MapViewX = 0, MapViewY = 0, MapViewW = 640, MapViewH = 432;
  Xorigin = (target->xpos >> 4) - 10;
  Yorigin = (target->ypos >> 4) + 10;
  const int32_t a = target->xpos - Xorigin * 16, b = target->ypos - Yorigin * 16;
  p->offsetX = a - b;
  p->offsetY = (a + b) / 2 - 8;
  p->hoveredCode = MapViewButton;
  SetCurrFunction();
  ProcessMapMouse(RightPressCode(MapViewButton));
  SendCommands();
  ClearSelection(1);
  Xorigin = keptX, Yorigin = keptY;
  screen.Restore();
  if (ownPointer) {
    MousePointerDelete(MousePointer);
    MousePointer = nullptr;
  }
}

TEST(GhostPossessionGame, TheVictimServesTheGhostsGangUntilItLetsGo) {
  struct Case {
    const char* name;
    int32_t slot, type;
    bool counted;  // mission 40's possession flag
  };
  const Case cases[] = {
      {"a gangster of slot 3", 3, ctGangster, true},
      {"a gangster of slot 4", 4, ctGangster, false},
      {"a worker of slot 3", 3, ctWorker, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mission m(40);
    HOUSE* abode = CreateMissionHouse(HK_GHOST, Me, TeamRecords[Me].HQ->hblk, 2, 2, 0);
    ASSERT_TRUE(abode);
    abode->FLAGS |= HF_PRODUCES;
    uint8_t* mark = campaign::AbodeMark(abode, ACT_GHOST2_POSSESS);
    ASSERT_TRUE(mark);
    const uint8_t marked = *mark;
    int32_t x, y;
    HouseDoorPosn(abode, &x, &y, 0);
    const int32_t team = m.Slot(c.slot);
    OPPN* v = CreateChar(team, c.type, x, y + 24);
    ASSERT_TRUE(v);
    m.Queue({cmdCommandUndes, uint16_t(HouseIndex(abode)), uint16_t(abode->id), uint16_t(ACT_GHOST2_POSSESS)});
    m.RunTicks(12);
    OPPN* ghost = abode->tenantOppn;
    ASSERT_TRUE(ghost) << "the ghost is out";
    m.Queue({cmdTargetUndes, uint16_t(OppnIndex(ghost)), uint16_t(ghost->id), uint16_t(ACT_GHOST2_POSSESS),
             uint16_t(v->xpos), uint16_t(v->ypos)});
    for (int32_t t = 0; t < 4000 && !(v->flags & 0x200000); t++) m.RunTicks(1);
    ASSERT_TRUE(v->flags & 0x200000) << "possessed";
    EXPECT_EQ(v->teamno, Me) << "goes over to the ghost's gang";
    EXPECT_EQ(Flags[132] != 0, c.counted);
    // The ghost holds him for its time (6000 of its steps, a step every few
    // ticks), hovering over him: its possessing script loops on its act
    // frames and it cannot be selected. Then it lets go and the act has
    // succeeded.
    EXPECT_FALSE(ghost->flags & 0x1) << "selectable while it holds him";
    int32_t held = 0, hovering = 0;
    bool shown[2] = {};
    for (int32_t t = 0; t < 24000 && (v->flags & 0x200000); t++) {
      m.RunTicks(1);
      if (ghost->subaction != satPossessPerson) continue;
      held++;
      const int64_t loop = ghost->seq_start.get() - PossessScript;
      if (loop >= 0 && loop < 8 && Shows(ghost, spr::CharSpecial, 2)) hovering++;
      for (int32_t f = 0; f < 2; f++) shown[f] |= ghost->frameno == spr::CharFrame(ctGhost, spr::CharSpecial, f);
    }
    EXPECT_GT(held, 6000);
    EXPECT_EQ(hovering, held) << "ticks of the hold spent in the possessing script";
    EXPECT_TRUE(shown[0] && shown[1]) << "both act frames";
    EXPECT_FALSE(v->flags & 0x200000) << "let go";
    EXPECT_EQ(v->teamno, team) << "back with his own gang";
    // It walks off with its own walk again, selectable.
    for (int32_t t = 0; t < 20 && ghost->subaction != satMoveRoad && ghost->subaction != satMoveSite; t++)
      m.RunTicks(1);
    m.RunTicks(4);
    ASSERT_TRUE(ghost->subaction == satMoveRoad || ghost->subaction == satMoveSite) << ghost->subaction;
    EXPECT_TRUE(ghost->flags & 0x1) << "selectable again";
    const uint16_t* walkLoop = ghost->seq_start.get() - 1;  // the loop follows the walk's seqSetStart
    EXPECT_TRUE(walkLoop == ActionSeqs[ctGhost][0] || walkLoop == ActionSeqs[ctGhost][1]);
    EXPECT_TRUE(Shows(ghost, spr::CharWalk, 4)) << std::hex << ghost->frameno;
    for (int32_t t = 0; t < 400 && *mark == marked; t++) m.RunTicks(1);
    EXPECT_GT(*mark, marked) << "the act succeeded";
  }
}

// A fixer on his last life set upon through the map's attack order by two of
// the player's gangsters: the order is refused for the player's own man, and
// a kill is judged by the gang the man was possessed from; in mission 40 the
// player's beating a possessed rival fixer to death is a turned fixer beaten.
TEST(GhostPossessionGame, AManKilledWhilePossessedCountsForTheGangHeWasTakenFrom) {
  struct Case {
    const char* name;
    int32_t slot;   // the fixer's gang: 1 the player's
    int32_t ghost;  // the gang whose ghost possesses him: 0 none
    bool ordered;   // the attack order is given
    bool killed, turned;  // counted as a rival's man killed; as a turned fixer
  };
  const Case cases[] = {
      {"slot 3's fixer", 3, 0, true, true, false},
      {"slot 3's fixer, held by the player's ghost", 3, 1, true, true, true},
      {"the player's own fixer", 1, 0, false, false, false},
      {"the player's fixer, held by slot 3's ghost", 1, 3, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mission m(40);
    int32_t x, y;
    HouseDoorPosn(TeamRecords[Me].HQ, &x, &y, 0);
    const int32_t team = m.Slot(c.slot);
    OPPN* v = CreateChar(team, ctFixer, x, y + 24);
    ASSERT_TRUE(v);
    v->sqf_lives = 0;  // on his last life: the next defeat kills him
    if (c.ghost) {
      const int32_t from = m.Slot(c.ghost);
      ASSERT_TRUE(Possess(m, from, v)) << "possessed";
      EXPECT_EQ(v->teamno, from);
      EXPECT_EQ(TeamBeforePossession(v), team);
    } else {
      EXPECT_EQ(TeamBeforePossession(v), team);
    }
    const int32_t kills = MissionCharKills[ctFixer];
    std::vector<OPPN*> mine{CreateChar(Me, ctGangster, x, y + 8), CreateChar(Me, ctGangster, x + 8, y + 8)};
    m.RunTicks(2);
    RightClickOn(mine, v);
    m.RunTicks(2);
    EXPECT_EQ(mine[0]->destOppn.get() == v, c.ordered) << "the attack order";
    for (int32_t t = 0; t < 3000 && v->htk > 0 && c.ordered; t++) m.RunTicks(1);
    if (c.ordered) EXPECT_EQ(GetOppnState(v), osDead) << "beaten to death";
    EXPECT_EQ(MissionCharKills[ctFixer] - kills, c.killed ? 1 : 0);
    EXPECT_EQ(Flags[133], c.turned ? 1 : 0);
    // The ghost lets the dead man go back to his own gang.
    const uint32_t id = v->id;
    m.RunTicks(20);
    ASSERT_EQ(v->id, id) << "the body still lies";
    EXPECT_EQ(v->teamno, team);
    EXPECT_FALSE(v->flags & 0x200000);
    EXPECT_EQ(EndGameReason, ReasonNone);
  }
}

}  // namespace
