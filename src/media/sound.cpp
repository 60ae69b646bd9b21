/*
 * Keeps the table of sounds and plays from it. The table is filled during static initialisation;
 * LoadSFX and LoadLanguageSFX then each load their own share of WAV images and make device buffers
 * from them. PlaySound works out a level and starts the entry's buffer, while UpdateSounds, called
 * once a frame, fades the exclusive sound and follows AmbientLevel. CurrentSound and FadeCount
 * link the two. An entry without a file or buffer stays silent.
 */
#include "media/sound.h"

#include <cstdio>

#include "platform/debug_log.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "platform/random.h"
#include "platform/user_settings.h"
#include "sim/char_types.h"
#include "sim/programs.h"
#include "sim/seq.h"
#include "world/oppn.h"
#include "world/pools.h"

namespace {

// The position in this list is the sound id, so the names must stay in the order of the ids.
const char* const SfxNames[SND_VOICE] = {
    "QUIET",  "ARREST", "BELL1",  "BELL2",  "BELL3",    "BELL4",  "BFENCE", "BFLESH", "BSTART", "BSTEEL",
    "BWHIRL", "BUYLND", "CAPTUR", "CASH1",  "CHOPPR",   "COCKDI", "CMPLNT", "CONVWK", "DEATH1", "DOGYLP",
    "DOGBRK", "DRILL2", "DROP",   "ELEC1",  "EXPLO1",   "EXPLO2", "EXPLSM", "FANFAR", "FILE1",  "FIRE1",
    "FLING",  "FLOOD",  "FLUSHD", "FOREBD", "FREEZE",   "GHOST",  "GLASS1", "GOPICK", "HAMMR1", "HAMMR2",
    "HAMMR3", "HAMMR4", "HAMMR5", "ILLEGL", "INFO",     "JACK2",  "JIGSAW", "KNOCK",  "LAUGH",  "LEAK",
    "LOWER",  "OOH1",   "OOH3",   "OUCH1",  "OUCH2",    "OUCH3",  "OW1",    "OW3",    "PAPER",  "PATROL",
    "BEACON", "PICKUP", "PULLUP", "RACHET", "RATRAP",   "RAVE",   "SAW1",   "SAW3",   "SAW5",   "SCAFF1",
    "SCREAF", "SCREAM", "DOORSHUT", "SIREN1", "SLEDGE", "SPLAT",  "STRESS", "SUMMON", "TENTO5", "TICK",
    "TOCK",   "THGDRK", "THGFRT", "THGJAB", "THGTHR",   "THGPNT", "THGPOG", "TONE0",  "TONE3",  "ATWOR1",
    "ATFIX1", "ATGAN1", "ATTENM", "ATTENF", "ATCOU1",   "ATCOU2", "ATBRUT", "ATPRST", "ATSABO", "ATGHOS",
    "ATHOOD", "ATHOOK", "ATGRO1", "ATGRO2", "MVWOR1",   "MVFIX1", "MVGAN1", "MVTENM", "MVTENF", "MVCOU1",
    "MVCOU2", "MVCHLD", "MVBRUT", "MVPRST", "MVSABO",   "MVGHOS", "MVHOOD", "MVHOOK", "MVGRO1", "MVGRO2",
    "MVGRO3", "MVGRO4", "SLWOR1", "SLWOR2", "SLFIX1",   "SLFIX2", "SLFIX3", "SLFIX4", "SLGAN1", "SLGAN2",
    "SLGAN3", "SLGAN4", "SLCOUS", "SLHOOK", "SLGRO1",   "SLGRO2", "SLGRO3", "SLGRO4", "SLNME1", "SLNME2",
    "SLNMEF", "TKWOR1", "TKFIX1", "TKGRO1", "TKGRO2",   "KLGAN1", "KLGRO1", "WBLUND", "WCHAIN", "WFPIST",
    "WGKNIF", "WGMACH", "WGPIST", "WGSHOT", "WHAND1",   "WHAND2", "WHAND3", "WHAND4", "WHBUTT", "WPMACH",
    "WWRKR",  "WHSLAP", "COUNCIL",
};

// The ranges rely on the order of the ids: an id added inside one becomes a team voice and is then
// loaded by LoadLanguageSFX instead of LoadSFX.
bool IsTeamVoice(int32_t i) {
  return i == SND_ARREST || (i >= SND_ATWOR1 && i <= SND_ATCOU2) || i == SND_ATSABO || i == SND_ATGHOS ||
         (i >= SND_ATGRO1 && i <= SND_MVCOU2) || i == SND_MVSABO || i == SND_MVGHOS ||
         (i >= SND_MVGRO1 && i <= SND_SLGRO4) || (i >= SND_TKWOR1 && i <= SND_KLGRO1);
}

struct TableBuilder {
  TableBuilder() {
    for (int32_t i = 0; i < SND_COUNT; i++) {
      SfxEntry& e = SfxTable[i];
      // Ids from SND_VOICE up get no name, so LoadEntries never loads a file for them.
      e = SfxEntry{nullptr, nullptr, 255, i < SND_VOICE ? SfxNames[i] : nullptr, 1, 255, 0, IsTeamVoice(i)};
    }
    SfxTable[SND_JACK2].defvolume = 63;
    SfxTable[SND_RAVE].loop = 999;  // the ambient sound
    for (int32_t i = SND_THGDRK; i <= SND_THGPOG; i++) SfxTable[i].defvolume = 127;
    SfxTable[SND_COUNCIL].fShared = 0;  // the only exclusive sound
    SfxTable[SND_COUNCIL].loop = 999;
    SfxTable[SND_MUSIC].loop = 999;
    for (SfxEntry& e : SfxTable) e.volume = e.defvolume;
  }
};

// The image is preceded by its length in four bytes, lowest byte first.
uint32_t FileLength(const uint8_t* file) {
  return uint32_t(file[-4]) | uint32_t(file[-3]) << 8 | uint32_t(file[-2]) << 16 | uint32_t(file[-1]) << 24;
}

// Needs the device still open to release the buffer; with lpDS null the pointer is merely cleared.
void ReleaseBuffer(SfxEntry& e) {
  if (e.buffer && lpDS) lpDS->Release(e.buffer);
  e.buffer = nullptr;
}

// Loads one load's entries (the team voices or the rest) up to the byte limit.
void LoadEntries(bool teamVoices, const char* suffix) {
  int64_t total = 0;
  int32_t last = -1;
  char name[32];
  for (int32_t i = 0; i < SND_COUNT; i++) {
    SfxEntry& e = SfxTable[i];
    if (bool(e.fTeamVoice) != teamVoices) continue;
    // The old pointer is dropped without being freed, so the caller must have freed the file
    // first, as LoadLanguageSFX does.
    e.file = nullptr;
    if (!e.name) continue;
    std::snprintf(name, sizeof name, "%s%s.WAV", e.name, suffix);
    // Voices with a team suffix play at half scale: 255 becomes 127.
    e.volume = *suffix ? e.defvolume / 2 : e.defvolume;
    // The limit is tested before each load, so the last file may carry the total past it. Later
    // entries keep a null file. Entry 0 is never loaded.
    if (i > 0 && total < SfxLoadLimit) {
      e.file = LoadFile(SfxDir, name, nullptr, 0);
      total += FileLength(e.file);
      last = i;
    }
  }
  if (last + 1 != SfxCount) ErrLog("ERR.TXT", "SFX : First %i files loaded out of %i", last + 1, SfxCount);
}

void StopBuffer(int32_t index) {
  if (SfxTable[index].buffer) lpDS->Stop(SfxTable[index].buffer);
}

// SfxTable, defined below, has only zero initialisation, which comes before any constructor runs,
// so the values set here are not wiped.
const TableBuilder BuildTable;

}  // namespace

SfxEntry SfxTable[SND_COUNT];
int32_t SfxCount;
int32_t fSfxOn = 1;
int32_t CurrentSound = -1;
int32_t LastExclusiveSound = -1;
int32_t FadeCount;
int32_t MusicLevel;
int32_t AmbientLevel;
int32_t AmbientPlaying;

const char* TeamVoiceSuffix(int32_t team) {
  switch (team) {
    case 1: return "_F";
    case 2: return "_C";
    case 3: return "_G";
    case 4: return "_K";
    default: return "";
  }
}

void LoadSFX() {
  SfxCount = 0;
  if (fSoundOff) return;
  // Set before LoadEntries, which compares its progress with this count. Without a device it stays
  // 0, and PlaySound then rejects every index.
  SfxCount = SND_COUNT;
  LoadEntries(false, "");
  CreateSfxBuffers();
}

void LoadLanguageSFX(int32_t team) {
  if (fSoundOff) return;
  for (SfxEntry& e : SfxTable)
    if (e.fTeamVoice) {
      // The buffer goes before the file because it may be playing straight from the file's memory
      // (see ReadSound).
      ReleaseBuffer(e);
      FreeFile(e.file);
      e.file = nullptr;
    }
  LoadEntries(true, TeamVoiceSuffix(team));
  CreateLanguageSfxBuffers();
}

void CreateSfxBuffers() {
  // Overwrites the buffer pointers, so earlier buffers must be released first.
  for (SfxEntry& e : SfxTable)
    if (!e.fTeamVoice) e.buffer = e.file ? ReadSound(e.file) : nullptr;
}

void CreateLanguageSfxBuffers() {
  for (SfxEntry& e : SfxTable)
    if (e.fTeamVoice) e.buffer = e.file ? ReadSound(e.file) : nullptr;
}

void ReleaseSfxBuffers() {
  for (SfxEntry& e : SfxTable) ReleaseBuffer(e);
}

void FreeSFX() {
  ReleaseSfxBuffers();
  // Starts at 1 because entry 0 never receives a file. The buffers, which may use the files'
  // memory, are already gone.
  for (int32_t i = 1; i < SfxCount; i++) {
    FreeFile(SfxTable[i].file);
    SfxTable[i].file = nullptr;
  }
}

void PlaySound(int32_t index, int32_t volume) {
  if (index < 0 || index >= SfxCount || !fSfxOn || fSoundOff) return;
  SfxEntry& e = SfxTable[index];
  // An exclusive sound stops the one before it, even when it has no buffer itself, and still
  // becomes CurrentSound with its fade count restarted.
  if (!e.fShared) {
    if (CurrentSound >= 0) StopBuffer(CurrentSound);
    CurrentSound = -1;
    LastExclusiveSound = index;
  }
  if (e.buffer) {
    // Both forms scale to the 0..255 table range. Volume 65535 at scale 255 gives 254; volume 0
    // with MusicVolume 100 gives 12 * 255 >> 4 = 191.
    uint32_t level = volume ? (uint32_t(volume) * e.volume) >> 16 : ((uint32_t(MusicVolume) >> 3) * e.volume) >> 4;
    if (level > 255) level = 255;  // a master volume above 135 would pass the table
    SetSoundVolume(index, int32_t(level));
    if (lpDS->IsPlaying(e.buffer))
      lpDS->SetPosition(e.buffer, 0);  // it starts again and keeps playing
    else
      lpDS->Play(e.buffer, e.loop != 0);
  }
  if (!e.fShared) {
    CurrentSound = index;
    FadeCount = 0;
  }
}

void StopCurrentSound() {
  if (fSoundOff) return;
  if (CurrentSound >= 0) {
    StopBuffer(CurrentSound);
    CurrentSound = -1;
  }
}

void UpdateSounds() {
  if (fSoundOff) return;
  if (CurrentSound >= 0) {
    FadeCount++;
    // The fade runs on calls since the start: from 800 to 999 every eighth call keeps 95% of the
    // volume (239 becomes 227), from 1000 to 1020 each call keeps 90%, and call 1021 stops the
    // sound. This applies to looping sounds too.
    if (FadeCount > 1020) {
      StopBuffer(CurrentSound);
      CurrentSound = -1;
    } else if (FadeCount >= 1000) {
      SetSoundVolume(CurrentSound, GetSoundVolume(CurrentSound) * 90 / 100);
    } else if (FadeCount >= 800 && FadeCount % 8 == 0) {
      SetSoundVolume(CurrentSound, GetSoundVolume(CurrentSound) * 95 / 100);
    }
  }
  SfxEntry& rave = SfxTable[SND_RAVE];
  if (AmbientLevel == 0) {
    if (AmbientPlaying != 0) {
      AmbientPlaying = 0;
      StopBuffer(SND_RAVE);
    }
  } else if (AmbientPlaying == 0) {
    PlaySound(SND_RAVE, AmbientLevel);
    // Remembers the level last applied, so later frames adjust the running loop rather than start
    // it again.
    AmbientPlaying = AmbientLevel;
  } else if (AmbientLevel / 20 != AmbientPlaying / 20) {
    // Sets the volume directly, since PlaySound would move the loop back to its beginning. Changes
    // within the same step of 20, such as 1000 to 1019, are skipped.
    if (rave.buffer) SetSoundVolume(SND_RAVE, int32_t((uint32_t(AmbientLevel) * rave.volume) >> 16));
    AmbientPlaying = AmbientLevel;
  }
  if (AmbientLevel != 0) {
    // The level decays unless it is raised again: 10000 becomes 8500, and 500 would become -50 and
    // is held at 0.
    AmbientLevel = AmbientLevel * 90 / 100 - 500;
    if (AmbientLevel < 0) AmbientLevel = 0;
  }
  // Uses the decayed level: 1700 becomes 1030 and lowers the music to 2, 1600 becomes 940 and
  // restores it. Exactly 1000 changes nothing.
  if (AmbientLevel > 1000 && MusicLevel > 2) MusicLevel = 2;
  if (AmbientLevel < 1000 && MusicLevel == 2) MusicLevel = MusicVolume;
}

void PlayRandomSound(int32_t n, const int32_t* ids) {
  // An empty list plays nothing and makes no call to Random2.
  if (n <= 0) return;
  PlaySound(ids[Random2(uint32_t(n))], 0);
}

void PlayTone3() { PlaySound(SND_TONE3, 0); }
void PlayTone0() { PlaySound(SND_TONE0, 0); }

void StartSoundSeq(const uint16_t* script, int32_t volume) {
  if (!script) return;
  OPPN* p = AllocOppnLocal();
  // Without a free object the sequence is dropped silently.
  if (!p) return;
  InsertOppn(OppnList, p, 0, 0);
  InitSeq(p, script);
  p->main_prg = PrgId::SoundSeq_prg;
  p->oppntype = ctDummy;
  p->scalevolume = volume;
  p->flags |= OF_LOCAL;
}
