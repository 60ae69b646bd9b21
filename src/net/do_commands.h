// The executor of the master stream and the commands that control the game.
#pragma once
#include <cstdint>

#include "net/net_team.h"

struct OPPN;
struct HOUSE;

// One command read whole from the master stream: w[0] is the code.
struct Command {
  uint16_t code;
  uint32_t count;  // words, the code word included
  uint16_t w[RingWords];

  // Operand word i (0 past the end, so a short read can never leave the buffer).
  uint16_t operator[](uint32_t i) const { return i < count ? w[i] : 0; }
  // The 32-bit value in words i and i + 1, low half first.
  uint32_t Long(uint32_t i) const { return (*this)[i] | (uint32_t((*this)[i + 1]) << 16); }
};

// Words of the command at position pos of a ring whose complete words end at
// end, by its row's length rule: 0 when it is not complete yet, -1 for a code
// that has no executor.
int32_t CommandLengthAt(const uint16_t* ring, uint32_t pos, uint32_t end);
// A whole run [pos, end) consists of complete, well-formed commands. Markers
// may come only from the server: in its master stream (fromServer) alone.
bool RunIsWellFormed(const uint16_t* ring, uint32_t pos, uint32_t end, bool fromServer = false);
// A client's run acts for its own team alone: no command of it names another
// team as the one that acts, and none is the server's own (pull-out
// confirmation, node removal, a departure for a computer that left; the old
// server of a change may still send those of the clients it waited for in vain).
bool RunActsForTeam(const uint16_t* ring, uint32_t pos, uint32_t end, uint32_t team, bool oldServer);

// Every computer runs a command for the team whose computer sent it: a
// client's command moves only that team's men and houses. The server marks
// each change of sender in the master stream with RunFrom.
extern int32_t CommandOrigin;    // the sender's team; 0 the server's own commands, which act for any team
extern int32_t CommandsForeign;  // commands (or listed men) refused for acting through another team's
// Logs and counts a command that names another team's character or house as its own.
void RefuseForeign(const Command& c, const OPPN* o, const HOUSE* h);

// Executes complete commands while the allowed step's game logic has run.
void DoCommands();
// Logs a command as refused and counts it; it is skipped on every computer alike.
void RefuseCommand(const Command& c, const OPPN* o, const HOUSE* h, const char* why);

// Chat texts and notices that pop-up messages point into.
constexpr uint32_t TalkBufferSize = 2048;
extern char* TalkBuffer;
extern uint32_t TalkWritePos;
// The longest text the talk buffer takes, its closing 0 included.
constexpr uint32_t MaxTextBytes = TalkBufferSize - 2;
// Stores a text of n bytes (its closing 0 included) and returns its position.
uint32_t TalkBufferStore(const char* text, uint32_t n);

extern int32_t fIgnoreComplaints;  // complaints are neither raised nor settled while set
extern int32_t CommandsRefused;    // commands logged and skipped

constexpr int32_t MinGameSpeed = 1;   // the slowest AdjustSpeed keeps
constexpr int32_t MaxGameSpeed = 64;  // the fastest
