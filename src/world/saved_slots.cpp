/*
 * Writes a running game into a slot file and reads one back. A save builds the image in memory,
 * turns record references into tags, checks the image as a load would, except for the out-of-sync
 * slot, and puts it in place by a rename. A load checks the whole image before keeping it in
 * Reading, and ReadSlot then copies out the sections its mask names, in one call or several.
 * Variables must be restored before teams, and the mission's map must be in memory before the map
 * layers and house blocks. Failures leave their text in SlotError.
 */
#include "world/saved_slots.h"
#include "world/slot_layout.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/computer_teams.h"
#include "game/game_reset.h"
#include "game/mission_tables.h"
#include "net/lockstep.h"
#include "net/net_team.h"
#include "net/setup_block.h"
#include "net/setup_messages.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/user_settings.h"
#include "sim/act_lists.h"
#include "sim/braziers.h"
#include "sim/characters.h"
#include "sim/police.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "ui/frame_pacing.h"
#include "ui/game_messages.h"
#include "ui/language_text.h"
#include "ui/screen_state.h"
#include "ui/select_box.h"
#include "ui/text_ids.h"
#include "ui/ui_state.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/houses.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/world_state.h"

SlotHeaderRecord SlotHeader[SlotCount];
SlotHeaderRecord SlotHeaderRead;
char SlotDescription[32];
char SlotError[128];
int32_t SlotErrorText = TXT_SLOT_DAMAGED;
// Short reason for a refused or unreadable file. ScanSlots relies on it being empty when the file
// simply does not exist, to tell an empty slot from a damaged one.
char SlotDamage[40];
int32_t LoadFromSlot;

// Records the variable's address, how its four bytes are to be read or stored, and its name as
// text.
#define VAR(v, k) {static_cast<void*>(&v), SaveVarKind::k, #v}
// The order of the rows is the order in the file: saving and loading both walk the table by index,
// so moving, adding or removing a row changes the format. The closing null row is never written,
// as the loops stop at SaveVarCount.
const SaveVar SaveVarTable[SaveVarCount + 1] = {
    VAR(InternalClock, AtomicInt), VAR(LoopCounter, Int), VAR(SyncCount, AtomicInt),
    VAR(AllowedSyncCount, AtomicInt), VAR(TimerSyncCount, AtomicInt), VAR(NextSync, AtomicInt),
    VAR(PlayAhead, AtomicInt), VAR(IntervalCount, Int), VAR(GameTime, Int), VAR(EventCounter, Int),
    VAR(LastSwap, Int), VAR(Xorigin, Int), VAR(Yorigin, Int), VAR(RndSeed, AtomicUint),
    VAR(RndSeed2, AtomicUint), VAR(fStopClock, AtomicInt), VAR(BufferID, Int), VAR(BufferIDLocal, Int),
    VAR(VPmode, Int), VAR(RadarType, Int), VAR(CurrOppn, OppnPtr), VAR(CurrOppnID, Int),
    VAR(CurrHouse, HousePtr), VAR(CurrHouseID, Int), VAR(ViewedHouse, HousePtr), VAR(ViewedHouseID, Int),
    VAR(CurrFunction, Int), VAR(CurrHouseNo, Int), VAR(CurrDirn, Int), VAR(BoxPosn, Int),
    VAR(CurrHouseSet, Int), VAR(CurrHBlk, Int), VAR(CurrObject, Int), VAR(MyTeam, AtomicInt),
    VAR(GadgetOffset, Int), VAR(NumTubeSites, Int), VAR(GameWindowMode, Int), VAR(NumSelected, Int),
    VAR(CondCheckCount, Int), VAR(CurrComplaint, Int), VAR(ComplaintCycle, Int), VAR(NumStatsSoFar, Int),
    VAR(MissionNum, Int), VAR(aiTeam, Int), VAR(PoliceResponse, Int), VAR(StartTriggers, Int),
    VAR(LocalNode, AtomicInt), VAR(NumNodes, AtomicInt), VAR(ServerNode, AtomicInt),
    VAR(ServerTeam, AtomicInt), VAR(TimeTillBroadcast, AtomicInt), VAR(fNetworkBusy, AtomicInt),
    VAR(NewServer, AtomicInt), VAR(NewServerTeam, AtomicInt), VAR(NewServerTime, AtomicInt),
    VAR(NewServerStage, AtomicInt), VAR(Difficulty, Int), VAR(LevelNo, Int), VAR(ScrollSpeed, Int),
    VAR(DisplayAnims, Int), VAR(GTU, Int), VAR(fPauseWait, AtomicInt), VAR(fUndesFlics, Int),
    VAR(fAutoScroll, Int), VAR(fIgnoreHelpMess, Int), VAR(fIgnoreHints, Int), VAR(fIgnoreHelpBox, Int),
    VAR(OutsideWorkTime, Int), VAR(MissionStartTime, Int), VAR(TimeOfCompletion, Int),
    {nullptr, SaveVarKind::Int, nullptr},
};
#undef VAR

namespace {

// What a reference field may name.
enum Fam : uint8_t { fOppn, fHouse, fSeq, fMov, fScriptPos, fAct, fPrgMain, fPrgDestr };
// One 32-bit reference inside a record: its byte position and the kind of thing it may point at.
struct PtrField {
  int32_t pos;  // -1 ends a table
  Fam fam;
};

// These positions must follow the layout of OPPN. A reference left out of the table would go into
// the file as a bare arena offset and come back without a check.
const PtrField OppnPtrOffsets[] = {
    {0, fOppn},    {4, fOppn},    {8, fOppn},        {12, fOppn},       {16, fOppn},   {20, fOppn},
    {24, fOppn},   {28, fOppn},   {32, fOppn},       {36, fOppn},       {40, fOppn},   {44, fOppn},
    {48, fOppn},   {52, fOppn},   {56, fOppn},       {60, fOppn},       {64, fOppn},   {68, fOppn},
    {72, fOppn},   {76, fOppn},   {84, fHouse},      {88, fHouse},      {92, fHouse},  {96, fHouse},
    {100, fOppn},  {104, fOppn},  {108, fOppn},      {200, fAct},       {204, fAct},   {276, fOppn},
    {280, fHouse}, {284, fOppn},  {288, fHouse},     {292, fAct},       {320, fPrgMain}, {324, fPrgDestr},
    {384, fScriptPos}, {388, fSeq}, {400, fScriptPos}, {404, fMov},     {-1, fOppn},
};
const PtrField TeamPtrOffsets[] = {{0, fHouse}, {4, fHouse}, {8, fOppn}, {12, fOppn}, {16, fOppn}, {-1, fOppn}};
const PtrField HousePtrOffsets[] = {{0, fHouse}, {4, fHouse}, {8, fHouse}, {12, fHouse},
                                    {16, fHouse}, {20, fOppn}, {24, fOppn}, {-1, fOppn}};
const PtrField HBlkPtrOffsets[] = {{0, fHouse}, {36, fOppn}, {40, fOppn}, {44, fOppn}, {-1, fOppn}};
const PtrField PolicePtrOffsets[] = {{0, fOppn}, {4, fOppn}, {-1, fOppn}};

// The forward links of the object chains: every walk along one must end.
constexpr int32_t OppnChainLinks[] = {0, 8, 16, 24, 32, 40, 48, 56, 64};

// The two tags are plain bytes without a closing zero, so they are compared with memcmp and a
// length, not as strings.
constexpr char VersionTag[4] = {'V', '2', '5', '0'};
constexpr char EndTag[7] = {'S', 'Y', 'N', 'C', 'C', 'H', 'K'};
constexpr size_t SlotFileLimit = 16u << 20;  // far above any real slot
constexpr int32_t MaxSelected = 40;
// Each team's orders lie in a ring of 64 entries of 12 bytes; positions run from 0 to 63 and wrap.
constexpr int32_t OrderEntries = 64, OrderEntryBytes = 12;
constexpr uint32_t CharKillBytes = sizeof MissionCharKills, MissCountBytes = sizeof MissCount;
constexpr uint32_t ActFlagBytes = 22 * 4;
constexpr int32_t LastLevel = 58;

void SetSlotError(int32_t text, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Keeps both a text id and a formatted English message. A message longer than SlotError is cut,
// not overrun.
void SetSlotError(int32_t text, const char* fmt, ...) {
  SlotErrorText = text;
  va_list a;
  va_start(a, fmt);
  std::vsnprintf(SlotError, sizeof SlotError, fmt, a);
  va_end(a);
}

uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  // Copied bytewise because values in the image can lie at any address: the map layers take five
  // bytes a cell, so what follows them need not be aligned.
  std::memcpy(&v, p, 4);
  return v;
}
void Set32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// ---------------------------------------------------------------------------
// References and tags

uint32_t OffOf(const void* p) { return p ? uint32_t(static_cast<const uint8_t*>(p) - ArenaBase) : 0; }

// Ends the program when a live reference fits no known block, since no tag could name it in the
// file. The buffer is static, so the text outlives the formatting call.
[[noreturn]] void BadPointer(uint32_t v) {
  static char text[64];
  std::snprintf(text, sizeof text, "Error Converting Ptrs to Ints : %08X", v);
  FatalError(text, 0);
}

// The tag of an arena reference (an offset from the arena's base).
uint32_t RefToTag(uint32_t off) {
  // Zero stays zero, which is how a null reference is stored.
  if (!off) return 0;
  const uint32_t hb = OffOf(HouseArea->Slot), ob = OffOf(OppnArea->Slot);
  // Only the exact start of a record counts. A house at 1464 bytes into the slots gives 1464 / 488
  // = 3, so its tag is CNV_HOUSE_START + 3; 1465 bytes would match nothing here.
  if (off >= hb && off - hb < HouseSlots * sizeof(HOUSE) && (off - hb) % sizeof(HOUSE) == 0)
    return CNV_HOUSE_START + (off - hb) / uint32_t(sizeof(HOUSE));
  if (off >= ob && off - ob < OppnSlots * sizeof(OPPN) && (off - ob) % sizeof(OPPN) == 0)
    return CNV_OPPN_START + (off - ob) / uint32_t(sizeof(OPPN));
  const uint32_t sb = OffOf(ScriptBlock);
  // Scripts are tagged by byte offset, which must be even because they consist of 16-bit words.
  // Both script kinds share this range, and the field's family tells them apart on load.
  if (ScriptBlock && off >= sb && off - sb < ScriptBlockSize && !((off - sb) & 1)) return CNV_SEQ_START + (off - sb);
  const uint32_t ab = OffOf(ActListData);
  if (ActListData && off >= ab && off - ab < ActListBytes && !((off - ab) & 3)) return CNV_ACT_START + (off - ab);
  BadPointer(off);
}

uint32_t PrgToTag(uint32_t v) {
  if (!v) return 0;
  // Program numbers start at 1, so number 1 becomes CNV_PRG_START itself. TagToValue adds the 1
  // back.
  if (v - 1 >= PrgCount) BadPointer(v);
  return CNV_PRG_START + v - 1;
}

// While a slot image is checked: the pool slots it fills. A reference to any
// other slot would name a free record.
const std::vector<bool>* FilledOppns;
// Both pointers are null outside CheckSlotValues, and TagToValue then tests the pool range alone.
// That is enough for a commit, which works on bytes that have already passed the check.
const std::vector<bool>* FilledHouses;

// The live value of a stored tag for a field of the family; false refuses it.
bool TagToValue(uint32_t tag, Fam fam, uint32_t* out) {
  *out = 0;
  // A null reference is allowed in each family; a field that must not be null needs a test of its
  // own, as the object programs have.
  if (tag == 0) return true;
  switch (fam) {
    case fOppn:
      // The subtraction is unsigned, so a tag below the start of its range wraps to a very large
      // number and fails the same comparison as one that is too high.
      if (tag - CNV_OPPN_START >= OppnSlots) return false;
      if (FilledOppns && !(*FilledOppns)[tag - CNV_OPPN_START]) return false;
      *out = OffOf(&OppnArea->Slot[tag - CNV_OPPN_START]);
      return true;
    case fHouse:
      if (tag - CNV_HOUSE_START >= HouseSlots) return false;
      if (FilledHouses && !(*FilledHouses)[tag - CNV_HOUSE_START]) return false;
      *out = OffOf(&HouseArea->Slot[tag - CNV_HOUSE_START]);
      return true;
    case fSeq:
    case fMov: {
      const uint16_t* p = nullptr;
      // The wanted kind is passed along so that a sequence field cannot take a movement script,
      // nor the other way round.
      if (!ScriptFromSlotTag(tag, fam == fSeq ? ScriptKind::Seq : ScriptKind::Mov, &p)) return false;
      *out = OffOf(p);
      return true;
    }
    case fScriptPos: {
      // A position field may lie within a script, so it is looked up by offset alone, without
      // naming a kind.
      const uint16_t* p = tag >= CNV_SEQ_START ? ScriptAtOffset(tag - CNV_SEQ_START) : nullptr;
      if (!p) return false;
      *out = OffOf(p);
      return true;
    }
    case fAct: {
      const uint32_t* p = nullptr;
      if (!ActListFromSlotTag(tag, &p)) return false;
      *out = OffOf(p);
      return true;
    }
    case fPrgMain:
    case fPrgDestr: {
      const uint32_t i = tag - CNV_PRG_START;
      if (i >= PrgCount) return false;
      // The number alone is not enough: the table row must hold the function this field would
      // call, either the main one or the one for destruction.
      if (fam == fPrgMain ? !PrgTable[i].prg : !PrgTable[i].destr) return false;
      *out = i + 1;
      return true;
    }
  }
  return false;
}

// Turns the reference fields of a record copy into tags.
void RecordToTags(uint8_t* rec, const PtrField* f) {
  for (; f->pos >= 0; f++) {
    // The old value is read before the tag overwrites it in place, so the caller must pass a copy
    // and not a live record.
    const uint32_t v = Get32(rec + f->pos);
    Set32(rec + f->pos, f->fam == fPrgMain || f->fam == fPrgDestr ? PrgToTag(v) : RefToTag(v));
  }
}
// Checks the tags of a stored record; with apply set also turns them into live values.
bool RecordFromTags(uint8_t* rec, const PtrField* f, bool apply) {
  for (; f->pos >= 0; f++) {
    uint32_t v;
    // Stops at the first bad tag. With apply set, the fields before it would already be converted,
    // so commits run only on records that were checked beforehand.
    if (!TagToValue(Get32(rec + f->pos), f->fam, &v)) return false;
    if (apply) Set32(rec + f->pos, v);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The layout of a checked slot image

struct Cursor {
  // Walks the image from front to back. Each section is claimed through Take, so no offset is
  // handed out for bytes that are not there.
  const uint8_t* data;
  size_t size, pos = 0;
  bool Take(size_t n, size_t* at) {
    // Comparing with what is left, rather than adding n to pos, cannot overflow, because pos never
    // passes size.
    if (n > size - pos) return false;
    *at = pos;
    pos += n;
    return true;
  }
  bool Read32(int32_t* v) {
    size_t at;
    if (!Take(4, &at)) return false;
    *v = int32_t(Get32(data + at));
    return true;
  }
};

int32_t VarIndex(const void* address) {
  // Gives -1 for an address outside the table. CheckSlotValues uses the result without a test, so
  // it may ask only for variables listed in SaveVarTable.
  for (int32_t i = 0; i < SaveVarCount; i++)
    if (SaveVarTable[i].address == address) return i;
  return -1;
}

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// A walk along a chain from the record must end within the pool's size.
template <class Rec>
bool ChainEnds(const uint8_t* img, const std::vector<std::pair<uint32_t, size_t>>& recs, uint32_t base,
               uint32_t slots, uint32_t tag, int32_t link) {
  // Maps a slot number to its place in recs, or to -1 when the image has no record for that slot.
  std::vector<int32_t> at(slots, -1);
  for (size_t i = 0; i < recs.size(); i++) at[recs[i].first] = int32_t(i);
  // One pass more than there are slots: a chain through all 320 houses needs 320 passes to read
  // its links and a 321st to see the closing zero. If that is still not reached, some record was
  // visited twice.
  for (uint32_t steps = 0; steps <= slots; steps++) {
    if (tag == 0) return true;
    const uint32_t i = tag - base;
    if (i >= slots || at[i] < 0) return true;  // a free slot holds zeros: the walk ends there
    tag = Get32(img + recs[at[i]].second + link);
  }
  return false;
}

// Always returns false, so a check can report and leave in one statement.
bool Refuse(const char* what) {
  SetSlotError(TXT_SLOT_DAMAGED, "The saved game is damaged (%s)", what);
  std::snprintf(SlotDamage, sizeof SlotDamage, "%s", what);
  return false;
}

}  // namespace

// Checks the structure and notes where each section starts, without needing a world in memory. L
// should be newly made, because the record lists are appended to. Sections must be taken in
// exactly the order in which BuildSlot puts them.
bool ParseSlotLayout(const uint8_t* d, size_t size, SlotLayout& L, bool anyBuild) {
  Cursor c{d, size};
  size_t at;
  if (!c.Take(8, &L.version)) return Refuse("too short");
  if (std::memcmp(d, VersionTag, 4) != 0) return Refuse("not a saved game");
  // A differing build gets its own message instead of being called damaged. With anyBuild set, the
  // comparison is skipped.
  if (!anyBuild && Get32(d + 4) != BuildFingerprint) {
    SetSlotError(TXT_SLOT_OTHER_VERSION, "The saved game was written by another version of the game");
    std::snprintf(SlotDamage, sizeof SlotDamage, "another version");
    return false;
  }
  if (!c.Take(sizeof(SlotHeaderRecord), &L.header)) return Refuse("header");
  // The flags are stored twice. This first copy belongs to the variables, and CommitVariables
  // finds it directly behind them; the second is a section of its own.
  if (!c.Take(SaveVarCount * 4, &L.vars) || !c.Take(FlagCount * 4, &at)) return Refuse("variables");
  if (!c.Take(FlagCount * 4, &L.flags)) return Refuse("flags");

  // Section 32: the map layers.
  L.maps = c.pos;
  if (!c.Read32(&L.mapW) || !c.Read32(&L.mapH)) return Refuse("map size");
  // The sides are limited before they are multiplied, so that a wild value cannot distort the size
  // asked for next.
  if (!InRange(L.mapW, 1, MaxMapSide) || !InRange(L.mapH, 1, MaxMapSide)) return Refuse("map size");
  // Five bytes a cell: two for the tile, one for the Cold layer and two for the overlay. A map of
  // 10 by 10 cells takes 500 bytes.
  if (!c.Take(size_t(L.mapW) * L.mapH * 5, &at)) return Refuse("map layers");

  // Section 64: the teams.
  L.teams = c.pos;
  if (!c.Take(TeamRecordCount * sizeof(TeamData), &L.teamData) || !c.Take(TeamCount * 8, &L.teamInfo) ||
      !c.Take(NumNetTeams * sizeof(NetTeamRecord), &L.netTeams) || !c.Take(sizeof(SetupBlock), &L.setup) ||
      !c.Take(NumNetTeams * RingBufferBytes, &L.rings) || !c.Take(sizeof(TeamListsBlock), &L.gameData))
    return Refuse("team records");
  L.orders = c.pos;
  for (int32_t t = 0; t < TeamCount; t++) {
    const uint8_t* td = d + L.teamData + t * sizeof(TeamData);
    const int32_t r = int32_t(Get32(td + offsetof(TeamData, DeliveryRead)));
    const int32_t w = int32_t(Get32(td + offsetof(TeamData, DeliveryWrite)));
    if (!InRange(r, 0, OrderEntries - 1) || !InRange(w, 0, OrderEntries - 1)) return Refuse("order ring position");
    // Only waiting orders are stored. Reading at 62 and writing at 3 gives (3 - 62 + 64) % 64 = 5
    // entries; equal positions mean none.
    L.orderCount[t] = (w - r + OrderEntries) % OrderEntries;
    if (!c.Take(size_t(L.orderCount[t]) * OrderEntryBytes, &at)) return Refuse("orders");
  }
  if (!c.Take(CharKillBytes, &L.kills) || !c.Take(MissCountBytes, &L.missCount) ||
      !c.Take(sizeof TeamOrder, &L.teamOrder) || !c.Take(ActFlagBytes, &L.actFlags) ||
      !c.Take(AITeamStateBytes, &L.aiState))
    return Refuse("team state");

  // Section 128: the houses.
  L.houses = c.pos;
  if (!c.Take(8, &at)) return Refuse("house list");
  for (int32_t prev = -1;;) {
    int32_t i;
    if (!c.Read32(&i)) return Refuse("house list");
    if (i == -1) break;
    // Each index must be higher than the one before, which rules out negative numbers and the same
    // slot twice. With prev starting at -1, slot 0 is the lowest allowed.
    if (!InRange(i, prev + 1, HouseSlots - 1)) return Refuse("house index");
    if (!c.Take(sizeof(HOUSE), &at)) return Refuse("house record");
    L.houseRecs.push_back({uint32_t(i), at});
    prev = i;
  }
  // Section 256: the objects.
  L.oppns = c.pos;
  if (!c.Take(4, &at)) return Refuse("object list");
  for (int32_t prev = -1;;) {
    int32_t i;
    if (!c.Read32(&i)) return Refuse("object list");
    if (i == -1) break;
    if (!InRange(i, prev + 1, OppnSlots - 1)) return Refuse("object index");
    if (!c.Take(sizeof(OPPN), &at)) return Refuse("object record");
    L.oppnRecs.push_back({uint32_t(i), at});
    prev = i;
  }
  // Section 512: house blocks and police.
  L.hblks = c.pos;
  // The count is limited before it is used to work out how many bytes to take.
  if (!c.Read32(&L.hblkCount) || !InRange(L.hblkCount, 0, MaxHBlks)) return Refuse("house block count");
  if (!c.Take(size_t(L.hblkCount) * sizeof(HBlk) + PoliceListSize * sizeof(PoliceRecord), &at))
    return Refuse("house blocks");
  // Section 1024: tube sites.
  L.tubes = c.pos;
  if (!c.Read32(&L.tubeCount) || !InRange(L.tubeCount, 0, MaxTubeSites)) return Refuse("tube site count");
  if (!c.Take(size_t(L.tubeCount) * sizeof(TubeSite), &at)) return Refuse("tube sites");
  if (!c.Take(sizeof EndTag, &L.end) || std::memcmp(d + L.end, EndTag, sizeof EndTag) != 0)
    return Refuse("end marker");
  // The end marker has to be the last thing in the file, so extra bytes are refused too.
  if (c.pos != size) return Refuse("data after the end marker");
  return true;
}

namespace {

// An overlay value names nothing, an item row, a house record of the slot or a plain picture.
bool SpfxValueOk(uint16_t v, const std::vector<bool>& usedHouse) {
  if (v == 0) return true;
  // Five values belong to one item type, so value 13 is type 2. The building range uses the same
  // step from its own start, but refuses its first value.
  if (v < SPFX_BUILDING) return v / 5 < SpfxTypeCount;
  if (v < SPFX_HOUSE) return (v - SPFX_BUILDING) >= 1 && (v - SPFX_BUILDING) / 5 < SpfxTypeCount;
  // The range test must stand before the look-up, as it keeps the index inside usedHouse.
  if (v < SPFX_PICTURE) return v - SPFX_HOUSE < HouseSlots && usedHouse[v - SPFX_HOUSE];
  return true;
}

// The map layers and the house blocks against the mission's own map.
bool CheckMapsAndBlocks(const uint8_t* d, const SlotLayout& L, const MapShape& shape,
                        const std::vector<bool>& usedHouse) {
  if (L.mapW != shape.width || L.mapH != shape.height) return Refuse("map size");
  const size_t cells = size_t(L.mapW) * L.mapH;
  const uint8_t* m = d + L.maps + 8;
  // The overlay layer follows two tile bytes and one Cold byte for each cell, hence three times
  // the cell count.
  const uint8_t* spfx = m + 3 * cells;
  for (size_t i = 0; i < cells; i++) {
    uint16_t t, v;
    std::memcpy(&t, m + 2 * i, 2);
    std::memcpy(&v, spfx + 2 * i, 2);
    // The tile number is the low 13 bits; 0x2005, for example, is tile 5 with a higher bit set.
    if ((t & 0x1FFF) >= shape.tiles) return Refuse("map tile");
    if (!SpfxValueOk(v, usedHouse)) return Refuse("overlay");
  }
  if (L.hblkCount != shape.blocks) return Refuse("house block count");
  for (int32_t i = 0; i < L.hblkCount; i++) {
    HBlk b;
    std::memcpy(static_cast<void*>(&b), d + L.hblks + 4 + i * sizeof(HBlk), sizeof b);
    // The second corner must lie at least one cell beyond the first on both axes, and inside the
    // map.
    if (!InRange(b.x0, 0, L.mapW - 1) || !InRange(b.x1, b.x0 + 1, L.mapW - 1) || !InRange(b.y0, 0, L.mapH - 1) ||
        !InRange(b.y1, b.y0 + 1, L.mapH - 1))
      return Refuse("house block frame");
    if (!InRange(b.Owner, -1, TeamCount - 1)) return Refuse("house block owner");
    for (int32_t n : b.Neighbour)
      if (!InRange(n, -1, L.hblkCount - 1)) return Refuse("house block neighbour");
  }
  return true;
}

// The checks of values the live game uses as indices, and of every tag.
bool CheckSlotValues(const uint8_t* d, const SlotLayout& L) {
  // Reads a variable from the image, not from the running game, whose values are still untouched
  // at this point.
  auto var = [&](const void* address) { return int32_t(Get32(d + L.vars + 4 * VarIndex(address))); };
  // The level is tested first because it selects the map that ReadMapShape loads for the
  // comparisons below.
  if (!InRange(var(&LevelNo), 0, LastLevel) || !InRange(var(&Difficulty), 0, 2)) return Refuse("mission");
  // A reference names a record the slot holds, never a free pool slot.
  std::vector<bool> usedOppn(OppnSlots, false), usedHouse(HouseSlots, false);
  for (const auto& r : L.oppnRecs) usedOppn[r.first] = true;
  for (const auto& r : L.houseRecs) usedHouse[r.first] = true;
  // Sets the filters for TagToValue and clears them on every way out of this function. Without
  // that, they would point at vectors that no longer exist.
  struct Filled {
    Filled(const std::vector<bool>* o, const std::vector<bool>* h) {
      FilledOppns = o;
      FilledHouses = h;
    }
    ~Filled() { FilledOppns = FilledHouses = nullptr; }
  } filled(&usedOppn, &usedHouse);
  if (!CheckMapsAndBlocks(d, L, ReadMapShape(var(&LevelNo)), usedHouse)) return false;
  const int32_t lastBlock = L.hblkCount - 1;
  if (!InRange(var(&MyTeam), 0, TeamCount - 1)) return Refuse("player's team");
  if (!InRange(var(&CondCheckCount), FlagFirstCondSlot, FlagLastCondSlot)) return Refuse("condition slot");
  if (!InRange(var(&NumSelected), 0, MaxSelected)) return Refuse("selection");
  // The number of tube sites is stored twice, as a variable and in its section, and both are
  // restored into NumTubeSites, so they must agree.
  if (var(&NumTubeSites) != L.tubeCount) return Refuse("tube site count");
  if (!InRange(var(&StartTriggers), 0, MissionTriggerWords - 1)) return Refuse("mission triggers");
  if (!InRange(var(&ServerTeam), 0, TeamCount - 1)) return Refuse("server team");
  for (int32_t i = 0; i < SaveVarCount; i++) {
    const SaveVarKind k = SaveVarTable[i].kind;
    uint32_t v;
    if ((k == SaveVarKind::OppnPtr || k == SaveVarKind::HousePtr) &&
        !TagToValue(Get32(d + L.vars + 4 * i), k == SaveVarKind::OppnPtr ? fOppn : fHouse, &v))
      return Refuse("variable reference");
  }

  uint8_t buf[sizeof(TeamData)];
  for (int32_t t = 0; t < TeamRecordCount; t++) {
    std::memcpy(buf, d + L.teamData + t * sizeof(TeamData), sizeof(TeamData));
    // Works on a scratch copy with apply off, so the image keeps its tags for the commit.
    if (!RecordFromTags(buf, TeamPtrOffsets, false)) return Refuse("team reference");
    const uint32_t ai = Get32(buf + offsetof(TeamData, AIMenTargets));
    bool known = ai == 0;
    // This field is stored as a plain arena offset, not a tag. It passes only when it is zero or
    // the start of a pair in the current table, so the table must lie at the same offset as when
    // the game was saved.
    for (int32_t n = 0; n < AIMenTargetPairs && !known; n++)
      known = AIMenTargetTable && ai == OffOf(AIMenTargetTable + 2 * n);
    if (!known) return Refuse("computer team targets");
    const int32_t hq = int32_t(Get32(buf + offsetof(TeamData, HQBlock)));
    if (!InRange(hq, -1, lastBlock)) return Refuse("headquarters block");
  }
  TeamListsBlock lists;
  std::memcpy(&lists, d + L.gameData, sizeof lists);
  for (const TeamListEntry* e : {&lists.ActiveTeams, &lists.HumanTeams, &lists.ComputerTeams}) {
    // The count is tested before the loop uses it to index Team.
    if (!InRange(e->Count, 0, TeamCount)) return Refuse("team lists");
    for (int32_t i = 0; i < e->Count; i++)
      if (!InRange(e->Team[i], 0, TeamCount - 1)) return Refuse("team lists");
  }
  for (int32_t s = 0; s < 5; s++)
    if (!InRange(int32_t(Get32(d + L.teamOrder + 4 * s)), -1, TeamCount - 1)) return Refuse("team order");

  // Houses.
  uint32_t v;
  if (!TagToValue(Get32(d + L.houses), fHouse, &v) || !TagToValue(Get32(d + L.houses + 4), fHouse, &v))
    return Refuse("house list head");
  uint8_t hb[sizeof(HOUSE)];
  for (const auto& [index, pos] : L.houseRecs) {
    std::memcpy(hb, d + pos, sizeof hb);
    if (!RecordFromTags(hb, HousePtrOffsets, false)) return Refuse("house reference");
    // The reference fields of this copy still hold tags, so only plain values may be read through
    // h.
    const HOUSE* h = reinterpret_cast<const HOUSE*>(hb);
    if (!InRange(h->kind, 0, HouseKindCount - 1) || !InRange(h->team, -1, TeamCount - 1) ||
        !InRange(h->hblk, -1, lastBlock))
      return Refuse("house values");
    if (!InRange(h->cornerx, 0, L.mapW - 1) || !InRange(h->cornery, 0, L.mapH - 1)) return Refuse("house position");
  }
  // Both forward chains are followed from every house, so a loop is found even when the list head
  // does not lead to it.
  for (int32_t link : {0, 16})
    for (const auto& r : L.houseRecs)
      if (!ChainEnds<HOUSE>(d, L.houseRecs, CNV_HOUSE_START, HouseSlots, CNV_HOUSE_START + r.first, link))
        return Refuse("house chain");
  // Every block ring closes: a house's ringnext names it as its ringprev, so
  // a walk round a ring comes back to the house it started from.
  {
    std::vector<int32_t> at(HouseSlots, -1);
    for (size_t i = 0; i < L.houseRecs.size(); i++) at[L.houseRecs[i].first] = int32_t(i);
    for (const auto& [index, pos] : L.houseRecs) {
      const uint32_t next = Get32(d + pos + offsetof(HOUSE, ringnext));
      const uint32_t prev = Get32(d + pos + offsetof(HOUSE, ringprev));
      // With both links zero the house stands alone. From here on a ring is expected, and a zero
      // ringprev is refused.
      if (!next && !prev) continue;  // in no ring
      const uint32_t n = next - CNV_HOUSE_START;
      if (!prev || n >= HouseSlots || at[n] < 0 ||
          Get32(d + L.houseRecs[size_t(at[n])].second + offsetof(HOUSE, ringprev)) != CNV_HOUSE_START + index)
        return Refuse("house ring");
    }
  }

  // Objects.
  if (!TagToValue(Get32(d + L.oppns), fOppn, &v)) return Refuse("object list head");
  uint8_t ob[sizeof(OPPN)];
  for (const auto& [index, pos] : L.oppnRecs) {
    std::memcpy(ob, d + pos, sizeof ob);
    if (!RecordFromTags(ob, OppnPtrOffsets, false)) return Refuse("object reference");
    const OPPN* p = reinterpret_cast<const OPPN*>(ob);
    if (!InRange(p->oppntype, 0, CharTypeCount - 1) || !InRange(p->teamno, 0, TeamCount - 1)) return Refuse("object values");
  }
  for (int32_t link : OppnChainLinks)
    for (const auto& r : L.oppnRecs)
      if (!ChainEnds<OPPN>(d, L.oppnRecs, CNV_OPPN_START, OppnSlots, CNV_OPPN_START + r.first, link))
        return Refuse("object chain");
  // Every object the scheduler runs (the list between its two sentinels) has a program.
  {
    std::vector<int32_t> at(OppnSlots, -1);
    for (size_t i = 0; i < L.oppnRecs.size(); i++) at[L.oppnRecs[i].first] = int32_t(i);
    uint32_t tag = Get32(d + L.oppns);
    if (tag) {
      if (at[tag - CNV_OPPN_START] < 0) return Refuse("object list head");
      // Slot numbers can be used without a range test here, because the head and all next links
      // have passed TagToValue.
      tag = Get32(d + L.oppnRecs[at[tag - CNV_OPPN_START]].second);  // the head itself runs nothing
    }
    while (tag) {
      const int32_t i = at[tag - CNV_OPPN_START];
      if (i < 0) return Refuse("object list");
      const uint8_t* rec = d + L.oppnRecs[i].second;
      const uint32_t next = Get32(rec);
      // The last record has no next and is let off, since it is the closing sentinel. The walk
      // must end because the chain check above covered link 0.
      if (next && Get32(rec + offsetof(OPPN, main_prg)) == 0) return Refuse("object program");
      tag = next;
    }
  }

  // House blocks, police and tube sites.
  uint8_t kb[sizeof(HBlk)];
  for (int32_t i = 0; i < L.hblkCount; i++) {
    std::memcpy(kb, d + L.hblks + 4 + i * sizeof(HBlk), sizeof kb);
    if (!RecordFromTags(kb, HBlkPtrOffsets, false)) return Refuse("house block reference");
  }
  uint8_t pb[sizeof(PoliceRecord)];
  for (int32_t i = 0; i < PoliceListSize; i++) {
    // The police records follow the block count and all the blocks, so the distance depends on
    // hblkCount.
    std::memcpy(pb, d + L.hblks + 4 + L.hblkCount * sizeof(HBlk) + i * sizeof(PoliceRecord), sizeof pb);
    if (!RecordFromTags(pb, PolicePtrOffsets, false)) return Refuse("police reference");
    const PoliceRecord* r = reinterpret_cast<const PoliceRecord*>(pb);
    if (!InRange(r->HBlkIndex, -1, lastBlock) || !InRange(r->PayingTeam, -1, TeamCount - 1) ||
        !InRange(r->NumPatrol, 0, 4))
      return Refuse("police values");
  }
  for (int32_t i = 0; i < L.tubeCount; i++) {
    TubeSite s;
    std::memcpy(&s, d + L.tubes + 4 + i * sizeof s, sizeof s);
    if (!InRange(s.cellx, 0, L.mapW - 1) || !InRange(s.celly, 0, L.mapH - 1) || !InRange(s.team, -1, TeamCount - 1))
      return Refuse("tube site");
  }
  return true;
}

// Clears the old messages, then checks structure before values, because CheckSlotValues trusts the
// offsets in L. The pools must exist, as tags are turned into addresses within them.
bool CheckImage(const uint8_t* d, size_t size, SlotLayout& L) {
  SlotError[0] = 0;
  SlotDamage[0] = 0;
  if (!ParseSlotLayout(d, size, L)) return false;
  if (!OppnArea || !HouseArea) return Refuse("no world to check against");
  return CheckSlotValues(d, L);
}

// ---------------------------------------------------------------------------
// The open slot being read

struct OpenSlot {
  // Lives between calls, so that a caller can open a slot, load the mission it names and then ask
  // for the remaining sections.
  bool open = false;
  std::vector<uint8_t> bytes;
  SlotLayout layout;
} Reading;

void CloseReading() {
  Reading.open = false;
  Reading.bytes.clear();
  Reading.bytes.shrink_to_fit();
  Reading.layout = SlotLayout{};
}

}  // namespace

// Replaces the contents of bytes with the whole file. It does not look at the contents; that is
// CheckImage's work.
bool ReadSlotBytes(int32_t slot, std::vector<uint8_t>& bytes) {
  char name[DirSize + 16];
  SlotFileName(slot, name, sizeof name);
  SlotDamage[0] = 0;
  FILE* f = std::fopen(name, "rb");
  if (!f) {
    SetSlotError(TXT_SLOT_NONE, "There is no saved game in this slot");
    // A missing file is an ordinary empty slot. Any other reason for failing to open it is noted
    // as damage.
    if (errno != ENOENT) std::snprintf(SlotDamage, sizeof SlotDamage, "unreadable");
    return false;
  }
  bytes.clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Tested before each chunk is added, so an oversized file is never held in memory whole.
    if (bytes.size() + n > SlotFileLimit) {
      std::fclose(f);
      return Refuse("too large");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // fread returns 0 both at the end of the file and on an error, and only ferror tells them apart.
  const bool err = std::ferror(f);
  std::fclose(f);
  if (err) {
    SetSlotError(TXT_SLOT_UNREADABLE, "The saved game could not be read");
    std::snprintf(SlotDamage, sizeof SlotDamage, "unreadable");
    return false;
  }
  return true;
}

namespace {

bool LoadSlotFile(int32_t slot) {
  std::vector<uint8_t> bytes;
  if (!ReadSlotBytes(slot, bytes)) return false;
  SlotLayout layout;
  if (!CheckImage(bytes.data(), bytes.size(), layout)) return false;
  // Reading is filled only after the image has passed, so an open slot is always a checked one.
  Reading.open = true;
  Reading.bytes = std::move(bytes);
  Reading.layout = std::move(layout);
  return true;
}

void CommitVariables(const uint8_t* d, const SlotLayout& L) {
  for (int32_t i = 0; i < SaveVarCount; i++) {
    const SaveVar& s = SaveVarTable[i];
    const uint32_t raw = Get32(d + L.vars + 4 * i);
    uint32_t v = raw;
    switch (s.kind) {
      case SaveVarKind::Int: *static_cast<int32_t*>(s.address) = int32_t(raw); break;
      case SaveVarKind::AtomicInt: static_cast<std::atomic<int32_t>*>(s.address)->store(int32_t(raw)); break;
      case SaveVarKind::AtomicUint: static_cast<std::atomic<uint32_t>*>(s.address)->store(raw); break;
      case SaveVarKind::OppnPtr:
        // TagToValue gives an arena offset, and Ref turns it into a pointer. A stored zero gives
        // offset 0.
        TagToValue(raw, fOppn, &v);
        *static_cast<OPPN**>(s.address) = Ref<OPPN>::FromOffset(v).get();
        break;
      case SaveVarKind::HousePtr:
        TagToValue(raw, fHouse, &v);
        *static_cast<HOUSE**>(s.address) = Ref<HOUSE>::FromOffset(v).get();
        break;
    }
  }
  std::memcpy(Flags, d + L.vars + SaveVarCount * 4, sizeof Flags);
}

bool CommitMaps(const uint8_t* d, const SlotLayout& L) {
  // The layers are copied over those of the mission's map, so that map must already be loaded with
  // the same size.
  if (L.mapW != MapWidth || L.mapH != MapHeight || !Map || !Cold || !SpfxMap)
    return Refuse("the map size differs from the mission's map");
  const size_t cells = size_t(L.mapW) * L.mapH;
  const uint8_t* m = d + L.maps + 8;
  const uint8_t* cold = m + 2 * cells;
  const uint8_t* spfx = cold + cells;
  std::memcpy(Map, m, 2 * cells);
  std::memcpy(Cold, cold, cells);
  std::memcpy(SpfxMap, spfx, 2 * cells);
  return true;
}

bool CommitTeams(const uint8_t* d, const SlotLayout& L) {
  // All rings are looked up before anything is written, so a missing one leaves the teams as they
  // were.
  for (int32_t r = 0; r < NumNetTeams; r++)
    if (!RingOf(r)) return Refuse("no command rings");
  for (int32_t t = 0; t < TeamRecordCount; t++) {
    uint8_t* rec = reinterpret_cast<uint8_t*>(&TeamRecords[t]);
    std::memcpy(rec, d + L.teamData + t * sizeof(TeamData), sizeof(TeamData));
    RecordFromTags(rec, TeamPtrOffsets, true);
  }
  for (int32_t t = 0; t < TeamCount; t++) {
    TeamInfo[t].Active = int32_t(Get32(d + L.teamInfo + 8 * t));
    TeamInfo[t].Computer = int32_t(Get32(d + L.teamInfo + 8 * t + 4));
  }
  for (int32_t r = 0; r < NumNetTeams; r++) {
    // Ring says where the buffer lies in this run, so it is kept aside while the stored record is
    // copied over it.
    const uint32_t ring = NetTeam[r].Ring;
    std::memcpy(&NetTeam[r], d + L.netTeams + r * sizeof(NetTeamRecord), sizeof(NetTeamRecord));
    NetTeam[r].Ring = ring;
    std::memcpy(RingOf(r), d + L.rings + r * RingBufferBytes, RingBufferBytes);
  }
  std::memcpy(&CurrGame, d + L.setup, sizeof CurrGame);
  std::memcpy(&TeamLists, d + L.gameData, sizeof TeamLists);
  size_t at = L.orders;
  for (int32_t t = 0; t < TeamCount; t++) {
    // Needs the team records restored above. The orders go back to their old places: with a read
    // position of 62 and five orders, entries 62, 63, 0, 1 and 2 are filled.
    const int32_t rd = TeamRecords[t].DeliveryRead;
    for (int32_t k = 0; k < L.orderCount[t]; k++, at += OrderEntryBytes)
      std::memcpy(TeamDeliveryBuffers[t] + ((rd + k) % OrderEntries) * OrderEntryBytes, d + at, OrderEntryBytes);
  }
  std::memcpy(MissionCharKills, d + L.kills, CharKillBytes);
  std::memcpy(MissCount, d + L.missCount, MissCountBytes);
  std::memcpy(TeamOrder, d + L.teamOrder, sizeof TeamOrder);
  std::memcpy(ActAnnounced, d + L.actFlags, ActFlagBytes);
  std::memcpy(AITeamState, d + L.aiState, AITeamStateBytes);
  // MyTeam must already hold the saved value, so the variables have to be committed before the
  // teams.
  ShownCash = TeamRecords[MyTeam].Cash;
  return true;
}

void MarkPoolFree(uint32_t* map, uint32_t words) {
  for (uint32_t i = 0; i < words; i++) map[i] = 0xFFFFFFFFu;
}
void MarkUsed(uint32_t* map, uint32_t i) { map[i >> 5] &= ~(1u << (i & 31)); }

// Frees every slot in the bitmap, then claims those the image fills. Unfilled slots keep their old
// bytes, which GetHouseBuffer clears when it hands one out.
void CommitHouses(const uint8_t* d, const SlotLayout& L) {
  MarkPoolFree(HouseArea->FreeMap, HouseSlots / 32);
  uint32_t v;
  TagToValue(Get32(d + L.houses), fHouse, &v);
  pHouseList = Ref<HOUSE>::FromOffset(v).get();
  TagToValue(Get32(d + L.houses + 4), fHouse, &v);
  PoliceHQ = Ref<HOUSE>::FromOffset(v).get();
  for (const auto& [index, pos] : L.houseRecs) {
    MarkUsed(HouseArea->FreeMap, index);
    uint8_t* rec = reinterpret_cast<uint8_t*>(&HouseArea->Slot[index]);
    std::memcpy(rec, d + pos, sizeof(HOUSE));
    RecordFromTags(rec, HousePtrOffsets, true);
  }
}

void CommitOppns(const uint8_t* d, const SlotLayout& L) {
  MarkPoolFree(OppnArea->FreeMap, OppnSlots / 32);
  // Starts from empty pools; the loop then takes one off the matching count for each record, by
  // whether its slot is below 480.
  OppnFreeCount = OppnMainSlots;
  OppnLocalFreeCount = OppnSlots - OppnMainSlots;
  ForgetSpareOppns();  // a saved game does not say which objects were spare
  CursorOppn = nullptr;
  uint32_t v;
  TagToValue(Get32(d + L.oppns), fOppn, &v);
  OppnList = Ref<OPPN>::FromOffset(v).get();
  for (const auto& [index, pos] : L.oppnRecs) {
    MarkUsed(OppnArea->FreeMap, index);
    OPPN* p = &OppnArea->Slot[index];
    std::memcpy(p, d + pos, sizeof(OPPN));
    RecordFromTags(reinterpret_cast<uint8_t*>(p), OppnPtrOffsets, true);
    // These two pointers have no place in the file, and BuildSlot also stores them as null.
    p->pRegion = nullptr;
    p->infostr = nullptr;
    if (index >= OppnMainSlots)
      OppnLocalFreeCount--;
    else
      OppnFreeCount--;
    // The cursor object is not among the saved variables, so it is recognised by the program it
    // runs.
    if (p->main_prg == PrgId::Cursor_prg) CursorOppn = p;
  }
  // Done last, when all objects are in their slots again.
  fBrazierMapRebuild = 1;
  CalcBrazierLevels();
}

bool CommitHBlks(const uint8_t* d, const SlotLayout& L) {
  // The blocks are copied into the list made for the mission's map, so the counts must match
  // before anything is written.
  if (L.hblkCount != HBlkCount || !PoliceList || (HBlkCount && !HBlkList))
    return Refuse("the house blocks differ from the mission's map");
  const uint8_t* p = d + L.hblks + 4;
  for (int32_t i = 0; i < HBlkCount; i++, p += sizeof(HBlk)) {
    uint8_t* rec = reinterpret_cast<uint8_t*>(&HBlkList[i]);
    std::memcpy(rec, p, sizeof(HBlk));
    RecordFromTags(rec, HBlkPtrOffsets, true);
  }
  for (int32_t i = 0; i < PoliceListSize; i++, p += sizeof(PoliceRecord)) {
    uint8_t* rec = reinterpret_cast<uint8_t*>(&PoliceList[i]);
    std::memcpy(rec, p, sizeof(PoliceRecord));
    RecordFromTags(rec, PolicePtrOffsets, true);
  }
  return true;
}

void CommitTubes(const uint8_t* d, const SlotLayout& L) {
  // ParseSlotLayout has already held the count to MaxTubeSites, so the copy fits a list of that
  // size.
  NumTubeSites = L.tubeCount;
  std::memcpy(TubeList, d + L.tubes + 4, size_t(L.tubeCount) * sizeof(TubeSite));
}

// ---------------------------------------------------------------------------
// Writing

struct Out {
  std::vector<uint8_t> b;
  void Put(const void* p, size_t n) {
    const uint8_t* s = static_cast<const uint8_t*>(p);
    b.insert(b.end(), s, s + n);
  }
  void Put32(uint32_t v) { Put(&v, 4); }
  template <class Rec>
  void PutRecord(const Rec& r, const PtrField* f) {
    uint8_t buf[sizeof(Rec)];
    // The tags are put into a copy, so the live record keeps its references and the game can go on
    // after the save.
    std::memcpy(buf, &r, sizeof buf);
    RecordToTags(buf, f);
    Put(buf, sizeof buf);
  }
};

// Gives each variable as 32 bits whatever its kind, which is why the loader can find variable i at
// four times i.
uint32_t VarValue(const SaveVar& s) {
  switch (s.kind) {
    case SaveVarKind::Int: return uint32_t(*static_cast<const int32_t*>(s.address));
    case SaveVarKind::AtomicInt: return uint32_t(static_cast<const std::atomic<int32_t>*>(s.address)->load());
    case SaveVarKind::AtomicUint: return static_cast<const std::atomic<uint32_t>*>(s.address)->load();
    case SaveVarKind::OppnPtr: return RefToTag(OffOf(*static_cast<OPPN* const*>(s.address)));
    case SaveVarKind::HousePtr: return RefToTag(OffOf(*static_cast<HOUSE* const*>(s.address)));
  }
  return 0;
}

// Puts the sections one after another without any lengths or padding, so every change here needs
// the same change in ParseSlotLayout.
void BuildSlot(int32_t slot, Out& o) {
  o.Put(VersionTag, 4);
  o.Put32(BuildFingerprint);
  o.Put(&SlotHeader[slot], sizeof(SlotHeaderRecord));
  for (int32_t i = 0; i < SaveVarCount; i++) o.Put32(VarValue(SaveVarTable[i]));
  o.Put(Flags, sizeof Flags);
  o.Put(Flags, sizeof Flags);

  o.Put32(uint32_t(MapWidth));
  o.Put32(uint32_t(MapHeight));
  const size_t cells = size_t(MapWidth) * MapHeight;
  o.Put(Map, 2 * cells);
  o.Put(Cold, cells);
  o.Put(SpfxMap, 2 * cells);

  for (int32_t t = 0; t < TeamRecordCount; t++) o.PutRecord(TeamRecords[t], TeamPtrOffsets);
  for (int32_t t = 0; t < TeamCount; t++) {
    o.Put32(uint32_t(TeamInfo[t].Active));
    o.Put32(uint32_t(TeamInfo[t].Computer));
  }
  for (int32_t r = 0; r < NumNetTeams; r++) {
    NetTeamRecord t = NetTeam[r];
    t.Ring = 0;  // where the ring lies in this run's arena: a load keeps its own
    o.Put(&t, sizeof t);
  }
  o.Put(&CurrGame, sizeof CurrGame);
  // A missing ring is stored as zeros, to keep the section at its fixed size.
  static const uint8_t noRing[RingBufferBytes] = {};
  for (int32_t r = 0; r < NumNetTeams; r++) o.Put(RingOf(r) ? static_cast<const void*>(RingOf(r)) : noRing, RingBufferBytes);
  o.Put(&TeamLists, sizeof TeamLists);
  for (int32_t t = 0; t < TeamCount; t++) {
    const int32_t r = TeamRecords[t].DeliveryRead, w = TeamRecords[t].DeliveryWrite;
    // A position outside the ring is fatal here: the loop below would index past the buffer and
    // might never meet w.
    if (r < 0 || r >= OrderEntries || w < 0 || w >= OrderEntries) BadPointer(uint32_t(r));
    for (int32_t k = r; k != w; k = (k + 1) % OrderEntries)
      o.Put(TeamDeliveryBuffers[t] + k * OrderEntryBytes, OrderEntryBytes);
  }
  o.Put(MissionCharKills, CharKillBytes);
  o.Put(MissCount, MissCountBytes);
  o.Put(TeamOrder, sizeof TeamOrder);
  o.Put(ActAnnounced, ActFlagBytes);
  o.Put(AITeamState, AITeamStateBytes);

  o.Put32(RefToTag(OffOf(pHouseList)));
  o.Put32(RefToTag(OffOf(PoliceHQ)));
  // Going up through the slots gives the rising order the parser insists on, and -1 closes the
  // list.
  for (uint32_t i = 0; i < HouseSlots; i++)
    if (SlotUsed(HouseArea->FreeMap, i)) {
      o.Put32(i);
      o.PutRecord(HouseArea->Slot[i], HousePtrOffsets);
    }
  o.Put32(0xFFFFFFFFu);

  o.Put32(RefToTag(OffOf(OppnList)));
  for (uint32_t i = 0; i < OppnSlots; i++)
    if (SlotUsed(OppnArea->FreeMap, i)) {
      // The two pointers are cleared in a copy, leaving the live object alone.
      OPPN copy = OppnArea->Slot[i];
      copy.pRegion = nullptr;
      copy.infostr = nullptr;
      o.Put32(i);
      o.PutRecord(copy, OppnPtrOffsets);
    }
  o.Put32(0xFFFFFFFFu);

  o.Put32(uint32_t(HBlkCount));
  for (int32_t i = 0; i < HBlkCount; i++) o.PutRecord(HBlkList[i], HBlkPtrOffsets);
  static const PoliceRecord noPolice{};
  for (int32_t i = 0; i < PoliceListSize; i++) o.PutRecord(PoliceList ? PoliceList[i] : noPolice, PolicePtrOffsets);

  o.Put32(uint32_t(NumTubeSites));
  o.Put(TubeList, size_t(NumTubeSites) * sizeof(TubeSite));
  o.Put(EndTag, sizeof EndTag);
}

// Writes to a temporary file and renames it over the old one, so a failure part of the way leaves
// the earlier save in place.
bool WriteWhole(const char* name, const std::vector<uint8_t>& bytes) {
  std::string tmp = std::string(name) + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    SetSlotError(TXT_SLOT_NOT_SAVED, "The game could not be saved (%s)", std::strerror(errno));
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the data, so the loop goes on from what is done. An
    // interrupted call is tried again; any other failure or a zero ends the loop with done short.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  // The data is forced to disk before the rename, so that the slot's name is not given to a file
  // whose contents might still be lost.
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), name) != 0) ok = false;
  if (!ok) {
    SetSlotError(TXT_SLOT_NOT_SAVED, "The game could not be saved (%s)", std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool CheckSlotImage(const uint8_t* data, size_t size) {
  SlotLayout layout;
  return CheckImage(data, size, layout);
}

// Gives the byte offset at which a section starts, or -1 for an image that does not parse or an
// unknown section. Values and references are not checked.
int64_t SlotSectionAt(const uint8_t* data, size_t size, uint32_t section) {
  SlotLayout L;
  if (!ParseSlotLayout(data, size, L)) return -1;
  switch (section) {
    case ssVersion: return int64_t(L.version);
    case ssHeader: return int64_t(L.header);
    case ssVariables: return int64_t(L.vars);
    case ssFlags: return int64_t(L.flags);
    case ssMaps: return int64_t(L.maps);
    case ssTeams: return int64_t(L.teams);
    case ssHouses: return int64_t(L.houses);
    case ssOppns: return int64_t(L.oppns);
    case ssHBlks: return int64_t(L.hblks);
    case ssTubes: return int64_t(L.tubes);
    case ssEnd: return int64_t(L.end);
    default: return -1;
  }
}

void SlotFileName(int32_t slot, char* out, size_t size) {
  std::string dir = ResolvePath(SaveGameDir);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string name = dir + "SLOT" + std::to_string(slot) + ".DAT";
  std::string found = ResolvePath(name);  // an existing file in another letter case
  std::snprintf(out, size, "%s", (found.empty() ? name : found).c_str());
}

int32_t WriteSlot(int32_t slot) {
  SlotError[0] = 0;
  if (slot < 0 || slot >= SlotCount) {
    SetSlotError(TXT_SLOT_NOT_SAVED, "No such slot");
    return 0;
  }
  if (!OppnArea || !HouseArea || !TeamRecords || !Map) {
    SetSlotError(TXT_SLOT_NOT_SAVED, "No game to save");
    return 0;
  }
  WaitForFileIdle();
  char desc[32];
  // The slot's present description is kept because the header is about to be replaced. It is put
  // back when no new text is waiting in SlotDescription.
  std::memcpy(desc, SlotHeader[slot].desc, sizeof desc);
  if (slot != AutoSaveSlot) {
    // Other slots take their figures from the autosave slot's header, so that one has to be up to
    // date before the call.
    SlotHeader[slot] = SlotHeader[AutoSaveSlot];
    std::memcpy(SlotHeader[slot].desc, SlotDescription[0] ? SlotDescription : desc, sizeof desc);
  }
  SlotHeader[slot].desc[31] = 0;
  Out o;
  BuildSlot(slot, o);
  // A file the load would refuse is not written: the old slot stays. The
  // out-of-sync slot is written as it stands, to be compared.
  if (slot != OutOfSyncSlot && !CheckSlotImage(o.b.data(), o.b.size())) {
    char why[sizeof SlotDamage];
    std::snprintf(why, sizeof why, "%s", SlotDamage);
    // Cleared after copying, because it describes the image just refused and not the file on disk.
    SlotDamage[0] = 0;
    SetSlotError(TXT_SLOT_NOT_SAVED, "The game could not be saved (%s)", why);
    return 0;
  }
  char name[DirSize + 16];
  SlotFileName(slot, name, sizeof name);
  return WriteWhole(name, o.b) ? 1 : 0;
}

// Returns 1 on success and 0 on failure. The sections are applied in a fixed order whatever the
// caller's intent, and the slot stays open until ssClose or a failure. A failure midway does not
// undo sections already copied.
int32_t ReadSlot(int32_t slot, uint32_t mask) {
  WaitForFileIdle();
  // Every failure drops the open image, so a later call without ssOpen cannot go on with it.
  auto fail = [] {
    CloseReading();
    LoadFromSlot = 0;
    return 0;
  };
  if (mask & ssOpen) {
    CloseReading();
    if (slot < 0 || slot >= SlotCount) {
      SetSlotError(TXT_SLOT_UNREADABLE, "No such slot");
      return fail();
    }
    if (!LoadSlotFile(slot)) return fail();
  }
  if (!Reading.open) {
    // An earlier message is kept, since it tells why the slot is not open.
    if (!SlotError[0]) SetSlotError(TXT_SLOT_UNREADABLE, "No saved game is open");
    return fail();
  }
  const uint8_t* d = Reading.bytes.data();
  const SlotLayout& L = Reading.layout;
  if (mask & ssHeader) {
    std::memcpy(&SlotHeaderRead, d + L.header, sizeof SlotHeaderRead);
    // The text comes from the file and may lack its closing zero, so one is forced before it is
    // used as a string.
    SlotHeaderRead.desc[31] = 0;
    SlotHeaderRead.buildDate[31] = 0;
  }
  if (mask & ssVariables) {
    CommitVariables(d, L);
    // The comma runs both: Refuse sets the message, and fail closes the slot and supplies the 0 to
    // return.
    if (!SetMissionTables()) return Refuse("mission"), fail();
  }
  if (mask & ssFlags) std::memcpy(Flags, d + L.flags, sizeof Flags);
  if ((mask & ssMaps) && !CommitMaps(d, L)) return fail();
  if ((mask & ssTeams) && !CommitTeams(d, L)) return fail();
  if (mask & ssHouses) CommitHouses(d, L);
  if (mask & ssOppns) CommitOppns(d, L);
  if ((mask & ssHBlks) && !CommitHBlks(d, L)) return fail();
  if (mask & ssTubes) CommitTubes(d, L);
  if (mask & ssClose) {
    CloseReading();
    LoadFromSlot = 0;
  }
  return 1;
}

// Fills a fresh header from the running game. Without team records or a valid team, the cash,
// house and men figures stay at zero; a slot out of range is ignored.
void MakeSlotHeader(int32_t slot) {
  if (slot < 0 || slot >= SlotCount) return;
  SlotHeaderRecord& h = SlotHeader[slot];
  h = SlotHeaderRecord{};
  h.used = 1;
  std::snprintf(h.desc, sizeof h.desc, "%s", GetMessageText(TXT_SLOT_SAVED_GAME));
  const int32_t team = MyTeam;
  if (TeamRecords && team >= 0 && team < TeamCount) {
    const TeamData& d = TeamRecords[team];
    h.cash = d.Cash;
    // The houses are the sum of the numbers held of each kind, and the men the sum of the first
    // six people counts.
    for (uint8_t k : d.KindHeld) h.houses += k;
    for (int32_t t = 0; t < 6; t++) h.men += d.PeopleCount[t];
  }
  h.gameTime = GameTime;
  h.levelNo = LevelNo;
  std::snprintf(h.buildDate, sizeof h.buildDate, "%s", __DATE__);
}

// Fills the header table for display. Each slot ends as readable, damaged or empty, and SlotDamage
// decides between the last two after a failed read.
void ScanSlots() {
  for (int32_t s = 0; s < SlotCount; s++) {
    SlotHeaderRecord& h = SlotHeader[s];
    h.used = 0;
    if (ReadSlot(s, ssScan)) {
      h = SlotHeaderRead;
      if (s == AutoSaveSlot) std::snprintf(h.desc, sizeof h.desc, "%s", GetMessageText(TXT_SLOT_START_OF_MISSION));
    } else if (SlotDamage[0]) {
      h.used = 0;
      ErrLog("ERR.TXT", "Slot %d: %s", int(s), SlotError);
      std::snprintf(h.desc, sizeof h.desc, "%s", GetMessageText(TXT_SLOT_DAMAGED_ROW));
    } else {
      h.used = 0;
      std::snprintf(h.desc, sizeof h.desc, "%s", GetMessageText(TXT_SLOT_EMPTY));
    }
  }
  // The last slot's failure is no error of the scan, so its message is not left behind.
  SlotError[0] = 0;
}
