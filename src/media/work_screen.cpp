#include "media/work_screen.h"

#include <cstring>

#include "media/colour_tables.h"
#include "media/display.h"
#include "media/map_render.h"
#include "media/printers.h"
#include "host/video.h"
#include "platform/errors.h"
#include "platform/exit_routines.h"
#include "platform/memory.h"
#include "ui/mouse_pointer.h"
#include "world/arena.h"

uint16_t* WorkScreen;
uint8_t* ScreenBuffers;
uint8_t* DepthMap;
uint16_t* BackgroundBuffer;
int32_t BackgroundOrigin;

int32_t MapViewX, MapViewY, MapViewW, MapViewH;
int32_t PanelX, PanelY, PanelW, PanelH;

uint8_t* SpoolBuffer;
static uint8_t* TempSpoolBlock;

uint8_t* PriorityAdjustTable;
uint8_t* DummyAdjustTable;
uint8_t* LargestSpriteAdjustTable;

uint8_t* StatusIconSave;
uint8_t* AnimWindowSave;
uint8_t* HelpAreaSave[2];

uint16_t* LockedSurface;
int32_t LockedPitch = 1600;
int32_t LockedPitchPixels = 800;

REGN* RestoreList;
REGN* RestoreList2;
int32_t RestoreCount;
int32_t fRestoreAll;
REGN* ScratchRegn;
REGN* UpdateList;
int32_t UpdateCount;
int32_t fUpdateAll;

int32_t fRestoreOff = 1;
int32_t fFullRedraw;

static void* Need(size_t size, const char* purpose, const char* failure) {
  void* p = MemAlloc(size, purpose);
  if (!p) FatalError(failure, 0);
  return p;
}

static void FillAdjustTables() {
  for (int32_t d = 0; d < 640; d++) {
    uint8_t v = uint8_t(-2 * ((d + 4) / 8) - 2);
    PriorityAdjustTable[640 + d] = v;
    if (d) PriorityAdjustTable[640 - d] = v;
  }
  PriorityAdjustTable[0] = 0;
  std::memset(DummyAdjustTable + 1, 0xFE, AdjustTableSize - 1);
  DummyAdjustTable[0] = 0;
}

void NewRegionLists() {
  // Object records refer to their regions, so the lists live in the arena.
  RestoreList = ArenaNew<REGN>(RegnListSize, "restore REGN list");
  RestoreList2 = ArenaNew<REGN>(RegnListSize, "restore REGN list2");
  UpdateList = ArenaNew<REGN>(RegnListSize, "update REGN list");
  ScratchRegn = ArenaNew<REGN>(1, "scratch REGN");
  RestoreCount = UpdateCount = 0;
  fRestoreAll = fUpdateAll = 0;
}

void InitScreenBuffers() {
  ScreenBuffers = static_cast<uint8_t*>(Need(ScreenBuffersSize, "screen buffers", "Not enough memory for Screen buffers"));
  DepthMap = ScreenBuffers;
  BackgroundBuffer = reinterpret_cast<uint16_t*>(ScreenBuffers + DepthMapSize);
  ForgetDrawnView();

  // The work screen is the film target's memory, and stays where it is when
  // the display's surfaces are made again.
  WorkScreen = lpDDSAvi ? lpDDSAvi->pixels : gcWorkScreenMemory();
  LockedPitch = 1600;
  LockedPitchPixels = 800;
  BackgroundOrigin = StartBackgroundOrigin;

  TempSpoolBlock = static_cast<uint8_t*>(Need(TempSpoolSize, "Temp file/spool buffer", "No memory for temp file buff"));
  SpoolBuffer = TempSpoolBlock;
  TempBuffer = TempSpoolBlock + SpoolBufferSize;

  MapViewX = 0;
  MapViewY = 32;
  MapViewW = 800;
  MapViewH = 416;
  PanelX = 384;
  PanelY = 32;
  PanelW = 416;
  PanelH = 416;
  SetClipRect(0, 0, ScreenWidth, ScreenHeight, 0);  // draw on the whole work screen
  std::memset(DepthMap, 0, DepthMapSize);
  std::memset(WorkScreen, 0, size_t(WorkPitch) * ScreenHeight);

  WorkPalette = static_cast<uint8_t*>(Need(768, "palette", "Not enough memory for Palettes"));

  NewRegionLists();

  PriorityAdjustTable = static_cast<uint8_t*>(MemAlloc(AdjustTableSize, "priority adjust table"));
  DummyAdjustTable = static_cast<uint8_t*>(MemAlloc(AdjustTableSize, "dummy adjust table"));
  LargestSpriteAdjustTable = static_cast<uint8_t*>(MemAlloc(256, "largest sprite adjust table"));
  if (!PriorityAdjustTable || !DummyAdjustTable || !LargestSpriteAdjustTable)
    FatalError("No mem for Priority Adjust Tables", 0);
  FillAdjustTables();

  StatusIconSave = static_cast<uint8_t*>(Need(StatusIconSaveSize, "restore status icon area", "Not enough mem to save icon area."));
  AnimWindowSave = static_cast<uint8_t*>(Need(AnimWindowSaveSize, "restore Anim window", "Not enough mem to save anim window."));
  for (uint8_t*& h : HelpAreaSave)
    h = static_cast<uint8_t*>(Need(HelpAreaSaveSize, "restore HelpArea", "Not enough mem to save help area."));

  RegisterExitRoutine(FreePalettes);  // before the files: a missing one is fatal
  InitPalettes();
}

void FreeScreenBuffers() {
  auto release = [](auto*& p, size_t size) {
    MemFree(p, size);
    p = nullptr;
  };
  release(PriorityAdjustTable, AdjustTableSize);
  release(DummyAdjustTable, AdjustTableSize);
  release(LargestSpriteAdjustTable, 256);
  release(ScreenBuffers, ScreenBuffersSize);
  DepthMap = nullptr;
  BackgroundBuffer = nullptr;
  release(WorkPalette, 768);
  release(TempSpoolBlock, TempSpoolSize);
  TempBuffer = SpoolBuffer = nullptr;
  release(AnimWindowSave, AnimWindowSaveSize);
  release(StatusIconSave, StatusIconSaveSize);
  for (uint8_t*& h : HelpAreaSave) release(h, HelpAreaSaveSize);
  RestoreList = RestoreList2 = UpdateList = ScratchRegn = nullptr;
}

// The rows of the primary that the copies from the work screen have changed
// since the picture was last shown, and that the window does not show yet.
// They are all that changed when the primary was locked once since, by a
// caller whose only writes are those copies (the frame path); otherwise
// every row is presented.
static uint8_t PrimaryRowChanged[ScreenHeight];
static uint32_t RowsPresent = ~0u;  // PresentCount when the rows were last cleared
static int32_t LocksSincePresent;
static bool OnlyCopiesWrote;
// The primary is locked for the copies only: they may go to the window alone.
static bool LockedForCopies;

static void Lock(bool forCopies) {
  if (!lpDDSPrimary) return;
  if (RowsPresent != PresentCount) {
    std::memset(PrimaryRowChanged, 0, sizeof PrimaryRowChanged);
    RowsPresent = PresentCount;
    LocksSincePresent = 0;
  }
  LocksSincePresent++;
  OnlyCopiesWrote = false;
  LockedForCopies = forCopies;
  LockedPitch = lpDDSPrimary->pitch;
  LockedPitchPixels = LockedPitch >> 1;
  LockedSurface = forCopies ? lpDDSPrimary->pixels : HostPrimaryForWriting(lpDD, lpDDSPrimary);
}

void LockPrimarySurface() { Lock(false); }
void LockPrimaryForCopies() { Lock(true); }

void UnlockPrimarySurface() {
  if (!LockedSurface) return;
  LockedSurface = nullptr;
  const bool known = OnlyCopiesWrote && LocksSincePresent == 1 && RowsPresent == PresentCount && lpDDSPrimary &&
                     lpDDSPrimary->height == ScreenHeight;
  OnlyCopiesWrote = false;
  gcPresentPrimary(known ? PrimaryRowChanged : nullptr);
}

void UpdateScreenArea(int32_t x, int32_t y, int32_t w, int32_t h) {
  LockPrimaryForCopies();
  if (LockedSurface && fAppActive) CopyScreenToSurface(x, y, w, h);
  OnlyCopiesWrote = true;
  UnlockPrimarySurface();
}

void NormaliseRegn(REGN& r) {
  if (r.x & 1) {
    r.x -= 1;
    r.w += 1;
  }
  r.w += r.w & 1;
}

bool ClipToScreen(REGN& r) {
  int64_t x0 = r.x, y0 = r.y, x1 = x0 + r.w, y1 = y0 + r.h;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > ScreenWidth) x1 = ScreenWidth;
  if (y1 > ScreenHeight) y1 = ScreenHeight;
  if (x1 <= x0 || y1 <= y0) return false;
  r = {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
  return true;
}

// The normalised rectangle cut to the screen.
static bool PairRect(int32_t x, int32_t y, int32_t w, int32_t h, REGN& r) {
  if (w <= 0 || h <= 0) return false;
  r = {x, y, w, h};
  NormaliseRegn(r);
  return ClipToScreen(r);
}

static void CopyRows(uint8_t* dst, int32_t dstPitch, const uint8_t* src, int32_t srcPitch, int32_t bytes, int32_t rows) {
  for (int32_t i = 0; i < rows; i++) {
    std::memcpy(dst, src, size_t(bytes));
    dst += dstPitch;
    src += srcPitch;
  }
}

static uint8_t* WorkAt(int32_t x, int32_t y) {
  return reinterpret_cast<uint8_t*>(WorkScreen) + ptrdiff_t(y) * WorkPitch + 2 * x;
}

static uint8_t* BackgroundAt(int32_t x, int32_t y) {
  return reinterpret_cast<uint8_t*>(BackgroundBuffer) + BackgroundOrigin + ptrdiff_t(y) * BackgroundPitch + 2 * x;
}

// Whether the window shows the primary's rows as they are copied: asked at
// the first row a copy may change. Where it does not, the copies go to the
// primary, which first takes back the rows only the window holds.
struct RowsShown {
  enum { Unknown, Direct, Later } state = Unknown;
  HostRowTarget target;
  void Ask() {
    if (state != Unknown) return;
    // The window shows the primary as it stands only in the first lock since a present.
    state = LockedForCopies && LocksSincePresent == 1 && RowsPresent == PresentCount && lpDDSPrimary &&
                    LockedSurface == lpDDSPrimary->pixels && LockedPitch == lpDDSPrimary->pitch &&
                    HostDirectRows(lpDD, lpDDSPrimary, &target)
                ? Direct
                : Later;
    if (state == Later) HostFillPrimary(lpDDSPrimary);
  }
};

// A changed row of `bytes` into the primary; shown at once where the window
// takes the rows as they are copied, else left to the present.
static void CopyChangedRow(uint8_t* dst, const uint8_t* src, size_t bytes, int32_t x, int32_t row, RowsShown& shown) {
  shown.Ask();
  if (shown.state == RowsShown::Direct) {
    HostCopyRow(shown.target, reinterpret_cast<const uint16_t*>(src), x, row, int32_t(bytes / 2));
    return;
  }
  std::memcpy(dst, src, bytes);
  PrimaryRowChanged[row] = 1;
}

// A row the window shows newer than the primary holds: compared with the
// window's where the copies go there, else with the primary's filled back.
static void CopyRowBehind(uint8_t* dst, const uint8_t* src, size_t bytes, int32_t x, int32_t row, RowsShown& shown) {
  shown.Ask();
  if (shown.state == RowsShown::Direct)
    HostCopyRow(shown.target, reinterpret_cast<const uint16_t*>(src), x, row, int32_t(bytes / 2));
  else if (std::memcmp(dst, src, bytes) != 0)
    CopyChangedRow(dst, src, bytes, x, row, shown);
}

// Rows equal to what the surface holds are left alone and stay unchanged for the present.
void CopyScreenToSurface(int32_t x, int32_t y, int32_t w, int32_t h) {
  REGN r;
  if (!LockedSurface || !WorkScreen || !PairRect(x, y, w, h, r)) return;
  uint8_t* dst = reinterpret_cast<uint8_t*>(LockedSurface) + ptrdiff_t(r.y) * LockedPitch + 2 * r.x;
  const uint8_t* src = WorkAt(r.x, r.y);
  const size_t bytes = size_t(2 * r.w);
  const uint8_t* behind = lpDDSPrimary && LockedSurface == lpDDSPrimary->pixels ? HostRowsBehind(lpDDSPrimary) : nullptr;
  RowsShown shown;
  for (int32_t row = r.y; row < r.y + r.h; row++, dst += LockedPitch, src += WorkPitch)
    if (behind && behind[row])
      CopyRowBehind(dst, src, bytes, r.x, row, shown);
    else if (std::memcmp(dst, src, bytes) != 0)
      CopyChangedRow(dst, src, bytes, r.x, row, shown);
}

void RestoreRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  REGN r;
  if (!PairRect(x, y, w, h, r)) return;
  CopyRows(WorkAt(r.x, r.y), WorkPitch, BackgroundAt(r.x, r.y), BackgroundPitch, 2 * r.w, r.h);
}

void SaveRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  ForgetDrawnView();
  REGN r;
  if (!PairRect(x, y, w, h, r)) return;
  CopyRows(BackgroundAt(r.x, r.y), BackgroundPitch, WorkAt(r.x, r.y), WorkPitch, 2 * r.w, r.h);
}

static uint16_t ColourOf(int32_t index) {
  uint32_t i = uint32_t(index) & 0xFFFF;
  if (!ColourTables || i >= uint32_t(ColourTableCount) * 256) return 0;
  return ColourTables[i];
}

static void FillRows(const REGN& r, uint16_t pixel) {
  for (int32_t row = 0; row < r.h; row++) {
    auto* p = reinterpret_cast<uint16_t*>(WorkAt(r.x, r.y + row));
    for (int32_t i = 0; i < r.w; i++) p[i] = pixel;
  }
}

void FillScreenRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  REGN r;
  if (!PairRect(x, y, w, h, r)) return;
  FillRows(r, ColourOf(colour));
}

void FillPixelRegn(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
  if (w < 0 || h < 0) {
    ErrorValue = uint32_t(x);  // the error log shows it in hexadecimal
    FatalError("Called FillPixelRegn with invalid pars.", 0);
  }
  REGN r{x, y, w, h};
  if (!ClipToScreen(r)) return;
  FillRows(r, ColourOf(colour));
}

void DarkenRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  REGN r{x, y, w, h};
  if (!ClipToScreen(r)) return;
  for (int32_t row = 0; row < r.h; row++) {
    auto* p = reinterpret_cast<uint16_t*>(WorkAt(r.x, r.y + row));
    for (int32_t i = 0; i < r.w; i++) p[i] = uint16_t((p[i] & HalveMask) >> 1);
  }
}

void MoveScreenRect(int32_t sxBytes, int32_t sy, int32_t wBytes, int32_t h, int32_t dxBytes, int32_t dy) {
  // Cut source and destination alike so that both stay on the screen.
  int64_t sx = sxBytes, dx = dxBytes, w = wBytes, sy64 = sy, dy64 = dy, rows = h;
  int64_t cut = sx < dx ? sx : dx;
  if (cut < 0) {
    sx -= cut;
    dx -= cut;
    w += cut;
  }
  cut = sy64 < dy64 ? sy64 : dy64;
  if (cut < 0) {
    sy64 -= cut;
    dy64 -= cut;
    rows += cut;
  }
  int64_t right = (sx > dx ? sx : dx) + w;
  if (right > WorkPitch) w -= right - WorkPitch;
  int64_t bottom = (sy64 > dy64 ? sy64 : dy64) + rows;
  if (bottom > ScreenHeight) rows -= bottom - ScreenHeight;
  if (w <= 0 || rows <= 0) return;
  auto* base = reinterpret_cast<uint8_t*>(WorkScreen);
  bool backwards = dy64 > sy64 || (dy64 == sy64 && dx >= sx);
  for (int64_t i = 0; i < rows; i++) {
    int64_t row = backwards ? rows - 1 - i : i;
    std::memmove(base + (dy64 + row) * WorkPitch + dx, base + (sy64 + row) * WorkPitch + sx, size_t(w));
  }
}

void Conv555To565(uint16_t* dest, const uint16_t* src, int32_t n) {
  for (int32_t i = 0; i < n; i++) dest[i] = uint16_t((src[i] & 0x001F) + 2 * (src[i] & 0x7FE0));
}

void ConvertPixels(const uint16_t* src, const uint16_t* table, uint16_t* dest, int32_t n) {
  for (int32_t i = 0; i < n; i++) dest[i] = table[src[i]];
}

REGN* AddRestoreRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (fRestoreOff) {
    *ScratchRegn = {x, y, w, h};
    return ScratchRegn;
  }
  if (fRestoreAll) return RestoreList;
  if (RestoreCount >= RegnListSize) {
    fRestoreAll = 1;
    return RestoreList;
  }
  REGN* r = RestoreList + RestoreCount++;
  *r = {x, y, w, h};
  NormaliseRegn(*r);
  return r;
}

void AddUpdateRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (fUpdateAll) return;
  if (UpdateCount >= RegnListSize) {
    fUpdateAll = 1;
    return;
  }
  REGN& r = UpdateList[UpdateCount++];
  r = {x, y, w, h};
  NormaliseRegn(r);
}

void EmptyRestoreList() { RestoreCount = 0; }

void RestoreBackground() {
  if (fFullRedraw) {
    fFullRedraw = 0;
    fUpdateAll = 1;
  } else if (fRestoreAll) {
    RestoreRect(MapViewX, MapViewY, MapViewW, MapViewH);
  } else {
    for (int32_t i = 0; i < RestoreCount; i++) {
      const REGN& r = RestoreList[i];
      RestoreRect(r.x, r.y, r.w, r.h);
    }
  }
  RestoreCount = 0;
  fRestoreAll = 0;
  REGN* t = RestoreList;
  RestoreList = RestoreList2;
  RestoreList2 = t;
}

void PresentUpdateRects() {
  OnlyCopiesWrote = true;  // the frame path writes the primary through CopyScreenToSurface only
  if (fUpdateAll) {
    CopyScreenToSurface(0, 0, ScreenWidth, ScreenHeight);
  } else {
    for (int32_t i = 0; i < UpdateCount; i++) {
      const REGN& r = UpdateList[i];
      CopyScreenToSurface(r.x, r.y, r.w, r.h);
    }
  }
  RestoreUnderMousePointer();
  UpdateCount = 0;
  fUpdateAll = 0;
}

void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t toBackground) {
  ClipLeft = x;
  ClipTop = y;
  ClipRight = x + w;
  ClipBottom = y + h;
  if (toBackground) {
    ForgetDrawnView();  // prints into the background that the renderer does not know of
    PrintTarget = BackgroundBuffer;
    PrintPitch = BackgroundPitch;
    DepthOffset = 0;
  } else {
    PrintTarget = WorkScreen;
    PrintPitch = WorkPitch;
    DepthOffset = (MapViewY - 8) * DepthPitch + MapViewX - 16;
  }
}
