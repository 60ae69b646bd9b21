// Queuing, committing and reading command words.
//
// One lock covers all ring work. The main thread holds it from the first
// queued word to SendCommands; the timer thread takes it (without waiting)
// around a tick's ring work; reading the master stream takes it per word.
#pragma once
#include <cstdint>
#include <mutex>

// The one lock of all ring work.
std::recursive_mutex& NetRingLock();

// Allocates the five ring buffers (filled with 0x55) and the talk buffer; once at start-up.
void InitNetBuffers();
// Releases what InitNetBuffers took from the heap (exit).
void FreeNetBuffers();

// Start state of a new game: every position 0, Req -1, statistics 0; Ring and Name kept.
void ResetNetTeams();
// Positions of all five records back to 0 and Req to -1 (a completed server change).
void ResetRingPositions();

// Queues a word of this computer's next command into its own ring.
void AddCommandWord(uint16_t word);
void AddCommandLong(uint32_t value);  // two words, low half first
// Master stream writer; false when the word was refused (server change pending, or no room).
bool AddServerWord(uint16_t word);
// Commits the queued command and hands it to the network.
void SendCommands();
// The next word of the master stream.
uint16_t GetCommandWord();

// Words that may still be written into ring rec before an unread word would be overwritten.
uint32_t RingRoom(int rec);
// The server's runs go into the master stream with a RunFrom before each
// change of sender: the server's own commands have sender 0, a client's its
// team. After a handover the new server does not know the last sender marked.
void ForgetRunSender();
extern int32_t MasterSender;  // the sender RunFrom last marked; -1 not known
// Copies [R, E) of record rec into the master stream and commits it; false,
// copying nothing, when the master stream has no room for the whole run or a
// server change holds it (the words stay in rec). Caller holds the lock.
bool CopyRunToMaster(int rec);
// The master stream holds a complete command not yet read.
bool MasterHasWords();
