/*
 * Reads two slot files whole and logs where their contents differ. CompareImages finds the
 * sections with ParseSlotLayout, then goes through variables, maps, teams, houses, objects and
 * blocks in that order. Differing values are only logged; unequal map sizes, house lists that
 * don't line up and a broken object list end the run with 0. Objects are first copied into two
 * OppnCompareArea pools, where references stay tags, so DumpOppnList can take Local objects out
 * without changing the file images.
 */
#include "world/slot_compare.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/net_team.h"
#include "net/setup_block.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/memory.h"
#include "sim/char_types.h"
#include "sim/programs.h"
#include "ui/language_text.h"
#include "world/hblk_list.h"
#include "world/houses.h"
#include "world/saved_slots.h"
#include "world/slot_layout.h"
#include "world/world_state.h"

namespace {

constexpr const char* LogFile = "ERR.TXT";

// at must lie below size, as the unsigned size - at would otherwise wrap and let four bytes be
// read past the end. With size 10 and at 8, two bytes are copied and the other two stay 0.
uint32_t Word(const uint8_t* p, size_t size, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, p + at, size - at < 4 ? size - at : 4);  // a short last word is padded with zeros
  return v;
}

// Word-by-word differences of two records of size bytes; fmt takes (index, offset, a, b).
void CompareRecords(const char* fmt, int32_t index, const uint8_t* a, const uint8_t* b, size_t size) {
  for (size_t at = 0; at < size; at += 4) {
    const uint32_t va = Word(a, size, at), vb = Word(b, size, at);
    if (va != vb) ErrLog(LogFile, fmt, index, int32_t(at), int32_t(va), int32_t(vb));
  }
}

// A slot's bit is bit i % 32 of word i / 32, so slot 37 is bit 5 of word 1; a clear bit means
// used.
bool Used(const OppnCompareArea& area, uint32_t i) { return !(area.FreeMap[i >> 5] & (1u << (i & 31))); }

// The map bit and the free count of the slot's pool change together, here and in Release. The bit
// isn't tested first, so taking one index twice would lower the count twice.
void Take(OppnCompareArea& area, uint32_t i, const uint8_t* rec) {
  std::memcpy(&area.Slot[i], rec, sizeof(OPPN));
  area.FreeMap[i >> 5] &= ~(1u << (i & 31));
  (i < OppnMainSlots ? area.FreeCount : area.LocalFreeCount)--;
}

void Release(OppnCompareArea& area, uint32_t i) {
  area.FreeMap[i >> 5] |= 1u << (i & 31);
  (i < OppnMainSlots ? area.FreeCount : area.LocalFreeCount)++;
}

void ClearArea(OppnCompareArea& area) {
  std::memset(&area, 0, sizeof area);
  // Set bits mean free, so the zeroed map has to be filled with ones after the area is cleared.
  std::memset(area.FreeMap, 0xFF, sizeof area.FreeMap);
  area.FreeCount = int32_t(OppnMainSlots);
  area.LocalFreeCount = int32_t(OppnSlots - OppnMainSlots);
}

// Points the neighbours of p along one chain (next/prev at the offsets) past it.
void Unlink(OppnCompareArea& area, OPPN* p, Ref<OPPN> OPPN::*next, Ref<OPPN> OPPN::*prev) {
  OPPN* n = nullptr;
  OPPN* b = nullptr;
  // For a chain a, p, c the tags end as c.prev = a and a.next = c. A zero tag is an end of the
  // chain, and a tag that IntToPtr2 refuses leaves that side as it was.
  if ((p->*next).off && IntToPtr2((p->*next).off, area, &n)) (n->*prev).off = (p->*prev).off;
  if ((p->*prev).off && IntToPtr2((p->*prev).off, area, &b)) (b->*next).off = (p->*next).off;
  (p->*next).off = (p->*prev).off = 0;
}

const char* ObjectName(const OPPN& p) {
  if (p.oppntype >= 0 && p.oppntype < ctDummy) return GetMessageText(CharTypes[p.oppntype].nameText);
  // An object outside the named types is told by its program: main_prg holds CNV_PRG_START plus a
  // PrgTable row. Testing against the start first keeps the unsigned subtraction from wrapping.
  const uint32_t prg = uint32_t(p.main_prg);
  if (prg >= CNV_PRG_START && prg - CNV_PRG_START < PrgCount) return PrgTable[prg - CNV_PRG_START].name;
  return "-----";
}

// The slot files of a comparison, read whole and laid out.
struct SlotImage {
  std::vector<uint8_t> bytes;
  SlotLayout L;
  const uint8_t* at(size_t pos) const { return bytes.data() + pos; }
  uint32_t word(size_t pos) const { return Word(bytes.data(), bytes.size(), pos); }
};

bool CompareVariables(const SlotImage& A, const SlotImage& B) {
  for (int32_t i = 0; i < SaveVarCount; i++) {
    const int32_t a = int32_t(A.word(A.L.vars + 4 * i)), b = int32_t(B.word(B.L.vars + 4 * i));
    if (a != b) ErrLog(LogFile, "Var[%i] = %i & %i (%s)", i, a, b, SaveVarTable[i].name);
  }
  // The flags are compared in two places: straight after the variables, then in the section at
  // L.flags. The loop value is both the offset and the choice, 0 standing for the second place.
  for (size_t flags : {size_t(SaveVarCount * 4), size_t(0)})
    for (int32_t i = 0; i < FlagCount; i++) {
      const size_t pa = (flags ? A.L.vars + flags : A.L.flags) + 4 * i;
      const size_t pb = (flags ? B.L.vars + flags : B.L.flags) + 4 * i;
      if (A.word(pa) != B.word(pb)) ErrLog(LogFile, "Flags[%i] = %i & %i", i, int32_t(A.word(pa)), int32_t(B.word(pb)));
    }
  return true;
}

bool CompareMaps(const SlotImage& A, const SlotImage& B) {
  // With unequal sizes the same index would mean different cells, so the comparison ends here.
  if (A.L.mapW != B.L.mapW || A.L.mapH != B.L.mapH) {
    ErrLog(LogFile, "MapWidth & MapHeight do not agree");
    return false;
  }
  const size_t cells = size_t(A.L.mapW) * A.L.mapH;
  // Three layers follow the first 8 bytes: two bytes a cell for the map, one for cold, two for
  // SPFX. With 100 cells they start at 0, 200 and 300, hence the 2 * cells and 3 * cells below.
  const uint8_t* ma = A.at(A.L.maps + 8);
  const uint8_t* mb = B.at(B.L.maps + 8);
  for (int32_t y = 0; y < A.L.mapH; y++)
    for (int32_t x = 0; x < A.L.mapW; x++) {
      const size_t i = size_t(y) * A.L.mapW + x;
      if (std::memcmp(ma + 2 * i, mb + 2 * i, 2)) ErrLog(LogFile, "Map different at %i,%i", y, x);
      if (ma[2 * cells + i] != mb[2 * cells + i]) ErrLog(LogFile, "Cold different at %i,%i", y, x);
      if (std::memcmp(ma + 3 * cells + 2 * i, mb + 3 * cells + 2 * i, 2))
        ErrLog(LogFile, "SPFX different at %i,%i", y, x);
    }
  return true;
}

bool CompareTeams(const SlotImage& A, const SlotImage& B) {
  for (int32_t t = 0; t < TeamCount; t++)
    CompareRecords("TeamData[%i] offset %i = %i,%i", t, A.at(A.L.teamData + t * sizeof(TeamData)),
                   B.at(B.L.teamData + t * sizeof(TeamData)), sizeof(TeamData));
  for (int32_t t = 0; t < TeamCount; t++) {
    const int32_t aa = int32_t(A.word(A.L.teamInfo + 8 * t)), ba = int32_t(B.word(B.L.teamInfo + 8 * t));
    const int32_t ac = int32_t(A.word(A.L.teamInfo + 8 * t + 4)), bc = int32_t(B.word(B.L.teamInfo + 8 * t + 4));
    if (aa != ba) ErrLog(LogFile, "TeamInfo[%i].Active = %i,%i", t, aa, ba);
    if (ac != bc) ErrLog(LogFile, "TeamInfo[%i].Computer = %i,%i", t, ac, bc);
  }
  for (int32_t r = 0; r < NumNetTeams; r++)
    CompareRecords("NetInfo[%i] offset %i = %i,%i", r, A.at(A.L.netTeams + r * sizeof(NetTeamRecord)),
                   B.at(B.L.netTeams + r * sizeof(NetTeamRecord)), sizeof(NetTeamRecord));
  CompareRecords("CurrGame offset %i = %i,%i", 0, A.at(A.L.setup), B.at(B.L.setup), sizeof(SetupBlock));
  // Only the master stream's ring is compared.
  for (uint32_t w = 0; w < RingWords; w++) {
    uint16_t a, b;
    std::memcpy(&a, A.at(A.L.rings + 2 * w), 2);
    std::memcpy(&b, B.at(B.L.rings + 2 * w), 2);
    if (a != b) ErrLog(LogFile, "NetInfo[%i].pBuffer[%3i] = %5i,%5i", 0, int32_t(w), int32_t(a), int32_t(b));
  }
  CompareRecords("GameData offset %i = %i,%i", 0, A.at(A.L.gameData), B.at(B.L.gameData), sizeof(TeamListsBlock));
  // The teams' order lists lie one after another, 12 bytes an order. Each position moves on by its
  // own file's count, so the next team still lines up: counts 3 and 5 compare three orders, then
  // step 36 and 60 bytes.
  size_t pa = A.L.orders, pb = B.L.orders;
  for (int32_t t = 0; t < TeamCount; t++) {
    const int32_t na = A.L.orderCount[t], nb = B.L.orderCount[t];
    if (na != nb) ErrLog(LogFile, "Team %i has diff no. of orders (%i,%i)", t, na, nb);
    for (int32_t o = 0; o < na && o < nb; o++)
      if (std::memcmp(A.at(pa + o * 12), B.at(pb + o * 12), 12)) ErrLog(LogFile, "Team %i Order %i is different ", t, o);
    pa += size_t(na) * 12;
    pb += size_t(nb) * 12;
  }
  CompareRecords("MissionCharKills offset %i = %i,%i", 0, A.at(A.L.kills), B.at(B.L.kills), sizeof MissionCharKills);
  CompareRecords("MissCount offset %i = %i,%i", 0, A.at(A.L.missCount), B.at(B.L.missCount), sizeof MissCount);
  CompareRecords("TeamOrder offset %i = %i,%i", 0, A.at(A.L.teamOrder), B.at(B.L.teamOrder), sizeof TeamOrder);
  return true;
}

bool CompareHouses(const SlotImage& A, const SlotImage& B) {
  ErrLog(LogFile, "About to compare houses");
  if (A.word(A.L.houses) != B.word(B.L.houses))
    ErrLog(LogFile, "pHouseList is different (%i & %i)", int32_t(A.word(A.L.houses)), int32_t(B.word(B.L.houses)));
  if (A.word(A.L.houses + 4) != B.word(B.L.houses + 4))
    ErrLog(LogFile, "PoliceHQ is different (%i & %i)", int32_t(A.word(A.L.houses + 4)),
           int32_t(B.word(B.L.houses + 4)));
  const auto& ha = A.L.houseRecs;
  const auto& hb = B.L.houseRecs;
  // Runs to the end of the longer list; the shorter one then yields -1, so unequal lengths show up
  // as a mismatch. Indices 0, 2 against 0, 1 stop at the second record, since later pairs could
  // join different houses.
  for (size_t i = 0; i < ha.size() || i < hb.size(); i++) {
    const int32_t ia = i < ha.size() ? int32_t(ha[i].first) : -1;
    const int32_t ib = i < hb.size() ? int32_t(hb[i].first) : -1;
    if (ia != ib) {
      ErrLog(LogFile, "Different house buffers %i & %i", ia, ib);
      return false;
    }
    CompareRecords("HOUSE %i offset %i = %i,%i", ia, A.at(ha[i].second), B.at(hb[i].second), sizeof(HOUSE));
  }
  return true;
}

bool FillArea(const SlotImage& S, OppnCompareArea& area) {
  ClearArea(area);
  // Each record goes to its own pool index, so the same i names the same pool slot in both areas.
  for (const auto& [index, pos] : S.L.oppnRecs) Take(area, index, S.at(pos));
  return true;
}

bool CompareOppns(const SlotImage& A, const SlotImage& B, OppnCompareArea& a, OppnCompareArea& b) {
  ErrLog(LogFile, "About to compare OPPNs");
  const uint32_t headA = A.word(A.L.oppns), headB = B.word(B.L.oppns);
  if (headA != headB) ErrLog(LogFile, "Different OppnList vals");
  FillArea(A, a);
  FillArea(B, b);
  // Logged before the dumps, which release Local objects and so raise LocalFreeCount.
  ErrLog(LogFile, "Free Buffers = %i / %i : Local = %i / %i", a.FreeCount, b.FreeCount, a.LocalFreeCount,
         b.LocalFreeCount);
  ErrLog(LogFile, "Set 1");
  if (!DumpOppnList(headA, a)) return false;
  ErrLog(LogFile, "Set 2");
  if (!DumpOppnList(headB, b)) return false;
  // By now the Local objects on either list are released, so they don't count as mismatches. A
  // slot used on one side only gets a single line instead of a word-by-word comparison.
  for (uint32_t i = 0; i < OppnSlots; i++) {
    const bool ua = Used(a, i), ub = Used(b, i);
    if (ua != ub) {
      ErrLog(LogFile, "OPPN Buffer %i mismatch = %i,%i", int32_t(i), int32_t(ua), int32_t(ub));
    } else if (ua) {
      const auto* ra = reinterpret_cast<const uint8_t*>(&a.Slot[i]);
      const auto* rb = reinterpret_cast<const uint8_t*>(&b.Slot[i]);
      for (int32_t at = 0; at < 200; at += 4) {
        const uint32_t va = Word(ra, 200, at), vb = Word(rb, 200, at);
        if (va != vb)
          ErrLog(LogFile, "OPPN[%i] offset %i (%s) = %i,%i", int32_t(i), at, OppnFieldName(at), int32_t(va),
                 int32_t(vb));
      }
    }
  }
  return true;
}

bool CompareBlocks(const SlotImage& A, const SlotImage& B) {
  ErrLog(LogFile, "Testing %i HBlks", A.L.hblkCount);
  for (int32_t i = 0; i < A.L.hblkCount && i < B.L.hblkCount; i++)
    CompareRecords("HBlk[%i] offset %i = %i,%i", i, A.at(A.L.hblks + 4 + i * sizeof(HBlk)),
                   B.at(B.L.hblks + 4 + i * sizeof(HBlk)), sizeof(HBlk));
  // The police list follows the last block, so its start depends on each file's own block count.
  const size_t pa = A.L.hblks + 4 + size_t(A.L.hblkCount) * sizeof(HBlk);
  const size_t pb = B.L.hblks + 4 + size_t(B.L.hblkCount) * sizeof(HBlk);
  for (int32_t i = 0; i < PoliceListSize; i++)
    CompareRecords("PoliceList[%i] offset %i = %i,%i", i, A.at(pa + i * sizeof(PoliceRecord)),
                   B.at(pb + i * sizeof(PoliceRecord)), sizeof(PoliceRecord));
  if (A.L.tubeCount != B.L.tubeCount) ErrLog(LogFile, "No. of tube sites does not agree");
  for (int32_t i = 0; i < A.L.tubeCount && i < B.L.tubeCount; i++)
    CompareRecords("TubeList[%i] offset %i = %i,%i", i, A.at(A.L.tubes + 4 + i * sizeof(TubeSite)),
                   B.at(B.L.tubes + 4 + i * sizeof(TubeSite)), sizeof(TubeSite));
  return true;
}

// area2 goes back through the reference for the caller to free, whichever return is taken; area1
// is freed here. The result 1 means the sections were gone through to the end, not that the slots
// are equal.
int32_t CompareImages(int32_t a, int32_t b, OppnCompareArea*& area2) {
  SlotImage A, B;
  if (!ReadSlotBytes(a, A.bytes) || !ReadSlotBytes(b, B.bytes)) return 0;
  ErrLog(LogFile, "Slot %i & %i opened OK", a, b);
  // The layout check also reads up to the end markers; a short or damaged file ends the comparison.
  if (!ParseSlotLayout(A.bytes.data(), A.bytes.size(), A.L, true) ||
      !ParseSlotLayout(B.bytes.data(), B.bytes.size(), B.L, true)) {
    ErrLog(LogFile, "%s", SlotError);
    return 0;
  }
  ErrLog(LogFile, "Prg Size = %i & %i", int32_t(A.word(4)), int32_t(B.word(4)));
  if (!CompareVariables(A, B) || !CompareMaps(A, B) || !CompareTeams(A, B) || !CompareHouses(A, B)) return 0;
  OppnCompareArea* area1 = static_cast<OppnCompareArea*>(MemAlloc(sizeof(OppnCompareArea), "oppn buffers"));
  area2 = static_cast<OppnCompareArea*>(MemAlloc(sizeof(OppnCompareArea), "oppn buffers 2"));
  if (!area1 || !area2) FatalError("Not enough mem to allocate OPPN Area 2.", 0);
  const bool ok = CompareOppns(A, B, *area1, *area2);
  MemFree(area1, sizeof(OppnCompareArea));
  if (!ok || !CompareBlocks(A, B)) return 0;
  ErrLog(LogFile, "Files SYNC'ed OK");
  return 1;
}

}  // namespace

// An exact position wins at once. Otherwise the nearest row is kept, and on a tie the earlier one,
// as only a smaller distance replaces it: with fields at 8 and 12, position 10 gives whichever row
// comes first.
const char* OppnFieldName(int32_t pos) {
  const char* best = nullptr;
  int32_t dist = 777777;
  for (const OppnField* f = OppnFieldTable; f->name; f++) {
    if (f->pos == pos) return f->name;
    const int32_t d = std::abs(f->pos - pos);
    if (d < dist) {
      dist = d;
      best = f->name;
    }
  }
  return best;
}

bool IntToPtr2(uint32_t tag, OppnCompareArea& area, OPPN** out) {
  *out = nullptr;
  if (tag == 0) return true;
  // A tag is CNV_OPPN_START plus the slot index. A tag below the start wraps to a huge unsigned
  // value, so the one upper bound refuses it too.
  const uint32_t i = tag - CNV_OPPN_START;
  if (i >= OppnSlots || !Used(area, i)) {
    ErrLog(LogFile, "Error Converting Ints to Ptrs");
    return false;
  }
  *out = &area.Slot[i];
  return true;
}

uint32_t PtrToInt2(const OPPN* p, const OppnCompareArea& area) {
  return p ? CNV_OPPN_START + uint32_t(p - area.Slot) : 0;
}

bool DumpOppnList(uint32_t head, OppnCompareArea& area) {
  OPPN* p;
  if (!IntToPtr2(head, area, &p)) return false;
  for (uint32_t steps = 0; p; steps++) {
    // A list that ends visits a slot at most once, so more steps than slots mean the tags run in a
    // circle.
    if (steps > OppnSlots) {
      ErrLog(LogFile, "The object list does not end");
      return false;
    }
    const uint32_t index = PtrToInt2(p, area) - CNV_OPPN_START;
    OPPN* next;
    // next is fetched now, because Unlink zeroes p's tags.
    if (!IntToPtr2(p->next.off, area, &next)) return false;
    if (index < OppnMainSlots) {
      ErrLog(LogFile, "Oppn %3i: Team %i: SY%5i", int32_t(index), p->teamno, p->scrny);
    } else {
      ErrLog(LogFile, "Oppn %3i: Team %i: SY%5i:type %2i: main %i: destr %i", int32_t(index), p->teamno, p->scrny,
             p->oppntype, int32_t(p->main_prg), int32_t(p->destructor_prg));
      // Both chains are closed over the object before its slot is released; a neighbour still
      // holding its tag would make a later IntToPtr2 fail.
      Unlink(area, p, &OPPN::next, &OPPN::prev);
      Unlink(area, p, &OPPN::orignext, &OPPN::origprev);
      Release(area, index);
    }
    p = next;
  }
  if (!IntToPtr2(head, area, &p)) return false;
  for (uint32_t steps = 0; p && steps <= OppnSlots; steps++) {
    const uint32_t index = PtrToInt2(p, area) - CNV_OPPN_START;
    ErrLog(LogFile, "Buff %3i: Team %i @%5i,%5i,%5i,%5i: %s", int32_t(index), p->teamno, p->xpos, p->ypos, p->scrnx,
           p->scrny, ObjectName(*p));
    if (!IntToPtr2(p->next.off, area, &p)) return false;
  }
  return true;
}

int32_t CompareSlots(int32_t a, int32_t b) {
  ErrLog(LogFile, "********* COMPARING FILES *********");
  OppnCompareArea* area2 = nullptr;
  const int32_t ok = CompareImages(a, b, area2);
  // Still null when the comparison ended before the areas were allocated.
  if (area2) MemFree(area2, sizeof(OppnCompareArea));
  ErrLog(LogFile, "***********************************");
  return ok;
}
