/*
 * Checks the order in which ProcessNME runs the objects and keeps the list sorted by scrny, then
 * the ways of creating objects, the program table and the repeatability of a whole run. For the
 * order tests ScriptedPrg takes the place of Object_prg: it looks up what its object should do in
 * scripts, keyed by pool slot, and appends the object's label and pass to runs. The list is then
 * read back as labels and compared with the table of cases. Pool, scripts and runs are globals, so
 * they have to be cleared together before objects are made.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/random.h"
#include "sim/scheduler.h"
#include "support/fatal_catch.h"
#include "support/object_world.h"
#include "support/paths.h"

namespace {

// What a scripted object's program does each time it runs.
enum class Act {
  Log,               // only notes that it ran
  MoveTo,            // sets its scrny to arg
  MovePrev,          // sets its predecessor's scrny to arg
  SpawnAfter,        // first run: a new object right behind itself
  SpawnAfterSecond,  // the same, the new one run in the second pass
  SpawnFront,        // first run: a new object right behind the head sentinel
  KillNext,          // first run: kills its successor
  FreeSelf,          // frees itself and says so
};

// One object of a case as the table writes it. The defaults make an object that only logs and runs
// in the first pass, so most rows need just a label and a key.
struct Obj {
  const char* label;
  int32_t scrny;
  bool second = false;
  Act act = Act::Log;
  int32_t arg = 0;
  const char* child = "";
};

// What is left of an Obj while the scheduler runs. The done flag limits the spawning and killing
// acts to the first run, so a case over several sub-ticks does not repeat them.
struct Script {
  std::string label;
  Act act;
  int32_t arg;
  std::string child;
  bool done;
};
std::map<uint32_t, Script> scripts;  // by slot
std::string runs;

// The key is passed as both x and y, so that their half sum is the key again: 30 and 30 give 30.
// Writing the entry by slot also replaces whatever an earlier, freed object left under the same
// slot.
OPPN* MakeObj(OPPN* after, const std::string& label, int32_t scrny, Act act = Act::Log, int32_t arg = 0,
              const std::string& child = "") {
  OPPN* p = AllocOppn();
  InsertOppn(after, p, scrny, scrny);
  p->main_prg = PrgId::Object_prg;
  scripts[OppnIndex(p)] = {label, act, arg, child, false};
  return p;
}

int32_t ScriptedPrg(OPPN* p) {
  // This reference stays valid while MakeObj adds entries, because inserting into a std::map does
  // not move the others. A container that moves its elements would break the use of s.act after
  // the spawn.
  Script& s = scripts.at(OppnIndex(p));
  // A program runs only in its own pass: the flag names the pass.
  runs += (runs.empty() ? "" : " ") + s.label + ((p->flags & OF_SECONDPASS) ? "2" : "1");
  bool first = !s.done;
  s.done = true;
  switch (s.act) {
    case Act::Log:
      break;
    case Act::MoveTo:
      p->scrny = s.arg;
      break;
    case Act::MovePrev:
      SetScrnY(p->prev, s.arg);
      break;
    case Act::SpawnAfter:
    case Act::SpawnAfterSecond:
      if (first) {
        OPPN* c = MakeObj(p, s.child, p->scrny);
        if (s.act == Act::SpawnAfterSecond) c->flags |= OF_SECONDPASS;
      }
      break;
    case Act::SpawnFront:
      if (first) MakeObj(OppnList, s.child, s.arg);
      break;
    case Act::KillNext:
      if (first) KillOppn(p->next);
      break;
    case Act::FreeSelf:
      // The object has left the list at this point, so the result of KillBuffer_prg is passed on
      // to the scheduler in place of the plain 0.
      return KillBuffer_prg(p);
  }
  return 0;
}

void SubTick() { ProcessNME(); }

// Walks from behind the head sentinel to the tail, the only node with a null next. An object
// without a script shows up as a question mark, so a stray one fails the comparison.
std::string DrawingOrder() {
  std::string out;
  for (OPPN* p = OppnList->next; p->next; p = p->next) {
    auto it = scripts.find(OppnIndex(p));
    out += (out.empty() ? "" : " ") + (it == scripts.end() ? std::string("?") : it->second.label);
  }
  return out;
}

// The runs text covers all sub-ticks of the case in one string, while order is the list after the
// last of them.
struct Case {
  const char* name;
  std::vector<Obj> objs;  // in list order
  int ticks;
  const char* runs;
  const char* order;
};

// googletest picks this up to show a failed case by its name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Take the case of equal keys, A20 B10 C20 D10. B moves back past A; C stays behind A, as 20 does
// not pass 20; D moves back past C and A but stops behind B. That gives B D A C, which is also the
// running order from the second sub-tick on.
const std::vector<Case> cases = {
    {"only the sentinels", {}, 2, "", ""},
    {"sorted list runs in order", {{"A", 10}, {"B", 20}, {"C", 30}}, 1, "A1 B1 C1", "A B C"},
    {"second-pass flag runs after all others", {{"A", 10}, {"B", 20, true}, {"C", 30}}, 1, "A1 C1 B2", "A B C"},
    {"objects move back into scrny order", {{"A", 30}, {"B", 10}, {"C", 20}}, 1, "A1 B1 C1", "B C A"},
    {"equal keys never pass each other",
     {{"A", 20}, {"B", 10}, {"C", 20}, {"D", 10}},
     3,
     "A1 B1 C1 D1 B1 D1 A1 C1 B1 D1 A1 C1",
     "B D A C"},
    {"an object is not moved forward; its successor moves back", {{"A", 30}, {"B", 20}}, 1, "A1 B1", "B A"},
    {"a moved object is re-sorted by its new key",
     {{"A", 10, false, Act::MoveTo, 40}, {"B", 20}, {"C", 30}},
     1,
     "A1 B1 C1",
     "B C A"},
    {"an object moved by another after its turn is re-sorted in the second pass",
     {{"A", 10}, {"B", 20}, {"C", 30, false, Act::MovePrev, 5}},
     1,
     "A1 B1 C1",
     "B A C"},
    {"a self-freed object is skipped, its successor runs",
     {{"A", 10, false, Act::FreeSelf}, {"B", 20}},
     1,
     "A1 B1",
     "B"},
    {"a killed object frees itself on its turn, its successor runs",
     {{"A", 10, false, Act::KillNext}, {"B", 20}, {"C", 30}},
     2,
     "A1 C1 A1 C1",
     "A C"},
    {"a killed second-pass object is freed in the second pass",
     {{"A", 10, false, Act::KillNext}, {"B", 20, true}, {"C", 30}},
     1,
     "A1 C1",
     "A C"},
    {"an object inserted after the running one runs next sub-tick",
     {{"A", 10, false, Act::SpawnAfter, 0, "a"}, {"B", 20}},
     2,
     "A1 B1 A1 a1 B1",
     "A a B"},
    {"an inserted second-pass object runs in the second pass",
     {{"A", 10, false, Act::SpawnAfterSecond, 0, "a"}, {"B", 20}},
     1,
     "A1 B1 a2",
     "A a B"},
    {"an out-of-order object is re-sorted in the pass it does not run in",
     {{"A", 30}, {"B", 10, true}, {"C", 20}},
     1,
     "A1 C1 B2",
     "B C A"},
    {"objects put out of order after their own pass are re-sorted in the other",
     {{"Z", 5}, {"A", 10, false, Act::SpawnFront, 50, "e"}},
     1,
     "Z1 A1",
     "Z A e"},
    {"an object inserted behind the head waits for the next sub-tick",
     {{"A", 10, false, Act::SpawnFront, 5, "e"}, {"B", 20}},
     2,
     "A1 B1 e1 A1 B1",
     "e A B"},
};

class Scheduler : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    FreshObjectWorld();
    scripts.clear();
    runs.clear();
  }
  // As a member it is in force before SetUp and stays so through the whole test body.
  PrgOverride prg_{PrgId::Object_prg, ScriptedPrg};
};

TEST_P(Scheduler, RunsAndSorts) {
  const Case& c = GetParam();
  OPPN* last = OppnList;
  for (const Obj& o : c.objs) {
    // Each object goes right behind the one before it, so the list starts in the order of the
    // case, even where the keys are out of order.
    last = MakeObj(last, o.label, o.scrny, o.act, o.arg, o.child);
    if (o.second) last->flags |= OF_SECONDPASS;
  }
  // Counted once the case's own objects exist, so only later spawns and frees change it.
  int32_t freeBefore = OppnFreeCount;
  for (int t = 0; t < c.ticks; t++) SubTick();
  EXPECT_EQ(runs, c.runs);
  EXPECT_EQ(DrawingOrder(), c.order);
  // Every slot taken is on the list, every slot freed is back in the pool.
  int32_t linked = 0;
  for (OPPN* p = OppnList->next; p->next; p = p->next) {
    linked++;
    // The first object is compared with the head sentinel, whose key therefore has to be the
    // lowest.
    EXPECT_LE(p->prev->scrny, p->scrny);
    EXPECT_EQ(p->next->prev.get(), p);
  }
  // With two objects made and one freed, one is still linked and the count must be one higher;
  // with two made and one spawned, three are linked and it must be one lower.
  EXPECT_EQ(OppnFreeCount, freeBefore + int32_t(c.objs.size()) - linked);
}

// Test names may hold only letters, digits and underscores, so every other character becomes an
// underscore. Two case names must not turn out the same after that. The cast keeps isalnum away
// from negative values.
INSTANTIATE_TEST_SUITE_P(Cases, Scheduler, ::testing::ValuesIn(cases), [](const auto& info) {
  std::string n;
  for (const char* s = info.param.name; *s; s++) n += std::isalnum(uint8_t(*s)) ? *s : '_';
  return n;
});

TEST(SchedulerSteps, ProcessNMELeavesTheDebugStateClear) {
  FreshObjectWorld();
  // Stale values are planted while the list holds just its sentinels, so the clearing must happen
  // even when no program runs.
  CrashOppn = OppnList;
  CrashSubaction = 7;
  WhereText = "before";
  ProcessNME();
  EXPECT_EQ(WhereText, nullptr);
  EXPECT_EQ(CrashOppn, nullptr);
  EXPECT_EQ(CrashSubaction, -1);
  // No world loaded: nothing to run.
  OppnList = nullptr;
  ProcessNME();
}

TEST(SchedulerSteps, ResortOppnMovesOneObject) {
  FreshObjectWorld();
  scripts.clear();
  OPPN* a = MakeObj(OppnList, "A", 10);
  MakeObj(a, "B", 20);
  OPPN* c = MakeObj(OppnList->next->next, "C", 30);
  c->scrny = 15;
  ResortOppn(c);
  EXPECT_EQ(DrawingOrder(), "A C B");
  // The key is now lower than the head's own, so comparing keys alone would carry C past the head.
  // It must stop right behind it, and the head must keep its null prev.
  c->scrny = SENTINEL_LO - 1;  // never before the head
  ResortOppn(c);
  EXPECT_EQ(DrawingOrder(), "C A B");
  EXPECT_EQ(OppnList->prev.get(), nullptr);
}

TEST(Templates, TemplateObjectFollowsItsParent) {
  FreshObjectWorld();
  OPPN* parent = AllocOppn();
  InsertOppn(OppnList, parent, 100, 60);
  // Entry 4 is the Projectile_prg row that TableHoldsTheFixedPrograms also checks.
  OPPN* p = CreateOppnFromTemplate(parent, &ObjTemplates[4]);
  EXPECT_EQ(parent->next.get(), p);
  EXPECT_EQ(p->xpos, 100);
  EXPECT_EQ(p->ypos, 60);
  EXPECT_EQ(p->main_prg, PrgId::Projectile_prg);
  while (OppnFreeCount > 0) AllocOppn();
  // The fatal end leaves its dump in the working folder: a folder of the test's own.
  const auto dir = FreshTempDir("oppn-dump");
  const auto cwd = std::filesystem::current_path();
  // The working folder belongs to the whole process, so it is put back right after the call,
  // before other tests use relative paths.
  std::filesystem::current_path(dir);
  EXPECT_EQ(FatalTextOf([&] { CreateOppnFromTemplate(parent, &ObjTemplates[0]); }),
            "Not enough memory for opponent buffer");
  std::filesystem::current_path(cwd);
}

TEST(Templates, TableHoldsTheFixedPrograms) {
  const PrgId expect[ObjTemplateCount] = {
      PrgId::Shrapnel_prg, PrgId::Animate_prg, PrgId::Animate_prg, PrgId::Animate_prg, PrgId::Projectile_prg,
      PrgId::Animate_prg,  PrgId::SoundSeq_prg, PrgId::Animate_prg, PrgId::Animate_prg, PrgId::Animate_prg,
      PrgId::Animate_prg,  PrgId::Gunk_prg,    PrgId::Animate_prg};
  for (uint32_t i = 0; i < ObjTemplateCount; i++) EXPECT_EQ(ObjTemplates[i].prg, expect[i]) << i;
}

TEST(Effects, EffectsKeepTheReserveAndGoBehindTheHead) {
  struct Row {
    int32_t free;
    bool made;
  };
  // An effect is made only while at least 32 slots are free beforehand: 32 still works, 31 does
  // not. A refusal must take no slot and link nothing.
  for (Row r : {Row{33, true}, Row{32, true}, Row{31, false}}) {
    FreshObjectWorld();
    while (OppnFreeCount > r.free) AllocOppn();
    OPPN* e = CreateEffect(40, 50, nullptr);
    EXPECT_EQ(e != nullptr, r.made) << r.free;
    if (!e) {
      EXPECT_EQ(OppnFreeCount, r.free);
      EXPECT_EQ(OppnList->next.get(), OppnTail());
      continue;
    }
    EXPECT_EQ(OppnList->next.get(), e);
    EXPECT_EQ(e->main_prg, PrgId::Animate_prg);
    EXPECT_EQ(e->xpos, 40);
    EXPECT_EQ(e->ypos, 50);
  }
  FreshObjectWorld();
  OPPN* cell = CreateEffectAtCell(3, -2, nullptr);
  // A cell is 16 units wide and the effect sits 7 into it: 3 * 16 + 7 = 55 and -2 * 16 + 7 = -25.
  EXPECT_EQ(cell->xpos, 55);
  EXPECT_EQ(cell->ypos, -25);
}

TEST(Effects, TopEffectsComeFromTheLocalPool) {
  FreshObjectWorld();
  while (OppnFreeCount > 0) AllocOppn();
  OPPN* e = CreateEffectTop(1, 2, nullptr);
  // The main pool is empty here, so the slot can only come from the local one, whose indexes start
  // at OppnMainSlots.
  ASSERT_NE(e, nullptr);
  EXPECT_GE(OppnIndex(e), OppnMainSlots);
  EXPECT_EQ(e->flags, OF_LOCAL);
  EXPECT_EQ(e->id, 32769);
  EXPECT_EQ(e->main_prg, PrgId::Animate_prg);
  while (AllocOppnLocal()) {}
  EXPECT_EQ(CreateEffectTop(1, 2, nullptr), nullptr);
}

TEST(ProgramTable, OrderAndNamesAreFixed) {
  const char* names[PrgCount] = {
      "DESTR_Kill_Council", "DESTR_Kill_Character", "DESTR_Kill_Police", "DESTR_Kill_Tenant",
      "DESTR_Kill_Delivery", "DESTR_Kill_Undes", "DESTR_Kill_Child", "DESTR_Kill_House",
      "DESTR_Earthquake", "DESTR_Kill_Zeppelin", "DESTR_Kill_Cockroach", "DESTR_Kill_Dog",
      "Animate_prg", "AnimHouse_prg", "AnimHseObj_prg", "Bomb_prg", "Cage_prg", "Cursor_prg",
      "Dummy_prg", "Fireball_prg", "Flames_prg", "Gunk_prg", "Highlight_prg", "Intelligence_prg",
      "KillBuffer_prg", "Object_prg", "Pointer_prg", "Projectile_prg", "Shrapnel_prg",
      "SimpleIcon_prg", "Spirit_prg", "SoundSeq_prg", "Text_prg", "Winch_prg", "Zeppelin_prg"};
  for (uint32_t i = 0; i < PrgCount; i++) {
    EXPECT_STREQ(PrgTable[i].name, names[i]);
    // The first 12 rows have only a destructor and the rest only a program. Inserting a row would
    // shift the numbers that PrgIndex and PrgOfIndex work with.
    EXPECT_EQ((PrgTable[i].destr != nullptr), i < 12) << names[i];
    EXPECT_EQ((PrgTable[i].prg != nullptr), i >= 12) << names[i];
  }
  EXPECT_EQ(PrgTable[PrgCount].name, nullptr);
  EXPECT_EQ(PrgTable[PrgIndex(PrgId::Dummy_prg)].prg, &Dummy_prg);
  EXPECT_EQ(PrgTable[PrgIndex(PrgId::KillBuffer_prg)].prg, &KillBuffer_prg);
  EXPECT_EQ(PrgIndex(PrgId::Zeppelin_prg), 34u);
  EXPECT_EQ(PrgOfIndex(24), PrgId::KillBuffer_prg);
}

// A busy world: objects wander, spawn effects, kill one another and free
// themselves, all by Random. Two runs from one seed must leave the same bytes.
int32_t WanderPrg(OPPN* p) {
  p->xpos += int32_t(Random(7)) - 3;
  p->ypos += int32_t(Random(7)) - 3;
  // Writing the key directly leaves the list out of order on purpose, which gives the re-sorting
  // work in every sub-tick.
  p->scrny = (p->xpos + p->ypos) >> 1;
  switch (Random(16)) {
    case 0:
      if (OPPN* e = CreateEffect(p->xpos, p->ypos, nullptr)) e->main_prg = PrgId::Object_prg;
      break;
    case 1:
      // The tail sentinel has a null next; this test keeps it from being killed.
      if (p->next->next) KillOppn(p->next);
      break;
    case 2:
      // CreateOppnFromTemplate ends the program when the pool is empty, so the free count is
      // checked first. CreateEffect above needs no such check, as it returns null instead.
      if (OppnFreeCount > 40) CreateOppnFromTemplate(p, &ObjTemplates[1])->main_prg = PrgId::Object_prg;
      break;
    case 3:
      p->flags ^= OF_SECONDPASS;
      break;
  }
  return 0;
}

std::vector<uint8_t> RunWorld(uint32_t seed, int subTicks) {
  FreshObjectWorld();
  // The seed is set before the objects are placed, since their positions are drawn from Random
  // too.
  RndSeed = seed;
  for (int i = 0; i < 200; i++) {
    OPPN* p = AllocOppn();
    InsertOppn(OppnList, p, int32_t(Random(4000)), int32_t(Random(4000)));
    p->main_prg = PrgId::Object_prg;
  }
  for (int t = 0; t < subTicks; t++) {
    ProcessNME();
    LoopCounter++;
  }
  // Copies the whole pool and not just the linked objects, so bytes left in free slots must match
  // as well.
  std::vector<uint8_t> bytes(sizeof(OppnAreaBlock));
  std::memcpy(bytes.data(), OppnArea, bytes.size());
  return bytes;
}

TEST(Determinism, SameSeedGivesTheSamePoolBytes) {
  PrgOverride prg(PrgId::Object_prg, WanderPrg);
  std::vector<uint8_t> a = RunWorld(12345, 300);
  // Read before the second run, which starts the pool afresh and overwrites the count.
  int32_t freeA = OppnFreeCount;
  std::vector<uint8_t> b = RunWorld(12345, 300);
  EXPECT_EQ(OppnFreeCount, freeA);
  EXPECT_TRUE(a == b);
  // 200 objects and two sentinels leave 480 - 202 = 278 slots free at the start. Ending on that
  // same number would suggest that nothing was spawned or freed.
  EXPECT_NE(freeA, 480 - 202) << "the run should have changed the pool";
  std::vector<uint8_t> c = RunWorld(54321, 300);
  EXPECT_FALSE(a == c);
}

}  // namespace
