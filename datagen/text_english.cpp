// Our own English for the game's texts.
#include "text_english.h"

#include <string>

namespace {

using Texts = std::vector<EnglishText>;

void Fixed(Texts& t) {
  t.insert(t.end(), {
      {TXT_NAME_LABEL, "Name"},
      {TXT_STATUS_ORDER_CANCELLED, "Order cancelled"},
      {TXT_TALK_MESSAGE, "{I}"},
  });
  const char* teams[] = {"The Greens", "The Reds", "The Blues", "The Yellows"};
  for (int32_t i = 0; i < 4; i++) t.push_back({TeamNameText(i + 1), teams[i]});
}

}  // namespace

// The order of these four calls leaves no trace in the files, because the writer collects entries
// by id. An id supplied by two of them makes it throw.
std::vector<EnglishText> EnglishTexts() {
  Texts t;
  Fixed(t);
  GameTexts(t);
  MissionTexts(t);
  FrontEndTexts(t);
  return t;
}
