// The campaign from mission to mission through the real program's screens:
// a mission won in the map view goes to the level-complete screen; the last
// mission of a chapter shows the chapter's end, loads the next chapter's map
// and shows its introduction; within a chapter the next mission's briefing
// follows at once; each mission's start is saved for the restart, and
// restarting loads it back.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/mode_stack.h"
#include "support/game_process.h"

namespace {

using namespace std::chrono_literals;

struct Seen {
  std::string what;
  int32_t mode = -1, level = -1, day = -1;
};

std::vector<Seen> ReadResults(const std::string& text) {
  std::vector<Seen> out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    Seen s{word};
    if (word == "mode") {
      std::string l, d;
      in >> s.mode >> l >> s.level >> d >> s.day;
    } else if (word == "won") {
      in >> s.level;
    } else if (word == "restart") {
      std::string d;
      in >> d >> s.day;
    } else if (word == "slot") {
      std::string l, d;
      in >> l >> s.level >> d >> s.day;
    }
    out.push_back(s);
  }
  return out;
}

// The screens entered, in order, as (mode, mission) with the other events between.
std::string Trace(const std::vector<Seen>& seen) {
  std::string t;
  for (const Seen& s : seen) {
    if (s.what == "mode") t += "m" + std::to_string(s.mode) + "/" + std::to_string(s.level) + " ";
    else if (s.what == "won") t += "won" + std::to_string(s.level) + " ";
    else if (s.what == "slot") t += "slot" + std::to_string(s.level) + " ";
    else t += s.what + " ";
  }
  return t;
}

TEST(CampaignScreens, MissionsFollowEachOtherThroughTheLevelCompleteAndBriefingScreens) {
  Folders f = MakeFolders("campaign");
  GameStart how;
  how.program = BF_CAMPAIGN_PLAYER_BINARY;
  how.out = "campaign.log";
  const auto results = f.runtime / "results.txt";
  how.env = {{"BF_CAMPAIGN_FIRST", "10"}, {"BF_CAMPAIGN_LAST", "12"}, {"BF_CAMPAIGN_OUT", results.string()}};
  const pid_t pid = StartGame(f, how);
  const bool done = WaitForText(pid, results, "done\n", 240s);
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(pid, 30s), 0);
  const std::vector<Seen> seen = ReadResults(ReadFile(results));
  const std::string trace = Trace(seen);
  ASSERT_TRUE(done) << trace << "\n" << ReadFile(f.runtime / "campaign.log");

  // The order the screens must come in; other screens may come between.
  struct Step {
    std::string what;
    int32_t mode, level;
  };
  const Step order[] = {
      {"mode", gmMapIntro, 10},      {"mode", gmBriefing, 10},     {"mode", gmScrollMap, 10},
      {"slot", -1, 10},              {"won", -1, 10},              {"mode", gmLevelComplete, 10},
      {"mode", gmMapIntro, 11},      {"mode", gmBriefing, 11},     {"mode", gmScrollMap, 11},
      {"slot", -1, 11},              {"won", -1, 11},              {"mode", gmBriefing, 12},
      {"mode", gmScrollMap, 12},     {"slot", -1, 12},             {"restart", -1, -1},
      {"mode", gmBriefing, 12},      {"mode", gmScrollMap, 12},    {"done", -1, -1},
  };
  size_t at = 0;
  for (const Step& s : order) {
    while (at < seen.size() && !(seen[at].what == s.what && (s.mode < 0 || seen[at].mode == s.mode) &&
                                 (s.level < 0 || seen[at].level == s.level)))
      at++;
    ASSERT_LT(at, seen.size()) << "missing " << s.what << " " << s.mode << " of mission " << s.level << " in "
                               << trace;
    at++;
  }

  // Within a chapter there is no level-complete screen and no map
  // introduction (a restored game starts with both screens again).
  for (const Seen& s : seen) {
    if (s.what == "restart") break;
    if (s.what == "mode" && s.level == 12) {
      EXPECT_NE(s.mode, gmMapIntro) << trace;
      EXPECT_NE(s.mode, gmLevelComplete) << trace;
    }
  }
  // The mission's start is saved as the mission begins, and the restart goes
  // back to it from later in the mission.
  int32_t savedDay = -1, firstDay = -1, leftDay = -1, restartedDay = -1;
  bool restarted = false;
  for (const Seen& s : seen) {
    if (s.what == "slot" && s.level == 12 && !restarted) savedDay = s.day;
    if (s.what == "mode" && s.mode == gmScrollMap && s.level == 12 && firstDay < 0) firstDay = s.day;
    if (s.what == "restart") restarted = true, leftDay = s.day;
    if (restarted && s.what == "mode" && s.mode == gmScrollMap && s.level == 12) restartedDay = s.day;
  }
  // The map mode is seen at its first frame, which on a busy machine can come
  // a few ticks after the mission began, across a day boundary.
  EXPECT_GE(savedDay, 0) << trace;
  EXPECT_LE(savedDay, firstDay) << trace;
  EXPECT_LE(firstDay - savedDay, 1) << trace;
  EXPECT_GE(restartedDay, savedDay) << trace;
  EXPECT_LT(restartedDay, leftDay) << trace;
}

}  // namespace
