/*
 * Counts the listed objects by team and type and compares the totals with the stored counters,
 * then with the length of each active team's own list. A stage runs only if the earlier ones found
 * nothing, so a run reports one difference, to the log and as a pop-up. Marks kept between runs
 * silence repeats until they are cleared. Separately, the null checks end the program with a text
 * naming the missing value.
 */
#include "world/consistency_checks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/team_money.h"
#include "platform/debug_log.h"
#include "platform/errors.h"
#include "sim/char_types.h"
#include "ui/game_messages.h"
#include "ui/language_text.h"
#include "world/oppn.h"
#include "world/pools.h"
#include "world/team_info.h"
#include "world/world_state.h"

int32_t fCheckPeople;

namespace {

constexpr int32_t CheckPicture = 78;  // the pop-up picture of the report
bool TypeReported[CharTypeCount];
bool TeamReported[TeamCount];

const char* TeamNameOf(int32_t t) {
  const char* n = TeamInfo[t].name.get();
  return n ? n : "";
}
const char* TypeNameOf(int32_t type) { return GetMessageText(CharTypes[type].nameText); }

void Append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A line is cut at 255 characters, and a line break goes only between entries.
void Append(std::string& out, const char* fmt, ...) {
  char line[256];
  va_list a;
  va_start(a, fmt);
  std::vsnprintf(line, sizeof line, fmt, a);
  va_end(a);
  if (!out.empty()) out += '\n';
  out += line;
}

}  // namespace

void ClearPeopleCountReports() {
  std::memset(TypeReported, 0, sizeof TypeReported);
  std::memset(TeamReported, 0, sizeof TeamReported);
}

void CheckPeopleCounts() {
  if (!fCheckPeople || !OppnList || !TeamRecords) return;
  int32_t count[TeamCount][CharTypeCount] = {};
  std::string text;
  // The list from the head sentinel, sentinels included.
  int32_t steps = 0;
  // The step limit ends the walk even if damaged links form a loop. Sentinels must also hold a
  // legal type and team, though ctDummy records are not counted.
  for (const OPPN* p = OppnList; p && steps <= int32_t(OppnSlots); p = p->next.get(), steps++) {
    if (p->oppntype < 0 || p->oppntype >= CharTypeCount) {
      Append(text, "Illegal oppn type = %i", p->oppntype);
      break;
    }
    if (p->teamno < 0 || p->teamno >= TeamCount) {
      Append(text, "Illegal oppn team = %i", p->teamno);
      break;
    }
    if (p->oppntype != ctDummy) count[p->teamno][PeopleSlot(p->oppntype)]++;
  }
  for (int32_t t = 0; t < TeamCount && text.empty(); t++)
    for (int32_t type = 0; type < CharTypeCount; type++) {
      const int32_t expected = TeamRecords[t].PeopleCount[type];
      if (expected == count[t][type] || TypeReported[type]) continue;
      Append(text, "NumPeople team=%s, type=%s, Exp=%i, Act=%i", TeamNameOf(t), TypeNameOf(type), expected,
             count[t][type]);
      // Marked by type alone, so a reported type stays silent for the other teams as well.
      TypeReported[type] = true;
      break;
    }
  for (int32_t t = 0; t < TeamCount && text.empty(); t++) {
    if (!TeamInfo[t].Active) continue;
    int32_t expected = 0;
    for (int32_t type = 0; type <= 5; type++) expected += count[t][type];
    int32_t actual = 0;
    // Stops at ten above the expected number, so a looped list still ends: with 12 expected it
    // reports 22.
    for (const OPPN* p = TeamRecords[t].ManList.get(); p && actual < expected + 10; p = p->nextteam.get()) actual++;
    if (actual == expected || TeamReported[t]) continue;
    Append(text, "TeamCount team=%s, Exp=%i, Act=%i", TeamNameOf(t), expected, actual);
    TeamReported[t] = true;
  }
  if (text.empty()) return;
  ErrLog("ERR.TXT", "%s", text.c_str());
  MsgCopy(text.c_str());
  ShowMessageNow(0, 0, 0, 0, 0, -1, -1, CheckPicture, nullptr);
}

namespace {
[[noreturn]] void NullStop(const OPPN* p, const char* name) {
  static char text[160];
  // Type and team index the name tables, so both are checked first; for a null or damaged object
  // only the value's name is given.
  if (p && p->oppntype >= 0 && p->oppntype < ctDummy && p->teamno >= 0 && p->teamno < TeamCount)
    std::snprintf(text, sizeof text, "NULL %s of %s %s", name, TeamNameOf(p->teamno), TypeNameOf(p->oppntype));
  else
    std::snprintf(text, sizeof text, "NULL %s", name);
  FatalError(text, 0);
}
}  // namespace

void CheckNotNull(const OPPN* p, const void* value, const char* name) {
  if (!value) NullStop(p, name);
}
void CheckNotNull2(const OPPN* p, const void* value, const char* name) {
  if (!value) NullStop(p, name);
}
