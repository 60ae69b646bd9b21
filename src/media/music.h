// Music tracks and voice files: the last two entries of the sound table
// hold a file loaded on demand, the voice entry (one spoken message or screen
// sound at a time) and the music entry (the current track, always looping).
#pragma once
#include <cstdint>

constexpr int32_t MusicTrackCount = 10;  // the music tracks
constexpr uint32_t MusicEntryVolume = 128;  // the music entry's volume scale at every load

// One music track: its file (twice) and its title.
struct MusicTrack {
  const char* file;
  const char* file2;
  const char* title;
};
extern const MusicTrack MusicTracks[MusicTrackCount];

extern int32_t MusicTrackNo;   // the track that plays: MusicTrackNo mod 10
extern int32_t fMusicEnabled;  // music is loaded and played

// The track MusicTrackNo names: 0 .. 9 for any value.
int32_t CurrentMusicTrack();
// Loads a file into the voice entry and, when play is nonzero, plays it (looping when loop is nonzero).
void LoadSoundFile(const char* directory, const char* name, int32_t play, int32_t loop);
// Releases the voice file and its buffer.
void FreeSoundFile();
// Loads a music file (null: the current track) into the music entry; plays it when play is nonzero.
void PlayMusicTrack(const char* name, int32_t play);
// Releases the music entry's file and buffer.
void FreeMusicTrack();
// The track that plays takes the master volume (MusicVolume) as it is now.
void SetMusicTrackVolume();
