// The set-up screen's browse list and chat box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/net_session.h"
#include "media/fonts.h"
#include "media/sprite_fixture.h"
#include "net/net_game_screen.h"
#include "net/net_game_setup.h"
#include "net/network.h"
#include "net/setup_messages.h"
#include "platform/clock.h"

namespace {

HostSessionDesc Reported(uint8_t instance, const char* name, uint32_t players) {
  HostSessionDesc d{};
  d.instance[0] = instance;
  d.user2 = BuildFingerprint;
  d.curPlayers = players;
  std::snprintf(d.name, sizeof d.name, "%s", name);
  return d;
}

TEST(BrowseList, ReportedGamesFillTheListByTheirNames) {
  for (auto& r : SessionEntries) r.InUse = 0;
  const struct {
    const char* name;
    uint32_t players;
    const char* title;
    const char* names[4];
  } cases[] = {
      {"Evening|Ann|Bob|Cid|Dee", 2, "Evening", {"Ann", "Bob", "", ""}},
      {"A game name too long|Nine_long_name|B", 3, "A game name to", {"Nine_lon", "B", ""}},
      {"Solo", 1, "Solo", {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    for (auto& r : SessionEntries) r.InUse = 0;
    EnumSessionsCallback(Reported(7, c.name, c.players));
    ASSERT_EQ(SessionEntries[0].InUse, 1) << c.name;
    EXPECT_STREQ(SessionEntries[0].Title, c.title);
    EXPECT_EQ(SessionEntries[0].Players, int32_t(c.players));
    for (int i = 0; i < 4; i++) EXPECT_STREQ(SessionEntries[0].PlayerNames[i], c.names[i] ? c.names[i] : "") << c.name;
  }
}

TEST(BrowseList, AFifthGameWaitsUntilOneOfFourIsDropped) {
  for (auto& r : SessionEntries) r.InUse = 0;
  fInSession = 0;
  InternalClock = 1000;
  for (uint8_t g = 1; g <= 4; g++) EnumSessionsCallback(Reported(g, "G", 1));
  InternalClock = 1100;
  for (uint8_t g = 2; g <= 4; g++) EnumSessionsCallback(Reported(g, "G", 1));  // game 1 not reported again
  EnumSessionsCallback(Reported(5, "Fifth", 1));
  for (const auto& r : SessionEntries) EXPECT_NE(r.identity.guid[0], 5);
  InternalClock = 1121;  // game 1 not seen for more than 120 ticks
  AgeSessions();
  EnumSessionsCallback(Reported(5, "Fifth", 1));
  int fifth = -1, first = -1;
  for (int e = 0; e < 4; e++) {
    if (SessionEntries[e].InUse && SessionEntries[e].identity.guid[0] == 5) fifth = e;
    if (SessionEntries[e].InUse && SessionEntries[e].identity.guid[0] == 1) first = e;
  }
  EXPECT_GE(fifth, 0);
  EXPECT_EQ(first, -1);
  // A closed game or one of another build is not listed.
  for (auto& r : SessionEntries) r.InUse = 0;
  HostSessionDesc closed = Reported(6, "Closed", 1);
  closed.user1 = 1;
  HostSessionDesc other = Reported(8, "Other", 1);
  other.user2 = BuildFingerprint + 1;
  EnumSessionsCallback(closed);
  EnumSessionsCallback(other);
  for (const auto& r : SessionEntries) EXPECT_EQ(r.InUse, 0);
  InternalClock = 0;
}

class ChatBox : public SpriteTest {};

TEST_F(ChatBox, LinesWiderThanTheBoxAreShortenedInTheHistory) {
  std::memset(ChatLines, 0, sizeof ChatLines);
  std::memset(ChatInput, 0, sizeof ChatInput);
  std::snprintf(ChatLines[2], 40, "%s", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  std::snprintf(ChatLines[3], 40, "%s", "short");
  ChatLines[3][ChatLineBytes - 1] = 2;
  std::snprintf(ChatInput, 40, "%s", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  CurrFont = pBodyFont;
  const int32_t width = 120;
  ASSERT_GT(TextWidth(ChatLines[2], 0), width);
  DrawChatBox(250, 420, width, 67);
  const size_t kept = std::strlen(ChatLines[2]);
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 39u);
  CurrFont = pBodyFont;
  EXPECT_LE(TextWidth(ChatLines[2], 0), width);
  // One more character would not have fitted.
  std::string longer = std::string(ChatLines[2]) + "W";
  EXPECT_GT(TextWidth(longer.c_str(), 0), width);
  EXPECT_STREQ(ChatLines[3], "short");
  EXPECT_EQ(ChatLines[3][ChatLineBytes - 1], 2);
  EXPECT_LE(TextWidth(ChatInput, 0), width);
  // The next pass finds nothing more to shorten.
  DrawChatBox(250, 420, width, 67);
  EXPECT_EQ(std::strlen(ChatLines[2]), kept);
}

}  // namespace
