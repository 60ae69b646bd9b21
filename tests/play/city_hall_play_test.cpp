// The city hall's tax page and the map view beside it, played through the
// years of the first mission at the fastest speed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "play_steps.h"
#include "media/map_origin.h"
#include "ui/game_messages.h"
#include "ui/map_view.h"
#include "world/map_file.h"
#include "world/world_state.h"

namespace {

enum : int32_t { Faster = 525, CityHallPage = 543, PayTax = 689, Back = 565 };

// The speed raised to the fastest with the speed button.
void Fastest(Player& p) {
  for (int32_t i = 0; i < 4; i++) {
    const int32_t was = GameSpeed;
    ASSERT_TRUE(p.ClickButton(Faster));
    ASSERT_TRUE(p.WaitFor([&] { return GameSpeed > was; }, 60, "a faster speed"));
  }
}

std::optional<int64_t> Number(const std::string& t) {
  if (t.empty() || t.find_first_not_of("0123456789-") != std::string::npos) return std::nullopt;
  return std::strtoll(t.c_str(), nullptr, 10);
}

// The shown texts on the row of the newest text that holds the words.
std::vector<ShownText> RowOf(const Player& p, const std::string& words) {
  std::vector<ShownText> row;
  const std::optional<ScreenRect> at = p.WhereIs(words);
  if (!at) return row;
  for (const ShownText& t : p.Texts())
    if (t.rect.y == at->y) row.push_back(t);
  return row;
}

// The last figure printed on a row of the tax page (the line's sum, the sum owed).
std::optional<int64_t> RowFigure(const Player& p, const std::string& label) {
  std::optional<int64_t> figure;
  int32_t x = -1;
  for (const ShownText& t : RowOf(p, label))
    if (std::optional<int64_t> n = Number(t.text); n && t.rect.x > x) figure = n, x = t.rect.x;
  return figure;
}

// A duration as the page shows it ("3 years and 334 days", "1 day") in days.
std::optional<int32_t> Days(const std::string& text) {
  int32_t days = 0;
  bool any = false;
  for (size_t i = 0; i < text.size();) {
    if (!std::isdigit(uint8_t(text[i]))) {
      i++;
      continue;
    }
    size_t end = i;
    const int32_t n = int32_t(std::strtol(text.c_str() + i, nullptr, 10));
    while (end < text.size() && std::isdigit(uint8_t(text[end]))) end++;
    const std::string unit = text.substr(end, 5);
    if (unit.rfind(" year", 0) == 0) days += n * 360, any = true;
    else if (unit.rfind(" day", 0) == 0) days += n, any = true;
    else return std::nullopt;
    i = end;
  }
  return any ? std::optional<int32_t>(days) : std::nullopt;
}

// The duration on the row of the words ("overdue", "Due in").
std::optional<int32_t> RowDays(const Player& p, const std::string& words) {
  for (const ShownText& t : RowOf(p, words))
    if (std::optional<int32_t> d = Days(t.text)) return d;
  return std::nullopt;
}

int64_t LinesTotal(const Player& p) {
  int64_t sum = 0;
  for (const char* label : {"Houses", "Men", "Abodes", "Estate area"}) {
    const std::optional<int64_t> n = RowFigure(p, label);
    EXPECT_TRUE(n) << "no sum on the line " << label << "\n" << p.TextDump();
    sum += n.value_or(0);
  }
  return sum;
}

// The tax the city asks for after five years, seen on the tax message and the
// city hall's page; paid; and assessed again at the next year's end.
TEST(CityHallPlay, TheTaxPageCountsTheYearsTheMessageSaid) {
  PlayGame({}, [](Player& p) {
    play::StartCampaign(p, 1, 1);
    ASSERT_NO_FATAL_FAILURE(Fastest(p));
    ASSERT_TRUE(p.WaitFor([&] { return p.Shows("Your taxes are due"); }, 200000, "the tax message"));
    const int32_t dueDay = p.Day();
    std::string message;
    for (const ShownText& t : p.Texts())
      if (t.text.find("Your taxes are due") != std::string::npos) message = t.text;
    const size_t dollar = message.find('$');
    ASSERT_NE(dollar, std::string::npos) << message;
    const int64_t asked = std::strtoll(message.c_str() + dollar + 1, nullptr, 10);

    // Go there: the city hall's page, with the sum the message asked for,
    // overdue by no more days than have passed since the message came.
    ASSERT_TRUE(p.ClickButton(PopUpCityHall));
    ASSERT_TRUE(p.WaitForMode(gmCityHall));
    std::optional<int32_t> late;
    ASSERT_TRUE(p.WaitFor(
        [&] {
          late = RowDays(p, "overdue");
          if (!late) late = RowDays(p, "Due in");
          return late.has_value() && RowFigure(p, "Tax owed").has_value();
        },
        600, "the tax page"));
    EXPECT_EQ(RowFigure(p, "Tax owed"), asked) << p.TextDump();
    EXPECT_LE(*late, p.Day() - dueDay) << "overdue longer than since the message, day " << p.Day() << "\n"
                                      << p.TextDump();

    // Paid: nothing owed, and the next date five years after the last.
    const int32_t paidOn = p.Day();
    ASSERT_TRUE(p.ClickButton(PayTax));
    ASSERT_TRUE(p.WaitFor([&] { return RowDays(p, "Due in").has_value(); }, 600, "the next due date"));
    EXPECT_EQ(RowFigure(p, "Tax owed"), 0) << p.TextDump();
    const int32_t drawnOn = dueDay + 5 * 360 - *RowDays(p, "Due in");
    EXPECT_GE(drawnOn, paidOn) << p.TextDump();
    EXPECT_LE(drawnOn, p.Day()) << p.TextDump();

    // The next year's end adds this year's lines to what is owed.
    const int32_t yearEnd = dueDay + 360;
    ASSERT_TRUE(p.WaitFor([&] { return p.Day() >= yearEnd - 20; }, 20000, "the year's end near"));
    ASSERT_TRUE(p.WaitFor([&] { return RowFigure(p, "Estate area").has_value(); }, 600, "the tax lines"));
    const int64_t lines = LinesTotal(p);
    ASSERT_TRUE(p.WaitFor([&] { return RowFigure(p, "Tax owed").value_or(0) > 0; }, 20000, "the tax assessed"));
    EXPECT_EQ(RowFigure(p, "Tax owed"), lines) << "assessed on day " << p.Day() << "\n" << p.TextDump();
  });
}

// The view stays on the map when the city hall's page is closed after the
// player scrolled to the map's edge beside it.
TEST(CityHallPlay, ClosingThePageKeepsTheViewOnTheMap) {
  struct Case {
    const char* name;
    SDL_Keycode key;
  } cases[] = {{"scrolled right", SDLK_RIGHT}, {"scrolled up", SDLK_UP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      ASSERT_TRUE(p.ClickButton(CityHallPage));
      ASSERT_TRUE(p.WaitForMode(gmCityHall));
      for (int32_t i = 0; i < 120; i++) p.Key(c.key);
      ASSERT_TRUE(p.ClickButton(Back));
      ASSERT_TRUE(p.WaitForMode(gmScrollMap));
      p.Frames(2);
      // The cell in the middle of the view lies on the map.
      const int32_t a = ViewW / 64, b = ViewH / 32;
      const int32_t cx = Xorigin + a + b, cy = Yorigin - a + b;
      EXPECT_TRUE(cx >= 4 && cx <= MapWidth && cy >= 4 && cy <= MapHeight)
          << "the view's middle is cell " << cx << ", " << cy << " of a " << MapWidth << " x " << MapHeight << " map";
      // The map's right-hand corner stands no nearer the view's left than its middle.
      if (c.key == SDLK_RIGHT) {
        const std::optional<ScreenRect> corner = p.CellOnScreen(MapWidth - 1, 0);
        ASSERT_TRUE(corner) << "the view shows the map's right-hand corner";
        EXPECT_GE(corner->cx(), ViewW / 2 - 32) << "the view is mostly off the map";
      }
    });
  }
}

}  // namespace
