// The scrolling story intro of the main menu's idle cycle (mode gmIntroText):
// the story text rises letter by letter through a box at the bottom of the
// screen, in front of the first chapter's intro animation.
#pragma once
#include <cstdint>

constexpr int32_t TxtStoryIntro = 1099;  // the story, lines separated by 16
constexpr int32_t IntroLineFrames = 27;  // frames from one line to the next
constexpr int32_t IntroFont = 5;
constexpr int32_t IntroColour = 48;
constexpr int32_t IntroBoxX = 32, IntroBoxY = 405, IntroBoxW = 736, IntroBoxH = 187;
constexpr int32_t IntroLetterY = 565;
// IntroText (ui_modes.h) is the mode handler, Text_prg (sim/programs.h) the
// letters' object program.
