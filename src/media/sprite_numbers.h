// Sprite numbers of the game's own sprite files: banks, fixed entries, the
// character and effect layouts and the composite frames. Plain constants,
// shared by the game, its script data and the data-set generator.
#pragma once
#include <cstdint>

#include "world/fence_type_ids.h"
#include "world/house_kind_ids.h"

namespace spr {

constexpr int32_t BankSize = 8192;  // sprite ids per bank
// The sprite id of entry index of a bank, and the id of a composite frame.
constexpr int32_t Id(int32_t bank, int32_t index) { return bank * BankSize + index; }
constexpr int32_t FrameId(int32_t frame) { return 0x400000 + frame; }

// Sprite id flag bits.
constexpr uint32_t NoDepthWrite = 0x800000;
constexpr uint32_t NoBackView = 0x2000000;  // a character frame without a back view
constexpr uint32_t IgnoreShadow = 0x4000000;
constexpr uint32_t ProfileTest = 0x8000000;
constexpr uint32_t Mirror = 0x10000000;
constexpr uint32_t NoDepthTest = 0x20000000;
constexpr uint32_t UsePartOffset = 0x40000000;
constexpr uint32_t FlatProfile = 0x80000000;

// Banks, as the start-up and chapter loads fill them.
constexpr int32_t BankHouses = 0;        // HOUSES.SPR; HOUSES.SHD in 1
constexpr int32_t BankHouses01 = 2;      // HOUSESnn.SPR in 2n; HOUSESnn.SHD in 2n + 1
constexpr int32_t BankLevel1 = 56;       // first chapter object file; its shadows in 57
constexpr int32_t BankObj02 = 58;        // OBJ02.SPR; OBJ02.SHD in 59
constexpr int32_t BankLevel2 = 60;       // second chapter object file; its shadows in 61
constexpr int32_t BankObj04 = 62;        // OBJ04.SPR; OBJ04.SHD in 63
constexpr int32_t BankObj05 = 64;        // help-box frame pieces and the act counter frame
constexpr int32_t BankObj06 = 65;
constexpr int32_t BankObj07 = 66;
constexpr int32_t BankObj08 = 67;
constexpr int32_t BankObj09 = 68;        // OBJ09.SPR; OBJ09.SHD in 69
constexpr int32_t BankObj10 = 70;        // OBJ10..OBJ14 in 70..74; 70 holds the pop-up frame
constexpr int32_t BankSliders = 74;      // OBJ14.SPR: slider face 0 and knob 1
constexpr int32_t BankObjects = 75;      // OBJECTS.SPR: effects and carried items; shadows in 76
constexpr int32_t BankObjectShadows = 76;
constexpr int32_t BankMisc = 77;         // markers, icons, cadet pictures
constexpr int32_t BankMen = 78;          // MEN.SPR: the characters
constexpr int32_t BankMen2 = 79;         // MEN2.SPR: spirit, pointer
constexpr int32_t BankMenShad = 80;      // MENSHAD.SPR; MENSHAD.SHD in 81
constexpr int32_t BankMenShadows = 81;
constexpr int32_t BankStatus = 82;       // button captions
constexpr int32_t BankStatus2 = 83;      // status icons
constexpr int32_t BankButtons = 84;      // digits, button faces, lamps, speed pictures
constexpr int32_t BankButt2 = 85;        // radar frame
constexpr int32_t BankFonts = 86;
constexpr int32_t BankMice = 87;
constexpr int32_t BankPopUp = 88;        // pop-up pictures, per pop-up

// Entry counts of the generated files (at least what the game names).
constexpr int32_t FontGlyphs = 144;      // glyphs per font, codes 32..175
constexpr int32_t FontCount = 7;
constexpr int32_t FontsEntries = FontGlyphs * FontCount;  // 1008
constexpr int32_t MiceEntries = 97;
constexpr int32_t MiscEntries = 228;
constexpr int32_t Men2Entries = 2376;
constexpr int32_t Status2Entries = 40;
constexpr int32_t ButtonsEntries = 71;
constexpr int32_t StatusEntries = 160;
constexpr int32_t Obj05Entries = 10;

// Fixed entries named by the game.
constexpr int32_t PointerSprite = Id(BankMice, 15);  // 0xAE00F, the default pointer
constexpr int32_t MiceCursorFirst = 17;             // map cursor pictures 17..96
constexpr int32_t Men2SpiritFirst = 2345;           // rising spirit 2345..2354
constexpr int32_t Men2SpiritCount = 10;
constexpr int32_t Men2Pointer = 2375;               // the selected-man pointer
constexpr int32_t RadarFrame = Id(BankButt2, 0);    // 0xAA000
constexpr int32_t HelpBoxPieces = Id(BankObj05, 0); // 0x80000..0x80009
constexpr int32_t MiscProductOn = 59, MiscProductOff = 60, MiscNotAvailable = 84;
// The status strip of a man: portraits on their backs (the back one higher when unlit),
// the leader mark, the column frames, the unarmed mark and the state icons 0x56..0x60.
constexpr int32_t MiscBackPlain = 0x31, MiscBackTeam2 = 0x33, MiscBackTeam3 = 0x35, MiscBackTeam4 = 0x37;
constexpr int32_t MiscBackFixer = 0x39, MiscBackGangster = 0x3d, MiscLeaderMark = 0x3f;
constexpr int32_t MiscPortraitWorker = 0x40, MiscPortraitFixer = 0x45, MiscPortraitGangster = 0x46;
constexpr int32_t MiscColumnFrame = 0x50, MiscBoxFrame = 0x51, MiscUnarmed = 0x55, MiscStateFirst = 0x56;
constexpr int32_t MiscIconWorker = 64, MiscIconFixer = 69, MiscIconGangster = 70;  // headquarters-screen pictures
constexpr int32_t MiscCouncilTask1 = 222, MiscCouncilTask2 = 225;
// The weapons' pictures, knife to machine gun: the tool shop's, then the status strip's.
constexpr int32_t MiscWeaponFirst = 104, MiscWeaponSmallFirst = 108, MiscWeapons = 4;
constexpr int32_t MiscMarkerFirst = 0;               // team markers 0..4
// A building site's sign in its team's colours: the board along a row of the
// map (x) and along a column (y).
constexpr int32_t MiscSignAlongX = 226, MiscSignAlongY = 227;
constexpr int32_t MiscCadetFirst = 16;               // cadet pictures 16..31
constexpr int32_t Status2Footprint = 0, Status2MoodFirst = 1, Status2EstateMarker = 7;
constexpr int32_t Status2DoorFirst = 3;  // the door marker of a footprint, by side 0..3
constexpr int32_t Status2LevelFirst = 8, Status2MaterialFirst = 22, Status2Complaint = 31;
constexpr int32_t Status2MarkerFirst = 34;
constexpr int32_t ButtonsTaskMarker = 39;            // a visit marker of the missions screen's row
constexpr int32_t StatusTaskTick = 44;               // the tick over a visit done (bank 82)
constexpr int32_t ButtonsSpeedFirst = 8;             // speed pictures 8..13
constexpr int32_t ButtonsDigits = 40;                // digits "0".."9" at 40..49
constexpr int32_t ButtonsBlankDigit = 50;            // the unlit digit of a leading zero
constexpr int32_t ButtonsNegativeDigits = 60;        // the second set, for negative amounts: 60..69
constexpr int32_t ButtonsNegativeBlank = 70;         // its unlit digit
constexpr int32_t ButtonsFaceFirst = 24;             // button faces 24..31 (up, down pairs)
constexpr int32_t ButtonsLampFirst = 51;             // lamps 51..59, 15 x 15 from their top left
// The material counters' lamps, three pictures each: stock at capacity, below
// the demand, meeting the demand.
constexpr int32_t ButtonsLampFull = ButtonsLampFirst, ButtonsLampShort = ButtonsLampFirst + 3;
constexpr int32_t ButtonsLampMet = ButtonsLampFirst + 6, ButtonsLampLast = ButtonsLampFirst + 8;
constexpr int32_t PopUpFrameFirst = 0;               // OBJ10 (bank 70): pop-up frame pieces 0..7

// Characters (MEN.SPR, bank 78, drawn in team colours). Every character type has
// a block of CharStride entries; each animation frame is two entries, the front
// view and then the back view (directions 1 and 2 mirror them). The animation
// actions use them as: 0 and 1 walking, 2 standing, 3..6 idle, 7 and 20..23
// special, 8..11 being hit, 12 and 13 dying, 14 and 15 knocked out, 16 and 17
// attacking, 18 carrying, 19 working. Worker, gangster and police officer are
// told apart by hard hat and team overalls, fedora and black suit, tall helmet
// and navy uniform.
constexpr int32_t CharTypeCount = 28;
constexpr int32_t CharStride = 48;
enum CharAction : int32_t {
  CharWalk = 0,         // 4 frames
  CharStand = 8,        // 1 frame
  CharIdle = 10,        // 2 frames
  CharHit = 14,         // 2 frames
  CharDie = 18,         // 3 frames
  CharKnockedOut = 24,  // 1 frame
  CharAttack = 26,      // 3 frames
  CharWork = 32,        // 3 frames
  CharSpecial = 38,     // 2 frames
  CharCarry = 42,       // 2 frames: walking with a load
  CharEnd = 46
};
constexpr int32_t CharFrame(int32_t type, int32_t action, int32_t frame) {
  return Id(BankMen, type * CharStride + action + 2 * frame);
}
// Character shadows (MENSHAD.SHD, bank 81): one ground shadow per build and a lying one.
constexpr int32_t ShadowSmall = Id(BankMenShadows, 0);
constexpr int32_t ShadowMedium = Id(BankMenShadows, 1);
constexpr int32_t ShadowLarge = Id(BankMenShadows, 2);
constexpr int32_t ShadowLying = Id(BankMenShadows, 3);
constexpr int32_t MenShadEntries = 4;

// Effects (OBJECTS.SPR, bank 75, team colours) with their frame counts.
enum Effect : int32_t {
  FxExplosion = 0,   // 8
  FxFire = 8,        // 4
  FxSmoke = 12,      // 4
  FxDust = 16,       // 4
  FxFireball = 20,   // 4
  FxDebris = 24,     // 4 kinds of debris
  FxSplat = 28,      // 3
  FxSparks = 31,     // 3
  FxBuild = 34,      // 4 steps of an item being built
  FxWater = 38,      // 4 water spout
  FxGhost = 42,      // 4
  FxSelect = 46,     // 2 selection ring
  FxClickMark = 48,  // 4 map-click marker
  FxMoney = 52,      // 2 a falling coin
  FxZzz = 54,        // 2 knocked-out stars
  FxHeli = 56,       // 2 helicopter body, rotor
  FxRope = 58,       // 8 winch rope lengths
  FxEnd = 66
};
constexpr int32_t FxSprite(int32_t effect, int32_t frame) { return Id(BankObjects, effect + frame); }
constexpr int32_t CarriedItemFirst = 80;  // carried item codes 0..42 at 80..122
constexpr int32_t CarriedItem(int32_t code) { return Id(BankObjects, CarriedItemFirst + code); }
constexpr int32_t ObjectsEntries = 128;
// OBJECTS.SHD (bank 76): the explosion's scorch, the helicopter's, a carried item's and the rope's shadow.
constexpr int32_t ShadowScorch = Id(BankObjectShadows, 0);
constexpr int32_t ShadowHeli = Id(BankObjectShadows, 1);
constexpr int32_t ShadowItem = Id(BankObjectShadows, 2);
constexpr int32_t ShadowRope = Id(BankObjectShadows, 3);
constexpr int32_t ObjectShadowEntries = 4;

// Houses. Each kind has four entries in a numbered house file: the house, its
// alternative view, the building site and the ruin; HOUSESnn.SHD holds their
// shadows at the same entries. The headquarters kinds 44..47 share HOUSES05,
// whose bank is drawn in the headquarters team colours; the other kinds go two
// to a file in the remaining files.
constexpr int32_t HouseKindCount = HK_COUNT;
constexpr int32_t HouseEntries = 4;  // entries per kind
constexpr int32_t HouseFileCount = 27;
constexpr int32_t HouseHQFile = 5;
constexpr int32_t HouseAltView = 1, HouseSite = 2, HouseRuin = 3;
constexpr bool HouseIsHQ(int32_t kind) { return kind >= HK_HOMEBASE1 && kind <= HK_TOWNHALL; }
constexpr int32_t HouseFile(int32_t kind) {
  if (HouseIsHQ(kind)) return HouseHQFile;
  int32_t f = (kind > HK_TOWNHALL ? kind - 4 : kind) / 2 + 1;
  return f >= HouseHQFile ? f + 1 : f;
}
constexpr int32_t HousePlace(int32_t kind) {  // position of the kind in its file
  return HouseIsHQ(kind) ? kind - HK_HOMEBASE1 : (kind > HK_TOWNHALL ? kind - 4 : kind) % 2;
}
constexpr int32_t HouseBank(int32_t kind) { return BankHouses01 + 2 * (HouseFile(kind) - 1); }
constexpr int32_t HouseSprite(int32_t kind, int32_t entry) {
  return Id(HouseBank(kind), HousePlace(kind) * HouseEntries + entry);
}
constexpr int32_t HouseShadow(int32_t kind, int32_t entry) {
  return Id(HouseBank(kind) + 1, HousePlace(kind) * HouseEntries + entry);
}
static_assert(HouseBank(HK_HOMEBASE1) == 10 && HouseBank(HK_TOWNHALL) == 10);

// The building footprint of each kind in cells (x, y) and its wall height in
// pixels, as the house pictures are drawn; the house table uses the same sizes.
struct HouseShape {
  int8_t footw, footh, height;
};
constexpr HouseShape HouseShapes[HouseKindCount] = {
    {3, 3, 28}, {3, 3, 28}, {3, 3, 32},                                      // material works
    {2, 2, 18}, {3, 2, 26}, {3, 3, 34}, {2, 2, 18}, {3, 2, 26}, {3, 3, 34},  // letting and business
    {2, 2, 18}, {3, 2, 26}, {3, 3, 34}, {2, 2, 18}, {3, 2, 26}, {3, 3, 34},  // kinds, three levels
    {2, 2, 18}, {3, 2, 26}, {3, 3, 34}, {2, 2, 18}, {3, 2, 26}, {3, 3, 34},  // each
    {2, 2, 18}, {3, 2, 26}, {3, 3, 34}, {2, 2, 18}, {3, 2, 26}, {3, 3, 34},
    {2, 2, 18}, {3, 2, 26}, {3, 3, 34}, {2, 2, 18}, {3, 2, 26}, {3, 3, 34},
    {2, 2, 16},                                                              // gadget
    {4, 3, 30}, {3, 3, 8}, {3, 3, 30}, {4, 4, 34},                           // hospital .. prison
    {2, 2, 20}, {2, 2, 20}, {2, 2, 20}, {2, 2, 20}, {2, 2, 20}, {2, 2, 20},  // abodes
    {3, 3, 30}, {4, 3, 36}, {4, 4, 42},                                      // headquarters
    {4, 4, 44},                                                              // town hall
    {2, 2, 10},                                                              // building site
};
static_assert(HouseFile(HK_BUILDING) <= HouseFileCount);
// HOUSES.SPR (bank 0): fences, corners and garden pieces shared by all houses.
constexpr int32_t FenceTypeCount = FENCE_COUNT;
constexpr int32_t FencePost(int32_t type) { return Id(BankHouses, 1 + 2 * type); }
constexpr int32_t FencePanel(int32_t type) { return Id(BankHouses, 2 + 2 * type); }
constexpr int32_t HouseCorner = Id(BankHouses, 48);
constexpr int32_t HousesEntries = 52;

// Chapter scenery (the two level files): trees, lamps, benches, signs.
constexpr int32_t SceneryCount = 8;
constexpr int32_t Scenery1(int32_t n) { return Id(BankLevel1, n); }
constexpr int32_t Scenery2(int32_t n) { return Id(BankLevel2, n); }
constexpr const char* LevelLetters = "ABCE";

// Composite frames.
constexpr int32_t FrameHouseFirst = 0;      // 0..48: the house of each kind with its shadow
constexpr int32_t FrameRuinFirst = 49;      // 49..97: the ruin of each kind with its shadow
constexpr int32_t FrameSiteFirst = 98;      // 98..146: the building site of each kind
constexpr int32_t FrameFenceFirst = 147;    // 147..169: a fence panel between two posts
constexpr int32_t FrameScenery1First = 170; // 170..177: level file 1 items with shadow
constexpr int32_t FrameScenery2First = 178; // 178..185: level file 2 items with shadow
constexpr int32_t FrameHeli = 186;          // helicopter with rotor and shadow
constexpr int32_t FrameHeliMirror = 187;
constexpr int32_t FrameExplosionFirst = 188;  // 188..195: explosion with scorch shadow
constexpr int32_t FrameWinchFirst = 384;    // 384..391: winch rope lengths
constexpr int32_t FrameCount = 393;
constexpr int32_t HouseFrame(int32_t kind) { return FrameId(FrameHouseFirst + kind); }
constexpr int32_t RuinFrame(int32_t kind) { return FrameId(FrameRuinFirst + kind); }
constexpr int32_t SiteFrame(int32_t kind) { return FrameId(FrameSiteFirst + kind); }
// The picture of a kind in the estate agent's and the tenants' lists: the
// house scaled into a 72 x 48 box (OBJ07.SPR, entry = kind).
constexpr const char* HouseListFile = "OBJ07.SPR";
constexpr int32_t HouseListPicture(int32_t kind) { return Id(BankObj07, kind); }
// The mark of a complete house of the kind on the world radar (OBJ07.SPR, entry
// HouseKindCount + kind), 0 for kinds without one: the material works, the
// factory, the public buildings, the abodes and the headquarters.
constexpr int32_t HouseRadarIcon(int32_t kind) {
  const bool has = (kind >= HK_CEMENT && kind <= HK_STEEL) || (kind >= HK_GADGET && kind <= HK_TOWNHALL);
  return has ? Id(BankObj07, HouseKindCount + kind) : 0;
}
constexpr int32_t FenceFrame(int32_t type) { return FrameId(FrameFenceFirst + type); }

}  // namespace spr

namespace spr {
// Control-panel button pictures of BUTTONS.SPR: each face has four states
// (up, held, on, on and held) from its first entry.
constexpr int32_t ButtonsPageFace = 4;    // 43 x 43, the gadget pages' buttons
constexpr int32_t ButtonsPanelFace = 14;  // 34 x 25, the panel row
constexpr int32_t ButtonsSmallFace = 18;  // 26 x 22, the speed buttons
constexpr int32_t ButtonsPanelCaptionFirst = 22;  // the panel row's pictures 22..38

// The gadget pages' buttons by code, in the order of their captions in
// STATUS.SPR from entry PageCaptionFirst.
constexpr int32_t PageCaptionFirst = 64;
constexpr int32_t PageCaptionCodes[] = {
    551, 555, 554, 559, 560, 531, 556, 592, 583, 565, 566, 567, 574, 575, 604, 590, 580, 631, 557, 672,
    570, 571, 673, 674, 675, 676, 581, 582, 603, 630, 640, 641, 646, 705, 706, 689, 532, 649, 650, 651,
    652, 654, 653, 657, 658, 659, 660, 661, 695, 692, 694, 696, 693, 726, 727, 725, 701, 699, 700, 702,
    703, 677, 678, 679, 680, 681, 589, 687, 688, 682, 683, 684, 685, 686,
};
constexpr int32_t PageCaptionCount = int32_t(sizeof PageCaptionCodes / sizeof PageCaptionCodes[0]);
static_assert(PageCaptionFirst + PageCaptionCount <= StatusEntries);
// The STATUS.SPR entry of a page button's caption; 0 for a code without one.
constexpr int32_t PageCaption(int32_t code) {
  for (int32_t i = 0; i < PageCaptionCount; i++)
    if (PageCaptionCodes[i] == code) return PageCaptionFirst + i;
  return 0;
}
// The three switches of the messages screen (help messages, hints, help boxes)
// have a second caption, shown while the switch is pressed: the feature off.
constexpr int32_t SwitchCodeFirst = 649, SwitchCount = 3;
constexpr int32_t SwitchOffCaptionFirst = PageCaptionFirst + PageCaptionCount;
static_assert(SwitchOffCaptionFirst + SwitchCount <= StatusEntries);
// The STATUS.SPR entry of a switch's pressed caption; 0 for a code that is no switch.
constexpr int32_t SwitchOffCaption(int32_t code) {
  return code >= SwitchCodeFirst && code < SwitchCodeFirst + SwitchCount ? SwitchOffCaptionFirst + code - SwitchCodeFirst
                                                                         : 0;
}
}  // namespace spr
