/*
 * Fills and empties the SND_VOICE and SND_MUSIC entries of SfxTable with files loaded on demand. A
 * load first releases what the entry still holds, then reads the file, makes its buffer and, if
 * asked, starts it through PlaySound. While fSoundOff is set, loading, releasing and volume
 * changes return at once and leave the entries as they are.
 */
#include "media/music.h"

#include "media/sound.h"
#include "platform/install_paths.h"
#include "platform/packed_file.h"
#include "platform/user_settings.h"

const MusicTrack MusicTracks[MusicTrackCount] = {
    {"M_EXPLOR.WAV", "M_EXPLOR.WAV", "TO MAKE AN EXPLORATION"},
    {"M_EPOCH.WAV", "M_EPOCH.WAV", "A NEW EPOCH OR ERA"},
    {"M_LIFE.WAV", "M_LIFE.WAV", "A NEW LIFE"},
    {"M_BELLI.WAV", "M_BELLI.WAV", "FULL OF BELLICOSITY"},
    {"M_GENT.WAV", "M_GENT.WAV", "GENT AND SOFT"},
    {"M_TITAN.WAV", "M_TITAN.WAV", "LOSE TITANIC"},
    {"M_COCO.WAV", "M_COCO.WAV", "COCONUT ROAD"},
    {"M_DANCE.WAV", "M_DANCE.WAV", "DANCE"},
    {"M_SCREAM.WAV", "M_SCREAM.WAV", "SCREAM"},
    {"M_OPERA.WAV", "M_OPERA.WAV", "OPERATION OF NIGHT"},
};

int32_t MusicTrackNo;
int32_t fMusicEnabled = 1;

// The remainder keeps the sign of MusicTrackNo, hence the second step: -3 gives -3, then 7, while
// 23 gives 3.
int32_t CurrentMusicTrack() { return (MusicTrackNo % MusicTrackCount + MusicTrackCount) % MusicTrackCount; }

static void Empty(SfxEntry& e) {
  if (e.buffer && lpDS) lpDS->Release(e.buffer);
  e.buffer = nullptr;
  FreeFile(e.file);
  e.file = nullptr;
}

void LoadSoundFile(const char* directory, const char* name, int32_t play, int32_t loop) {
  if (fSoundOff) return;
  SfxEntry& e = SfxTable[SND_VOICE];
  if (e.file) FreeSoundFile();
  e.file = LoadFile(directory, name, nullptr, 0);
  e.buffer = ReadSound(e.file);
  if (!play) return;
  if (loop) {
    // The caller's loop value stands in the entry only during PlaySound; putting the old one back
    // keeps later plays unaffected.
    const uint32_t kept = e.loop;
    e.loop = uint32_t(loop);  // for this one play
    PlaySound(SND_VOICE, 0);
    e.loop = kept;
  } else {
    PlaySound(SND_VOICE, 0);
  }
}

void FreeSoundFile() {
  if (fSoundOff) return;
  Empty(SfxTable[SND_VOICE]);
  MusicLevel = MusicVolume;
}

void PlayMusicTrack(const char* name, int32_t play) {
  if (fSoundOff) return;
  if (!name) name = MusicTracks[CurrentMusicTrack()].file;
  SfxEntry& e = SfxTable[SND_MUSIC];
  if (e.file) FreeMusicTrack();
  if (!fMusicEnabled) return;  // switching the music off and asking for a track stops it
  e.volume = MusicEntryVolume;
  e.file = LoadFile(SfxDir, name, nullptr, 0);
  e.buffer = ReadSound(e.file);
  if (play) PlaySound(SND_MUSIC, 0);
}

void FreeMusicTrack() {
  if (fSoundOff) return;
  Empty(SfxTable[SND_MUSIC]);
}

void SetMusicTrackVolume() {
  if (fSoundOff) return;
  const SfxEntry& e = SfxTable[SND_MUSIC];
  if (!e.buffer) return;
  // With MusicVolume 255 and entry volume 128 this is 31 * 128 = 3968, then 248.
  uint32_t level = ((uint32_t(MusicVolume) >> 3) * e.volume) >> 4;  // as PlaySound sets it
  if (level > 255) level = 255;
  SetSoundVolume(SND_MUSIC, int32_t(level));
}
