// The mode stack.
#pragma once
#include <cstdint>

enum GameMode : int32_t {
  gmStartGame = 0,
  gmScrollMap = 1,
  gmExitGame = 2,
  gmEndGame = 3,
};

void PushMode(int32_t mode);
void PullMode();
// 1 when the mode was on the stack or current (it becomes current), 0 when absent.
int32_t JumpToMode(int32_t mode);
