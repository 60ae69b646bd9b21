// The message ring, the pre-format buffer and where the name sets start.
#include "platform/errors.h"
#include "ui/game_messages.h"
#include "ui/name_tables.h"

GameMsg* MessageRing;
char* MessageFormatBuffer;
int32_t ForenameSetStart[NameSetCount + 1];
int32_t SurnameSetStart[NameSetCount + 1];

void CountNameSets(const char* const* table, int32_t count, int32_t sets, int32_t* starts) {
  int32_t at = 0;
  starts[0] = 0;
  for (int32_t s = 1; s <= sets; s++) {
    while (at < count && table[at]) at++;
    if (at == count) FatalError("Name table ends within a set", 0);
    starts[s] = ++at;
  }
}
