/*
 * Feeds map images to ReadMapImage and checks the global state it fills: tile map, brushes, ground
 * flags, house blocks, overlay items and pre-placed houses. Images come either from the game's
 * data folder, where a second chunk walker supplies the expected values, or from a small built map
 * that a test alters in one place. Damaged images must stop in a fatal message, which FatalTextOf
 * hands back as text. As the loaded map is global, a test ends with FreeMapData so that the next
 * load starts afresh. The last tests check the tint arithmetic and the overlay and fence tables
 * without loading a map.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "platform/random.h"
#include "support/fatal_catch.h"
#include "support/map_fixture.h"
#include "support/paths.h"
#include "world/fence_types.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/map_file.h"
#include "world/oppn.h"
#include "world/spfx_codes.h"
#include "world/team_ids.h"
#include "world/tenant_class_ids.h"

namespace {

// The chunks of a map file, walked here independently of the game's reader.
std::map<std::string, std::vector<uint8_t>> Chunks(const std::vector<uint8_t>& f) {
  std::map<std::string, std::vector<uint8_t>> out;
  // The first chunk follows a 12-byte group header.
  size_t pos = 12;
  while (pos + 8 <= f.size()) {
    std::string tag(f.begin() + long(pos), f.begin() + long(pos) + 4);
    // Chunk lengths are stored with the high byte first, unlike the 16-bit words inside the
    // chunks, which Word reads low byte first.
    uint32_t m = uint32_t(f[pos + 4]) << 24 | uint32_t(f[pos + 5]) << 16 | uint32_t(f[pos + 6]) << 8 | f[pos + 7];
    out[tag].assign(f.begin() + long(pos) + 8, f.begin() + long(pos) + 8 + m);
    // An odd chunk is followed by one pad byte that its length leaves out: a length of 5 moves on
    // by 8 + 5 + 1 = 14.
    pos += 8 + m + (m & 1);
  }
  return out;
}
uint16_t Word(const std::vector<uint8_t>& d, size_t i) { return uint16_t(d[2 * i] | d[2 * i + 1] << 8); }

// Loads as a new game does; the last argument, when true, lets the loader draw from the random
// sequence.
void Load(const std::vector<uint8_t>& bytes, const char* name = "TEST.DAT") {
  ReadMapImage(FileImage(bytes), name, true);
}

// Expected layout of one chapter's map: its blocks form a full grid of cols x rows, and hq gives a
// block index for each team slot, with -1 for a slot that has none.
struct Chapter {
  int cols, rows;
  int hq[5];  // chapter record's headquarters blocks
};
const Chapter kChapters[7] = {
    {3, 3, {-1, -1, -1, -1, -1}},  {5, 4, {3, 9, 16, 1, -1}},   {4, 3, {3, 5, -1, -1, 6}},
    {4, 4, {11, 13, -1, -1, 12}},  {6, 4, {11, 12, 15, 4, 5}},  {5, 4, {11, 12, 5, 8, 10}},
    {6, 5, {11, 12, 20, 5, 3}},
};

class GeneratedMap : public ::testing::TestWithParam<int> {
 protected:
  // Runs even when an ASSERT leaves the test body early, so a failed chapter can't leave its map
  // behind for the next one.
  void TearDown() override { FreeMapData(); }
};

TEST_P(GeneratedMap, ReadsBackWithItsBlocksAndNeighbours) {
  int ch = GetParam();
  char name[16];
  std::snprintf(name, sizeof name, "LEV%02d.DAT", ch + 1);
  std::vector<uint8_t> bytes = ReadBytes(GameDataDir() / "DATA" / name);
  ASSERT_FALSE(bytes.empty()) << name;
  auto chunks = Chunks(bytes);
  Load(bytes, name);

  const auto& mapd = chunks["MAPD"];
  ASSERT_EQ(MapWidth, Word(mapd, 0));
  ASSERT_EQ(MapHeight, Word(mapd, 1));
  EXPECT_EQ(MapRowBytes, 2 * MapWidth);
  for (int i = 0; i < MapWidth * MapHeight; i++) {
    // Words 0 and 1 are the width and height, so tile i is word 2 + i. The file's 65535 is loaded
    // as tile 0, the one whose pixels are cleared.
    uint16_t t = Word(mapd, 2 + size_t(i));
    ASSERT_EQ(Map[i], t == 65535 ? 0 : t) << i;
  }
  EXPECT_EQ(0, std::memcmp(MapPalette, chunks["CMAP"].data(), 768));
  EXPECT_EQ(MapTileCount, int(chunks["BLKS"].size() / 256));
  for (int i = 0; i < 256; i++) ASSERT_EQ(MapTiles[i], 0) << "tile 0 is cleared";
  for (int b = 0; b < BrushSlots; b++) {
    ASSERT_NE(BrushList[b], nullptr);
    EXPECT_GE(BrushWidth(b), 1);
  }
  // Slot 7 supplies the map's border and has a minimum size; a smaller brush there is refused, as
  // the damaged maps below show.
  EXPECT_GE(BrushWidth(7), 20);
  EXPECT_GE(BrushHeight(7), 2);

  const Chapter& c = kChapters[ch];
  ASSERT_EQ(HBlkCount, c.cols * c.rows);
  for (int s = 0; s < 5; s++) {
    // A slot without a block passes too, as -1 is below the count.
    EXPECT_LT(c.hq[s], HBlkCount);
    // The map names the blocks the chapter record names; chapter 0's names its own.
    if (ch > 0) EXPECT_EQ(HQBlkOfSlot[s], c.hq[s]) << "slot " << s;
  }
  // Every named headquarters block takes its headquarters plot (footprint + 6
  // wide, + 3 tall at the least; the town hall for the council's slot 0).
  for (int s = 0; s < 5; s++) {
    // Chapter 0's record holds -1 in all five slots, so its blocks are taken from what the loader
    // found in the map.
    int blk = ch == 0 ? HQBlkOfSlot[s] : c.hq[s];
    if (blk < 0) continue;
    const HBlk& b = HBlkList[blk];
    const HouseKind& k = HouseKinds[s == 0 ? HK_TOWNHALL : HK_HOMEBASE1];
    // x0 and x1 are both frame columns, so the room inside is x1 - x0 - 1: a frame from 2 to 10
    // leaves 7 columns, 3 to 9.
    EXPECT_GE(b.x1 - b.x0 - 1, k.footw + 6) << "slot " << s;
    EXPECT_GE(b.y1 - b.y0 - 1, k.footh + 3) << "slot " << s;
  }
  if (c.hq[0] >= 0) {
    const HBlk& council = HBlkList[c.hq[0]];
    const HouseKind& police = HouseKinds[HK_POLICE];
    // The town hall's plot and the police plot must fit side by side, so their widths with margins
    // are added.
    EXPECT_GE(council.x1 - council.x0 - 1, HouseKinds[HK_TOWNHALL].footw + 6 + police.footw + 4);
    EXPECT_GE(council.x1 - council.x0 - 1, 24) << "room for the town hall and the police";
    EXPECT_GE(council.y1 - council.y0 - 1, 24);
  }
  const auto& eord = chunks["EORD"];
  for (int i = 0; i < HBlkCount; i++) {
    const HBlk& b = HBlkList[i];
    EXPECT_EQ(b.Number, i + 1);
    EXPECT_EQ(b.Owner, -1);
    // Area counts the ground inside the frame: a block framed from 2,2 to 10,10 has 7 x 7 = 49.
    EXPECT_EQ(b.Area, (b.x1 - b.x0 - 1) * (b.y1 - b.y0 - 1));
    EXPECT_GE(b.x1 - b.x0 - 1, 14) << "interior width of block " << i;
    EXPECT_GE(b.y1 - b.y0 - 1, 14) << "interior height of block " << i;
    // The frame is the file's frame line; inside it is ground.
    for (int x = b.x0; x <= b.x1; x++) {
      ASSERT_EQ(eord[size_t(b.y0 * MapWidth + x)] & 7, 6);
      ASSERT_EQ(eord[size_t(b.y1 * MapWidth + x)] & 7, 6);
      ASSERT_EQ(Cold[b.y0 * MapWidth + x] & (COLD_FRAME | COLD_OPEN), COLD_FRAME);
    }
    // Code 6 marks the frame, and its bit 2 must be clear on the first tile inside the corner.
    ASSERT_EQ(eord[size_t((b.y0 + 1) * MapWidth + b.x0 + 1)] & 2, 0);
    // Blocks of a grid row share the top row, so index = row x cols + col.
    int row = i / c.cols, col = i % c.cols;
    // Neighbour runs right, below, left, above, with -1 at the grid's rim. In a grid 5 wide, block
    // 7 is row 1, column 2: right 8, below 12, left 6, above 2.
    EXPECT_EQ(b.Neighbour[0], col + 1 < c.cols ? i + 1 : -1) << "block " << i;
    EXPECT_EQ(b.Neighbour[2], col > 0 ? i - 1 : -1) << "block " << i;
    EXPECT_EQ(b.Neighbour[1], row + 1 < c.rows ? i + c.cols : -1) << "block " << i;
    EXPECT_EQ(b.Neighbour[3], row > 0 ? i - c.cols : -1) << "block " << i;
  }
  // The street by a block's corner is open, laid and free ground.
  EXPECT_EQ(ColdAt(HBlkList[0].x0 - 1, HBlkList[0].y0 - 1) & ~COLD_EDGE, COLD_OPEN | COLD_LAID | COLD_FREE);
  // Reads outside the map give 0 instead of touching memory beyond the layers, so callers may
  // probe past the border.
  EXPECT_EQ(ColdAt(-1, 0), 0);
  EXPECT_EQ(ColdAt(MapWidth, 0), 0);
  EXPECT_EQ(ControlAt(-11, 0), 0);
}

// Range leaves out its upper end, so the parameter runs from 0 to 6 and indexes kChapters.
INSTANTIATE_TEST_SUITE_P(AllChapters, GeneratedMap, ::testing::Range(0, 7));

TEST(GeneratedMapSpfx, FirstChapterNamesHeadquartersAndPlacesThePolice) {
  std::vector<uint8_t> bytes = ReadBytes(GameDataDir() / "DATA" / "LEV01.DAT");
  Load(bytes, "LEV01.DAT");
  const int expect[5] = {4, 0, 2, 6, 8};
  for (int s = 0; s < 5; s++) EXPECT_EQ(HQBlkOfSlot[s], expect[s]) << "slot " << s;
  ASSERT_EQ(PreloadedHouseCount, 1);
  const HousePlot& p = PreloadedHouseList[0];
  EXPECT_EQ(p.kind, HK_POLICE);
  EXPECT_EQ(p.doorside, 1);
  EXPECT_EQ(p.teamslot, TEAM_COUNCIL);
  EXPECT_EQ(p.tenantclass, TC_EMPTY);
  EXPECT_EQ(p.sizex, 12);
  EXPECT_EQ(p.sizey, 13);
  // farx, fary is the plot's high corner, and taking the sizes off gives the low one; with both in
  // block 1 the plot doesn't straddle a street.
  EXPECT_EQ(FindHBlk(p.farx, p.fary), 1);
  EXPECT_EQ(FindHBlk(p.farx - p.sizex, p.fary - p.sizey), 1);
  FreeMapData();
}

// ---------------------------------------------------------------------------
// Damaged maps: each ends in its fatal message, never a signal: the game's own
// texts as they stand, the faults we refuse besides them naming the file.

std::vector<uint8_t> Truncate(std::vector<uint8_t> b, size_t n) {
  b.resize(n);
  return b;
}

// One way to damage a map and the text it must end in. The bytes come from a function, so each
// case builds its own fixture when its turn comes.
struct Damage {
  const char* what;
  std::function<std::vector<uint8_t>()> bytes;
  const char* text;
  bool exact = false;  // the game's own text, as it stands; else a fault of ours naming the file
};

// The offset of a chunk's tag in a map file.
size_t ChunkAt(const std::vector<uint8_t>& b, const char* tag) {
  // Rounds the length up to an even number to step over the pad byte: 5 + 1 with the low bit
  // cleared is 6, while 6 stays 6. A result of 0 means the tag is absent, as no chunk can start
  // before offset 12.
  for (size_t i = 12; i + 8 <= b.size(); i += 8 + ((size_t(b[i + 4]) << 24 | size_t(b[i + 5]) << 16 |
                                                    size_t(b[i + 6]) << 8 | b[i + 7]) + 1 & ~size_t(1)))
    if (std::memcmp(&b[i], tag, 4) == 0) return i;
  return 0;
}
void SetBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  // The shift falls 24, 16, 8, 0, so the high byte is written first, matching GetBe32 and the
  // length fields.
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (24 - 8 * i));
}
uint32_t GetBe32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The smallest useful map for these tests: 24 x 20 tiles with one block framed from 2,2 to 10,10.
// It is returned by value, so a case can alter its copy freely.
MapFixture Small() {
  MapFixture m(24, 20);
  m.Block(2, 2, 10, 10);
  return m;
}

TEST(DamagedMap, EachFaultEndsInItsFatalMessage) {
  const std::vector<Damage> cases = {
      {"truncated in the middle", [] { auto b = Small().Bytes(); return Truncate(b, b.size() / 2); },
       "runs past the end of the file"},
      {"shorter than a group header", [] { return Truncate(Small().Bytes(), 6); }, "too short"},
      {"group length 2 bytes past the file",
       [] {
         auto b = Small().Bytes();
         // The group length sits at offset 4. Raising it without adding bytes makes the header
         // promise more than the file holds.
         SetBe32(b, 4, GetBe32(b, 4) + 2);
         return b;
       },
       "runs past the end of the file"},
      {"last chunk 2 bytes longer than the group",
       [] {
         auto b = Small().Bytes();
         size_t at = ChunkAt(b, "SPFX");
         // The empty SPFX list is one 2-byte end word, so the altered length is 4. The group
         // length stays as it was, which makes the chunk overrun the group and not the file.
         SetBe32(b, at + 4, GetBe32(b, at + 4) + 2);
         return b;
       },
       "chunk SPFX of 4 bytes is longer than the group"},
      {"brush list cut inside its end record",
       [] {
         auto b = Small().Bytes();
         size_t at = ChunkAt(b, "BRSH");
         uint32_t len = GetBe32(b, at + 4);
         // Cuts the last two bytes of the list, then lowers both the chunk and group lengths by 2.
         // With the sizes agreeing again, the missing end record is all that is left to find.
         b.erase(b.begin() + long(at + 8 + len - 2), b.begin() + long(at + 8 + len));
         SetBe32(b, at + 4, len - 2);
         SetBe32(b, 4, GetBe32(b, 4) - 2);
         return b;
       },
       "brush list has no end record"},
      {"chunk longer than the group",
       [] {
         auto b = Small().Bytes();
         // The high byte of the length, so the chunk claims over two thousand million bytes; a
         // length read as signed would still be positive.
         b[12 + 4] = 0x7F;  // the first chunk's length
         return b;
       },
       "is longer than the group"},
      {"a chunk missing",
       [] {
         auto m = Small();
         auto b = m.Bytes();
         // CMAP is the fixture's first chunk. Its length is untouched, so the walk still steps
         // over the renamed chunk and reaches the rest.
         std::memcpy(&b[12], "XXXX", 4);  // CMAP renamed
         return b;
       },
       "Attempt to find chunk CMAP failed.", true},
      {"brush 0 x n",
       [] {
         auto m = Small();
         // A brush is its width, its height, then width x height tiles.
         m.brushes[3] = {0, 2};
         return m.Bytes();
       },
       "brush 3 is 0 x 2"},
      {"brush list empty",
       [] {
         auto m = Small();
         m.brushes.clear();
         return m.Bytes();
       },
       "brush list is empty"},
      {"brush 7 too small for the border",
       [] {
         auto m = Small();
         m.brushes[7] = {4, 2, 1, 1, 1, 1, 1, 1, 1, 1};
         return m.Bytes();
       },
       "brush 7 is 4 x 2"},
      {"brush runs past its chunk",
       [] {
         auto m = Small();
         m.brushes.resize(16);
         // Promises 200 x 200 = 40000 tiles but supplies one, in the last slot so that no later
         // brush can provide the bytes.
         m.brushes[15] = {200, 200, 1};
         return m.Bytes();
       },
       "runs past its chunk"},
      {"map tile above the BLKS count",
       [] {
         auto m = Small();
         // Index 5 * 24 + 3 is column 3 of row 5. With 4 tiles in BLKS the highest valid number is
         // 3, so this is the first one refused.
         m.mapd[5 * 24 + 3] = 4;
         return m.Bytes();
       },
       "tile 4 at 3,5 is above the BLKS count 4"},
      {"brush tile above the BLKS count",
       [] {
         auto m = Small();
         // Elements 0 and 1 are the size, so element 3 is the brush's second tile.
         m.brushes[9][3] = 9;
         return m.Bytes();
       },
       "brush 9 tile 9 is above the BLKS count"},
      {"map size too large",
       [] {
         auto m = Small();
         auto b = m.Bytes();
         size_t at = 0;
         for (size_t i = 12; i + 4 < b.size(); i++)
           if (std::memcmp(&b[i], "MAPD", 4) == 0) { at = i + 8; break; }
         // The width is the first word of MAPD, low byte first: FF 7F reads as 32767, the largest
         // positive 16-bit value.
         b[at] = 0xFF;
         b[at + 1] = 0x7F;
         return b;
       },
       "map size 32767 x 20"},
      {"MAPD one tile short",
       [] {
         auto m = Small();
         // A full chunk is 4 bytes of size plus 24 x 20 x 2 = 960 of tiles; one tile less gives
         // the 962 in the message.
         m.mapd.resize(m.mapd.size() - 1);
         return m.Bytes();
       },
       "MAPD of 962 bytes is short for 24 x 20"},
      {"EORD one byte short",
       [] {
         auto m = Small();
         m.eord.resize(m.eord.size() - 1);
         return m.Bytes();
       },
       "EORD of 479 bytes is short"},
      {"EORD short",
       [] {
         auto m = Small();
         m.eord.resize(10);
         return m.Bytes();
       },
       "EORD of 10 bytes is short"},
      {"SPFX item off the map",
       [] {
         auto m = Small();
         // The message prints column and row in hexadecimal, so 30 shows as 1e. The offset counts
         // words: column 0, row 1, code 2.
         m.Column(30, {{3, SPFX_ITEMS_SMALL}});
         return m.Bytes();
       },
       "SPFX error at 1e:3 = offset 2", true},
      {"SPFX item one column past the map",
       [] {
         auto m = Small();
         // The width is 24, so the last valid column is 23 and this is the first one off the map.
         m.Column(24, {{3, SPFX_ITEMS_SMALL}});
         return m.Bytes();
       },
       "SPFX error at 18:3 = offset 2", true},
      {"SPFX item one row past the map",
       [] {
         auto m = Small();
         // Row 20 is 14 in hexadecimal and the first below the map. The code of the second entry
         // is word 4, after column, row, code and row; the valid first entry shows that the offset
         // moves on.
         m.Column(3, {{4, SPFX_ITEMS_SMALL}, {20, SPFX_ITEMS_SMALL}});
         return m.Bytes();
       },
       "SPFX error at 3:14 = offset 4", true},
      {"SPFX footprint off the map",
       [] {
         auto m = Small();
         // The anchor is the footprint's high corner, so the piece would cover columns -2 to 1 and
         // rows -1 to 1.
         m.Column(1, {{1, SPFX_PIECES}});  // a 4 x 3 piece anchored at (1, 1)
         return m.Bytes();
       },
       "reaches off the map"},
      {"SPFX list without its end",
       [] {
         auto m = Small();
         m.spfx = {3, 4, SPFX_ITEMS_SMALL};  // the column ends, then no end word
         return m.Bytes();
       },
       "SPFX list runs past its chunk"},
      {"SPFX code that is no item",
       [] {
         auto m = Small();
         m.Column(3, {{4, 0x4001}});
         return m.Bytes();
       },
       "SPFX code 0x4001 at 3,4 is not an overlay item"},
      {"HQ start without data",
       [] {
         auto m = Small();
         m.Column(10, {{10, SPFX_MARKER_HOMEBASE1}});
         return m.Bytes();
       },
       "No data under HQ start", true},
      {"HQ start with a team slot of 5",
       [] {
         auto m = Small();
         // Team slots run from 0 to 4, so 5 is the first illegal one.
         m.Column(10, {{10, SPFX_MARKER_HOMEBASE1}, {10, 5}});
         return m.Bytes();
       },
       "Illegal TEAM info under HQ", true},
      {"pre-placed house without data",
       [] {
         auto m = Small();
         m.Column(5, {{5, SPFX_MARKER_POLICE}});
         return m.Bytes();
       },
       "House SPFX - no data 1 at 0x5,0x5", true},
      {"pre-placed house without its second word",
       [] {
         auto m = Small();
         // 0x43 is 1 << 6 | 3: door side 1, depth 3, team slot 0. The tenant class should follow
         // as another entry of the same row.
         m.Column(5, {{5, SPFX_MARKER_POLICE}, {5, 0x43}});
         return m.Bytes();
       },
       "House SPFX - no data 2 at 0x5,0x5", true},
      {"unbounded pre-placed house",
       [] {
         auto m = Small();
         // Both data words are present, but no fence posts stand around the marker, so the walk
         // finds nothing to stop at.
         m.Column(5, {{5, SPFX_MARKER_POLICE}, {5, 0x43}, {5, TC_EMPTY}});
         return m.Bytes();
       },
       "House SPFX - unbounded at 5,5"},
      {"pre-placed house of team slot 7",
       [] {
         auto m = Small();
         m.Column(3, {{5, SPFX_FENCES_FIRST}});
         // The data word packs team slot << 8, door side << 6 and depth: 7 << 8 | 1 << 6 | 3 is
         // 1859. The posts at 3,5, 8,5 and 5,3 bound the plot, so the team slot is the one thing
         // wrong.
         m.Column(5, {{3, SPFX_FENCES_FIRST}, {5, SPFX_MARKER_POLICE}, {5, 7 << 8 | 1 << 6 | 3}, {5, TC_EMPTY}});
         m.Column(8, {{5, SPFX_FENCES_FIRST}});
         return m.Bytes();
       },
       "Illegal TEAM info 7"},
      {"pre-placed house of team slot 5",
       [] {
         auto m = Small();
         m.Column(3, {{5, SPFX_FENCES_FIRST}});
         m.Column(5, {{3, SPFX_FENCES_FIRST}, {5, SPFX_MARKER_POLICE}, {5, 5 << 8 | 1 << 6 | 3}, {5, TC_EMPTY}});
         m.Column(8, {{5, SPFX_FENCES_FIRST}});
         return m.Bytes();
       },
       "Illegal TEAM info 5"},
      {"pre-placed house of a tenant class past the table",
       [] {
         auto m = Small();
         m.Column(3, {{5, SPFX_FENCES_FIRST}});
         // TC_COUNT is 25, one past the last valid class, while the team slot is now a legal 1.
         m.Column(5, {{3, SPFX_FENCES_FIRST}, {5, SPFX_MARKER_POLICE}, {5, 1 << 8 | 1 << 6 | 3}, {5, TC_COUNT}});
         m.Column(8, {{5, SPFX_FENCES_FIRST}});
         return m.Bytes();
       },
       "Illegal tenant class 25 in house at 5,5"},
      {"pre-placed plot leaving the map",
       [] {
         auto m = Small();
         // door on +y: walks -x, +x, then -y; the plot is y0 .. y0 + 40
         m.Column(3, {{5, SPFX_FENCES_FIRST}});
         // The post in row 3 sets y0, so a depth of 40 puts the far side at row 43, well below the
         // last row, 19.
         m.Column(5, {{3, SPFX_FENCES_FIRST}, {5, SPFX_MARKER_POLICE}, {5, 1 << 6 | 40}, {5, TC_EMPTY}});
         m.Column(8, {{5, SPFX_FENCES_FIRST}});
         return m.Bytes();
       },
       "off the map"},
  };
  for (const Damage& d : cases) {
    // Built outside FatalTextOf, so a fatal message can come from the load alone.
    std::vector<uint8_t> bytes = d.bytes();
    std::string text = FatalTextOf([&] { Load(bytes, "LEV09.DAT"); });
    if (d.exact) {
      EXPECT_EQ(text, d.text) << d.what;
    } else {
      EXPECT_NE(text.find("LEV09.DAT: "), std::string::npos) << d.what << ": " << text;
      EXPECT_NE(text.find(d.text), std::string::npos) << d.what << ": got \"" << text << "\"";
    }
    // A load that stopped halfway may have left part of a map behind; it is dropped before the
    // next case.
    FreeMapData();
  }
}

TEST(DamagedMap, TooManyBlocksStopsBeforeWritingThe65th) {
  MapFixture m(8 + 9 * 9, 8 + 9 * 8);  // 9 x 8 = 72 blocks of 7 x 7 frames
  // A step of 9 with frames 7 wide leaves two street tiles between blocks: columns 4 to 10, then
  // 13 to 19. The last frame ends at column 82, inside the width of 89.
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 9; c++) m.Block(4 + 9 * c, 4 + 9 * r, 4 + 9 * c + 6, 4 + 9 * r + 6);
  std::string text = FatalTextOf([&] { Load(m.Bytes(), "BIG.DAT"); });
  EXPECT_EQ(text, "Too Many HouseBlocks in MAP");
  EXPECT_EQ(HBlkCount, 64);
  FreeMapData();
}

// ---------------------------------------------------------------------------
// Chunks, brushes, layers

TEST(MapLayers, ARestoredGameKeepsItsRandomSequence) {
  MapFixture m = Small();
  RndSeed = 777;
  ReadMapImage(FileImage(m.Bytes()), "TEST.DAT", false);
  EXPECT_EQ(RndSeed, 777u) << "the blocks' draws are not taken from a restored sequence";
  EXPECT_EQ(PreloadedHouseCount, 0);
  FreeMapData();
  // The same image is loaded both times, so the final argument accounts for the change in RndSeed.
  ReadMapImage(FileImage(m.Bytes()), "TEST.DAT", true);
  EXPECT_NE(RndSeed, 777u) << "a new game draws the border rows";
  FreeMapData();
}

// A campaign loads maps again and again: the block and police lists take
// their arena room once, and come back zeroed.
TEST(MapLayers, ReloadingTakesNoFurtherArena) {
  Load(Small().Bytes());
  // These values are planted so that the reloads below have something to wipe; without them,
  // untouched lists would pass as well.
  HBlkList[0].Owner = 3;
  PoliceList[5].Officer = Ref<OPPN>::FromOffset(64);
  FreeMapData();
  // Measured after the first load, which may have had to take the lists' room; from here on the
  // figure must not move.
  const uint32_t used = ArenaUsed;
  for (int i = 0; i < 3; i++) {
    Load(Small().Bytes());
    EXPECT_EQ(ArenaUsed, used);
    EXPECT_EQ(HBlkList[0].Owner, -1);
    EXPECT_EQ(PoliceList[5].Officer.off, 0u);
    EXPECT_EQ(PoliceList[5].PayingTeam, -1);
    FreeMapData();
  }
}

TEST(MapChunks, OddChunkIsPaddedAndEveryChunkIsFound) {
  MapFixture m = Small();
  m.extra.push_back({"ODD ", std::vector<uint8_t>(5, 0xAB)});
  Load(m.Bytes());
  uint32_t len = 0;
  uint8_t* odd = FindChunk(MapImage, "ODD ", &len);
  // The reported length leaves out the pad byte, and the pointer is to the data behind the 8-byte
  // chunk header.
  EXPECT_EQ(len, 5u);
  EXPECT_EQ(odd[4], 0xAB);
  uint8_t* cmap = FindChunk(MapImage, "CMAP", &len);
  EXPECT_EQ(len, 768u);
  // MapPalette points into the loaded image and is not a separate copy, so it can't outlive
  // MapImage.
  EXPECT_EQ(cmap, MapPalette);
  EXPECT_EQ(FatalTextOf([] { FindChunk(MapImage, "NONE"); }), "Attempt to find chunk NONE failed.");
  FreeMapData();
}

TEST(MapChunks, MissingBrushesRepeatTheLast) {
  MapFixture m = Small();
  m.brushes.resize(3);
  // Slot 7 will repeat this brush, so it must be large enough for the border: 20 x 2, with its 40
  // tiles added below.
  m.brushes[2] = {20, 2};
  for (int i = 0; i < 40; i++) m.brushes[2].push_back(2);
  Load(m.Bytes());
  for (int b = 3; b < 16; b++) EXPECT_EQ(BrushList[b], BrushList[2]) << b;
  EXPECT_NE(BrushList[1], BrushList[2]);
  FreeMapData();

  MapFixture many = Small();
  // These go on the end of the list, so slot 15 must keep the fixture's own brush of width 2 and
  // not take a width of 1.
  for (int i = 0; i < 4; i++) many.brushes.push_back({1, 1, 3});
  Load(many.Bytes());
  EXPECT_EQ(BrushWidth(15), 2) << "brushes past 16 are not reachable";
  FreeMapData();
}

TEST(MapLayers, TileRecodingAndEdges) {
  MapFixture m(12, 12);
  m.mapd[0] = 65535;
  m.mapd[1] = 0x2003;  // mirrored tile 3
  // Open ground everywhere, so that edge marks can come from nothing but the holes set below.
  for (auto& c : m.eord) c = 1;
  m.Code(0, 0) = 0x08;      // code 0 with laid ground: nothing
  m.Code(1, 0) = 0x09;      // open ground, laid
  m.Code(2, 0) = 0x05 | 0x80;
  m.Code(3, 0) = 0x07 | 0x08;
  m.Code(5, 5) = 0;         // a hole: its neighbours become edge
  m.Code(0, 6) = 0;         // on the map's edge: no edge marks from it
  m.Code(8, 10) = 0;        // a hole on the last inner row and one on the last inner column
  m.Code(10, 2) = 0;
  Load(m.Bytes());
  // The inner tiles of a 12 x 12 map run from 1 to 10, so holes at row 10 and column 10 still
  // count, and their marks reach row 11 and column 11.
  EXPECT_NE(ColdAt(8, 11) & COLD_EDGE, 0);
  EXPECT_NE(ColdAt(7, 9) & COLD_EDGE, 0);
  EXPECT_NE(ColdAt(11, 2) & COLD_EDGE, 0);
  EXPECT_NE(ColdAt(9, 3) & COLD_EDGE, 0);
  EXPECT_EQ(Map[0], 0);
  EXPECT_EQ(Map[1], 0x2003);
  EXPECT_EQ(ColdAt(0, 0), 0);
  EXPECT_EQ(ColdAt(1, 0), 0x11 | 0x08);
  // Bit 0x80 leaves no trace in the ground flags, whereas 0x08 carries over when the code itself
  // isn't 0.
  EXPECT_EQ(ColdAt(2, 0), 0x11);
  EXPECT_EQ(ColdAt(3, 0), 0x12 | 0x08);
  EXPECT_EQ(ColdAt(5, 5), 0);
  for (int y = 4; y <= 6; y++)
    for (int x = 4; x <= 6; x++)
      if (x != 5 || y != 5) EXPECT_EQ(ColdAt(x, y), 0x11 | COLD_EDGE) << x << "," << y;
  EXPECT_EQ(ColdAt(1, 6) & COLD_EDGE, 0);
  EXPECT_EQ(ColdAt(7, 7) & COLD_EDGE, 0);
  FreeMapData();
}

TEST(MapSpfx, ItemsPicturesAndFootprints) {
  MapFixture m = Small();
  m.Column(14, {{4, SPFX_ITEMS_SMALL}, {6, 700}, {8, SPFX_TUBE_OPEN}});
  m.Column(20, {{12, SPFX_PIECES}});  // a 4 x 3 piece
  Load(m.Bytes());
  int row = FindSpfxType(SPFX_ITEMS_SMALL);
  // A table item is stored as its row x 5 + 1, a plain picture as 0x8000 plus its number. Row 342
  // gives 1711, far below 0x8000, so the two ranges stay apart.
  EXPECT_EQ(SpfxAt(14, 4), row * 5 + 1);
  EXPECT_EQ(ColdAt(14, 4) & COLD_FREE, 0);
  EXPECT_EQ(SpfxAt(14, 6), 0x8000 + 700);
  EXPECT_NE(ColdAt(14, 6) & COLD_FREE, 0) << "a plain picture claims no footprint";
  EXPECT_EQ(SpfxAt(14, 8), 0) << "a tube-site marker is laid by the border";
  int piece = FindSpfxType(SPFX_PIECES);
  EXPECT_EQ(SpfxTypes[piece].footw * SpfxTypes[piece].footh, 12);
  int cleared = 0;
  for (int y = 0; y < MapHeight; y++)
    for (int x = 0; x < MapWidth; x++)
      if (!(ColdAt(x, y) & COLD_FREE) && x >= 15) cleared++;
  EXPECT_EQ(cleared, 12);
  for (int y = 10; y <= 12; y++)
    for (int x = 17; x <= 20; x++) EXPECT_EQ(ColdAt(x, y) & COLD_FREE, 0) << x << "," << y;
  // Removal works from the anchor tile and must give back the whole footprint, not just that tile.
  RemoveSpfx(20, 12);
  for (int y = 10; y <= 12; y++)
    for (int x = 17; x <= 20; x++) EXPECT_NE(ColdAt(x, y) & COLD_FREE, 0);
  RemoveSpfx(14, 4);
  EXPECT_NE(ColdAt(14, 4) & COLD_FREE, 0);
  EXPECT_NE(ColdAt(13, 4) & COLD_FREE, 0);
  EXPECT_EQ(SpfxAt(14, 4), 0);
  FreeMapData();
}

// A headquarters start is the marker, its slot entry and one further entry of
// the same row, which is passed over; the next row's entry is an item again.
TEST(MapSpfx, HeadquartersStartTakesItsDataEntries) {
  struct Case {
    std::vector<std::pair<int, int>> entries;
    int slot;
    uint16_t atMarker, below;  // overlay at (10, 10) and (10, 12)
  };
  const int row = FindSpfxType(SPFX_ITEMS_SMALL);
  const Case cases[] = {
      {{{10, SPFX_MARKER_HOMEBASE1}, {10, 2}, {10, SPFX_ITEMS_SMALL}, {12, SPFX_ITEMS_SMALL}}, 2, 0, uint16_t(row * 5 + 1)},
      {{{10, SPFX_MARKER_HOMEBASE1}, {10, 3}, {12, SPFX_ITEMS_SMALL}}, 3, 0, uint16_t(row * 5 + 1)},
  };
  for (const Case& c : cases) {
    MapFixture m = Small();
    m.Column(10, c.entries);
    Load(m.Bytes());
    // The marker stands on the corner of the frame, which still belongs to block 0.
    EXPECT_EQ(HQBlkOfSlot[c.slot], 0);
    // In the first case an item shares the marker's row; a 0 here shows it was consumed as data
    // and not laid.
    EXPECT_EQ(SpfxAt(10, 10), c.atMarker);
    EXPECT_EQ(SpfxAt(10, 12), c.below);
    EXPECT_EQ(PreloadedHouseCount, 0);
    FreeMapData();
  }
}

TEST(MapSpfx, PreplacedHouseWalksForEachDoorSide) {
  // The marker at (10, 10); posts bound the plot on the three walked sides.
  struct Case {
    int d;
    std::vector<std::pair<int, int>> posts;
    int x0, y0, x1, y1;
  };
  // The three walked sides come from the posts; the fourth lies s = 5 from the side opposite the
  // door's. For d 1, x runs 6 to 13, y0 is 7 and y1 is 7 + 5 = 12.
  const Case cases[] = {
      // d 0: +y sets y1, -y sets y0, -x sets x0, x1 = x0 + s
      {0, {{10, 13}, {10, 7}, {6, 10}}, 6, 7, 11, 13},
      {1, {{6, 10}, {13, 10}, {10, 7}}, 6, 7, 13, 12},
      {2, {{10, 7}, {10, 13}, {14, 10}}, 9, 7, 14, 13},
      {3, {{13, 10}, {7, 10}, {10, 14}}, 7, 9, 13, 14},
  };
  for (const Case& c : cases) {
    MapFixture m(24, 24);
    // Gathers the entries by column, since column 10 holds posts as well as the marker. The map
    // yields columns in ascending order, so a post in column 13 follows the marker and must still
    // bound the plot.
    std::map<int, std::vector<std::pair<int, int>>> cols;
    for (auto& p : c.posts) cols[p.first].push_back({p.second, SPFX_FENCES_FIRST});
    cols[10].push_back({10, SPFX_MARKER_CEMENT});  // a Cement works
    cols[10].push_back({10, 2 << 8 | c.d << 6 | 5});
    cols[10].push_back({10, TC_LEVEL2B});
    for (auto& [x, e] : cols) m.Column(x, e);
    Load(m.Bytes());
    ASSERT_EQ(PreloadedHouseCount, 1) << "d " << c.d;
    const HousePlot& p = PreloadedHouseList[0];
    EXPECT_EQ(p.kind, HK_CEMENT);
    EXPECT_EQ(p.teamslot, 2);
    EXPECT_EQ(p.tenantclass, TC_LEVEL2B);
    EXPECT_EQ(p.farx, c.x1) << "d " << c.d;
    EXPECT_EQ(p.fary, c.y1) << "d " << c.d;
    EXPECT_EQ(p.sizex, c.x1 - c.x0) << "d " << c.d;
    EXPECT_EQ(p.sizey, c.y1 - c.y0) << "d " << c.d;
    // The corner offsets are measured from the marker to the far corner, so for d 0 they are 11 -
    // 10 = 1 and 13 - 10 = 3.
    EXPECT_EQ(p.cornerdx, c.x1 - 10);
    EXPECT_EQ(p.cornerdy, c.y1 - 10);
    FreeMapData();
  }
}

TEST(MapSpfx, HeadquartersPlotSevenRowsIntoItsBlockReachesUpToTheFrame) {
  MapFixture m(24, 24);
  m.Block(2, 2, 20, 20);
  m.Column(5, {{12, SPFX_FENCES_FIRST}});
  m.Column(15, {{12, SPFX_FENCES_FIRST}});
  // With a packed word and a tenant class under it, the headquarters marker becomes a pre-placed
  // house. The post in row 9 gives y0 = 9, which is 7 below the frame at 2, and y1 = 9 + 5 = 14.
  m.Column(10, {{9, SPFX_FENCES_FIRST}, {12, SPFX_MARKER_HOMEBASE1}, {12, 1 << 8 | 1 << 6 | 5}, {12, TC_EMPTY}});
  Load(m.Bytes());
  ASSERT_EQ(PreloadedHouseCount, 1);
  const HousePlot& p = PreloadedHouseList[0];
  EXPECT_EQ(p.kind, HK_HOMEBASE1);
  EXPECT_EQ(p.fary, 14);
  // y0 moves from 9 to 3, the first row inside the frame, while the far side stays at 14; the
  // depth grows from 5 to 11.
  EXPECT_EQ(p.sizey, 14 - 3) << "y0 lowered by 6";
  EXPECT_EQ(p.cornerdy, 14 - 7) << "the marker row lowered by 5";
  EXPECT_EQ(p.sizex, 10);
  FreeMapData();
}

TEST(MapColours, TintChannels) {
  // A strong tint is held at 255 and doesn't wrap round in the byte; black stays black, and colour
  // 0 leaves a channel as it was.
  EXPECT_EQ(TintChannel(200, 2, 3, 0), 255);
  EXPECT_EQ(TintChannel(100, 1, 0, 0), 93);
  EXPECT_EQ(TintChannel(100, 0, 3, 2), 100);
  EXPECT_EQ(TintChannel(0, 5, 3, 1), 0);
}

TEST(SpfxTable, RowsKindsAndFootprints) {
  // The table is closed by a row of code 0 at index SpfxTypeCount. A search that fails returns
  // that index, so callers must compare with it before using the row.
  EXPECT_EQ(SpfxTypes[0].code, -1);
  EXPECT_EQ(SpfxTypes[SpfxTypeCount].code, 0);
  EXPECT_EQ(FindSpfxType(14965), 1);
  EXPECT_EQ(FindSpfxType(15268), 6);
  EXPECT_EQ(FindSpfxType(15210), 79);
  EXPECT_EQ(FindSpfxType(14817), 147);
  EXPECT_EQ(SpfxTypes[147].kind, 1);
  EXPECT_EQ(FindSpfxType(12345), SpfxTypeCount);
  const std::pair<int, int> markers[] = {{14769, HK_HOMEBASE1}, {14773, HK_BOOZE1}, {14776, HK_DINER1},
                                         {14779, HK_KNOCK1},    {14797, HK_HOTEL1}, {14802, HK_HORSE3},
                                         {14803, HK_CEMENT},    {14806, HK_HOOKER}, {14813, HK_POLICE},
                                         {14816, HK_GADGET}};
  for (auto [code, kind] : markers) {
    int r = FindSpfxType(code);
    // Rows of kind 3 are the markers that carry a house kind, from which a pre-placed house gets
    // its type.
    EXPECT_EQ(SpfxTypes[r].kind, 3) << code;
    EXPECT_EQ(SpfxTypes[r].housekind, kind) << code;
  }
  // The codes come in pairs across a boundary: 15173 is kept while 15172 isn't, and 15196 is while
  // 15197 isn't.
  for (int code : {15173, 15190, 15196, 14916, 14918}) EXPECT_EQ(SpfxTypes[FindSpfxType(code)].keep, 1) << code;
  for (int code : {15172, 15197, 14965}) EXPECT_EQ(SpfxTypes[FindSpfxType(code)].keep, 0) << code;
  EXPECT_EQ(SpfxTypes[281].footw, 2);
  EXPECT_EQ(SpfxTypes[283].footw, 0);
  EXPECT_EQ(SpfxTypes[261].footw, 1);
  EXPECT_EQ(SpfxTypes[342].kind, 2);
}

TEST(SpfxTable, EachFenceTypeNamesItsPostAndEndRows) {
  for (int t = 0; t < FenceTypeCount; t++) {
    // Each fence type owns six rows in a row, after the unused row 0: type 0 has 1 to 6, type 1
    // has 7 to 12. The post is the first of the six and the end piece the last.
    EXPECT_EQ(FindSpfxType(FenceTypes[t].spfxcode), 1 + 6 * t) << t;
    // The end piece is looked up by picture, not by code; if none matches, the scan stops at
    // SpfxTypeCount and the check fails.
    int end = 0;
    while (end < SpfxTypeCount && SpfxTypes[end].picture != FenceTypes[t].endPicture) end++;
    EXPECT_EQ(end, 6 + 6 * t) << t;
  }
}

}  // namespace
