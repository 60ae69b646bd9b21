// Saved-game slots: "SLOTn.DAT" in the saved-game folder, slots 0 to 10.
//
// A slot is the whole world written section by section, records byte for byte
// (little-endian), every reference turned into a tag. Reading takes the whole
// file into staging and checks every section, count, index, tag and program
// number before any live state changes; the sections are then taken over one
// call at a time (the variables first, the world while the map loads).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t SlotCount = 11;  // saved-game slots
constexpr int32_t OutOfSyncSlot = 9;  // written by every computer on a desynchronisation
// The automatic slot, written at every mission start.
constexpr int32_t AutoSaveSlot = 10;

// Section bits of a slot file, in file order.
enum SlotSection : uint32_t {
  ssOpen = 1,
  ssVersion = 2,
  ssHeader = 4,
  ssVariables = 8,
  ssFlags = 16,
  ssMaps = 32,
  ssTeams = 64,
  ssHouses = 128,
  ssOppns = 256,
  ssHBlks = 512,
  ssTubes = 1024,
  ssEnd = 16384,
  ssClose = 32768,
  ssStartLoad = ssOpen | ssVersion | ssHeader | ssVariables,  // 15: the slot screen and AutoLoad
  ssScan = ssOpen | ssVersion | ssHeader | ssClose,           // 32775: ScanSlots
  ssFinish = ssEnd | ssClose,                                 // 49152: the end of LoadMap
};

// Reference tags of a slot file.
constexpr uint32_t CNV_OPPN_START = 0x4000;  // + OPPN pool slot
constexpr uint32_t CNV_HOUSE_START = 0x6000;  // + HOUSE pool slot
constexpr uint32_t CNV_SEQ_START = 0x10000;   // + byte offset in the script data
constexpr uint32_t CNV_ACT_START = 0x30000;   // + byte position in the action-list table
constexpr uint32_t CNV_PRG_START = 0x60000;   // + PrgTable index

// One slot's header as the slot screens show it (88 bytes in the file).
struct SlotHeaderRecord {
  int32_t used;       // 1 when the slot holds a game
  char desc[32];      // at most 31 characters and a zero byte
  int32_t cash;       // MyTeam's cash
  int32_t houses;     // MyTeam's houses: the sum of its per-kind counts
  int32_t men;        // MyTeam's men: the sum of its people counts of types 0..5
  int32_t gameTime;
  int32_t levelNo;
  char buildDate[32];  // "Mmm dd yyyy"
};
static_assert(sizeof(SlotHeaderRecord) == 88 && offsetof(SlotHeaderRecord, buildDate) == 56);

// Per slot 0..10; slot 10's entry is also the running game's header.
extern SlotHeaderRecord SlotHeader[SlotCount];
// The header bytes the last ReadSlot with the header section read.
extern SlotHeaderRecord SlotHeaderRead;

// Description written into the running game's slot header.
extern char SlotDescription[32];
// Writes the running game to a slot: a temporary file in the same folder,
// flushed and synced, then renamed over the old slot. 0 on failure, and the
// old slot stays as it was.
int32_t WriteSlot(int32_t slot);
// Reads the sections of the mask (SlotSection bits) in file order; 0 on
// failure, with the reason in SlotError and nothing live changed by the
// failing call.
int32_t ReadSlot(int32_t slot, uint32_t sections);
// Why the last slot read or write failed ("" after a success), in the
// program's words for the log.
extern char SlotError[128];
// The text entry that tells the player, when SlotError is set.
extern int32_t SlotErrorText;
// The short reason when the last slot read met a damaged file; "" when it
// read well or found no file.
extern char SlotDamage[40];
// Fills the slot's header from the running game.
void MakeSlotHeader(int32_t slot);
// Reads every slot's header; a missing slot shows as empty, a damaged one as
// damaged (the short reason goes to the log).
void ScanSlots();
// The full path of a slot's file.
void SlotFileName(int32_t slot, char* out, size_t size);

// Checks a whole slot image (as the file holds it) without touching the live
// game: every section, count, index, tag and program number. True when the
// slot may be loaded; otherwise the reason is in SlotError.
bool CheckSlotImage(const uint8_t* data, size_t size);

// Position of a section's first byte in a slot image whose layout reads
// whole (its values unchecked), or -1.
int64_t SlotSectionAt(const uint8_t* data, size_t size, uint32_t section);

// Set while the world is being restored from a saved slot.
extern int32_t LoadFromSlot;

// One saved variable: a 32-bit global, the way it is stored, and its name.
enum class SaveVarKind : uint8_t { Int, AtomicInt, AtomicUint, OppnPtr, HousePtr };
struct SaveVar {
  void* address;  // null ends the table
  SaveVarKind kind;
  const char* name;
};
constexpr int32_t SaveVarCount = 70;
// The saved variables in slot order, then a record with a null address.
extern const SaveVar SaveVarTable[SaveVarCount + 1];
