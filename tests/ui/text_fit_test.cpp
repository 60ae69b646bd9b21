// The generated texts of every language fit the boxes they are shown in,
// measured in the data set's own fonts; and a pop-up drawn from each, written
// as an image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/text.h"
#include "media/sprite_fixture.h"
#include "platform/install_paths.h"
#include "platform/language_table.h"
#include "platform/clock.h"
#include "platform/window_proc.h"
#include "support/paths.h"
#include "game/game_state.h"
#include "net/network.h"
#include "platform/user_settings.h"
#include "ui/buttons.h"
#include "ui/frame_pacing.h"
#include "ui/front_end.h"
#include "ui/mouse_pointer.h"
#include "ui/screen_furniture.h"
#include "ui/game_messages.h"
#include "ui/hover_hints.h"
#include "ui/language_text.h"
#include "ui/text_layout.h"
#include "game/game_tables.h"
#include "sim/char_types.h"
#include "world/house_kinds.h"
#include "world/saved_slots.h"

namespace {

class TextFit : public SpriteTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    // The fonts are made for the language's code page.
    Language = GetParam();
    fDoubleByteText = LanguageTable[Language].fDoubleByte;
    SpriteTest::SetUp();
    Language = GetParam();  // the set-up read the installation's language
    name = std::string("TEXT.") + LanguageTable[Language].textCode;
    std::FILE* f = std::fopen((GameDataDir() / "DATA" / name).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) file.insert(file.end(), buf, buf + n);
    std::fclose(f);
    ReadLanguageText(file.data(), int32_t(file.size()), table.data(), name.c_str());
    saved = MessageTable;
    MessageTable = table.data();
  }
  void TearDown() override {
    MessageTable = saved;
    SpriteTest::TearDown();
    Language = 0;
    fDoubleByteText = 0;
    HostSetTextCodePage("CP1252");
  }
  std::string name;
  std::vector<uint8_t> file;
  std::vector<const char*> table = std::vector<const char*>(MessageTableEntries);
  const char** saved = nullptr;
};

TEST_P(TextFit, EveryTextFitsAPopUpAndTheBriefingsTheirPanel) {
  CurrFont = &Fonts[1];
  ASSERT_TRUE(CurrFont->fReady);
  for (int32_t id = 0; id < TXT_COUNT; id++) {
    GameMsg m{};
    m.text = id;
    m.arg = 12345;  // a number as wide as most amounts
    const PopUpLayout l = LayOutPopUp(m, 0, 0, CurrFont->lineHeight);
    EXPECT_GE(l.frameY, 32) << id;
    EXPECT_LE(l.frameY + l.frameH, 448) << name << " " << id << ": " << table[id];
    // No line of the wrapped text reaches past the box's right margin.
    EXPECT_LE(TextWidth(l.text.c_str(), 0), l.textRight - l.textX + 8) << name << " " << id << ": " << table[id];
  }
  // The briefings: 352 pixels wide, from y 290 down to the screen's foot.
  for (int32_t id = TXT_FIRST_CHAPTER_INTRO; id < TXT_MISSION_NAME_FIRST; id++) {
    FormatText(GetMessageText(id), 352, 0, 0);
    EXPECT_LE(FormattedHeight, 600 - 290) << name << " " << id;
  }
  // The city hall's tax rows: the name, then its figures from 120 pixels on.
  for (int32_t id : {TXT_TAX_HOUSES, TXT_TAX_MEN, TXT_TAX_ABODES, TXT_TAX_AREA})
    EXPECT_LE(TextWidth(GetMessageText(id), 0), 120 - 4) << name << " " << id << ": " << table[id];
  // The headquarters: a name and six figures in the left column (130 pixels), the
  // men's column heads 46 pixels apart.
  for (int32_t id : {TXT_HQ_LOAN, TXT_HQ_WORTH})
    EXPECT_LE(TextWidth(GetMessageText(id), 0) + TextWidth("123456", 0), 130 - 6) << name << " " << id << ": " << table[id];
  for (int32_t id = TXT_HQ_COLUMN_FIRST; id < TXT_HQ_COLUMN_FIRST + 6; id++)
    EXPECT_LE(TextWidth(GetMessageText(id), 0), 46 - 2) << name << " " << id << ": " << table[id];
  // The set-up screen's labels: 132 pixels wide, the mission's 180, the prompt line's 300.
  struct Boxed {
    int32_t first, count, width;
  };
  for (const Boxed& b : {Boxed{TXT_DIFFICULTY_FIRST, 3, 132}, Boxed{TXT_SETUP_START, 1, 132}, Boxed{TXT_SETUP_LEAVE, 1, 131},
                         Boxed{TXT_SETUP_JOIN, 2, 132}, Boxed{TXT_TEAM_NAME_GREEN, 4, 132},
                         Boxed{TXT_MISSION_NAME_FIRST, 54, 180}, Boxed{TXT_SETUP_NAME_PROMPT, 2, 300},
                         Boxed{TXT_SETUP_JOINING, 1, 132}, Boxed{TXT_SETUP_NO_ANSWER, 1, 300},
                         Boxed{TXT_SETUP_GAME_FULL, 1, 300}, Boxed{TXT_SETUP_HOST_GONE, 2, 300}})
    for (int32_t id = b.first; id < b.first + b.count; id++)
      EXPECT_LE(TextWidth(GetMessageText(id), 0), b.width - 4) << name << " " << id << ": " << table[id];
  // Status lines: one line of the status strip (445 pixels).
  for (int32_t id : {TXT_STATUS_ORDER_CANCELLED, TXT_STATUS_ON_THE_WAY, TXT_STATUS_BLOCK_BOUGHT, TXT_STATUS_HOUSE_PLACED,
                     TXT_CANNOT_AFFORD})
    EXPECT_LE(TextWidth(GetMessageText(id), 0), 445) << name << " " << id << ": " << table[id];
}

// Every label of the menus, in each of its states, is drawn inside its button.
TEST_P(TextFit, MenuLabelsStayInsideTheirButtons) {
  MousePointer = MousePointerInit();
  const uint16_t back = 0x1234;
  const int32_t keepAuto = fAutoScroll, keepFlics = fUndesFlics, keepPause = fPauseWait, keepAnims = DisplayAnims,
                keepSaved = fMissionSaved, keepNet = fNetworkAvailable;
  fMissionSaved = 1;
  for (BUTTON* list : {MainMenuButtons, MainMenuChapterTwoButtons, OptionButtons, InGameOptionButtons}) {
    for (int32_t state = 0; state < 3; state++) {
      fAutoScroll = fUndesFlics = fPauseWait = state & 1;
      fNetworkAvailable = state != 1;
      DisplayAnims = state;
      ScrollSpeed = 5;
      ClearButtonLists();
      AddButtonList(list);
      for (int32_t i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = back;
      SaveRect(0, 0, ScreenWidth, ScreenHeight);  // the screen saved as the runner saves it
      for (BUTTON* b = list; b->pointerSprite; b++) MenuButton(b->code, 16, 1, 0);
      // Where a pixel changed, some button (or the volume label's strip above its slider) covers it.
      int32_t outside = 0, drawn = 0, firstX = -1, firstY = -1;
      for (int32_t y = 0; y < ScreenHeight; y++)
        for (int32_t x = 0; x < ScreenWidth; x++) {
          if (WorkScreen[y * ScreenWidth + x] == back) continue;
          drawn++;
          bool covered = false;
          for (BUTTON* b = list; b->pointerSprite && !covered; b++) {
            const bool label = b->code == mcMusicVolume && y >= b->y - 24 && y < b->y && x >= b->x - 100 &&
                               x < b->x + b->w + 100;
            covered = label || (x >= b->x && x < b->x + b->w && y >= b->y && y < b->y + b->h);
          }
          if (!covered && outside++ == 0) firstX = x, firstY = y;
        }
      EXPECT_GT(drawn, 1000) << name << " state " << state;
      EXPECT_EQ(outside, 0) << name << " state " << state << ": first at (" << firstX << ", " << firstY << ")";
    }
  }
  ClearButtonLists();
  MousePointerDelete(MousePointer);
  MousePointer = nullptr;
  fAutoScroll = keepAuto, fUndesFlics = keepFlics, fPauseWait = keepPause, DisplayAnims = keepAnims;
  fMissionSaved = keepSaved, fNetworkAvailable = keepNet;
}

// A used slot's row on the saved-games screen is all in the row's letters:
// the date is printed beside the cash in the colours of the row's text,
// with none of the top bar's dark digit cells, as year, month and day.
TEST_P(TextFit, ASavedSlotsRowPrintsItsDateInItsOwnLetters) {
  MousePointer = MousePointerInit();
  const SlotHeaderRecord keepHeader = SlotHeader[1];
  char keepName[sizeof SlotNames[1]];
  std::memcpy(keepName, SlotNames[1], sizeof keepName);
  SlotHeader[1] = SlotHeaderRecord{};
  SlotHeader[1].used = 1;
  SlotHeader[1].cash = 5000;
  SlotHeader[1].levelNo = 21;
  SlotHeader[1].gameTime = 2 * 360 + 4 * 30 + 8;  // the 9th day of the 5th month of year 3
  std::snprintf(SlotNames[1], sizeof SlotNames[1], "%s", "Game");
  EXPECT_STREQ(DateText(SlotHeader[1].gameTime), "03/05/09");
  ClearButtonLists();
  AddButtonList(SlotButtons);
  MenuButton(mcSlotFirst + 1, 16, 1, 0);
  const BUTTON* row = FindMessage(mcSlotFirst + 1);
  ASSERT_NE(row, nullptr);
  auto inner = [&](int32_t x0, int32_t x1, auto&& visit) {
    for (int32_t y = row->y + 3; y < row->y + row->h - 3; y++)
      for (int32_t x = x0; x < x1; x++) visit(WorkScreen[y * ScreenWidth + x]);
  };
  // The row's ground is its commonest colour; the words' colours are the others left of the cash.
  std::map<uint16_t, int32_t> counts;
  inner(row->x + 4, row->x + row->w - 4, [&](uint16_t c) { counts[c]++; });
  uint16_t back = 0;
  for (const auto& [c, n] : counts)
    if (n > counts[back]) back = c;
  std::set<uint16_t> letters;
  inner(row->x + 4, row->x + 360, [&](uint16_t c) {
    if (c != back) letters.insert(c);
  });
  ASSERT_FALSE(letters.empty()) << "the row shows no words";
  int32_t lit = 0, strange = 0;
  inner(row->x + 466, row->x + row->w - 4, [&](uint16_t c) {
    if (c == back) return;
    if (letters.count(c)) lit++;
    else strange++;
  });
  EXPECT_GT(lit, 20) << "no date beside the cash";
  EXPECT_EQ(strange, 0) << "the date is drawn in colours the row's words do not use";
  ClearButtonLists();
  SlotHeader[1] = keepHeader;
  std::memcpy(SlotNames[1], keepName, sizeof keepName);
  MousePointerDelete(MousePointer);
  MousePointer = nullptr;
}

TEST_P(TextFit, APopUpFromTheGeneratedText) {
  const uint16_t back = 0x3186;
  for (int32_t i = 0; i < ScreenWidth * ScreenHeight; i++) WorkScreen[i] = back;
  void (*hook)() = FrameWaitHook;
  static int32_t waits;
  waits = 0;
  FrameWaitHook = [] {
    InternalClock++;
    if (++waits == 12) PendingKey = 27;
  };
  GameMsg* ring = MessageRing;
  GameMsg own[MessageRingCount]{};
  MessageRing = own;
  TextBack = TextBackNone;
  EXPECT_EQ(ShowMessageNow(0, 2, 0, 0, 0, TXT_BANKRUPT_WARNING, -1, 0, nullptr), 0);
  EXPECT_EQ(TextBack, TextBackNone) << "the box leaves a text background behind";
  MessageRing = ring;
  FrameWaitHook = hook;
  const char* keep = std::getenv("BF_SHOWCASE_POPUP");
  if (keep) WriteWorkScreenBmp(std::string(keep) + "." + LanguageTable[Language].textCode + ".bmp");
  // The frame's fill and its corner pieces are drawn round the text.
  int framed = 0;
  for (int32_t x = 200; x < 600; x++) framed += WorkScreen[250 * ScreenWidth + x] != back;
  EXPECT_GT(framed, 300);
}

// A button's hover hint tells it apart: rows with different text numbers show
// different texts, none of them empty.
TEST_P(TextFit, HoverHintsTellTheButtonsApart) {
  CurrFont = &Fonts[1];
  std::map<std::string, int32_t> seen;
  for (const HintRow* row = HintTable; row->code; row++) {
    if (row->special && !row->text) continue;
    const char* text = GetMessageText(row->text);
    ASSERT_TRUE(text && *text) << "button " << row->code << " text " << row->text;
    const auto [at, fresh] = seen.emplace(text, row->text);
    EXPECT_TRUE(fresh || at->second == row->text)
        << "buttons with texts " << at->second << " and " << row->text << " both say \"" << text << "\"";
  }
}

// The headquarters' left column of figures (loan, houses' worth) ends before
// the right column starts, 130 pixels on, with a six-figure sum.
TEST_P(TextFit, TheHeadquartersLeftFiguresEndBeforeTheRightColumn) {
  CurrFont = &Fonts[1];
  for (int32_t text : {207, 209}) {
    const std::string line = std::string(GetMessageText(text)) + "999999";
    EXPECT_LT(TextWidth(line.c_str(), 0), 126) << text << ": " << line;
  }
}

// The widest line of a text that may hold new lines (control 0x10).
int32_t WidestLine(const std::string& text) {
  int32_t widest = 0;
  for (size_t from = 0; from <= text.size();) {
    const size_t end = std::min(text.find('\x10', from), text.size());
    widest = std::max(widest, TextWidth(text.substr(from, end - from).c_str(), 0));
    from = end + 1;
  }
  return widest;
}

// The estate agent's information column runs from 74 pixels into the wide
// panel to the kind list at 200: each of its lines, for every house kind,
// ends before the list's pictures.
TEST_P(TextFit, TheEstateAgentsLinesEndBeforeTheKindList) {
  CurrFont = &Fonts[1];
  constexpr int32_t TextLeft = 74, MaterialColumn = 138, ListLeft = 200;
  const std::string house = GetMessageText(169), plot = GetMessageText(170), cell = GetMessageText(171);
  std::vector<std::pair<std::string, int32_t>> lines = {  // {line, where it starts}
      {GetMessageText(173), TextLeft},
      {": 99", TextLeft},
      {GetMessageText(174), TextLeft},
      {"    = 9 x 9", TextLeft},
      {std::string(": ") + GetMessageText(1132), MaterialColumn},
      {": 999", MaterialColumn}};
  // The label and the name wrap before the list.
  for (int32_t k = 0; k < HouseKindCount; k++)
    if (HouseKinds[k].nametext > 0) {
      const std::string line = house + GetMessageText(HouseKinds[k].nametext);
      lines.push_back({FormatText(line.c_str(), ListLeft - TextLeft - 2, 0, 0), TextLeft});
      lines.push_back({plot + std::to_string(HouseKinds[k].baseprice), TextLeft});
      lines.push_back({cell + std::to_string(HouseKinds[k].unitprice), TextLeft});
    }
  for (int32_t m = 0; m < 3; m++) {
    const std::string material = GetMessageText(ResourceTypes[m].nameText);
    EXPECT_LT(TextLeft + WidestLine(material), MaterialColumn) << name << " material " << m << ": " << material;
  }
  for (const auto& [line, x] : lines)
    EXPECT_LE(x + WidestLine(line), ListLeft) << name << ": \"" << line << "\"";
}

// Every text of the view panel fits its 140-pixel width.
TEST_P(TextFit, TheViewPanelsTextsFitItsWidth) {
  CurrFont = &Fonts[1];
  constexpr int32_t PanelWidth = 140;
  std::vector<std::string> texts;
  for (int32_t id : {176, 177, 178, 179, 727, 728, 730, 732, 733, int32_t(TXT_GARDEN_TOO_SMALL)})
    texts.push_back(GetMessageText(id));
  texts.push_back(std::string(GetMessageText(TXT_GARDEN_STRESS)) + "-99%");
  texts.push_back(std::string(GetMessageText(719)) + "999999");
  texts.push_back(std::string(GetMessageText(734)) + "99999");
  // A kind's name wraps to the panel's width less a margin.
  for (int32_t k = 0; k < HouseKindCount; k++)
    if (HouseKinds[k].nametext > 0) texts.push_back(FormatText(GetMessageText(HouseKinds[k].nametext), PanelWidth - 8, 0, 0));
  for (int32_t t = 0; t < CharTypeCount; t++)
    if (CharTypes[t].nameText > 0)
      texts.push_back(std::string(GetMessageText(735)) + GetMessageText(CharTypes[t].nameText) + GetMessageText(736));
  for (const std::string& text : texts) EXPECT_LE(WidestLine(text), PanelWidth) << name << ": \"" << text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Range(0, LanguageCount),
                         [](const ::testing::TestParamInfo<int32_t>& i) { return std::string(LanguageTable[i.param].textCode); });

}  // namespace
