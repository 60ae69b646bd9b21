// What the network set-up screen does beyond drawing: the list of games
// found on the network, creating, joining, closing and leaving a session,
// and the network part of each screen pass.
#pragma once
#include <cstdint>

#include "net/setup_messages.h"

struct HostSessionDesc;

// One game of the browse list.
struct SessionEntry {
  int32_t InUse;
  Identity identity;  // the session's instance id and a player id of 0
  int32_t LastSeen;   // InternalClock of the last report
  int32_t Players;
  char Title[15];
  char PlayerNames[4][9];
};
extern SessionEntry SessionEntries[4];
// InternalClock of the last publication (host) or search for games.
extern int32_t LastPublishTime;

// The buffer typed keys go to, its size in bytes and its field's width in pixels.
extern char* pTextField;
extern int32_t TextFieldSize;
extern int32_t TextFieldWidth;
extern char CheatWordInput[32];
// Chooses the cheat-word buffer for typing unless the chat line has it.
void SetupTextFieldToCheatWords();

// Looks for games on the network; answers are taken by later passes.
void EnumNetSessions();
// One reported game: listed, renewed, or ignored (closed, or another build).
void EnumSessionsCallback(const HostSessionDesc& desc);
// Drops games not reported for 120 ticks; a client without word from its host
// for 300, or a joined host's record not come in 300 or its game no longer
// listed, goes back to browsing.
void AgeSessions();
// Forgets a game; when it is this computer's host, back to browsing.
void ForgetSession(const Identity* who);
// Host: renews the session's description (name, closed flag, fingerprint).
void PublishSessionDesc(int32_t closed);
// Joins game e of the browse list: the first click asks its host and
// returns at once; a later pass that has the answer opens the session.
void JoinNetGame(int32_t e);
// PlayerName told apart by a number when a player of the listed game already
// goes by it; the join sends it so.
void TellNameApart(const SessionEntry& e);
// The browse list's entry whose host has been asked to let this computer
// join and has not answered yet; -1 none.
extern int32_t JoiningEntry;
// The entry being joined: asked, or its session opened and its host's set-up
// record not come yet; -1 none.
int32_t JoinWaitingEntry();
// The last join (or the session joined) ended without the host's answer; a
// new join, a created game or a new visit of the screen clears it.
extern int32_t JoinNoAnswer;
// The last join was turned down: the game holds its most players already.
// Cleared as JoinNoAnswer is.
extern int32_t JoinRefused;
// InternalClock when this computer opened the session of the game it joins.
extern int32_t JoinedAt;
// Creates a session with this computer as host; false when it could not.
bool CreateNetGame();
// Host: closes its session and goes back to browsing (with the Leave button also reducing the node table).
void CloseNetSession(bool reduce);
// After a game of several computers: this computer alone again, no network game.
void LeaveNetGame();
// Network state of a new visit of the set-up screen.
void BeginNetworkSetup();
// The network part of one screen pass: messages, ageing, publishing or looking for games.
void NetworkSetupPass();
// The start handshake of a network game, run to its end once the screen's
// loop has ended: 1 when every computer is in, -1 when it failed (the game
// does not start). Between passes it waits for the next clock tick.
int32_t RunStartHandshake();
// The same with the given wait between passes.
int32_t RunStartHandshakeWith(void (*wait)());
