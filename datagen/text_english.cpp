// Our own English for the game's texts.
#include "text_english.h"

#include <string>

namespace {

using Texts = std::vector<EnglishText>;

void Fixed(Texts& t) {
  t.insert(t.end(), {
      {TXT_THE_END, "THE END"},
      {TXT_NAME_LABEL, "Name"},
      {TXT_STATUS_ORDER_CANCELLED, "Order cancelled"},
      {TXT_TALK_MESSAGE, "{I}"},
      {TXT_TIRED, "Tired"},
      {TXT_VIEW_DEAD, "Dead"},
      {TXT_OUT_OF_SYNC, "The computers of this game no longer agree. The game was saved in slot 10."},
      {TXT_DURATION_NONE, "no time at all"},
      {TXT_DURATION_YEARS, "years"},
      {TXT_DURATION_YEAR, "year"},
      {TXT_DURATION_DAY, "day"},
      {TXT_DURATION_DAYS, "days"},
      {TXT_DURATION_AND, " and "},
      {TXT_DURATION2_YEARS, "years"},
      {TXT_DURATION2_YEAR, "year"},
      {TXT_DURATION2_DAY, "day"},
      {TXT_DURATION2_DAYS, "days"},
  });
  const char* teams[] = {"The Greens", "The Reds", "The Blues", "The Yellows"};
  for (int32_t i = 0; i < 4; i++) t.push_back({TeamNameText(i + 1), teams[i]});
}

}  // namespace

std::vector<EnglishText> EnglishTexts() {
  Texts t;
  Fixed(t);
  return t;
}
