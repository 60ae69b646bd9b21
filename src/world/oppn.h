// The object record (456 bytes), its chains and the kill protocol.
//
// Saved slots and object dumps depend on every byte position here, and SEQ/MOV
// scripts name fields by offset. The positions are asserted below.
#pragma once
#include <cstddef>
#include <cstdint>

#include "sim/char_types.h"
#include "world/arena.h"

struct OPPN;
struct HOUSE;
struct REGN;

// Script words (SEQ and MOV scripts) and action-list words, in the arena.
using ScriptRef = Ref<const uint16_t>;
using ActListRef = Ref<const uint32_t>;

// A program or destructor field: PrgTable index + 1, 0 for none.
enum class PrgId : uint32_t;

// One object of the world: a character, effect, carried item or script runner.
struct OPPN {
  Ref<OPPN> next, prev;          // drawing and processing order, sorted by scrny
  Ref<OPPN> orignext, origprev;  // insertion order
  Ref<OPPN> nextchar, prevchar;
  Ref<OPPN> nextfixer, prevfixer;
  Ref<OPPN> nextworker, prevworker;
  Ref<OPPN> nextgangster, prevgangster;
  Ref<OPPN> nextundes, prevundes;
  Ref<OPPN> nextteam, prevteam;  // the team's man list, headed in TeamData
  Ref<OPPN> nextbrazier, prevbrazier;
  Ref<OPPN> destOppn;
  Ref<OPPN> aggressor;
  int32_t numaggressors;
  Ref<HOUSE> destSite;
  Ref<HOUSE> currSite;
  Ref<HOUSE> owner;
  Ref<HOUSE> targetSite;
  Ref<OPPN> targetOppn;
  Ref<OPPN> leader;
  Ref<OPPN> worker;
  int32_t id;  // 1..32767 main pool, 32769..65535 Local pool, 0 once killed
  uint32_t flags;
  uint32_t flags2;
  int32_t oppntype;  // CharTypeId; ctDummy: free, killed or a plain object
  int32_t teamno;
  int32_t oppnmesstoken;
  int32_t tool;
  int32_t experience;
  int32_t birthdate;
  int32_t task;
  int32_t taskcount;
  int32_t action;
  int32_t subaction;
  int32_t repSubaction;
  int32_t subcount;
  int32_t activity;
  int32_t activitycount;
  int32_t DestnX, DestnY;
  int32_t saDestX, saDestY;
  int16_t NextDestX, NextDestY;
  ActListRef subactionList;
  ActListRef subactionLoop;
  int32_t fetchNext;
  int32_t newSubaction;
  int32_t stopRange;
  union {
    int32_t count;
    int32_t misc;
    int32_t angle;
  };
  int32_t movespeed;
  int32_t slowmovespeed;
  int32_t intellicount;
  Ref<const char> infostr;
  int32_t blkxpos, blkypos;
  int32_t forename, surname;
  int32_t lasttime;
  int32_t objcarried;
  int32_t numcarried;
  union {
    int32_t cadettype;
    int32_t oldtentype;
    int32_t actioncode;
    int32_t policeindex;
    int32_t offset;
  };
  int32_t aivar;
  Ref<OPPN> savdestOppn;
  Ref<HOUSE> savdestSite;
  Ref<OPPN> savtargetOppn;
  Ref<HOUSE> savtargetSite;
  ActListRef savsubactionLoop;
  int32_t savtask;
  int32_t savtaskcount;
  int32_t savDestnX, savDestnY;
  int32_t savstopRange;
  int16_t savNextDestX, savNextDestY;
  PrgId main_prg;
  PrgId destructor_prg;
  int32_t xpos, ypos;  // map units, 16 to a cell
  int32_t xadjust, yadjust, zadjust;
  int32_t htk;
  int32_t scalevolume;
  int32_t force;
  uint32_t gfx;
  int32_t scrnx;
  int32_t scrny;  // (xpos + ypos) >> 1, the drawing-order key
  int32_t frameno;
  int32_t teamremap;
  int32_t specialaction;
  ScriptRef seq_ptr, seq_start;
  int32_t seq_repeats, seq_reploop;
  ScriptRef mov_ptr, mov_start;
  int32_t mov_repeats, mov_reploop;
  int32_t direction;  // 0 +x, 1 +y, 2 -x, 3 -y
  int32_t invisibility;
  int32_t lastrecoiltime;
  Ref<REGN> pRegion;
  int32_t groups;
  uint8_t sqf_waiting;
  uint8_t sqf_interrupted;
  uint8_t sqf_noresponse;
  uint8_t sqf_noflip;
  uint8_t sqf_noint;
  uint8_t sqf_lives;
  uint8_t sqf_move;
  uint8_t sqf_update;
  uint8_t sqf_inhouse;
  uint8_t sqf_newcaps;
  uint8_t sqf_recoil;
  uint8_t sqf_hostile;
  uint8_t sqf_gp0;
  uint8_t sqf_selected;
  uint8_t sqf_trigger;
  uint8_t sqf_active;
  uint8_t sqf_destmoved;
  uint8_t recoildirn;
  uint8_t unused2;
  uint8_t unused3;
};

// Every field in record order with its byte position. Fields that share
// storage appear once per name.
#define OPPN_FIELDS(X)                                                                          \
  X(next, 0) X(prev, 4) X(orignext, 8) X(origprev, 12) X(nextchar, 16) X(prevchar, 20)          \
  X(nextfixer, 24) X(prevfixer, 28) X(nextworker, 32) X(prevworker, 36) X(nextgangster, 40)     \
  X(prevgangster, 44) X(nextundes, 48) X(prevundes, 52) X(nextteam, 56) X(prevteam, 60)         \
  X(nextbrazier, 64) X(prevbrazier, 68) X(destOppn, 72) X(aggressor, 76) X(numaggressors, 80)   \
  X(destSite, 84) X(currSite, 88) X(owner, 92) X(targetSite, 96) X(targetOppn, 100)             \
  X(leader, 104) X(worker, 108) X(id, 112) X(flags, 116) X(flags2, 120) X(oppntype, 124)        \
  X(teamno, 128) X(oppnmesstoken, 132) X(tool, 136) X(experience, 140) X(birthdate, 144)        \
  X(task, 148) X(taskcount, 152) X(action, 156) X(subaction, 160) X(repSubaction, 164)          \
  X(subcount, 168) X(activity, 172) X(activitycount, 176) X(DestnX, 180) X(DestnY, 184)         \
  X(saDestX, 188) X(saDestY, 192) X(NextDestX, 196) X(NextDestY, 198) X(subactionList, 200)     \
  X(subactionLoop, 204) X(fetchNext, 208) X(newSubaction, 212) X(stopRange, 216) X(count, 220)  \
  X(misc, 220) X(angle, 220) X(movespeed, 224) X(slowmovespeed, 228) X(intellicount, 232)       \
  X(infostr, 236) X(blkxpos, 240) X(blkypos, 244) X(forename, 248) X(surname, 252)              \
  X(lasttime, 256) X(objcarried, 260) X(numcarried, 264) X(cadettype, 268) X(oldtentype, 268)   \
  X(actioncode, 268) X(policeindex, 268) X(offset, 268) X(aivar, 272) X(savdestOppn, 276)       \
  X(savdestSite, 280) X(savtargetOppn, 284) X(savtargetSite, 288) X(savsubactionLoop, 292)      \
  X(savtask, 296) X(savtaskcount, 300) X(savDestnX, 304) X(savDestnY, 308)                      \
  X(savstopRange, 312) X(savNextDestX, 316) X(savNextDestY, 318) X(main_prg, 320)               \
  X(destructor_prg, 324) X(xpos, 328) X(ypos, 332) X(xadjust, 336) X(yadjust, 340)              \
  X(zadjust, 344) X(htk, 348) X(scalevolume, 352) X(force, 356) X(gfx, 360) X(scrnx, 364)       \
  X(scrny, 368) X(frameno, 372) X(teamremap, 376) X(specialaction, 380) X(seq_ptr, 384)         \
  X(seq_start, 388) X(seq_repeats, 392) X(seq_reploop, 396) X(mov_ptr, 400) X(mov_start, 404)   \
  X(mov_repeats, 408) X(mov_reploop, 412) X(direction, 416) X(invisibility, 420)                \
  X(lastrecoiltime, 424) X(pRegion, 428) X(groups, 432) X(sqf_waiting, 436)                     \
  X(sqf_interrupted, 437) X(sqf_noresponse, 438) X(sqf_noflip, 439) X(sqf_noint, 440)           \
  X(sqf_lives, 441) X(sqf_move, 442) X(sqf_update, 443) X(sqf_inhouse, 444)                     \
  X(sqf_newcaps, 445) X(sqf_recoil, 446) X(sqf_hostile, 447) X(sqf_gp0, 448)                    \
  X(sqf_selected, 449) X(sqf_trigger, 450) X(sqf_active, 451) X(sqf_destmoved, 452)             \
  X(recoildirn, 453) X(unused2, 454) X(unused3, 455)

static_assert(sizeof(OPPN) == 456, "the sizes of the OPPN structure differ");
#define OPPN_ASSERT_OFFSET(f, pos) static_assert(offsetof(OPPN, f) == pos, #f);
OPPN_FIELDS(OPPN_ASSERT_OFFSET)
#undef OPPN_ASSERT_OFFSET

// {field position, field name} in record order, ended by {-1, nullptr}.
struct OppnField {
  int32_t pos;
  const char* name;
};
extern const OppnField OppnFieldTable[138];

// Bits of flags and flags2 that this code sets or tests.
constexpr uint32_t OF_LOCAL = 0x20000000;       // flags: from the Local pool
constexpr uint32_t OF_SECONDPASS = 0x40000000;  // flags: scheduled in the second pass
constexpr uint32_t OF2_DESTR1 = 0x10000;        // flags2: first destructor part done
constexpr uint32_t OF2_DESTR2 = 0x20000;        // flags2: second destructor part done

constexpr int32_t SENTINEL_LO = -305419896;  // 0xEDCBA988: the head's position
constexpr int32_t SENTINEL_HI = 305419896;   // 0x12345678: the tail's position

// The last ten records handed out (0..9) and killed (10..19), newest first.
struct OppnHistoryEntry {
  Ref<OPPN> oppn;
  int32_t loop;
  int32_t type;
};
extern OppnHistoryEntry OppnHistory[20];

// Head sentinel of every chain; null while no world is loaded.
extern OPPN* OppnList;

// The object whose program the scheduler is running; null between programs.
extern OPPN* RunningOppn;
// Counts what may leave the next chain out of scrny order behind the
// scheduler's back: links, unlinks of another object than the running one,
// and scrny changes of another object than the running one.
extern uint32_t OppnOrderChanges;
// Sets the drawing-order key, counting a change to another object than the running one.
inline void SetScrnY(OPPN* p, int32_t y) {
  if (p->scrny != y && p != RunningOppn) OppnOrderChanges++;
  p->scrny = y;
}

// Generic doubly linked chain, by its two link fields.
template <Ref<OPPN> OPPN::*Next, Ref<OPPN> OPPN::*Prev>
inline void ChainInsertAfter(OPPN* after, OPPN* p) {
  OPPN* n = after->*Next;
  p->*Prev = after;
  p->*Next = n;
  if (n) n->*Prev = p;
  after->*Next = p;
}
template <Ref<OPPN> OPPN::*Next, Ref<OPPN> OPPN::*Prev>
inline void ChainUnlink(OPPN* p) {
  OPPN* n = p->*Next;
  OPPN* b = p->*Prev;
  if (b) b->*Next = n;
  if (n) n->*Prev = b;
}

// Sets up a record its pool has just zeroed, at (x, y).
OPPN* InitOppn(OPPN* p, int32_t x, int32_t y);
// Links the record behind after and sets it up at (x, y).
void InsertOppn(OPPN* after, OPPN* p, int32_t x, int32_t y);
// Inserts the record behind after on the next and orignext chains.
void LinkOppn(OPPN* after, OPPN* p);
// Inserts the record behind after on the next chain only.
inline void LinkOppnAfter(OPPN* after, OPPN* p) { ChainInsertAfter<&OPPN::next, &OPPN::prev>(after, p); }
// Takes the record out of the next and orignext chains.
void UnlinkOppn(OPPN* p);
// First step of a kill: it drops what it carries; its program becomes KillBuffer_prg.
void KillOppn(OPPN* p);
// Second step of a kill: frees the record; returns 1.
int32_t KillBuffer_prg(OPPN* p);
// The program that does nothing; every record starts with it.
int32_t Dummy_prg(OPPN* p);
// Start-up check of the record size the program was built with.
void CheckOppnSize(uint32_t size);
