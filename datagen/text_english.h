// The English words of the text file, by entry number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/text_ids.h"

struct EnglishText {
  int32_t id;
  std::string text;
};

// Every entry the game names, with its English; entries left out are empty.
std::vector<EnglishText> EnglishTexts();

// The parts of the list (text_english_game.cpp, text_english_missions.cpp).
void GameTexts(std::vector<EnglishText>& t);
void MissionTexts(std::vector<EnglishText>& t);
void FrontEndTexts(std::vector<EnglishText>& t);
