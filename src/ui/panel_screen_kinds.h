// The police, prison, utility, city hall, missions and messages screens.
#pragma once
#include <cstdint>

#include "ui/panel_screens.h"

struct OPPN;

// The police station: the officers serving each team.
class PoliceScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override;
  void Draw() override;
  bool Handle(int32_t code) override;
  int32_t Timeout() override { return 60; }
};

// The prison: the inmates, their days left, and the way to one of them.
class PrisonScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "BGPRISON."; }
  void Draw() override;
  bool Handle(int32_t code) override;
  HOUSE* House() override;
  int32_t Timeout() override { return 60; }
  void Leave() override;
  OPPN* Selected() const;  // the selected inmate, null none
  int32_t selected = -1;   // pool index of the selected inmate, -1 none
  int32_t selectedId = 0;  // its id when chosen
};

// The hospital (its patients) or the cemetery (its graves).
class UtilityScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override;
  void BeforePicture() override;
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  HOUSE* House() override;
  int32_t firstRow = 0;       // the first patient shown
  bool moreBelow = false;     // the list went on past the bottom line
};

// The city hall: the team's taxes and the means to pay them.
class CityHallScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "BGCITY."; }
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  int32_t Timeout() override { return 60; }
  void Leave() override;
};

// The council tasks in force: time and count bars and the way to a task's target.
class MissionsScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "BGMISSN."; }
  void Draw() override;
  bool Handle(int32_t code) override;
  bool OwnRedrawTest() override;
  int32_t drawnTime = 0;  // GameTime at the last draw
  int32_t shownKind = -1; // the task kind in the row, -1 none
};

// The chat line of a network game: its text and the teams it goes to.
struct ChatLine {
  static constexpr int32_t MaxBytes = 74;  // the text is added to while shorter than this
  char text[MaxBytes + 2] = {};  // a double-byte key at 73 bytes gives 75
  uint32_t recipients = 0;       // bit t - 1 for team t
  bool on = false;
  // One key: true when the line was closed by it (Enter or Esc).
  bool Key(int32_t key);
};
// The command words of a chat text to the recipients, from the team.
void ChatCommandWords(int32_t team, uint32_t recipients, const char* text, uint16_t* words, int32_t* count);

// The message log, the help options and the chat line.
class MessagesScreen : public PanelScreen {
 public:
  void Enter() override;
  const char* Picture() override { return "BGMESS."; }
  void Draw() override;
  int32_t ReadInput() override;
  bool Handle(int32_t code) override;
  void AfterInput() override;
  bool OwnRedrawTest() override;
  ChatLine chat;
  int32_t shown = 0;        // log entries shown
  int32_t drawnRead = 0;    // the read position at the last draw
  bool chatClosed = false;  // the chat line closed since the last draw
};
