// The set-up screen's browse list, chat box, Start rule and a client's
// fall-back to browsing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/net_session.h"
#include "media/fonts.h"
#include "media/sprite_fixture.h"
#include "net/net_game_screen.h"
#include "net/lockstep.h"
#include "net/net_game_setup.h"
#include "net/setup_block.h"
#include "net/network.h"
#include "net/setup_messages.h"
#include "platform/clock.h"
#include "platform/user_settings.h"

namespace {

// Builds the report a game's host would send, with user1 left at 0 and this build's fingerprint in
// user2, the state in which EnumSessionsCallback lists a game. The name packs the title and then
// the players' names, parted by bars. Only the first instance byte is set, so it alone tells two
// reported games apart.
HostSessionDesc Reported(uint8_t instance, const char* name, uint32_t players) {
  HostSessionDesc d{};
  d.instance[0] = instance;
  d.user2 = BuildFingerprint;
  d.curPlayers = players;
  std::snprintf(d.name, sizeof d.name, "%s", name);
  return d;
}

// The title and the names are cut separately: "A game name too long" keeps 14 characters and
// "Nine_long_name" keeps 8. The player count limits how many names are taken, so "Cid" and "Dee"
// stay out of a game of two. A count above the names given is kept as reported, with the rest
// empty.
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
    // Rows that list fewer than four names leave null pointers at the end of the array, which are
    // read here as empty names.
    for (int i = 0; i < 4; i++) EXPECT_STREQ(SessionEntries[0].PlayerNames[i], c.names[i] ? c.names[i] : "") << c.name;
  }
}

// A joining computer takes a name none of the game's listed players goes by,
// and keeps its own when it is free; only the listed players count.
TEST(BrowseList, AJoinerTellsItsNameApartFromTheGamesPlayers) {
  // The number goes within 8 characters, so "Commande" is cut to "Comman" before " 2" is added,
  // and trailing blanks go first ("A    " gives "A 2"). A number already at the end is replaced,
  // not added to: "Player 2" becomes "Player 3". A bare "7" is a whole name and gives "7 2". The
  // comparison minds upper and lower case.
  const struct {
    const char* mine;
    const char* session;  // as the game's host reports it
    uint32_t players;
    const char* sent;
  } cases[] = {
      {"Player", "G|Player", 1, "Player 2"},
      {"Player", "G|Ann|Bob", 2, "Player"},
      {"Player", "G|Ann|Player|Player 2", 3, "Player 3"},
      {"Player 2", "G|Player|Player 2", 2, "Player 3"},
      {"Commande", "G|Commande", 1, "Comman 2"},
      {"Ann Lee", "G|Ann Lee", 1, "Ann Le 2"},
      {"A    ", "G|A    ", 1, "A 2"},
      {"7", "G|7", 1, "7 2"},
      {"Player", "G|Ann|Player", 1, "Player"},  // the second name is no player's yet
      {"player", "G|Player", 1, "player"},
      {"P", "G|P|P 2|P 3|P 4", 4, "P 5"},
  };
  for (const auto& c : cases) {
    for (auto& r : SessionEntries) r.InUse = 0;
    EnumSessionsCallback(Reported(7, c.session, c.players));
    ASSERT_EQ(SessionEntries[0].InUse, 1) << c.session;
    // TellNameApart rewrites PlayerName in place, so each case has to set it afresh.
    std::snprintf(PlayerName, sizeof PlayerName, "%s", c.mine);
    TellNameApart(SessionEntries[0]);
    EXPECT_STREQ(PlayerName, c.sent) << c.mine << " joining " << c.session;
  }
}

// The list has four rows. Game 1 is last reported at 1000 and the others at 1100, so at 1121 their
// silences are 121 and 21 ticks and only game 1 passes the limit of 120.
TEST(BrowseList, AFifthGameWaitsUntilOneOfFourIsDropped) {
  for (auto& r : SessionEntries) r.InUse = 0;
  fInSession = 0;
  InternalClock = 1000;
  for (uint8_t g = 1; g <= 4; g++) EnumSessionsCallback(Reported(g, "G", 1));
  InternalClock = 1100;
  for (uint8_t g = 2; g <= 4; g++) EnumSessionsCallback(Reported(g, "G", 1));  // game 1 not reported again
  EnumSessionsCallback(Reported(5, "Fifth", 1));
  // With every row in use a new game is ignored; it does not push out game 1, though that has been
  // silent for 100 ticks by now. The instance byte of a report turns up as guid[0] of its row.
  for (const auto& r : SessionEntries) EXPECT_NE(r.identity.guid[0], 5);
  InternalClock = 1121;  // game 1 not seen for more than 120 ticks
  AgeSessions();
  EnumSessionsCallback(Reported(5, "Fifth", 1));
  // The row the fifth game gets is not part of the rule, so all four are searched. InUse is tested
  // together with the identity because a dropped row may still hold its old one.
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
  // Each of the two reports differs from a listable one in a single field, so either check failing
  // alone would show.
  closed.user1 = 1;
  HostSessionDesc other = Reported(8, "Other", 1);
  other.user2 = BuildFingerprint + 1;
  EnumSessionsCallback(closed);
  EnumSessionsCallback(other);
  for (const auto& r : SessionEntries) EXPECT_EQ(r.InUse, 0);
  InternalClock = 0;
}

// Each node from 0 to NumNodes - 1 must appear among teams 1 to 4; the neutral team 0 does not
// count. A network game also needs a second computer, so a host alone is refused even with a team.
// When the host holds teams 1 and 2 of a two-computer game, node 1 appears nowhere and the start
// is refused.
TEST(StartRule, OnlyTheHostOfAGameWhereEveryComputerHoldsATeamMayStart) {
  const struct {
    const char* what;
    int32_t network, host, nodes;
    // The index is the team and the value is the node that plays it, with -1 for a team nobody has
    // taken.
    int8_t teamNode[5];  // teams 0..4
    bool allowed;
  } cases[] = {
      {"local, team 1 chosen", 0, 1, 1, {-1, 0, -1, -1, -1}, true},
      {"local, team 4 chosen", 0, 1, 1, {-1, -1, -1, -1, 0}, true},
      {"local, no team chosen", 0, 1, 1, {-1, -1, -1, -1, -1}, false},
      {"local, only the neutral team", 0, 1, 1, {0, -1, -1, -1, -1}, false},
      {"network host alone with a team", 1, 1, 1, {-1, 0, -1, -1, -1}, false},
      {"two computers, a team each", 1, 1, 2, {-1, 0, -1, 1, -1}, true},
      {"two computers, the host holds both teams", 1, 1, 2, {-1, 0, 0, -1, -1}, false},
      {"three computers, the last without a team", 1, 1, 3, {-1, 0, 1, -1, -1}, false},
      {"four computers, a team each", 1, 1, 4, {-1, 3, 2, 1, 0}, true},
      {"a client, every computer with a team", 1, 0, 2, {-1, 0, -1, 1, -1}, false},
  };
  const int32_t nodesBefore = NumNodes;
  for (const auto& c : cases) {
    fNetworkGame = c.network;
    fSessionHost = c.host;
    NumNodes = c.nodes;
    std::memcpy(CurrGame.TeamNode, c.teamNode, sizeof CurrGame.TeamNode);
    EXPECT_EQ(StartAllowed(), c.allowed) << c.what;
  }
  fNetworkGame = 0;
  fSessionHost = 0;
  NumNodes = nodesBefore;
  // Filling every byte with 0xff makes each int8_t entry -1, so later tests find no team taken.
  std::memset(CurrGame.TeamNode, -1, sizeof CurrGame.TeamNode);
}

// The limit itself still counts as contact: with the last word at 1000, clock 1300 keeps the
// session and 1301 ends it. A host has no server to hear from, so its silence has no effect.
TEST(BrowseList, AClientThatHearsNothingFor300TicksGoesBackToBrowsing) {
  for (auto& r : SessionEntries) r.InUse = 0;
  const struct {
    const char* what;
    int32_t host, clock;
    bool inSession;
  } cases[] = {
      {"client, 300 ticks of silence", 0, 1300, true},
      {"client, 301 ticks of silence", 0, 1301, false},
      {"client, a long silence", 0, 90000, false},
      {"host, a long silence", 1, 90000, true},
  };
  for (const auto& c : cases) {
    // AgeSessions may change these flags, so a case that ended the session would otherwise spoil
    // the next one.
    fInSession = 1;
    fBrowsing = 0;
    fSessionHost = c.host;
    fJoinedSession = c.host ? 0 : 1;
    LastServerContact = 1000;
    InternalClock = c.clock;
    AgeSessions();
    EXPECT_EQ(fInSession == 1, c.inSession) << c.what;
    EXPECT_EQ(fBrowsing == 1, !c.inSession) << c.what;
    if (!c.host) EXPECT_EQ(fJoinedSession == 1, c.inSession) << c.what << ": the session is closed";
  }
  fInSession = 0;
  fBrowsing = 0;
  fSessionHost = 0;
  fJoinedSession = 0;
  LastServerContact = 0;
  InternalClock = 0;
}

class ChatBox : public SpriteTest {};

// DrawChatBox shortens the stored text itself, in the history and in the input line, and not just
// what it draws. The test therefore reads the buffers back after the call.
TEST_F(ChatBox, LinesWiderThanTheBoxAreShortenedInTheHistory) {
  std::memset(ChatLines, 0, sizeof ChatLines);
  std::memset(ChatInput, 0, sizeof ChatInput);
  std::snprintf(ChatLines[2], 40, "%s", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  std::snprintf(ChatLines[3], 40, "%s", "short");
  // The last byte of a line is kept apart from its text, and shortening or drawing must leave it
  // as it was.
  ChatLines[3][ChatLineBytes - 1] = 2;
  std::snprintf(ChatInput, 40, "%s", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  CurrFont = pBodyFont;
  const int32_t width = 120;
  // Without this the line might fit from the start and the checks below would prove nothing.
  ASSERT_GT(TextWidth(ChatLines[2], 0), width);
  DrawChatBox(250, 420, width, 67);
  const size_t kept = std::strlen(ChatLines[2]);
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 39u);
  // Widths depend on the current font, so the body font is chosen again in case drawing left
  // another one selected.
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
