// The state the whole game shares and saved slots store: this computer's team,
// the game flags, the mission, the clock of the game-logic step, the team
// records and lists, and the per-house-kind counters.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/user_settings.h"  // CheatMask
#include "world/team_data.h"
#include "world/team_info.h"

extern std::atomic<int32_t> MyTeam;        // this computer's player's team, 1 to 4 (0 the council)
extern std::atomic<int32_t> fGameActive;   // a game is running
extern std::atomic<int32_t> fNetworkGame;  // the game runs over the network
// The chapter a new campaign begins with: 0 unless the command line sets it (1 .. 7).
extern int32_t StartChapter;
extern int32_t GameSpeed;                  // sub-ticks per synchronisation step, 1 at normal speed
extern int32_t EndGameReason;              // why MyTeam's game ended: an EndGameReasonCode
extern int32_t SavedModeChanged;

// The six team records (teams 0 to 4 and the spare that keeps MyTeam's record
// as it was at the start of the mission), and per team 0..4 its delivery ring
// of 64 entries of 12 bytes.
constexpr int32_t TeamRecordCount = 6;
constexpr int32_t DeliveryRingBytes = 768;
extern TeamData* TeamRecords;
extern uint8_t* TeamDeliveryBuffers[TeamCount];

// The mission.
extern int32_t LevelNo;           // 0..53, 54..58 in the demo (saved)
extern int32_t Difficulty;        // 0 Easy, 1 Medium, 2 Difficult (saved)
extern int32_t fDemo;             // the demo game is running
inline int32_t& fDemoMode = fDemo;
extern int32_t TeamOrder[5];      // the team playing in each team slot 0..4 (saved with the world)
extern int32_t MissionStartTime;  // GameTime at the start of the mission (saved)
extern int32_t StartTriggers;     // word index in MissionTriggers of the mission's first row (saved)
extern int32_t MissionNum;
extern int32_t MissionCharKills[28];  // characters of each type killed in the mission
extern int32_t MissCount[4];          // the mission's own counters
extern int32_t TimeOfCompletion;      // GameTime when the mission's objectives were met, 0 not yet
extern int32_t aiTeam;                // the computer team whose token runs next
extern int32_t PoliceResponse;        // how hard the police answer crimes
extern int32_t fGameRestored;     // the world was restored from a saved game
extern int32_t fMissionSaved;         // the mission's start is in the automatic slot
extern int32_t CemeteryDeaths;        // mission 40: designated team 1's gangsters who died at a cemetery

// The lockstep driver's step counters (saved) and the ticks a step takes; the
// driver is net/lockstep.h.
extern std::atomic<int32_t> SyncCount;         // steps performed here
extern std::atomic<int32_t> AllowedSyncCount;  // steps the markers read so far allow
extern std::atomic<int32_t> TimerSyncCount;    // last step issued (server)
extern std::atomic<int32_t> NextSync;
extern std::atomic<int32_t> TicksPerSync;

// The clock of the game-logic step.
extern int32_t LoopCounter;     // sub-ticks run (saved)
extern int32_t IntervalCount;   // sub-ticks into the day (saved)
extern int32_t GameTime;        // days (saved)
extern int32_t EventCounter;    // the next housekeeping event (saved)
extern int32_t CondCheckCount;  // the next condition slot, 143..149 (saved)
extern int32_t GTU;             // game-time unit: 60 ticks make a day
extern int32_t fDrawTick;       // the sub-tick running is the step's last
inline int32_t& fLastSubTick = fDrawTick;
// Set while Housekeeping runs: the lockstep driver returns at once while it is
// set, so a pop-up raised inside the step never runs a second step inside it.
extern int32_t fInGameStep;
extern int32_t OutsideWorkTime;  // LoopCounter at which the current building work started (saved)

// Yearly statistics and complaints state the map load resets.
extern int32_t NumStatsSoFar;
extern int32_t CurrComplaint;
extern int32_t ComplaintCycle;

// Game flags: an entry counts as done when negative; saved, kept between chapters.
constexpr int32_t FlagCount = 150;
extern int32_t Flags[FlagCount];
constexpr int32_t FlagBankruptSince = 22;  // per team 0..4: first day of the bankruptcy + 1, 0 unset
constexpr int32_t FlagCadetWarned = 41;    // per cadet type 0..9
constexpr int32_t FlagFirstCondSlot = 143;
constexpr int32_t FlagLastCondSlot = 149;

// The per-house-kind counters and the team lists: one packed block of 219
// bytes stored whole in saved slots.
#pragma pack(push, 1)
// A list of teams and how many.
struct TeamListEntry {
  int32_t Count;
  int32_t Team[5];
};
// The kinds' counts and limits on the map, and the lists of teams.
struct TeamListsBlock {
  int8_t KindCountWorld[49];  // houses of each kind on the map
  int8_t KindLimitWorld[49];  // above this a kind is held back for teams that have none
  int8_t KindLimitTeam[49];   // the most houses of a kind a team may hold
  TeamListEntry ActiveTeams;
  TeamListEntry HumanTeams;
  TeamListEntry ComputerTeams;
};
#pragma pack(pop)
static_assert(sizeof(TeamListsBlock) == 219);
extern TeamListsBlock TeamLists;  // stored whole in saved slots
// The same counts and limits under the names the house code uses.
inline int8_t (&KindCountOnMap)[49] = TeamLists.KindCountWorld;
inline int8_t (&KindLimitOnMap)[49] = TeamLists.KindLimitWorld;

// Rebuilds the lists of active, human and computer teams.
void MakeTeamLists();
