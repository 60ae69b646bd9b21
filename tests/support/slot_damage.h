// The kinds of damage a saved slot is tried with: each turns a good slot
// image, written from the live world, into one the reader must refuse.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "sim/act_lists.h"
#include "sim/programs.h"
#include "sim/sat_cases.h"
#include "world/hblk_list.h"
#include "world/house.h"
#include "world/house_kinds.h"
#include "world/map_file.h"
#include "world/pools.h"
#include "world/saved_slots.h"
#include "world/team_data.h"
#include "world/team_info.h"

// Builds a table of named ways to spoil a saved slot image, each a function that edits the bytes
// in place. SlotDamages first measures the good image: it finds the sections, the map size, a free
// object slot, a free house slot and a script operand. The table's functions capture those numbers
// by value, so the table stays usable after SlotDamages returns. The offsets hold only for bytes
// laid out like the good image, and some entries change its length, so each damage needs a fresh
// copy. The image has to be written from the world that is still loaded, because the free slots
// and the block count are read from that world.
struct DamageCase {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
};

namespace slot_damage {
// Copies the bytes because a field in the image need not be aligned for a 32-bit read. The value
// is in the machine's byte order, and at + 4 must not pass the end of b.
inline uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}
inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
// Offset of the nth stored object record (after its index).
inline size_t FirstOppn(const std::vector<uint8_t>& b, int32_t nth = 0) {
  // Skips the section's leading 4 bytes, then one index word and one OPPN for each earlier record.
  // The result points at the index word itself, so callers add 4 to reach the OPPN's fields.
  size_t at = size_t(SlotSectionAt(b.data(), b.size(), ssOppns)) + 4;
  for (int32_t i = 0; i < nth; i++) at += 4 + sizeof(OPPN);
  return at;
}
}  // namespace slot_damage

// The damage table for a good image of the live world (its free pool slots
// and house blocks are the world's).
inline std::vector<DamageCase> SlotDamages(const std::vector<uint8_t>& good) {
  using namespace slot_damage;
  const int64_t houses = SlotSectionAt(good.data(), good.size(), ssHouses);
  const int64_t hblks = SlotSectionAt(good.data(), good.size(), ssHBlks);
  const int64_t tubes = SlotSectionAt(good.data(), good.size(), ssTubes);
  const int64_t teams = SlotSectionAt(good.data(), good.size(), ssTeams);
  const int64_t vars = SlotSectionAt(good.data(), good.size(), ssVariables);
  // These checks do not stop the function, as gtest's ASSERT forms cannot be used where a value is
  // returned. A failure is recorded and the table is still built.
  EXPECT_GT(houses, 0);
  EXPECT_GT(hblks, 0);
  const size_t obj = FirstOppn(good, 5);  // an object between the sentinels
  const size_t maps = size_t(SlotSectionAt(good.data(), good.size(), ssMaps));
  const int32_t w = int32_t(Get32(good, maps)), h = int32_t(Get32(good, maps + 4));
  // The map section holds width and height, then 2 bytes a cell of tiles, 1 byte a cell of a
  // second layer and 2 bytes a cell of overlays. The overlays therefore start 3 bytes a cell after
  // the tiles: for 10 x 10 cells, at tileAt + 300.
  const size_t cells = size_t(w) * h, tileAt = maps + 8, spfxAt = tileAt + 3 * cells;
  // Each search ends at the pool's size when no slot is free, which the checks below report.
  uint32_t freeOppn = 0, freeHouse = 0;
  while (freeOppn < OppnSlots && SlotUsed(OppnArea->FreeMap, freeOppn)) freeOppn++;
  while (freeHouse < HouseSlots && SlotUsed(HouseArea->FreeMap, freeHouse)) freeHouse++;
  EXPECT_LT(freeOppn, OppnSlots);
  EXPECT_LT(freeHouse, HouseSlots);
  // One block fewer must still leave a block in the list.
  EXPECT_GT(HBlkCount, 1);
  const size_t firstBlock = size_t(hblks) + 4;
  // A copy, so that the damages use the count as it was when the table was built, not the global's
  // value when they run.
  const int32_t blocks = HBlkCount;
  // The same slot with a map one cell narrower: every layer loses its last column.
  auto narrower = [=](std::vector<uint8_t>& b) {
    std::vector<uint8_t> out(b.begin(), b.begin() + long(maps));
    auto put32 = [&](uint32_t v) { out.insert(out.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); };
    put32(uint32_t(w - 1));
    put32(uint32_t(h));
    size_t at = tileAt;
    // Bytes a cell of the three layers, in their stored order.
    for (size_t bytes : {size_t(2), size_t(1), size_t(2)}) {
      for (int32_t y = 0; y < h; y++)
        out.insert(out.end(), b.begin() + long(at + y * w * bytes), b.begin() + long(at + (y * w + w - 1) * bytes));
      // Steps by the full old layer, dropped column included, so after the last layer it stands on
      // the first byte behind the map data.
      at += cells * bytes;
    }
    out.insert(out.end(), b.begin() + long(at), b.end());
    b = std::move(out);
  };
  // Walks the action lists 4 at a time to the first word that is not a SAT word. The loop has no
  // other bound, so it relies on the lists holding such a word.
  uint32_t operand = 0;
  while (IsSatWord(ActListAt(operand))) operand += 4;
  const uint32_t actOperand = CNV_ACT_START + operand;

  // Links are stored as a kind's start value plus an index, so a wrong kind, an index past the
  // pool and a free slot are separate cases. House records begin 8 bytes into their section, each
  // an index word followed by the HOUSE.
  return {
      {"truncated by half", [](auto& b) { b.resize(b.size() / 2); }},
      {"truncated by one byte", [](auto& b) { b.pop_back(); }},
      {"empty", [](auto& b) { b.clear(); }},
      {"missing end marker", [](auto& b) { b[b.size() - 1] = 'X'; }},
      {"bytes after the end", [](auto& b) { b.push_back(0); }},
      {"another version", [](auto& b) { b[3] = '1'; }},
      {"another build", [](auto& b) { b[4] ^= 1; }},
      {"house tag in an object link", [=](auto& b) { Set32(b, obj + 4 + 0, CNV_HOUSE_START + 1); }},
      {"object tag in a house field", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, destSite), CNV_OPPN_START + 2); }},
      {"object index out of the pool", [=](auto& b) { Set32(b, FirstOppn(b) + 0, 0x4000 + OppnSlots); }},
      {"object tag past the pool", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, targetOppn), CNV_OPPN_START + OppnSlots); }},
      {"house index out of the pool", [=](auto& b) { Set32(b, size_t(houses) + 8, HouseSlots); }},
      {"house kind past the table", [=](auto& b) { Set32(b, size_t(houses) + 12 + offsetof(HOUSE, kind), HouseKindCount); }},
      {"house kind -1", [=](auto& b) { Set32(b, size_t(houses) + 12 + offsetof(HOUSE, kind), 0xFFFFFFFFu); }},
      {"house team 5", [=](auto& b) { Set32(b, size_t(houses) + 12 + offsetof(HOUSE, team), TeamCount); }},
      {"house team -2", [=](auto& b) { Set32(b, size_t(houses) + 12 + offsetof(HOUSE, team), 0xFFFFFFFEu); }},
      {"house block -2", [=](auto& b) { Set32(b, size_t(houses) + 12 + offsetof(HOUSE, hblk), 0xFFFFFFFEu); }},
      // The first house's ring link turned to the second house (or back to
      // itself when it led there): a walk round the first house's ring would
      // never come back to it.
      {"house ring that does not close", [=](auto& b) {
         const size_t first = size_t(houses) + 8, second = first + 4 + sizeof(HOUSE);
         const size_t link = first + 4 + offsetof(HOUSE, ringnext);
         // With stored indices 3 and 7, a link already leading to 7 is turned to 3, and any other
         // link is turned to 7. Two stored houses are needed.
         const uint32_t self = CNV_HOUSE_START + Get32(b, first), other = CNV_HOUSE_START + Get32(b, second);
         Set32(b, link, Get32(b, link) == other ? self : other);
       }},
      {"house index repeated", [=](auto& b) {
         // Both index words are in range on their own; only the repetition is wrong.
         const uint32_t first = Get32(b, size_t(houses) + 8);
         Set32(b, size_t(houses) + 8 + 4 + sizeof(HOUSE), first);
       }},
      {"object index -2", [=](auto& b) { Set32(b, FirstOppn(b), 0xFFFFFFFEu); }},
      {"program past the table", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, main_prg), CNV_PRG_START + PrgCount); }},
      {"program tag 99", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, main_prg), CNV_PRG_START + 99); }},
      {"destructor as program", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, main_prg), CNV_PRG_START + 0); }},
      {"no program on a running object", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, main_prg), 0); }},
      {"script start inside an item", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, seq_start), CNV_SEQ_START + 1); }},
      {"script position past the data", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, seq_ptr), CNV_SEQ_START + 0xFFFE); }},
      {"list position on an operand", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, subactionList), actOperand); }},
      {"object chain in a ring", [=](auto& b) {
         // The object's own index makes the shortest ring, one object following itself, through a
         // link that names a used slot of the right kind.
         Set32(b, obj + 4 + offsetof(OPPN, nextteam), CNV_OPPN_START + Get32(b, obj));
       }},
      {"character type 28", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, oppntype), 28); }},
      {"team 5", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, teamno), 5); }},
      {"house block count too large", [=](auto& b) { Set32(b, size_t(hblks), MaxHBlks + 1); }},
      {"tube site count too large", [=](auto& b) { Set32(b, size_t(tubes), MaxTubeSites + 1); }},
      {"order ring position 64", [=](auto& b) { Set32(b, size_t(teams) + 2 * sizeof(TeamData) + 132, 64); }},
      {"team reference of the wrong kind", [=](auto& b) { Set32(b, size_t(teams) + sizeof(TeamData) + 0, CNV_OPPN_START); }},
      {"player's team 7", [=](auto& b) { Set32(b, size_t(vars) + 4 * 33, 7); }},
      {"mission 99", [=](auto& b) { Set32(b, size_t(vars) + 4 * 57, 99); }},
      {"condition slot 150", [=](auto& b) { Set32(b, size_t(vars) + 4 * 38, 150); }},
      {"current house of the wrong kind", [=](auto& b) { Set32(b, size_t(vars) + 4 * 22, CNV_OPPN_START + 3); }},
      {"map narrower than the mission's", narrower},
      {"map tile out of range", [=](auto& b) { b[tileAt + 2 * (cells / 2)] = 0xFF, b[tileAt + 2 * (cells / 2) + 1] = 0x1F; }},
      {"overlay item past the item rows", [=](auto& b) {
         const uint16_t v = uint16_t(SpfxTypeCount * 5 + 2);
         // Low byte first, as the layer stores its 16-bit values.
         b[spfxAt] = uint8_t(v), b[spfxAt + 1] = uint8_t(v >> 8);
       }},
      {"overlay of no kind", [=](auto& b) { b[spfxAt + 2 * 7] = 0x00, b[spfxAt + 2 * 7 + 1] = SPFX_BUILDING >> 8; }},
      {"overlay naming a free house", [=](auto& b) {
         // The number lies within the house pool, but no house lives in that slot.
         const uint16_t v = uint16_t(SPFX_HOUSE + freeHouse);
         std::memcpy(&b[spfxAt + 2 * 9], &v, 2);
       }},
      {"one house block fewer", [=](auto& b) {
         // Count and records shrink together, so the sections behind still follow on correctly.
         // With 12 blocks the count becomes 11 and record 11 is cut out, leaving whatever still
         // names block 11 pointing past the list.
         Set32(b, size_t(hblks), uint32_t(blocks - 1));
         b.erase(b.begin() + long(firstBlock + (blocks - 1) * sizeof(HBlk)),
                 b.begin() + long(firstBlock + blocks * sizeof(HBlk)));
       }},
      {"object link to a free slot", [=](auto& b) { Set32(b, obj + 4 + offsetof(OPPN, targetOppn), CNV_OPPN_START + freeOppn); }},
      {"current house in a free slot", [=](auto& b) { Set32(b, size_t(vars) + 4 * 22, CNV_HOUSE_START + freeHouse); }},
      {"house block owner 9", [=](auto& b) { Set32(b, firstBlock + offsetof(HBlk, Owner), 9); }},
      {"house block frame off the map", [=](auto& b) { Set32(b, firstBlock + offsetof(HBlk, x1), uint32_t(w + 5)); }},
      {"house block neighbour past the list", [=](auto& b) {
         // Blocks count from 0, so the count itself is the first number past the list.
         Set32(b, firstBlock + offsetof(HBlk, Neighbour), uint32_t(blocks));
       }},
      {"house on a block past the list", [=](auto& b) {
         Set32(b, size_t(houses) + 8 + 4 + offsetof(HOUSE, hblk), uint32_t(blocks));
       }},
      {"house corner off the map", [=](auto& b) {
         // Rows run from 0 to h - 1, so h is the first row off the map.
         Set32(b, size_t(houses) + 8 + 4 + offsetof(HOUSE, cornery), uint32_t(h));
       }},
  };
}
