// The message boxes as a player answers them: a box closes on what the
// player does to close it, and that key or click does nothing more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "play_steps.h"
#include "media/sound.h"
#include "sim/undes_acts.h"
#include "ui/game_messages.h"
#include "ui/text_ids.h"
#include "ui/ui_state.h"

namespace {

constexpr int32_t Repair = 557;  // the headquarters' repair order

bool BoxUp() { return GameWindowMode == 2; }

// The repair order given on a screen that shows it, for an unworn house: a
// box without buttons says there is nothing to repair.
// Where the repair order stands on the screen, taken when it is given.
ScreenRect RepairAt;

void AskForARepair(Player& p) {
  const std::optional<ScreenRect> at = p.ButtonRect(Repair);
  ASSERT_TRUE(at);
  RepairAt = *at;
  ASSERT_TRUE(p.ClickButton(Repair));
  ASSERT_TRUE(p.WaitForText("Nothing to repair."));
  ASSERT_TRUE(BoxUp());
  ASSERT_TRUE(p.WaitFor([&] { return !p.ButtonRect(Repair); }, 20, "the screen's buttons under the box"));
}

TEST(PopUpPlay, ABoxWithoutButtonsClosesOnWhatThePlayerDoesAndThatDoesNothingMore) {
  struct Place {
    const char* name;
    int32_t mode;
    std::function<void(Player&)> open;
  };
  // Return is also the key of the headquarters' page and Esc leaves a
  // screen: a key that acts twice leaves the screen or opens another.
  const Place places[] = {
      {"the headquarters' page", gmHomebase,
       [](Player& p) {
         ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
         ASSERT_TRUE(p.WaitForMode(gmHomebase));
       }},
      {"a new diner's page", gmHouseData,
       [](Player& p) {
         HOUSE* diner = nullptr;
         play::LetTheFirstDiner(p, &diner);
       }},
  };
  struct Case {
    const char* name;
    std::function<void(Player&)> close;
  };
  const Case cases[] = {
      {"Return", [](Player& p) { p.Key(SDLK_RETURN); }},
      {"Esc", [](Player& p) { p.Key(SDLK_ESCAPE); }},
      {"space", [](Player& p) { p.Key(SDLK_SPACE); }},
      {"a left click on the box",
       [](Player& p) {
         const std::optional<ScreenRect> at = p.WhereIs("Nothing to repair.");
         ASSERT_TRUE(at);
         p.Click(at->cx(), at->cy());
       }},
      {"a quick left click on the box",
       [](Player& p) {
         const std::optional<ScreenRect> at = p.WhereIs("Nothing to repair.");
         ASSERT_TRUE(at);
         p.QuickClick(at->cx(), at->cy());
       }},
      {"a left click beside the box", [](Player& p) { p.Click(60, 120); }},
      // Under the box the repair order is not there: the click does not give it again.
      {"a left click where the repair order stood", [](Player& p) { p.Click(RepairAt.cx(), RepairAt.cy()); }},
      {"a right click", [](Player& p) { p.RightClick(400, 300); }},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    PlayGame({}, [&](Player& p) {
      play::StartCampaign(p);
      if (testing::Test::HasFatalFailure()) return;
      place.open(p);
      if (testing::Test::HasFatalFailure()) return;
      ASSERT_EQ(p.Mode(), place.mode);
      for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AskForARepair(p);
        if (testing::Test::HasFatalFailure()) return;
        c.close(p);
        if (testing::Test::HasFatalFailure()) return;
        EXPECT_TRUE(p.WaitFor([] { return !BoxUp(); }, 10, "the box closed"));
        // The same press acts once: the screen stays open, its buttons back.
        p.Frames(10);
        EXPECT_EQ(p.Mode(), place.mode);
        EXPECT_FALSE(BoxUp());
        ASSERT_TRUE(p.ButtonRect(Repair).has_value());
      }
    });
  }
}

// The map view darkened under a box is the picture the player had, men and
// all, at half the light: not the ground redrawn without them.
TEST(PopUpPlay, TheViewUnderABoxIsDimmedAsItWasWithItsMen) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.WaitFor([] { return play::WorkersOutside().size() >= 2; }, 400, "the workers out"));
    p.Frames(300);  // out of the door and standing
    // The view scrolled so that the men stand below where the box comes.
    for (int32_t i = 0; i < 3; i++) p.Key(SDLK_UP);
    p.Frames(5);
    std::vector<ScreenRect> men;
    for (OPPN* o : play::WorkersOutside())
      if (const std::optional<ScreenRect> at = p.CellOnScreen(o->xpos / 16, o->ypos / 16))
        if (at->cy() > 340 && at->cy() < 420) men.push_back({at->cx() - 12, at->cy() - 36, 24, 40});
    ASSERT_FALSE(men.empty()) << "no man stands clear of the box";
    const Picture before = p.Screen();
    p.Key(SDLK_ESCAPE);  // the question whether to leave the game
    ASSERT_TRUE(p.WaitFor(BoxUp, 10, "the question"));
    p.Frames(2);
    const Picture under = p.Screen();
    for (const ScreenRect& m : men) {
      int32_t differ = 0, lit = 0;
      for (int32_t y = m.y; y < m.y + m.h; y++)
        for (int32_t x = m.x; x < m.x + m.w; x++) {
          const uint32_t a = before.at(x, y), b = under.at(x, y);
          for (int32_t shift : {16, 8, 0}) {
            const int32_t was = int32_t(a >> shift & 255), now = int32_t(b >> shift & 255);
            differ += std::abs(now - was / 2) > 8;
            lit += was > 0;
          }
        }
      EXPECT_GT(lit, 0);
      EXPECT_EQ(differ, 0) << "the man at " << m.cx() << "," << m.cy() << " is not the dimmed picture of him";
    }
    if (testing::Test::HasFailure()) {
      before.SavePpm("box_before.ppm");
      under.SavePpm("box_under.ppm");
    }
    p.Key(SDLK_n);
    EXPECT_TRUE(p.WaitFor([] { return !BoxUp(); }, 10, "the question let go"));
  });
}

// Pixels of the rectangle that differ between two pictures.
int32_t Differing(const Picture& a, const Picture& b, const ScreenRect& r, std::string* first = nullptr) {
  int32_t n = 0;
  for (int32_t y = r.y; y < r.y + r.h; y++)
    for (int32_t x = r.x; x < r.x + r.w; x++)
      if (a.at(x, y) != b.at(x, y) && n++ == 0 && first) *first = std::to_string(x) + "," + std::to_string(y);
  return n;
}

// A rival's act announced with its film, then a fire's message, on the
// headquarters' page: the film stands framed in its place on the card, and
// as each box closes the page and the view come back as they were.
TEST(PopUpPlay, AnActBoxShowsItsFilmAndEachBoxThatClosesPutsBackWhatWasUnder) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    ASSERT_TRUE(p.WaitFor([] { return play::WorkersOutside().size() >= 2; }, 400, "the workers out"));
    p.Frames(300);
    ASSERT_TRUE(p.ClickButton(play::HeadquartersPage));
    ASSERT_TRUE(p.WaitForMode(gmHomebase));
    // The pointer rests where it shows no hint.
    const int32_t restX = 60, restY = 585;
    p.MoveTo(restX, restY);
    p.Frames(60);
    const Picture before = p.Screen();
    const HOUSE* hq = TeamRecords[MyTeam].HQ;
    ASSERT_TRUE(hq);
    const UndesAct& act = UndesActs[ACT_PRIEST3_MONEY];
    AddMessage(3, TEAM_GREEN, MyTeam, -hq->cornerx, hq->cornery, act.eventText, SND_TENTO5, ACT_PRIEST3_MONEY + 1, 0)
        ->arg = hq->hblk;

    // The film, twice its size, at (204, 50): its frame's four sides on
    // the film's edges, the card round it. The page is compared short of
    // its right edge, where its gauge moves with the time.
    const ScreenRect film{204, 50, 360, 240}, page{440, 40, 340, 404}, view{4, 40, 432, 404};
    ASSERT_TRUE(p.WaitFor(BoxUp, 20, "the act's box"));
    p.Frames(30);
    const Picture card = p.Screen();
    const uint32_t edge = card.at(film.cx(), film.y + 1);
    EXPECT_EQ(card.at(film.cx(), film.y + film.h - 2), edge);
    EXPECT_EQ(card.at(film.x + 1, film.cy()), edge);
    EXPECT_EQ(card.at(film.x + film.w - 2, film.cy()), edge);
    EXPECT_NE(card.at(film.cx(), film.y - 4), edge) << "the card above the film";
    EXPECT_NE(card.at(film.x - 4, film.cy()), edge) << "the card left of the film";

    struct Step {
      const char* name;
      std::function<void()> open, close;
    };
    const Step steps[] = {
        {"the act's box", [] {}, [&] { ASSERT_TRUE(p.ClickButton(PopUpOk)); }},
        {"the fire's box",
         [&] { AddMessage(0x200, 0, MyTeam, hq->cornerx, hq->cornery, TXT_FIRE_IN_HOUSE, SND_TENTO5, 0, 0); },
         [&] { p.Key(SDLK_ESCAPE); }},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      s.open();
      ASSERT_TRUE(p.WaitFor(BoxUp, 200, s.name));
      p.Frames(5);
      s.close();
      ASSERT_TRUE(p.WaitFor([] { return !BoxUp(); }, 20, "the box closed"));
      p.MoveTo(restX, restY);
      p.Frames(60);
      const Picture after = p.Screen();
      std::string first;
      EXPECT_EQ(Differing(before, after, page, &first), 0) << "the headquarters' page, first at " << first;
      // The men on the view walk on: no more than their figures changes.
      EXPECT_LT(Differing(before, after, view), view.w * view.h / 20) << "the view";
      if (testing::Test::HasFailure()) {
        before.SavePpm("act_before.ppm");
        card.SavePpm("act_card.ppm");
        after.SavePpm(std::string("act_after_") + (s.name[4] == 'a' ? "act" : "fire") + ".ppm");
      }
    }
  });
}

// A rival's act announced with its film: the card is pale, and the answers'
// words stand on their buttons' dark faces, not partly on the card, where
// white letters cannot be read.
TEST(PopUpPlay, TheActBoxsAnswersHaveTheirWordsOnTheirFaces) {
  PlayGame({}, [&](Player& p) {
    play::StartCampaign(p);
    const HOUSE* hq = TeamRecords[MyTeam].HQ;
    ASSERT_TRUE(hq);
    const UndesAct& act = UndesActs[ACT_PRIEST3_MONEY];
    AddMessage(3, TEAM_GREEN, MyTeam, -hq->cornerx, hq->cornery, act.eventText, SND_TENTO5, ACT_PRIEST3_MONEY + 1, 0)
        ->arg = hq->hblk;
    ASSERT_TRUE(p.WaitFor(BoxUp, 20, "the act's box"));
    p.MoveTo(60, 585);  // no hint over the buttons
    p.Frames(30);
    const Picture card = p.Screen();
    const auto luma = [](uint32_t c) { return (299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) / 1000; };
    for (int32_t code : {PopUpOk, PopUpGoThere}) {
      SCOPED_TRACE(code);
      const std::optional<ScreenRect> r = p.ButtonRect(code);
      ASSERT_TRUE(r);
      // The letters: white pixels in and round the button; each is bordered
      // by letters or the dark face only.
      int32_t letters = 0, onCard = 0;
      for (int32_t y = r->y - 4; y < r->y + r->h + 8; y++)
        for (int32_t x = r->x - 8; x < r->x + r->w + 8; x++) {
          if (luma(card.at(x, y)) < 235 || (card.at(x, y) & 0xF0F0F0) != 0xF0F0F0) continue;
          letters++;
          for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const uint32_t n = card.at(x + dx, y + dy);
            if ((n & 0xF0F0F0) != 0xF0F0F0 && luma(n) > 150) {
              onCard++;
              break;
            }
          }
        }
      EXPECT_GT(letters, 10) << "no word on the button";
      EXPECT_EQ(onCard, 0) << "letters on the pale card beside the button's face";
    }
  });
}

}  // namespace
