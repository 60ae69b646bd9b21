/*
 * Reads members out of packed files and loads whole files into memory. FfsOpen unscrambles and
 * checks a directory, FfsOpenFile finds a name in it and claims a member slot, and FfsRead
 * advances that slot's own position. Members of one archive share a single stream, and lastReader
 * tells whose position it stands at. LoadFile takes the bytes from a packed file or a loose one,
 * depending on the directory buffer it is given, and puts their length in front of them; FreeFile
 * relies on that length.
 */
#include "platform/packed_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/file_thread.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/scramble.h"
#include "platform/language_table.h"

FfsArchive* SFX;
FfsArchive* LFX;
FfsArchive* GFX;
FfsArchive* FLICS;
FfsArchive* DATA;
uint8_t* TempBuffer;
std::atomic<int32_t> FileLoadDepth{0};

// ---- the packed-file reader ------------------------------------------------

int32_t FFSDirCompare(const char* a, const char* b) {
  for (;; a++, b++) {
    // The casts keep characters from 128 on within the range tolower accepts. The end of a name
    // counts as 0, so a shorter name sorts first: "AB" against "ABC" gives 0 - 99.
    int ca = std::tolower(uint8_t(*a)), cb = std::tolower(uint8_t(*b));
    if (ca != cb || !ca) return ca - cb;
  }
}

// Builds the value byte by byte, so p needs no alignment; with 17-byte entries the offsets fall on
// odd and even addresses alike.
static uint32_t U32At(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads n bytes at offset into buf from whichever kind of file the archive holds.
static bool ReadAt(std::FILE* stream, int handle, uint64_t offset, void* buf, size_t n) {
  if (stream) {
    if (std::fseek(stream, long(offset), SEEK_SET) != 0) return false;
    return std::fread(buf, 1, n, stream) == n;
  }
  auto* p = static_cast<uint8_t*>(buf);
  while (n) {
    // pread may deliver less than asked, so the loop goes on with the rest; reaching the end of
    // the file early counts as a failure.
    ssize_t got = ::pread(handle, p, n, off_t(offset));
    if (got <= 0) return false;
    p += got;
    n -= size_t(got);
    offset += uint64_t(got);
  }
  return true;
}

// Checks the unscrambled directory against the file: names end within 13
// bytes and come in order, offsets run from the end of the header to the
// end of the file without going back.
static bool DirectoryIsSound(const FfsDirEntry* dir, int32_t n, uint64_t headerEnd, uint64_t fileLength) {
  uint64_t last = headerEnd;
  for (int32_t i = 0; i <= n; i++) {
    // Equal offsets pass and describe an empty member. Rising offsets also keep the size
    // subtraction in FfsOpenFile from wrapping.
    if (dir[i].offset < last || dir[i].offset > fileLength) return false;
    last = dir[i].offset;
    // The last entry has an end offset but no name to check.
    if (i == n) break;
    // Must come before the comparison below, which reads on until it meets a zero byte.
    if (std::memchr(dir[i].name, 0, FfsNameSize) == nullptr || dir[i].name[0] == 0) return false;
    // The order must be strict: the binary search in FfsOpenFile depends on it, and two names
    // differing only in case are refused as duplicates.
    if (i > 0 && FFSDirCompare(dir[i - 1].name, dir[i].name) >= 0) return false;
  }
  return true;
}

FfsArchive* FfsOpen(const char* path, int32_t slotCount, int32_t useHandles) {
  if (!path || !*path || slotCount < 0 || slotCount > 64) return nullptr;
  std::string real = ResolvePath(path);
  std::FILE* stream = nullptr;
  int h1 = -1, h2 = -1;
  struct stat st;
  if (useHandles) {
    h1 = ::open(real.c_str(), O_RDONLY);
    h2 = h1 >= 0 ? ::open(real.c_str(), O_RDONLY) : -1;
    if (h2 >= 0) ::posix_fadvise(h1, 0, 0, POSIX_FADV_SEQUENTIAL);
  } else {
    stream = std::fopen(real.c_str(), "rb");
  }
  // Gives back whatever has been opened or allocated so far; every failure after the files are
  // opened leaves through here.
  auto fail = [&](void* block, size_t size) -> FfsArchive* {
    if (block) MemFree(block, size);
    if (stream) std::fclose(stream);
    if (h1 >= 0) ::close(h1);
    if (h2 >= 0) ::close(h2);
    return nullptr;
  };
  if (useHandles ? h2 < 0 : !stream) return fail(nullptr, 0);
  // Directory offsets are 32 bits wide, so a longer file could not be described by them.
  if (::fstat(useHandles ? h1 : ::fileno(stream), &st) != 0 || !S_ISREG(st.st_mode) ||
      uint64_t(st.st_size) > 0xFFFFFFFFu)
    return fail(nullptr, 0);
  uint64_t fileLength = uint64_t(st.st_size);

  uint8_t head[4];
  if (!ReadAt(stream, h1, 0, head, 4)) return fail(nullptr, 0);
  ScrambleBytes(head, 4, 0);
  // Kept in 64 bits so that 17 * (n + 1) cannot wrap, even for a count of 0xFFFFFFFF.
  uint64_t n = U32At(head);
  uint64_t dirBytes = uint64_t(FfsEntrySize) * (n + 1);
  // Bounds the count by the file's length before anything is allocated from it: a file of 100
  // bytes can have at most 4 members (4 + 17 * 5 = 89).
  if (4 + dirBytes > fileLength) return fail(nullptr, 0);

  // Archive, slots and directory share one block, so a single MemFree in FfsClose releases them
  // all. Pointers to members and entries die with it.
  size_t blockSize = sizeof(FfsArchive) + sizeof(FfsMember) * size_t(slotCount) +
                     sizeof(FfsDirEntry) * size_t(n + 1);
  auto* block = static_cast<uint8_t*>(MemAlloc(blockSize, "packed file"));
  if (!block) return fail(nullptr, 0);
  auto* a = new (block) FfsArchive{};
  a->slots = reinterpret_cast<FfsMember*>(block + sizeof(FfsArchive));
  for (int32_t i = 0; i < slotCount; i++) new (&a->slots[i]) FfsMember{};
  a->directory = reinterpret_cast<FfsDirEntry*>(block + sizeof(FfsArchive) + sizeof(FfsMember) * size_t(slotCount));

  auto* raw = static_cast<uint8_t*>(MemAlloc(size_t(dirBytes), "packed directory"));
  if (!raw) return fail(block, blockSize);
  bool ok = ReadAt(stream, h1, 4, raw, size_t(dirBytes));
  if (ok) {
    // The scrambling depends on the file position, so the directory goes on at 4, just after the
    // count.
    ScrambleBytes(raw, size_t(dirBytes), 4);
    for (uint64_t i = 0; i <= n; i++) {
      // Copied field by field because an entry in memory is padded to align its offset and is
      // larger than the 17 bytes in the file.
      FfsDirEntry& e = a->directory[i];
      std::memcpy(e.name, raw + i * FfsEntrySize, FfsNameSize);
      e.offset = U32At(raw + i * FfsEntrySize + FfsNameSize);
    }
  }
  MemFree(raw, size_t(dirBytes));
  if (!ok || !DirectoryIsSound(a->directory, int32_t(n), 4 + dirBytes, fileLength)) return fail(block, blockSize);

  a->count = int32_t(n);
  a->slotCount = slotCount;
  a->stream = stream;
  a->handle1 = h1;
  a->handle2 = h2;
  a->fileLength = uint32_t(fileLength);
  a->blockSize = blockSize;
  return a;
}

int32_t FfsClose(FfsArchive* a) {
  // Refuses while a member is open, since its slot and entry lie inside the block to be freed. The
  // caller must keep its pointer when 0 comes back.
  if (!a || a->openMembers) return 0;
  if (a->stream) std::fclose(a->stream);
  if (a->handle1 >= 0) ::close(a->handle1);
  if (a->handle2 >= 0) ::close(a->handle2);
  MemFree(a, a->blockSize);
  return 1;
}

FfsMember* FfsOpenFile(FfsArchive* a, const char* name) {
  if (!a || !name || !*name) return nullptr;
  int32_t lo = 0, hi = a->count - 1, found = -1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    int32_t c = FFSDirCompare(name, a->directory[mid].name);
    if (c == 0) {
      found = mid;
      break;
    }
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  if (found < 0) return nullptr;
  // Null can therefore mean two things: the name is absent, or all slots are taken.
  for (int32_t i = 0; i < a->slotCount; i++) {
    FfsMember* m = &a->slots[i];
    if (m->owner) continue;
    m->owner = a;
    m->entry = &a->directory[found];
    m->position = m->entry->offset;
    // The size is the distance to the next entry's offset; the extra last entry makes found + 1
    // valid for the last member too.
    m->size = a->directory[found + 1].offset - m->entry->offset;
    a->openMembers++;
    return m;
  }
  return nullptr;
}

int32_t FfsCloseFile(FfsMember* m) {
  if (!m || !m->owner) return 0;
  FfsArchive* a = m->owner;
  // The slot can be claimed again at once; left as lastReader, its next user would skip the seek
  // and read from the wrong place.
  if (a->lastReader == m) a->lastReader = nullptr;
  a->openMembers--;
  *m = FfsMember{};
  return 1;
}

int32_t FfsTell(FfsMember* m) {
  if (!m || !m->owner) return -1;
  return int32_t(m->position - m->entry->offset);
}

int32_t FfsFileSize(FfsMember* m) {
  if (!m || !m->owner) return -1;
  return int32_t(m->size);
}

int32_t FfsSeek(FfsMember* m, int32_t offset, int32_t origin) {
  if (!m || !m->owner) return 0;
  // Origins are 0 for the start, 1 for the current position and 2 for the end, counted backwards.
  // For a member at 1000 with 50 bytes, origin 2 and offset 10 give position 1040. A refused seek
  // leaves the position alone.
  int64_t start = m->entry->offset, end = int64_t(start) + m->size, pos;
  if (origin == 0 || origin == 2) {
    if (offset < 0 || int64_t(offset) >= int64_t(m->size)) return 0;
    pos = origin == 0 ? start + offset : end - offset;
  } else if (origin == 1) {
    pos = int64_t(m->position) + offset;
    if (pos < start || pos >= end) return 0;
  } else {
    return 0;
  }
  m->position = uint32_t(pos);
  // Makes the next FfsRead move the shared stream to the new position.
  if (m->owner->lastReader == m) m->owner->lastReader = nullptr;
  return 1;
}

int32_t FfsRead(void* buffer, int32_t itemSize, int32_t itemCount, FfsMember* m) {
  if (!m || !m->owner) return 0;
  if (itemSize <= 0 || itemCount <= 0 || !buffer) return 0;
  FfsArchive* a = m->owner;
  uint64_t left = uint64_t(m->entry->offset) + m->size - m->position;
  uint64_t want = uint64_t(itemSize) * uint64_t(itemCount);
  // Cuts to whole items: with 30 bytes left, a request for 10 items of 4 bytes reads 28 and
  // returns 7.
  if (want > left) want = left - left % uint64_t(itemSize);  // never past the member's end
  // Reads in a row from one member need no seek; changing members does. In handle mode pread is
  // given the position itself.
  if (a->lastReader != m) {
    if (a->stream && std::fseek(a->stream, long(m->position), SEEK_SET) != 0) return -1;
    a->lastReader = m;
  }
  size_t got;
  if (a->stream) {
    got = std::fread(buffer, 1, size_t(want), a->stream);
  } else {
    ssize_t r = ::pread(a->handle1, buffer, size_t(want), off_t(m->position));
    if (r < 0) return -1;
    got = size_t(r);
  }
  m->position += uint32_t(got);
  if (a->stream && got != want) a->lastReader = nullptr;  // the stream position is unknown now
  return int32_t(got / size_t(itemSize));
}

// ---- the five packed files -------------------------------------------------

FfsArchive* PackedFileFor(const char* directory) {
  // The buffer's address counts, not its text: a copy of the same path finds no packed file.
  if (directory == SfxDir) return SFX;
  if (directory == LangSfxDir) return LFX;
  if (directory == GfxDir) return GFX;
  if (directory == FlicsDir) return FLICS;
  if (directory == DataDir) return DATA;
  return nullptr;
}

static FfsArchive* OpenOrDie(const char* dir, const char* which) {
  std::string path = std::string(dir) + "DATA.FIL";
  // Two slots, so at most two members of an archive can be open at once.
  FfsArchive* a = FfsOpen(path.c_str(), 2, 0);
  if (!a) {
    MsgCopy("Problem opening ");
    MsgAppend(which);
    MsgAppend(" FFS using ");
    MsgAppend(ShownPath(path).c_str());
    MsgAppend(": the packed file is missing or damaged; ");
    MsgAppend(DataSetAdvice);
    FatalError(ErrorMsg, 0);
  }
  return a;
}

void OpenLanguageSfxFile() {
  int32_t lang = Language >= 0 && Language < LanguageCount ? Language : 0;
  std::string dir = std::string(GFXPath) + "sfx\\" + LanguageTable[lang].speechCode + "\\";
  // The buffer also needs room for the ending zero, so 199 characters is the longest name that
  // fits.
  if (dir.size() >= size_t(DirSize)) {
    MsgCopy("Problem opening LFX FFS using ");
    MsgAppend(ShownPath(dir).c_str());
    MsgAppend(": the folder's name is too long");
    FatalError(ErrorMsg, 0);
  }
  if (LFX) {
    // A member still being read keeps the archive open, and with it the
    // folder it was opened from: the name must go on naming that archive.
    if (!FfsClose(LFX)) {
      ErrLog("ERR.TXT", "Speech pack still in use: %s kept", LangSfxDir);
      return;
    }
    LFX = nullptr;
  }
  std::memcpy(LangSfxDir, dir.c_str(), dir.size() + 1);
  LFX = OpenOrDie(LangSfxDir, "LFX");
}

void OpenPackedFiles() {
  ClosePackedFiles();
  SFX = LFX = GFX = FLICS = DATA = nullptr;
  SFX = OpenOrDie(SfxDir, "SFX");
  OpenLanguageSfxFile();
}

void ClosePackedFiles() {
  // An archive with a member still open stays open, and its pointer stays set.
  for (FfsArchive** a : {&SFX, &LFX, &GFX, &FLICS, &DATA})
    if (*a && FfsClose(*a)) *a = nullptr;
}

// ---- whole files -----------------------------------------------------------

void WaitForFileIdle() {
  while (!FileThreadIdle()) std::this_thread::yield();
}

namespace {
// Undoes what a load holds when it ends, also when a fatal error unwinds it.
struct LoadState {
  // Whatever is not null here is released by the destructor. A caller's own buffer is never put
  // into block.
  FfsMember* member = nullptr;
  std::FILE* stream = nullptr;
  uint8_t* block = nullptr;
  size_t blockSize = 0;
  LoadState() { FileLoadDepth++; }
  ~LoadState() {
    if (member) FfsCloseFile(member);
    if (stream) std::fclose(stream);
    if (block) MemFree(block, blockSize);
    FileLoadDepth--;
  }
};
}  // namespace

// "head" and the file as the player's data folder shows it, then the tail;
// with advise set, what to do about a damaged data set.
[[noreturn]] static void LoadFatal(const char* head, const char* dir, const char* name, const char* tail,
                                   bool advise = true) {
  MsgCopy(head);
  MsgAppend(ShownPath(std::string(dir) + name).c_str());
  MsgAppend(tail);
  if (advise) {
    MsgAppend("; ");
    MsgAppend(DataSetAdvice);
  }
  FatalError(ErrorMsg, 0);
}

// Waits for the file thread, finds the size, checks it against the room and then reads. The result
// points 4 bytes into the block, so a buffer allocated here must go back through FreeFile, not
// MemFree.
uint8_t* LoadFile(const char* directory, const char* name, void* buffer, int32_t maxLength, int32_t capacity) {
  LoadState s;
  WaitForFileIdle();
  if (!directory) directory = "";
  if (!name) name = "";

  char file[24];
  size_t len = std::strlen(name);
  // A name ending in a dot gets the film extension: "INTRO." becomes "INTRO.FLC". Such a name may
  // have 20 characters, others 23.
  bool flc = len > 0 && name[len - 1] == '.';
  if (len == 0 || len + (flc ? 3 : 0) > sizeof file - 1)
    LoadFatal("Unable to open file ", directory, name, ": the name is not a file name", false);
  std::snprintf(file, sizeof file, "%s%s", name, flc ? "FLC" : "");

  uint32_t size;
  // A directory whose archive is not open also takes the loose-file branch, as for GFX, FLICS and
  // DATA after OpenPackedFiles.
  if (FfsArchive* pack = PackedFileFor(directory)) {
    s.member = FfsOpenFile(pack, file);
    if (!s.member) LoadFatal("Unable to open file ", directory, file, ": its packed file does not hold it");
    size = s.member->size;
  } else {
    std::string path = LanguageFilePath(directory, file);
    s.stream = OpenGameFile(path, "rb");
    struct stat st;
    if (!s.stream || ::fstat(::fileno(s.stream), &st) != 0 || !S_ISREG(st.st_mode)) {
      const std::string why = std::string(": ") + (s.stream ? "Not a file" : std::strerror(errno));
      MsgCopy("Error opening file ");
      MsgAppend(ShownPath(path).c_str());
      MsgAppend(why.c_str());
      MsgAppend("; ");
      MsgAppend(DataSetAdvice);
      FatalError(ErrorMsg, 0);
    }
    // Leaves space for the 4 length bytes within the range of int32_t.
    if (uint64_t(st.st_size) > uint64_t(INT32_MAX) - 4) LoadFatal("File ", directory, file, " is too large to load");
    size = uint32_t(st.st_size);
  }

  if (buffer && buffer == TempBuffer) {
    // Tests the full file size, before maxLength can shorten it.
    if (size > uint32_t(TempBufferLimit)) LoadFatal("File ", directory, file, " is too large to load");
  }
  // A longer file is not an error here; just its first maxLength bytes are loaded.
  if (maxLength > 0 && size > uint32_t(maxLength)) size = uint32_t(maxLength);
  if (buffer && buffer != TempBuffer) {
    // A caller's buffer holds what its capacity says, or else its maximum length.
    uint32_t room = capacity > 0 ? uint32_t(capacity) : maxLength > 0 ? uint32_t(maxLength) : 0;
    // With neither capacity nor maxLength given the room is 0, and any file that is not empty is
    // fatal.
    if (size > room) LoadFatal("File ", directory, file, " is too large to load");
  }

  uint8_t* base = static_cast<uint8_t*>(buffer);
  if (!base) {
    s.blockSize = size_t(size) + 4;
    s.block = static_cast<uint8_t*>(MemAlloc(s.blockSize, "file"));
    if (!s.block) LoadFatal("Not enough memory to load ", directory, file, "", false);
    base = s.block;
  }
  // Stores the length after the cut, which is also what FreeFile needs to work out the block's
  // size.
  std::memcpy(base, &size, 4);
  uint8_t* data = base + 4;

  for (uint32_t done = 0; done < size;) {
    // Reads in pieces of up to 32768 bytes: 70000 bytes come as 32768, 32768 and 4464.
    uint32_t piece = size - done < 32768u ? size - done : 32768u;
    bool ok = s.member ? FfsRead(data + done, 1, int32_t(piece), s.member) == int32_t(piece)
                       : std::fread(data + done, 1, piece, s.stream) == piece;
    if (!ok) LoadFatal("Error reading from ", directory, file, ": the file is shorter than it was");
    done += piece;
  }
  // Without this the destructor of s would free the block being returned.
  s.block = nullptr;  // handed to the caller
  NoteLoadedFile(data, directory, file);
  return data;
}

// The names of the latest loads, for the messages about a damaged file.
namespace {
// Keeps the address for comparison only; freeing the bytes does not remove the entry.
struct LoadedName {
  const void* data;
  char name[224];
};
LoadedName LoadedNames[32];
int32_t NextLoadedName;
}  // namespace

void NoteLoadedFile(const void* data, const char* directory, const char* file) {
  LoadedName& n = LoadedNames[NextLoadedName];
  // Wraps round, so the 33rd load overwrites the oldest name.
  NextLoadedName = (NextLoadedName + 1) % 32;
  n.data = data;
  std::snprintf(n.name, sizeof n.name, "%s%s", directory, file);
}

const char* LoadedFileName(const void* data) {
  // Searches from the newest entry back, because one address can be noted several times, as
  // TempBuffer is; the latest load must win. With NextLoadedName at 5 the order is 4, 3, 2, 1, 0,
  // 31 and so on.
  for (int32_t k = 1; k <= 32; k++) {
    const LoadedName& n = LoadedNames[(NextLoadedName + 32 - k) % 32];
    if (n.data && n.data == data) return n.name;
  }
  return nullptr;
}

void FreeFile(void* data) {
  if (!data) return;
  // Steps back to the length LoadFile stored. Only blocks LoadFile allocated itself belong here,
  // with those 4 bytes unchanged, or MemTotal would go wrong.
  uint8_t* base = static_cast<uint8_t*>(data) - 4;
  uint32_t size;
  std::memcpy(&size, base, 4);
  MemFree(base, size_t(size) + 4);
}
