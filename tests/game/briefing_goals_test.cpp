// The mission briefings tell the player every goal the game checks: each
// objective flag a mission's completion needs has its {Sn} line in the
// briefing, in every language of the data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mission_tables.h"
#include "support/language_files.h"

namespace {

// The objective flags a mission's completion needs, by mission.
const std::vector<std::vector<int32_t>> NeededFlags = {
    {0, 1, 2},          {0, 1, 2},       {0, 1, 2},    {0, 1, 2, 3, 4}, {0, 1},    // 0 .. 4
    {0},                {0, 1, 2, 3, 4, 5}, {0, 1},    {0, 1, 2},    {0, 1, 2, 3},   // 5 .. 9
    {0},                {0, 1, 2, 3},    {0, 1, 2},    {0, 1, 2},    {0, 1, 2, 3},    // 10 .. 14
    {0, 1, 2},          {0, 1},          {0, 1},       {0, 1},       {0, 1},          // 15 .. 19
    {0},                {0, 1, 2, 3},    {0},          {0, 1},       {0},             // 20 .. 24
    {0, 1, 2},          {0, 1, 2, 3},    {0, 1, 2},    {0},          {0, 1, 2},       // 25 .. 29
    {0, 1, 2},          {0, 1},          {0, 1},       {0},          {0, 1},          // 30 .. 34
    {0, 1},             {0},             {0, 1, 2, 3}, {0, 1},       {0, 1},          // 35 .. 39
    {0, 1, 2, 3, 4, 5}, {0},             {0, 1},       {0, 1, 2, 3, 4}, {0, 1},       // 40 .. 44
    {0, 1},             {0, 1, 2, 3, 4}, {0, 1, 2},    {0},          {0, 1, 2},       // 45 .. 49
    {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {0, 1},       {0},                           // 50 .. 53
};

TEST(BriefingGoals, EveryGoalTheGameChecksHasItsLineInEveryLanguage) {
  ASSERT_EQ(NeededFlags.size(), 54u);
  for (const std::string& ext : LanguageExts()) {
    SCOPED_TRACE(ext);
    const LanguageFile f(ext);
    ASSERT_TRUE(f.Read());
    for (int32_t m = 0; m < int32_t(NeededFlags.size()); m++) {
      const std::string briefing = f.Entry(int32_t(MissionDefs[m].MissionText));
      ASSERT_FALSE(briefing.empty()) << "mission " << m;
      for (int32_t flag : NeededFlags[size_t(m)])
        EXPECT_NE(briefing.find("{S" + std::to_string(flag) + "}"), std::string::npos)
            << "mission " << m << " needs flag " << flag << ": " << briefing;
    }
  }
}

// The line a goal's flag ticks says what the game checks for it.
TEST(BriefingGoals, TheLineOfAFlagNamesWhatTheGameChecks) {
  const LanguageFile f("ENG");
  ASSERT_TRUE(f.Read());
  // The line from {Sn} to the next {S or the end.
  auto line = [&](int32_t mission, int32_t flag) {
    const std::string b = f.Entry(int32_t(MissionDefs[mission].MissionText));
    const size_t at = b.find("{S" + std::to_string(flag) + "}");
    if (at == std::string::npos) return std::string();
    const size_t end = b.find("{S", at + 3);
    return b.substr(at, end == std::string::npos ? std::string::npos : end - at);
  };
  struct Case {
    int32_t mission, flag;
    const char* words;  // what the checked condition is about
  } cases[] = {
      {6, 5, "rent"},                {8, 1, "bribes"},        {8, 2, "$10000"},
      {25, 1, "knocking shop"},      {25, 2, "council"},      {50, 4, "gadget factory"},
      {50, 5, "cement"},
  };
  for (const Case& c : cases)
    EXPECT_NE(line(c.mission, c.flag).find(c.words), std::string::npos)
        << "mission " << c.mission << " flag " << c.flag << ": " << line(c.mission, c.flag);
}

// The pop-up shown when the player kills a protected cousin of slot 3 (the
// Blues in the campaign) names the Blues, in the early chapters and the late.
TEST(BriefingGoals, TheProtectedCousinsPopUpsNameTheBlues) {
  const LanguageFile eng("ENG");
  ASSERT_TRUE(eng.Read());
  for (int32_t text : {515, 555}) {
    EXPECT_NE(eng.Entry(text).find("Blues"), std::string::npos) << text << ": " << eng.Entry(text);
    for (const char* other : {"Reds", "Yellows", "Greens"})
      EXPECT_EQ(eng.Entry(text).find(other), std::string::npos) << text << ": " << eng.Entry(text);
  }
  for (const std::string& ext : LanguageExts()) {
    const LanguageFile f(ext);
    ASSERT_TRUE(f.Read()) << ext;
    EXPECT_FALSE(f.Entry(515).empty()) << ext;
    EXPECT_EQ(f.Entry(515), f.Entry(555)) << ext << ": the same cousins in both";
  }
}

}  // namespace
