/*
 * Turns the assembled script image into a block in the arena and converts between script pointers,
 * byte offsets and saved tags. The image is assembled on first use and kept; InitScriptData checks
 * it, stops on a problem, and otherwise copies it, marks item starts in two bitmaps and lets the
 * image's referrers fill the tables. The lookups read the block's address, its size and those
 * bitmaps, so before an install they find nothing. The layout stamp is computed from the kept
 * image and needs no installed block.
 */
#include "sim/script_data.h"

#include <cstring>

#include "platform/errors.h"
#include "sim/scheduler.h"
#include "sim/script_asm.h"
#include "sim/script_check.h"
#include "sim/tool_types.h"
#include "world/arena.h"
#include "world/house_kinds.h"

// Points into the arena, as do the script pointers below, so a new arena makes them stale until
// InitScriptData runs again.
const uint8_t* ScriptBlock;
uint32_t ScriptBlockSize;

const uint16_t* ActionSeqs[CharTypeCount][ActionCount];
const uint16_t* ToolActionSeqs[ToolActionTools][6];
const uint16_t* IdleSeqs[CharTypeCount][5];
const uint16_t* InHouseSeqs[CharTypeCount];
const uint16_t* ListScripts[ListScriptCount];
const uint16_t* RecoilMovs[4];
const uint16_t* DebrisScripts[4];
const uint16_t* FireballScripts[3];

const uint16_t* EmptyScript;
const uint16_t* EmptyScript2;
const uint16_t* MarkerMoveScript;
const uint16_t* CursorAnimScript;
const uint16_t* ItemBuildScript;
const uint16_t* DebrisScript;
const uint16_t* HouseBuildScript;
const uint16_t* CornerScript2;
const uint16_t* TenantLeaveScript;
const uint16_t* EvictScript;
const uint16_t* RuinScript;
const uint16_t* EarthquakeScript;
const uint16_t* ExplosionScript;
const uint16_t* SmokeScript;
const uint16_t* DustScript;
const uint16_t* FireScript;
const uint16_t* SplashScript;
const uint16_t* SparksScript;
const uint16_t* WaterScript;
const uint16_t* ClickMarkScript;
const uint16_t* MoneyScript;
const uint16_t* HighlightScript;
const uint16_t* KnockedOutScript;
const uint16_t* CarriedItemScript;
const uint16_t* HeliScript;
const uint16_t* BombHeliScript;
const uint16_t* HeliMov;
const uint16_t* WinchScript;
const uint16_t* CageScript;
const uint16_t* BombScript;
const uint16_t* SpiritScript;
const uint16_t* GhostFloatMov;
const uint16_t* PossessScript;
const uint16_t* HauntScript;
const uint16_t* PartyScript;
const uint16_t* VisitorScript;
const uint16_t* AmbientSoundSeq;
const uint16_t* RepairSoundSeq;
const uint16_t* CarriedMov;
const uint16_t* BombCarriedScript;
const uint16_t* FlyUpMov;
const uint16_t* WhirlScript;
const uint16_t* WhirlHitScript;
const uint16_t* SpiritMov;

const int32_t HouseAnimKinds[HouseAnimKindCount] = {HK_CEMENT, HK_BRICK,  HK_STEEL,     HK_GADGET,
                                                    HK_HOODS,  HK_NUTTER, HK_HOMEBASE1, HK_HOMEBASE3};

// A block of 65536 bytes has 32768 words; at 32 bits per element that takes 1024 elements, hence
// the division by 64.
uint32_t SeqItems[ScriptBlockMax / 64];
uint32_t MovItems[ScriptBlockMax / 64];

namespace {

bool Bit(const uint32_t* map, uint32_t word) { return (map[word >> 5] >> (word & 31)) & 1; }

// The byte offset of p in the block, or -1 when p is not an even address inside it.
int64_t OffsetOf(const void* p) {
  if (!ScriptBlock || !p) return -1;
  uintptr_t a = reinterpret_cast<uintptr_t>(p), b = reinterpret_cast<uintptr_t>(ScriptBlock);
  // The a < b test comes first because the unsigned difference would wrap. In a block of 100
  // bytes, 98 is the last offset accepted.
  if (a < b || a - b >= ScriptBlockSize || ((a - b) & 1)) return -1;
  return int64_t(a - b);
}

}  // namespace

ScriptKind ScriptItemKind(const uint16_t* p) {
  int64_t off = OffsetOf(p);
  if (off < 0) return ScriptKind::None;
  // The bitmaps count 16-bit words, not bytes: offset 74 is word 37, held in bit 5 of element 1.
  uint32_t w = uint32_t(off / 2);
  if (Bit(SeqItems, w)) return ScriptKind::Seq;
  if (Bit(MovItems, w)) return ScriptKind::Mov;
  return ScriptKind::None;
}

const uint16_t* ScriptAtOffset(uint32_t offset) {
  if (!ScriptBlock || offset >= ScriptBlockSize || (offset & 1)) return nullptr;
  return reinterpret_cast<const uint16_t*>(ScriptBlock + offset);
}

// The offset alone proves only an even address inside the block; the kind comparison also refuses
// an address in the middle of an item.
const uint16_t* ScriptAtTag(uint32_t tag, ScriptKind kind) {
  if ((tag & TagMask) != TagScript) return nullptr;
  const uint16_t* p = ScriptAtOffset(TagIndex(tag));
  return p && ScriptItemKind(p) == kind ? p : nullptr;
}

uint32_t ScriptSlotTag(const uint16_t* p) {
  if (!p) return 0;
  int64_t off = OffsetOf(p);
  // All ones marks a non-null pointer that is odd or outside the block, keeping it distinct from 0
  // for null. An address inside an item still gets an ordinary tag; the item check happens on the
  // way back.
  return off < 0 ? 0xFFFFFFFF : TagScript + uint32_t(off);
}

// Null in *out can mean a valid empty pointer or a refused tag, so callers must go by the return
// value.
bool ScriptFromSlotTag(uint32_t tag, ScriptKind kind, const uint16_t** out) {
  if (tag == 0) {
    *out = nullptr;
    return true;
  }
  *out = ScriptAtTag(tag, kind);
  return *out != nullptr;
}

void BadScriptAddress(const char* where, uint32_t value) {
  // There is one shared buffer, so a later call overwrites the text of an earlier one.
  static char text[96];  // the recorded error keeps pointing here
  StrCopy(text, where);
  StrAppend(text, ": script address is not the start of an item");
  ErrorValue = value;
  SetError(text, 0);
}

namespace {

// Leaves null in each table entry or field that no referrer of the new image sets, instead of a
// pointer into an earlier block.
void ClearReferrers() {
  std::memset(ActionSeqs, 0, sizeof ActionSeqs);
  std::memset(ToolActionSeqs, 0, sizeof ToolActionSeqs);
  std::memset(IdleSeqs, 0, sizeof IdleSeqs);
  std::memset(InHouseSeqs, 0, sizeof InHouseSeqs);
  std::memset(ListScripts, 0, sizeof ListScripts);
  std::memset(RecoilMovs, 0, sizeof RecoilMovs);
  std::memset(DebrisScripts, 0, sizeof DebrisScripts);
  std::memset(FireballScripts, 0, sizeof FireballScripts);
  for (ObjTemplate& t : ObjTemplates) t.seq = t.mov = nullptr;
  for (ToolType& t : ToolTypes) t.recoilScript = nullptr;
  for (HouseKind& k : HouseKinds) k.cornerseq = nullptr;
}

}  // namespace

void InstallScriptImage(const ScriptImage& img) {
  uint32_t bytes = img.Bytes();
  // An empty image still requests one word, while ScriptBlockSize stays 0 and so every lookup
  // fails.
  uint8_t* block = static_cast<uint8_t*>(ArenaAlloc(bytes ? bytes : 2, "script data"));
  std::memcpy(block, img.words.data(), bytes);
  // Address and size must be set before the referrers run, because ScriptAtOffset uses both.
  ScriptBlock = block;
  ScriptBlockSize = bytes;
  std::memset(SeqItems, 0, sizeof SeqItems);
  std::memset(MovItems, 0, sizeof MovItems);
  for (uint32_t w = 0; w < img.item.size(); w++) {
    if (img.item[w] == ScriptKind::Seq) SeqItems[w >> 5] |= 1u << (w & 31);
    if (img.item[w] == ScriptKind::Mov) MovItems[w >> 5] |= 1u << (w & 31);
  }
  // Must come before the loop, or it would wipe what the setters have just written.
  ClearReferrers();
  for (const ScriptReferrer& r : img.referrers) {
    int64_t off = img.Find(r.name);
    // A name that is not found, or a referrer without a setter, is skipped here; InitScriptData
    // runs the check before it installs.
    if (off >= 0 && r.set) r.set(ScriptAtOffset(uint32_t(off)));
  }
}

namespace {

// The source never changes while the program runs: it is assembled once.
const ScriptImage& GameScriptImage() {
  static const ScriptImage img = [] {
    ScriptAsm source;
    WriteScriptSource(source);
    return source.Finish();
  }();
  return img;
}

}  // namespace

// A 32-bit FNV-1a hash over the word count, the words and the item starts. Referrers are not mixed
// in, so pointing a table at another item leaves the stamp unchanged.
uint32_t ScriptImageStamp(const ScriptImage& img) {
  uint32_t h = 2166136261u;
  auto mix = [&](uint32_t v) {
    // Taking bytes by shifting, lowest first, makes the result independent of the machine's byte
    // order.
    for (int32_t i = 0; i < 4; i++) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
  };
  mix(uint32_t(img.words.size()));
  for (uint16_t w : img.words) mix(w);
  // Item starts count too, so equal words divided differently give another stamp. The kind fits in
  // the low two bits: a MOV item at word 5 mixes 5 * 4 + 2 = 22.
  for (size_t i = 0; i < img.item.size(); i++)
    if (img.item[i] != ScriptKind::None) mix(uint32_t(i) << 2 | uint32_t(img.item[i]));
  return h;
}

uint32_t ScriptLayoutStamp() {
  static const uint32_t stamp = ScriptImageStamp(GameScriptImage());
  return stamp;
}

void InitScriptData() {
  // Checked once, and copied into the arena each time the arena is new.
  const ScriptImage& img = GameScriptImage();
  // The result is kept for later calls, which only install again. The message shows just the first
  // problem.
  static const std::vector<std::string> problems = CheckScriptImage(img);
  if (!problems.empty()) {
    MsgCopy("Script data: ");
    MsgAppend(problems.front().c_str());
    FatalError(ErrorMsg, 0);
  }
  InstallScriptImage(img);
}
