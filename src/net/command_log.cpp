/*
 * Writes two text logs while fLogging is set: one with an entry per logged command, naming the
 * character and house involved, and one tracing network command words as they arrive. OpenLogFiles
 * starts both afresh and CloseLogFiles ends them; in between, LogCommand and NetLogWord append,
 * and do nothing if their file isn't open. Text reaches the files through Put. The network trace
 * is fed one word at a time, so NetLogCounter carries the position within a command from call to
 * call.
 */
#include "net/command_log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "net/commands.h"
#include "net/lockstep.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/mode_stack.h"
#include "platform/random.h"
#include "platform/window_proc.h"
#include "sim/char_types.h"
#include "sim/intelligence.h"
#include "sim/programs.h"
#include "sim/script_data.h"
#include "ui/language_text.h"
#include "world/hblk_list.h"
#include "world/house_kinds.h"
#include "world/pools.h"
#include "world/team_info.h"
#include "world/world_state.h"

int32_t fLogging = 0;

static std::FILE* CommandLogFile = nullptr;
static std::FILE* NetLogFile = nullptr;
// Words still to come of the command being traced; 0 means the next word is taken as a command
// code.
static int32_t NetLogCounter = 0;
static int32_t NetLogFlushed = 0;  // InternalClock when the network log last reached the disk
// Clock ticks between two flushes of the network log: a killed computer loses at most a second of it.
constexpr int32_t NetLogFlushTicks = 60;

static const char* const BuildText = "Version " __DATE__ " - " __TIME__ "\r\n";

// One formatted piece of a log line; the buffer bounds every entry.
static void Put(std::FILE* f, const char* format, ...) {
  // vsnprintf returns the full length even when it cuts the text, so a 300-character piece is
  // written as the 255 that fit, without the closing zero.
  char line[256];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  std::fwrite(line, 1, n < int(sizeof line) ? size_t(n) : sizeof line - 1, f);
}

// The local date and time as 24 characters and a line feed.
static void NowText(char (&text)[32]) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // asctime_r needs room for 26 bytes, which the 32 here cover; on failure the text becomes empty
  // rather than undefined.
  if (!asctime_r(&local, text)) text[0] = 0;
}

static std::FILE* CreateLog(const char* name, const char* failure) {
  // Binary mode keeps the \r\n endings exactly as written on every platform; "w" empties a file
  // left by an earlier game.
  std::FILE* f = std::fopen(name, "wb");
  if (!f) FatalError(failure, 0);
  return f;
}

void OpenLogFiles() {
  if (!fLogging) return;
  // Each game's logs start anew in the folder it runs in, also after a game
  // that ended without closing them.
  CloseLogFiles();
  {
    CommandLogFile = CreateLog("LOGFILE.TXT", "Unable to open log file");
    char now[32];
    NowText(now);
    Put(CommandLogFile, "%s", BuildText);
    Put(CommandLogFile, "%i Players : %i Human & %i Computer\r\n", int(TeamLists.ActiveTeams.Count),
        int(TeamLists.HumanTeams.Count), int(TeamLists.ComputerTeams.Count));
    Put(CommandLogFile, "This computer = Team %i : Node %i\r\n", int(MyTeam), int(LocalNode));
    Put(CommandLogFile, "File opened at %s\r\n", now);
  }
  {
    NetLogFile = CreateLog("NETFILE.TXT", "Unable to open Net file");
    Put(NetLogFile, "%s", BuildText);
    std::fflush(NetLogFile);
    NetLogFlushed = InternalClock;
  }
}

void CloseLogFiles() {
  if (!fLogging) return;
  if (CommandLogFile) {
    char now[32];
    NowText(now);
    Put(CommandLogFile, "\r\nFile closed at %s", now);
    std::fclose(CommandLogFile);
    CommandLogFile = nullptr;
  }
  if (NetLogFile) {
    Put(NetLogFile, "\r\nFile Closed OK\r\n");
    std::fclose(NetLogFile);
    NetLogFile = nullptr;
  }
}

static const char* TeamName(int32_t team) {
  if (team < 0 || team >= TeamCount) return "Unknown team";
  const char* name = TeamInfo[team].name.get();
  // Callers pass the result to %s, so a missing name becomes an empty string, never null.
  return name ? name : "";
}

// A program as saved slots store it: 0x60000 + its PrgTable index.
static uint32_t ProgramTag(PrgId prg) {
  constexpr uint32_t TagProgram = 0x60000;
  // No program gives 0, which stays distinct from table index 0 (0x60000); index 5 gives 0x60005.
  return uint32_t(prg) ? TagProgram + PrgIndex(prg) : 0;
}

void LogCommand(int32_t code, const OPPN* o, const HOUSE* h, const char* text) {
  if (!fLogging || !CommandLogFile) return;
  std::FILE* f = CommandLogFile;
  const char* name = code >= 0 && uint32_t(code) < SatCount ? SatNames[code] : "Illegal";
  // Code -999 leaves out the command heading, so the entry begins with a blank line and its text.
  if (code == -999)
    Put(f, "\r\n");
  else
    Put(f, "\r\nCommand = %.40s - %i\r\n", name, int(code));
  if (text)
    Put(f, "%.200s\r\n", text);
  else
    Put(f, "Command %i\r\n", int(code));
  if (o) {
    const char* type = o->oppntype >= 0 && o->oppntype < ctDummy ? CharTypes[o->oppntype].name : "Illegal";
    Put(f, "%.40s OPPN = %.40s (id=%i)\r\n", TeamName(o->teamno), type, int(o->id));
    Put(f, "HTK=%i : FLAGS=0x%X\r\n", int(o->htk), unsigned(o->flags));
    Put(f, "Prg=0x%X : seq_ptr=0x%X : seq_start=0x%X\r\n", unsigned(ProgramTag(o->main_prg)),
        unsigned(ScriptSlotTag(o->seq_ptr.get())), unsigned(ScriptSlotTag(o->seq_start.get())));
    Put(f, "Xpos=0x%X : Ypos=0x%X\r\n", unsigned(o->xpos), unsigned(o->ypos));
  }
  if (h) {
    const char* kind = h->kind >= 0 && h->kind < HouseKindCount ? HouseKinds[h->kind].name : "Illegal";
    Put(f, "%.40s HOUSE = %.40s (id=%i)\r\n", TeamName(h->team), kind, int(h->id));
    Put(f, "HTK=%i : STATE=%i : FLAGS=%i\r\n", int(h->HTK), int(h->STATE), int(h->FLAGS));
    const char* estate = "Illegal";
    // The block index is tested before use, so a house without a valid block is still logged, with
    // "Illegal" as its estate.
    if (HBlkList && h->hblk >= 0 && h->hblk < HBlkCount) estate = GetMessageText(HBlkList[h->hblk].NameText);
    Put(f, "Built on %.60s estate\r\n", estate);
  }
  const char* mode = "";
  if (ModeTable && CurrMode >= 0 && CurrMode < ModeCount && ModeTable[CurrMode].Name)
    mode = ModeTable[CurrMode].Name;
  Put(f, "Player was in %.40s\r\n", mode);
  // Flushed after each entry, so the log is complete up to the last command if the program dies.
  std::fflush(f);
}

void NetLogWord(uint16_t word) {
  if (!fLogging || !NetLogFile || fCtrlKey) return;
  std::FILE* f = NetLogFile;
  if (NetLogCounter == 0) {
    const CommandDef* def = FindCommandDef(word);
    // The length counts the code word too, since the decrement below also runs for it: with length
    // 3 the counter goes 3, 2, 1, 0, and the fourth word opens a new line.
    NetLogCounter = def ? def->length : 0;
    uint32_t pattern = 0;
    if (OppnArea)
      for (int i = 0; i < 15; ++i) pattern += OppnArea->FreeMap[i];
    // The state ahead of the command lets logs be compared: differing seeds or free-map sums at
    // the same LoopCounter show that two computers' worlds have parted.
    Put(f, "\r\n%04X:%08X:%08X:", unsigned(LoopCounter), unsigned(RndSeed), unsigned(pattern));
    Put(f, "%03X:", unsigned(OppnFreeCount));
    if (def)
      Put(f, "%s", def->name);
    else
      Put(f, "Unknown=%i", int(word));
  } else {
    Put(f, ":%X", unsigned(word));
  }
  NetLogCounter -= 1;
  // The second test catches a clock that was set back: flushed at 1000 and now at 5, the
  // difference of -995 alone would hold back flushing until 1060.
  if (InternalClock - NetLogFlushed >= NetLogFlushTicks || InternalClock < NetLogFlushed) {
    NetLogFlushed = InternalClock;
    std::fflush(f);
  }
}

// Makes the next word start a new command line, even if the last command was cut short or its code
// was unknown.
void ResetNetLogCounter() { NetLogCounter = 0; }
