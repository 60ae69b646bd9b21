#include "app/game_init.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game_reset.h"
#include "game/game_state.h"
#include "game/mission_tables.h"
#include "media/colour_tables.h"
#include "media/display.h"
#include "media/flic.h"
#include "media/fonts.h"
#include "media/sound.h"
#include "media/spool.h"
#include "media/sprite_banks.h"
#include "media/work_screen.h"
#include "net/command_log.h"
#include "net/command_rings.h"
#include "net/lockstep.h"
#include "net/net_game_screen.h"
#include "net/network.h"
#include "platform/clock.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "platform/exit_routines.h"
#include "platform/file_thread.h"
#include "platform/game_constants.h"
#include "platform/install_paths.h"
#include "platform/memory.h"
#include "platform/mode_stack.h"
#include "platform/packed_file.h"
#include "platform/random.h"
#include "platform/sine_table.h"
#include "platform/user_settings.h"
#include "sim/act_lists.h"
#include "sim/script_data.h"
#include "sim/seq.h"
#include "ui/cinematic_screens.h"
#include "ui/frame_pacing.h"
#include "ui/front_end.h"
#include "ui/game_messages.h"
#include "ui/language_text.h"
#include "ui/map_view.h"
#include "ui/mouse_pointer.h"
#include "ui/name_tables.h"
#include "ui/ui_state.h"
#include "world/arena.h"
#include "world/map_file.h"
#include "world/pools.h"

constexpr size_t SineTableBytes = SineTableSize * sizeof(int16_t);
constexpr size_t MessageRingBytes = MessageRingCount * sizeof(GameMsg);

// ---- the command line ----

const char CommandLineUsage[] =
    "Usage: brickfeud2 [-J<chapter>]\n"
    "  -J<chapter>  New campaign starts at the chapter (1 to 7)\n"
    "  -h, --help   print these options and end\n";

CommandLineResult ReadCommandLine(const std::string& text) {
  CommandLineResult r{-1, "", 0};
  auto refuse = [&](const std::string& why) {
    r.output = why + "\n" + CommandLineUsage;
    r.exitCode = 2;
    return r;
  };
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      at++;
      continue;
    }
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end;
    if (word == "--help" || word == "-h" || word == "/?") {
      r.output = CommandLineUsage;
      r.exitCode = 0;
      return r;
    }
    if (word[0] != '-' && word[0] != '/') return refuse("brickfeud2 takes no word '" + word + "', only options.");
    if (word.size() > 1 && (word[1] == 'J' || word[1] == 'j')) {
      const std::string n = word.substr(2);
      if (n.size() != 1 || n[0] < '1' || n[0] > '0' + ChapterCount)
        return refuse("Option " + word.substr(0, 2) + " needs a chapter from 1 to " + std::to_string(ChapterCount) +
                      (n.empty() ? "." : ", not '" + n + "'."));
      r.chapter = n[0] - '0';
    } else {
      return refuse("Unrecognised option '" + word + "'.");
    }
  }
  return r;
}

void ParseCommandLine(int argc, char** argv) {
  // The start-up choices (full screen, films read on the file thread, sound
  // on, the SFX and LFX packed files, the title film, the network test and no
  // debug behaviour) are what the program always does. The command logs are
  // a developer's setting: BRICKFEUD_COMMAND_LOG in the environment.
  fFullScreen = 1;
  fLogging = std::getenv("BRICKFEUD_COMMAND_LOG") ? 1 : 0;
  std::string text;
  for (int i = 1; i < argc; i++) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  CommandLineResult r = ReadCommandLine(text);
  StartChapter = r.chapter;
  if (r.exitCode >= 0) {
    std::fputs(r.output.c_str(), r.exitCode == 0 ? stdout : stderr);
    ProcessExit(r.exitCode);
  }
  ErrLog("ERR.TXT", "StartChapter = %d", StartChapter);
}

static void* Need(size_t size, const char* purpose, const char* failure) {
  void* p = MemAlloc(size, purpose);
  if (!p) FatalError(failure, 0);
  return p;
}

// ---- InitGame ----

void WriteSystemINIAtExit() { WriteSystemINI(); }

// Every global starts at 0 or null; these are the exceptions and the ones a
// second start in one process must see again.
static void SetStartValues() {
  ErrorCode = 0;
  ErrorValue = 0;
  InternalClock = 0;
  fStopClock = 1;  // the clock stands until the pointer is placed
  FileLoadDepth = 0;
  ModeDepth = 0;
  PointerAnim = nullptr;
  ForgetDamagedFlics();
  RndSeed = 0xD5B28079u;
  RndSeed2 = 0x97082B5Du;
  BufferID = 0;
  BufferIDLocal = 32768;
  GameWindowMode = 1;
  CurrFunction = 0;
  CurrOppn = nullptr;
  CurrHouse = nullptr;
  NumSelected = 0;
  RadarType = 0;
  SetRadarMode(RadarType);
  TicksPerSync = 3;
  GameSpeed = 1;
  GTU = 60;
  CondCheckCount = 143;
  SyncCount = 0;
  LoopCounter = 0;
  IntervalCount = 0;
  EventCounter = 0;
  GameTime = 0;
  Difficulty = 0;
  LevelNo = 0;
  fNetworkGame = 0;
  fGameActive = 0;  // a program ended inside a game left these set
  fGamePanel = 0;
  fGamePaused = 0;
  fGameHalted = 0;
}

int32_t InitGame() {
  ErrLog("ERR.TXT", "Opening Data Files");
  InitPaths();
  ReadINIFiles();  // before the packed files: a refused value leaves nothing open
  RegisterExitRoutine(WriteSystemINIAtExit);
  OpenPackedFiles();
  SetStartValues();

  // The arena holds every record a reference can name: the object and house
  // pools, the team records, the region lists, the command rings.
  ArenaInit();
  InitOppnPools();
  InitScriptData();  // the script data, before any object starts a script
  InitActLists();
  InitTeamRecords();
  MessageRing = static_cast<GameMsg*>(Need(MessageRingBytes, "message buffers", "Unable to allocate message lookup table"));
  ResetGameVariables(1);

  TemplateOppn = ArenaNew<OPPN>(1, "template OPPN");
  InitOppn(TemplateOppn, 0, 0);
  InitSeq(TemplateOppn, CursorAnimScript);

  for (SpriteBank& bank : SpriteBanks) bank = SpriteBank{};
  // Registered first: a fatal error while the screen buffers and palettes
  // are being made still gives back what was made.
  RegisterExitRoutine(FreeAllResources);
  InitScreenBuffers();  // registers FreePalettes
  TestNetwork();  // registers ShutdownNetwork
  StartTimer();

  MousePointer = MousePointerInit();
  if (!MousePointer) NewFailed();
  if (MousePointerStatus(MousePointer) != -1) FatalError("Mouse could not be initialised", 0);
  LoadSFX();
  InitNetBuffers();  // the five command rings, filled with 0x55, and the talk buffer
  MouseReset(MousePointer);
  MouseSetPos(MousePointer, 400, 300);
  fStopClock = 0;

  SineTable = static_cast<int16_t*>(Need(SineTableBytes, "Sine table", "Insuff. mem for sine table"));
  BuildSineTable(SineTable);
  MessageFormatBuffer = static_cast<char*>(
      Need(MessageFormatSize, "message pre-format buffer", "Unable to allocate formating buffer"));
  CountNameSets(ForenameTable, ForenameTableSize, NameSetCount, ForenameSetStart);
  CountNameSets(SurnameTable, SurnameTableSize, NameSetCount, SurnameSetStart);
  return 1;
}

// ---- the end ----

template <class T>
static void Release(T*& p, size_t size) {
  MemFree(p, size);
  p = nullptr;
}

void FreeAllResources() {
  ErrLog("ERR.TXT", "Synchronisation steps: %d", int32_t(SyncCount));
  if (MousePointer) {
    MouseHide(MousePointer);
    MousePointerDelete(MousePointer);
    MousePointer = nullptr;
  }
  FreeFile(LanguageTextFile);
  LanguageTextFile = nullptr;
  FreeMapLayers();  // the map file, the control and effects maps, brushes, preloaded houses
  FreeAllSpriteBanks();
  FreePanelAnimations();
  FreeCinematicPictures();
  FreeScreenPictures();
  FreeTeamFlics();  // the set-up screen's, when the program ended on it
  FreeTeamCels();
  FreeFonts();
  Release(MessageTable, MessageTableEntries * sizeof(const char*));
  FreeScreenBuffers();
  Release(MessageRing, MessageRingBytes);
  Release(MessageFormatBuffer, MessageFormatSize);
  Release(SineTable, SineTableBytes);
  FreeNetBuffers();  // the talk buffer; the rings live in the arena
  CloseSpoolFlic();
  ClosePackedFiles();
}

