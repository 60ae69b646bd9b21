// Undesirables and the police on a generated map, through the real game step.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/game_tables.h"
#include "game/house_events.h"
#include "net/command_rings.h"
#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/game_constants.h"
#include "platform/mode_stack.h"
#include "sim/act_lists.h"
#include "sim/characters.h"
#include "sim/house_work.h"
#include "sim/tasks.h"
#include "sim/script_data.h"
#include "sim/subactions.h"
#include "sim/undes_acts.h"
#include "support/chapter_game.h"
#include "support/house_screen.h"
#include "support/walker_world.h"
#include "ui/buttons.h"
#include "ui/english_text.h"
#include "ui/gadget_screens.h"
#include "ui/input_codes.h"
#include "ui/language_text.h"
#include "ui/name_tables.h"
#include "ui/panel_gadgets.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/pools.h"

namespace {

class UndesGame : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayWalkerMap(11);
  }
  void TearDown() override { TeamRecords[0].HQ = nullptr; }
  // A fresh world with team 0's headquarters and a finished diner of team 1's
  // for an act to aim at.
  HOUSE* HallAndTarget() {
    SetUp();
    HOUSE* hall = BuildCompleteHouse(HK_DINER1, 0, 0);
    if (!hall) return nullptr;
    TeamRecords[0].HQ = hall;
    return BuildCompleteHouse(HK_DINER1, 1, 1);
  }
  // The act's man, known by his id, has left the world or his act's program.
  static bool Gone(const OPPN* u, int32_t id) { return u->id != id || u->main_prg != PrgId::Intelligence_prg; }
};

// A council ghost walks from the council's house to a target, haunts it and
// goes back, where it leaves the world.
TEST_F(UndesGame, AGhostHauntsAHouseAndGoesHome) {
  HOUSE* hall = BuildCompleteHouse(HK_DINER1, 0, 0);  // the council's house to come out of and go back to
  ASSERT_TRUE(hall);
  TeamRecords[0].HQ = hall;
  HOUSE* target = BuildCompleteHouse(HK_DINER1, 1, 1);
  ASSERT_TRUE(target);
  ASSERT_NE(target->FLAGS & HF_COMPLETE, 0u);
  OPPN* g = SpawnUndesAct(ACT_GHOST1_HAUNT, target, 0);
  ASSERT_TRUE(g);
  const int32_t id = g->id;
  bool haunted = false, gone = false;
  for (int32_t i = 0; i < 40000 && !gone; i++) {
    GameTick();
    haunted |= (target->FLAGS & HF_HAUNTED) != 0;
    gone = Gone(g, id);
  }
  EXPECT_TRUE(haunted) << "the ghost reached the house";
  EXPECT_TRUE(gone) << "and went home; at " << g->xpos << "," << g->ypos << " subaction " << g->subaction
                    << " list " << (g->subactionList ? ActListPos(g->subactionList) : 0) << " dest " << g->DestnX << ","
                    << g->DestnY << " inside " << int(g->sqf_inhouse) << " site " << (g->currSite.get() == target)
                    << (g->currSite.get() == TeamRecords[0].HQ.get()) << " destsite " << (g->destSite.get() == TeamRecords[0].HQ.get());
  EXPECT_EQ(target->FLAGS & HF_HAUNTED, 0u) << "the haunting ended";
}

// Council undesirables sent at a house: each act shows on the house, and the
// undesirables come back and leave the world.
TEST_F(UndesGame, ActsFromLaunchToTheirEnd) {
  struct Case {
    const char* name;
    int32_t act;
    bool (*seen)(const HOUSE*);
    bool (*after)(const HOUSE*);  // what holds once the act is over
  } cases[] = {
      {"a picket", ACT_HOOD6_PICKET, [](const HOUSE* h) { return h->Picket != 0; },
       [](const HOUSE* h) { return h->Picket == 0; }},
      {"arson", ACT_HOOD5_ARSON, [](const HOUSE* h) { return h->Intimidate != 0 && h->HTK < h->maxhtk; },
       [](const HOUSE*) { return true; }},  // the fire may end the arsonist before its clean-up
      {"a rampage", ACT_BRUTO2_RAMPAGE, [](const HOUSE* h) { return (h->FLAGS & HF_MARAUDED) != 0; },
       [](const HOUSE* h) { return (h->FLAGS & HF_MARAUDED) == 0; }},
      {"a party", ACT_HOOKER6_PARTY, [](const HOUSE* h) { return h->PartyStart != 0; },
       [](const HOUSE*) { return true; }},
      {"bodged plumbing", ACT_SABOT3_FLOOD, [](const HOUSE* h) { return (h->FLAGS & HF_SPOUT) != 0; },
       [](const HOUSE*) { return true; }},
      {"extortion by a gang", ACT_HOOD1_EXTORT, [](const HOUSE* h) { return (h->FLAGS & HF_EXTORTED) != 0; },
       [](const HOUSE* h) { return (HBlkList[h->hblk].BlkFlags & 2u) == 0; }},
      {"money stolen", ACT_PRIEST3_MONEY, [](const HOUSE*) { return TeamRecords[1].Cash < 100000; },
       [](const HOUSE*) { return TeamRecords[1].Cash == 100000 - TheftAmount; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HOUSE* target = HallAndTarget();
    ASSERT_TRUE(target);
    TeamRecords[0].Cash = TeamRecords[1].Cash = 100000;
    OPPN* u = SpawnUndesAct(c.act, target, 0);
    ASSERT_TRUE(u);
    const int32_t id = u->id;
    bool seen = false, gone = false;
    for (int32_t i = 0; i < 60000 && !gone; i++) {
      GameTick();
      seen |= c.seen(target);
      gone = Gone(u, id);
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(gone) << "subaction " << u->subaction << " at " << u->xpos << "," << u->ypos;
    EXPECT_TRUE(c.after(target)) << "cash " << TeamRecords[0].Cash << " " << TeamRecords[1].Cash << " carried "
                                 << u->numcarried << " item " << u->objcarried << " sat " << u->subaction;
    TeamRecords[0].HQ = nullptr;
  }
}

// Each act plays its own scenes on the way: the zombies called up and laid
// to rest, the hooker's show before the dance, the Bruto smashing about
// between his moves and winding up before he whirls, the saboteur working at
// the pipes and setting his bomb down and lighting it.
TEST_F(UndesGame, EachActPlaysItsScenes) {
  struct Case {
    const char* name;
    int32_t act;
    std::vector<ListScript> scenes;
  } cases[] = {
      {"zombies", ACT_GHOST3_ZOMBIE, {lsZombieCall, lsZombieEnd}},
      {"a strip show", ACT_HOOKER4_STRIP, {lsStrip1, lsStrip2, lsStrip3}},
      {"a distraction", ACT_HOOKER5_DISTRACT, {lsStrip1, lsStrip2, lsStrip3}},
      {"a rampage", ACT_BRUTO2_RAMPAGE, {lsRampage}},
      {"a whirl", ACT_BRUTO5_DERVISH, {lsWhirlStart}},
      {"a flood", ACT_SABOT3_FLOOD, {lsFlood}},
      {"a bomb", ACT_SABOT2_BOMB, {lsBombPlant1, lsBombPlant2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HOUSE* target = HallAndTarget();
    ASSERT_TRUE(target);
    OPPN* u = SpawnUndesAct(c.act, target, 0);
    ASSERT_TRUE(u);
    const int32_t id = u->id;
    std::set<const uint16_t*> played;
    bool gone = false;
    for (int32_t i = 0; i < 40000 && !gone; i++) {
      GameTick();
      gone = Gone(u, id);
      if (gone) break;
      played.insert(u->seq_start.get());
    }
    EXPECT_TRUE(gone) << "home at the end; subaction " << u->subaction;
    for (ListScript s : c.scenes) EXPECT_TRUE(played.count(ListScripts[s])) << "scene " << s;
    TeamRecords[0].HQ = nullptr;
  }
}

// Inside the house it acts on, a haunting ghost and a party's hooker play
// scenes of their own. The haunting goes on until its scene gives the signal
// and ends on it: a signal given early ends it early.
TEST_F(UndesGame, HauntingAndPartyPlayTheirScenesInside) {
  struct Case {
    const char* name;
    int32_t act;
    const uint16_t* const* scene;
    bool haunting;
  } cases[] = {
      {"a haunting", ACT_GHOST1_HAUNT, &HauntScript, true},
      {"a party", ACT_HOOKER6_PARTY, &PartyScript, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HOUSE* target = HallAndTarget();
    ASSERT_TRUE(target);
    OPPN* u = SpawnUndesAct(c.act, target, 0);
    ASSERT_TRUE(u);
    const int32_t id = u->id;
    bool inside = false;
    for (int32_t i = 0; i < 40000 && !inside && u->id == id; i++) {
      GameTick();
      inside = u->sqf_inhouse && u->currSite.get() == target;
    }
    ASSERT_TRUE(inside) << "the act reached the house";
    GameTick();
    ASSERT_TRUE(u->id == id && u->sqf_inhouse) << "still inside";
    EXPECT_TRUE(*c.scene);
    EXPECT_EQ(u->seq_start.get(), *c.scene) << "its scene plays inside";
    if (!c.haunting) continue;
    ASSERT_NE(target->FLAGS & HF_HAUNTED, 0u);
    u->sqf_trigger = 1;  // the scene's signal, given early
    for (int32_t i = 0; i < 6; i++) GameTick();  // two sub-ticks
    EXPECT_EQ(target->FLAGS & HF_HAUNTED, 0u) << "the haunting ends on the signal";
  }
}

// Having called the helicopter, the saboteur waits by the wall before he
// walks home.
TEST_F(UndesGame, TheSaboteurWaitsForTheHelicopterHeCalled) {
  HOUSE* target = HallAndTarget();
  ASSERT_TRUE(target);
  OPPN* u = SpawnUndesAct(ACT_SABOT2_BOMB, target, 0);
  ASSERT_TRUE(u);
  const int32_t id = u->id;
  int32_t calledAt = -1, homewardAt = -1;
  for (int32_t i = 0; i < 40000 && homewardAt < 0 && u->id == id; i++) {
    GameTick();
    if (calledAt < 0 && TeamRecords[0].HelicopterCargo) calledAt = LoopCounter;
    const uint32_t at = u->subactionList ? ActListPos(u->subactionList) : 0;
    if (calledAt >= 0 && (at < alActBomb || at >= alActBomb + 18 * 4)) homewardAt = LoopCounter;  // off his list
  }
  ASSERT_GE(calledAt, 0) << "the helicopter was called";
  ASSERT_GE(homewardAt, 0) << "and he went home";
  EXPECT_GE(homewardAt - calledAt, 100) << "after waiting for it";
}

// The arsonist loiters on the plot, phones the owner and loiters again
// before he sets the fire: two idle scenes on the plot before the first
// flames.
TEST_F(UndesGame, TheArsonistLoitersTwiceBeforeTheFire) {
  HOUSE* target = HallAndTarget();
  ASSERT_TRUE(target);
  OPPN* u = SpawnUndesAct(ACT_HOOD5_ARSON, target, 0);
  ASSERT_TRUE(u);
  const int32_t id = u->id;
  auto idling = [&] {
    for (const uint16_t* s : IdleSeqs[u->oppntype])
      if (s && u->seq_start.get() == s) return true;
    return false;
  };
  int32_t loiters = 0;
  bool was = false;
  for (int32_t i = 0; i < 40000 && u->id == id && target->Intimidate == 0; i++) {
    GameTick();
    const bool now = u->currSite.get() == target && idling();
    if (now && !was) loiters++;
    was = now;
  }
  EXPECT_NE(target->Intimidate, 0) << "the fire was set";
  EXPECT_EQ(loiters, 2);
}

// A waster turned away from a house that is not let stays a moment as a
// visitor, walks out into its front garden, shows his disappointment there
// and goes on to the next business.
TEST_F(UndesGame, AWasterTurnedAwayShowsItInTheFrontGarden) {
  HOUSE* h = BuildCompleteHouse(HK_DINER1, 1, 1);
  ASSERT_TRUE(h);
  ASSERT_EQ(h->FLAGS & HF_LOWCLASS, 0u) << "nobody to spend with";
  int32_t x, y;
  HouseDoorPosn(h, &x, &y, 0);
  OPPN* w = CreateChar(TEAM_COUNCIL, ctWaster, x, y);
  ASSERT_TRUE(w);
  StartTask(w, tkWork, ActListAt(alWalkIn));
  w->DestnX = x;
  w->DestnY = y;
  w->destSite = h;
  const int32_t id = w->id;
  bool visited = false, shown = false, onward = false;
  for (int32_t i = 0; i < 20000 && !onward && w->id == id; i++) {
    GameTick();
    visited |= w->sqf_inhouse && w->currSite.get() == h && w->seq_start.get() == VisitorScript;
    shown |= visited && !w->sqf_inhouse && w->currSite.get() == h &&
             w->seq_start.get() == ActionSeqs[ctWaster][21];
    onward = shown && w->subactionLoop.get() == ActListAt(alWasterBusiness);
  }
  EXPECT_TRUE(visited) << "in as a visitor";
  EXPECT_TRUE(shown) << "action 21 in the front garden";
  EXPECT_TRUE(onward) << "then on with his round";
  EXPECT_EQ(w->task, tkWasterRound);
}

// A resting undesirable told to stay home loiters in its abode's front
// garden with its show of action 21, then goes back in.
TEST_F(UndesGame, AnUndesirableStayingHomeLoitersInItsGarden) {
  HOUSE* abode = BuildCompleteHouse(HK_GHOST, 2, 1);
  ASSERT_TRUE(abode);
  OPPN* u = StartUndesAct(abode, ACT_GHOST1_HAUNT);
  ASSERT_TRUE(u);
  abode->StayHome = 1;
  WhereToWander(abode, u);
  const int32_t id = u->id;
  bool shown = false;
  for (int32_t i = 0; i < 20000 && u->id == id && u->main_prg == PrgId::Intelligence_prg; i++) {
    GameTick();
    shown |= !u->sqf_inhouse && u->currSite.get() == abode && u->seq_start.get() == ActionSeqs[ctGhost][21];
  }
  EXPECT_TRUE(shown) << "action 21 in the garden";
  EXPECT_FALSE(u->id == id && u->main_prg == PrgId::Intelligence_prg) << "back home";
}

// A resting undesirable's visit to the hospital of its block: it goes in as
// a visitor, stays a while and walks home.
TEST_F(UndesGame, AnUndesirablesHospitalVisitGoesInAndHome) {
  // The abode in a block's far corner, the hospital in its near one.
  HOUSE *abode = nullptr, *hospital = nullptr;
  for (int32_t b = 1; b < HBlkCount && !hospital; b++) {
    SetUp();
    abode = BuildCompleteHouse(HK_GHOST, b, 1);
    HousePlot p = CornerPlot(HK_HOSPITAL, b);
    p.farx = HBlkList[b].x0 + p.sizex + 1;
    p.fary = HBlkList[b].y0 + p.sizey + 1;
    p.doorside = 2;  // its door on the street
    fSettingUp = 1;
    hospital = abode ? CreateHouse(&p, -1, 1) : nullptr;
    fSettingUp = 0;
  }
  ASSERT_TRUE(abode && hospital) << "a block with room for both";
  CompleteHouse(hospital);
  ASSERT_GT(HBlkList[abode->hblk].HospitalCount, 0);
  OPPN* u = StartUndesAct(abode, ACT_GHOST1_HAUNT);
  ASSERT_TRUE(u);
  for (int32_t i = 0; i < 100 && abode->HouseStatusText != 365; i++) WhereToWander(abode, u);
  ASSERT_EQ(abode->HouseStatusText, 365) << "a hospital visit was drawn";
  const int32_t id = u->id;
  bool visiting = false;
  for (int32_t i = 0; i < 20000 && u->id == id && u->main_prg == PrgId::Intelligence_prg; i++) {
    GameTick();
    visiting |= u->sqf_inhouse && u->currSite.get() == hospital && u->seq_start.get() == VisitorScript;
  }
  EXPECT_TRUE(visiting) << "inside the hospital as a visitor";
  EXPECT_FALSE(u->id == id && u->main_prg == PrgId::Intelligence_prg) << "back home";
  EXPECT_EQ(hospital->teampresent[1], 0) << "nobody of the team left inside the hospital";
}

// A Bruto on a rampage first loiters on the plot: an idle scene there before
// the marauding starts.
TEST_F(UndesGame, ARampageStartsWithALoiterOnThePlot) {
  HOUSE* target = HallAndTarget();
  ASSERT_TRUE(target);
  OPPN* u = SpawnUndesAct(ACT_BRUTO2_RAMPAGE, target, 0);
  ASSERT_TRUE(u);
  const int32_t id = u->id;
  bool loitered = false;
  for (int32_t i = 0; i < 40000 && u->id == id && !(target->FLAGS & HF_MARAUDED); i++) {
    GameTick();
    for (int32_t a = 3; a <= 6; a++)
      loitered |= u->currSite.get() == target && ActionSeqs[ctBruto][a] && u->seq_start.get() == ActionSeqs[ctBruto][a];
  }
  EXPECT_NE(target->FLAGS & HF_MARAUDED, 0u) << "the rampage began";
  EXPECT_TRUE(loitered);
}

// A Bruto sent to destroy a house strikes first and announces himself after
// his first attack, then goes on until the house is down.
TEST_F(UndesGame, ADestroyingBrutoAnnouncesAfterHisFirstAttack) {
  HOUSE* target = HallAndTarget();
  ASSERT_TRUE(target);
  OPPN* u = SpawnUndesAct(ACT_BRUTO1_DESTROY, target, 0);
  ASSERT_TRUE(u);
  const int32_t id = u->id;
  // A blow: the house loses strength on a tick the Bruto is at it.
  auto struck = [&](int32_t before) { return target->HTK < before && u->subaction == satAttackHouse; };
  int32_t firstBlow = -1, announced = -1;
  for (int32_t i = 0; i < 40000 && u->id == id && announced < 0; i++) {
    const int32_t before = target->HTK;
    GameTick();
    if (firstBlow < 0 && struck(before)) firstBlow = i;
    if (u->actioncode & 0x800) announced = i;
  }
  ASSERT_GE(announced, 0) << "the act was announced";
  ASSERT_GE(firstBlow, 0) << "the house was struck before the announcement";
  EXPECT_LT(firstBlow, announced);
  bool again = false;
  for (int32_t i = 0; i < 4000 && u->id == id && !again; i++) {
    const int32_t before = target->HTK;
    GameTick();
    again = struck(before);
  }
  EXPECT_TRUE(again) << "the attack goes on after the announcement";
}

// The player's own abode: on its screen the player picks an act and sends
// the undesirable out; it walks out of the door and waits, chosen; aimed at
// a rival's house it carries out the act there and goes home, and the abode
// counts the act as ordered and as done.
TEST_F(UndesGame, ThePlayerSendsAnAbodesUndesirableOnAnAct) {
  HOUSE* hall = BuildCompleteHouse(HK_DINER1, 0, 0);
  ASSERT_TRUE(hall);
  TeamRecords[0].HQ = hall;
  HOUSE* abode = BuildCompleteHouse(HK_SABOTR, 2, MyTeam);
  HOUSE* target = BuildCompleteHouse(HK_DINER1, 1, 2);
  ASSERT_TRUE(abode && target);
  ASSERT_NE(abode->FLAGS & HF_PRODUCES, 0u) << "an abode is marked as one";
  OpenHouseScreen(gmUndesAbodes, abode);
  UndesAbodeScreen screen;
  screen.Enter();
  EXPECT_EQ(screen.State(), 3) << "at home";
  ASSERT_EQ(screen.ActOf(1), ACT_SABOT3_FLOOD) << "the abode's second act";
  constexpr int32_t SendButton = 581, FirstActButton = 584;  // the abode page's buttons
  screen.Handle(LeftPressCode(FirstActButton + 1));
  screen.Handle(LeftClickCode(SendButton));
  EXPECT_EQ(CurrMode, gmScrollMap) << "the screen closes";
  CurrHouse = nullptr;
  for (int32_t i = 0; i < 10 && !abode->tenantOppn; i++) GameTick();
  OPPN* u = abode->tenantOppn;
  ASSERT_TRUE(u) << "the command sent the undesirable out";
  const int32_t id = u->id;
  EXPECT_EQ(u->oppntype, ctSabot);
  EXPECT_EQ(CurrOppn, u) << "the player's undesirable is the one chosen";
  EXPECT_EQ(abode->ActsOrdered[1], 1);
  EXPECT_EQ(screen.State(), 0) << "out";
  bool outside = false;
  for (int32_t i = 0; i < 4000 && !(outside && !u->subactionList); i++) {
    GameTick();
    outside |= !u->sqf_inhouse;
  }
  ASSERT_TRUE(outside) << "it walked out of the door";
  ASSERT_EQ(u->id, id);
  // Aimed at the rival's house.
  for (int32_t w : {int32_t(cmdTargetUndes), int32_t(OppnIndex(u)), id, int32_t(u->actioncode), target->doorx * 16 + 8,
                    target->doory * 16 + 8})
    AddCommandWord(uint16_t(w));
  SendCommands();
  bool flooded = false, gone = false;
  for (int32_t i = 0; i < 60000 && !gone; i++) {
    GameTick();
    flooded |= (target->FLAGS & HF_SPOUT) != 0;
    gone = Gone(u, id);
  }
  EXPECT_TRUE(flooded) << "the plumbing of the target was bodged";
  EXPECT_TRUE(gone) << "and the saboteur went home; subaction " << u->subaction << " at " << u->blkxpos << ","
                    << u->blkypos;
  EXPECT_EQ(abode->tenantOppn.get(), nullptr) << "the abode has its undesirable back";
  EXPECT_GE(abode->AbodeMarks[1], 1) << "the act counts as done";
  ModeDepth = 0;
}

// Every act each abode offers, sent from the abode's screen: the undesirable
// comes out chosen, with its own page of orders, and the status line names
// the act and the undesirable; no two acts share a name.
TEST_F(UndesGame, EachAbodeActSentFromItsScreenIsNamedOnTheStatusLine) {
  EnglishText text;
  ASSERT_TRUE(text.Read());
  text.Install();
  std::set<std::string> names;
  for (int32_t kind = HK_HOODS; kind <= HK_SABOTR; kind++) {
    for (int32_t slot = 0; slot < 2; slot++) {
      SCOPED_TRACE(std::string(HouseKinds[kind].name) + " act " + std::to_string(slot));
      SetUp();
      HOUSE* abode = BuildCompleteHouse(kind, 2, MyTeam);
      ASSERT_TRUE(abode);
      OpenHouseScreen(gmUndesAbodes, abode);
      UndesAbodeScreen screen;
      screen.Enter();
      const int32_t act = screen.ActOf(slot);
      ASSERT_GE(act, 0);
      constexpr int32_t SendButton = 581, FirstActButton = 584, CallOffButton = 583;  // the abode and man pages' buttons
      screen.Handle(LeftPressCode(FirstActButton + slot));
      screen.Handle(LeftClickCode(SendButton));
      CurrHouse = nullptr;
      for (int32_t i = 0; i < 10 && !abode->tenantOppn; i++) GameTick();
      OPPN* u = abode->tenantOppn;
      ASSERT_TRUE(u) << "the command sent the undesirable out";
      ASSERT_EQ(CurrOppn, u);
      const std::string name = GetMessageText(UndesActs[act].nameText);
      EXPECT_FALSE(name.empty()) << UndesActs[act].name;
      EXPECT_TRUE(names.insert(name).second) << UndesActs[act].name << " shares its name \"" << name << "\"";
      const std::string expected = name + " " + ForenameText(u->forename) + " " + SurnameText(u->surname);
      EXPECT_STREQ(StatusText, expected.c_str()) << UndesActs[act].name;
      bool callOff = false;  // on the panel's page now
      for (const BUTTON* b = CurrentPageList(); b && b->pointerSprite; b++) callOff |= b->code == CallOffButton && b->visible;
      EXPECT_TRUE(callOff) << "the undesirable's own orders are not on the panel";
      ModeDepth = 0;
    }
  }
  text.Restore();
}

// The daily outing check of abodes: a countdown counts down, a closed abode
// opens again after a wait between the kind's bounds, and an open abode of a
// team sends its undesirable out by itself, who strolls and comes home.
TEST_F(UndesGame, AbodesSendTheirUndesirablesOutByThemselves) {
  struct Case {
    const char* name;
    int32_t team, countdown;
    bool closed;
    bool out;  // an undesirable goes out at once
  } cases[] = {
      {"counting down", 1, 5, false, false},
      {"closed after a death", 1, 0, true, false},
      {"the council's", 0, 0, false, false},
      {"open", 1, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    HOUSE* abode = BuildCompleteHouse(HK_HOOKER, 2, c.team);
    ASSERT_TRUE(abode);
    abode->OutingCountdown = c.countdown;
    if (c.closed) abode->FLAGS2 |= 0x1;
    Chk_UndesOutings();
    EXPECT_EQ(abode->tenantOppn != nullptr, c.out);
    if (c.countdown > 0) EXPECT_EQ(abode->OutingCountdown, c.countdown - 1);
    if (c.closed) {
      const UndesType& row = UndesTypes[UND_HOOKER];
      EXPECT_EQ(abode->FLAGS2 & 0x1, 0u);
      EXPECT_GE(abode->OutingCountdown, row.values[UndesLeastWait]);
      EXPECT_LE(abode->OutingCountdown, row.values[UndesMostWait]);
    }
    if (!c.out) continue;
    OPPN* u = abode->tenantOppn;
    const int32_t id = u->id;
    EXPECT_EQ(u->oppntype, ctHooker);
    EXPECT_EQ(u->actioncode & 0xFF, ACT_RANDOM_APPEAR) << "out by itself";
    EXPECT_TRUE(u->subactionList) << "with somewhere to go";
    bool gone = false;  // a ride on the tube is a long way there and back
    for (int32_t i = 0; i < 400000 && !gone; i++) {
      GameTick();
      gone = Gone(u, id);
    }
    EXPECT_TRUE(gone) << "and back home; subaction " << u->subaction << " at " << u->blkxpos << "," << u->blkypos;
    EXPECT_EQ(abode->tenantOppn.get(), nullptr);
  }
}

// An outing to the travel point rides the tube and walks home again: the
// undesirable comes back into its abode instead of vanishing at the tube.
TEST_F(UndesGame, AnOutingByTubeComesHome) {
  ASSERT_GT(NumTubeSites, 0);
  HOUSE* abode = BuildCompleteHouse(HK_HOOKER, 2, 1);
  ASSERT_TRUE(abode);
  OPPN* u = StartUndesAct(abode, UndesTypes[UND_HOOKER].outingAct);
  ASSERT_TRUE(u);
  for (int32_t i = 0; i < 200 && u->subactionList != ActListAt(alTubeRide); i++) WhereToWander(abode, u);
  ASSERT_EQ(u->subactionList, ActListAt(alTubeRide)) << "a tube ride was drawn";
  EXPECT_EQ(abode->HouseStatusText, 364);
  const int32_t id = u->id;
  bool gone = false;
  int32_t away = 0;  // ticks riding, out of sight at the station
  for (int32_t i = 0; i < 60000 && !gone; i++) {
    GameTick();
    gone = Gone(u, id);
    if (!gone && u->subaction == satPerformSeq && !u->gfx) away++;
  }
  EXPECT_TRUE(gone) << "subaction " << u->subaction << " at " << u->blkxpos << "," << u->blkypos;
  EXPECT_GT(away, 20) << "the ride takes the rider out of sight a while";
  EXPECT_EQ(abode->tenantOppn.get(), nullptr);
  EXPECT_EQ(abode->HouseStatusText, 0) << "it came home, not lost at the tube";
}

// A raid on a let house: the officers come out of the council's house, the
// tenant goes to jail and the raid ends with the house marked.
TEST_F(UndesGame, ARaidTakesTheTenantToJail) {
  HOUSE* hall = BuildCompleteHouse(HK_DINER1, 1, 0);
  ASSERT_TRUE(hall);
  TeamRecords[0].HQ = hall;
  HOUSE* jail = PoliceHQ;
  ASSERT_TRUE(jail);
  HOUSE* h = BuildCompleteHouse(HK_DINER1, 0, 1);
  ASSERT_TRUE(h);
  h->FLAGS |= HF_LET | HF_LOWCLASS;
  h->FLAGS &= ~HF_EMPTY;
  h->tenantclass = 3;
  StartPoliceRaid(h);
  bool raided = false, jailed = false;
  for (int32_t i = 0; i < 60000 && !raided; i++) {
    GameTick();
    jailed |= h->tenantOppn && (h->tenantOppn->flags & 0x1000);
    raided = (h->FLAGS2 & HF2_RAIDED) != 0;
  }
  EXPECT_TRUE(jailed) << "the tenant was led away";
  EXPECT_TRUE(raided) << "the raid ended";
  EXPECT_EQ(h->FLAGS2 & HF2_RAIDING, 0u);
}

}  // namespace
