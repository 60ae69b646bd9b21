// The lockstep driver: markers every TicksPerSync ticks on the server, and the
// main thread's SyncStep that runs game logic and commands up to the allowed step.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/user_settings.h"  // fPauseWait
#include "world/world_state.h"          // SyncCount .. NextSync, TicksPerSync

// The flags shared by the timer and main threads.
extern std::atomic<int32_t> PlayAhead;
extern std::atomic<int32_t> TimeTillBroadcast;
extern std::atomic<int32_t> LastBroadcastSync;
extern std::atomic<int32_t> NetTickDepth;
extern std::atomic<int32_t> fNetworkBusy;
extern std::atomic<int32_t> fOverflow;
extern std::atomic<int32_t> fAllTeamsReady;
extern std::atomic<int32_t> fGamePaused;
extern std::atomic<int32_t> fGameHalted;
extern std::atomic<uint32_t> SyncSeedHistory[16];
extern std::atomic<int32_t> fInSync;
extern std::atomic<int32_t> fOutOfSyncSent;
extern std::atomic<int32_t> fSkippedSync;
extern std::atomic<int32_t> LastSendTime;
extern std::atomic<int32_t> NewServer;      // node to become the server; -1 none pending
extern std::atomic<int32_t> NewServerTeam;
extern std::atomic<int32_t> NewServerTime;
extern std::atomic<int32_t> NewServerStage;
extern std::atomic<int32_t> ServerNode;
extern std::atomic<int32_t> ServerTeam;
extern std::atomic<int32_t> LocalNode;
extern std::atomic<int32_t> NumNodes;

// A server change, beside the saved variables above. The old server keeps
// sending its stream (frozen at the ChangeServer) and switches only once every
// client has reported the whole of it, or a time-out has posted the client as
// gone; each client reports what it received to the old server until a while
// after its own switch.
extern std::atomic<int32_t> ChangeOldServer;   // node of the server being left; -1 none
extern std::atomic<int32_t> ChangeReported;    // old server: bit t, team t reported the whole stream
extern std::atomic<int32_t> ChangeOldEnd;      // client: old-stream position received by its switch
extern std::atomic<int32_t> ChangeSwitchTime;  // InternalClock at this computer's switch
extern std::atomic<int32_t> ChangeReportTime;  // InternalClock at the last report sent
extern std::atomic<int32_t> ServerStreamEnd;   // client: the largest end the server's runs named
extern std::atomic<int32_t> ChangeOldServerId; // player id of the old server (its node may be renumbered)
// Teams whose computers have left, posted by the receive thread (bit t, team t).
extern std::atomic<int32_t> DepartedTeams;

// A handover after the server's computer was lost (crashed, cut off, gone
// without a server change): every computer that sees it gone takes the next
// human team's computer as the server at once, on its own. The new server
// collects what each client holds of the old master stream, fetches the
// longest one's tail, runs it, and only then issues steps again; the clients
// report to it until its stream reaches them. Stream positions stay as they
// were; the teams' rings start again from 0.
extern std::atomic<int32_t> GoneTeams;       // bit t: the session reported team t's computer gone
extern std::atomic<int32_t> GonePosted;      // server: bit t, already turned into a departure
extern std::atomic<int32_t> LostServer;      // node of the lost server during a handover; -1 none
extern std::atomic<int32_t> LostServerTeam;  // its team
extern std::atomic<int32_t> HandoverWaiting; // new server: teams whose report is still to come
extern std::atomic<int32_t> HandoverEnd;     // new server: the longest end reported; client: where it is asked from (-1 none)
extern std::atomic<int32_t> HandoverTeam;    // new server: the team that holds it
extern std::atomic<int32_t> HandoverTime;    // InternalClock at the start of the handover
extern std::atomic<int32_t> HandoverHeld[5]; // new server: the end each client reported
// Ticks the new server waits for the clients' reports before it goes on without them.
constexpr int32_t HandoverTimeout = 300;

// Nothing may be queued or merged: a server change or a handover holds the stream.
inline bool StreamHeld() { return NewServer >= 0 || LostServer >= 0; }
// The client's report to the new server in a handover (lock held).
void SendHandoverReport();
// The new server: a client's report of the old stream (end, and words from first on).
void TakeHandoverReport(int32_t team, uint32_t first, uint32_t end, const uint16_t* words, uint32_t n);

// Ticks past NewServerTime that the old server waits for a client's report.
constexpr int32_t ServerChangeTimeout = 600;
// Ticks after its switch that a client goes on reporting to the old server.
constexpr int32_t ServerChangeReportTail = 60;

// Unread words of the master stream above which the server stops issuing steps.
constexpr uint32_t OverflowWords = 1803;
// Issued steps not yet run above which the server stops issuing steps.
constexpr int32_t OverflowSteps = 100;
// Clock ticks one SyncStep may spend catching up before the frame loop gets
// its turn again (the remaining steps run at the next call).
constexpr int32_t CatchUpTicks = 6;

// This computer serves the game.
inline bool IsServer() { return ServerNode == LocalNode; }

// The network part of each clock tick (timer thread).
void NetworkTick();
// Appends one marker to the master stream (server, timer thread, lock held).
void AddAdvanceSync();
// Runs game logic and commands up to the allowed step (main thread).
void SyncStep(int32_t force);
// The game step of every in-game screen loop.
void UpdateGame(int32_t force);
// Wipes last frame's objects from the map view before the step.
void RestoreScreenRects();

// ChangeServer, lock held: the change leaves the current server.
void BeginServerChange();
// The old server during a change: a client's message asked for words from pos.
void NoteChangeReport(int32_t team, int32_t pos);

// Executes a marker's words (step, check word, seed), from DoCommands.
void ExecuteAdvanceSync(int32_t step, uint16_t check, uint32_t seed);

// Clocks and counters of a new game (start of the game, after the set-up).
void ResetSyncState();
// A game on this computer alone: it is its own server, and steps may be issued.
void StartLocalLockstep();

// The receive thread's only way into the command stream: the main thread turns
// every posted team into EndGameForPlayer with ReasonComputerLeft at its next SyncStep.
void PostDepartedTeam(int32_t team);
