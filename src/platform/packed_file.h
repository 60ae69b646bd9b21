// Packed data files ("DATA.FIL") and whole-file loading.
//
// A packed file holds many members: a u32 member count N and a directory
// of N + 1 entries of 17 bytes (13-byte zero-ended name, u32 offset), both
// scrambled (platform/scramble.h, by file position), then the members'
// bytes. The first N entries are sorted by name without regard to case
// (compared in lower case); the last one holds only the end offset. All
// values are little-endian.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/file_thread.h"  // FileLoadDepth

constexpr int32_t FfsEntrySize = 17;
constexpr int32_t FfsNameSize = 13;
constexpr int32_t TempBufferLimit = 501756;  // largest file LoadFile puts into TempBuffer
// The temporary file buffer for whole-file loads, set up with the screen buffers.
extern uint8_t* TempBuffer;

struct FfsDirEntry {
  char name[FfsNameSize];
  uint32_t offset;
};

struct FfsArchive;

struct FfsMember {
  FfsArchive* owner;  // null: the slot is free
  uint32_t position;  // absolute file offset of the next byte
  uint32_t size;
  const FfsDirEntry* entry;
};

struct FfsArchive {
  FfsDirEntry* directory;  // N + 1 entries
  FfsMember* slots;
  int32_t count;        // N
  int32_t openMembers;
  int32_t slotCount;
  std::FILE* stream;    // stream mode, else null
  int handle1, handle2; // handle mode
  FfsMember* lastReader;
  uint32_t fileLength;
  size_t blockSize;     // bytes of this allocation
};

FfsArchive* FfsOpen(const char* path, int32_t slotCount, int32_t useHandles);
int32_t FfsClose(FfsArchive* archive);
FfsMember* FfsOpenFile(FfsArchive* archive, const char* name);
int32_t FfsCloseFile(FfsMember* member);
int32_t FfsTell(FfsMember* member);
int32_t FfsFileSize(FfsMember* member);
int32_t FfsSeek(FfsMember* member, int32_t offset, int32_t origin);
int32_t FfsRead(void* buffer, int32_t itemSize, int32_t itemCount, FfsMember* member);
int32_t FFSDirCompare(const char* a, const char* b);

// The five packed files; null while not open.
extern FfsArchive* SFX;
extern FfsArchive* LFX;
extern FfsArchive* GFX;
extern FfsArchive* FLICS;
extern FfsArchive* DATA;

// The open packed file that serves a directory buffer (compared by identity:
// SfxDir, LangSfxDir, GfxDir, FlicsDir, DataDir), or null.
FfsArchive* PackedFileFor(const char* directory);

// Start-up: opens SFX and LFX (fatal when either cannot be opened).
void OpenPackedFiles();
// Builds LangSfxDir for the current Language and (re)opens LFX; while a member
// of the open LFX is still being read, LFX and LangSfxDir stay as they are.
void OpenLanguageSfxFile();
// Closes all five (the end of FreeAllResources).
void ClosePackedFiles();

// The whole file directory + name, with its length in the 4 bytes before
// the first byte. buffer null: a new buffer; otherwise the caller's, which
// must have room for 4 + capacity bytes (TempBuffer's room is known; any
// other buffer must give its capacity or a maximum length). maxLength 0:
// no limit. Every failure is fatal.
uint8_t* LoadFile(const char* directory, const char* name, void* buffer, int32_t maxLength,
                  int32_t capacity = 0);
void FreeFile(void* data);
// The directory and name of a recent LoadFile whose bytes start at data
// (the last 32 loads are remembered), or null.
const char* LoadedFileName(const void* data);
// Remembers the name of loaded bytes (LoadFile does it for its own).
void NoteLoadedFile(const void* data, const char* directory, const char* file);
// Returns once the file I/O thread is idle and no spool request is pending.
void WaitForFileIdle();
