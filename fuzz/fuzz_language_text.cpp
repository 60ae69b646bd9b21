// The language text file's reader on any bytes, plain or scrambled, then
// every entry looked up and formatted as the game shows texts.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "ui/language_text.h"
#include "ui/text_layout.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp("text");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the input's bytes, so a read past the end is caught.
  std::vector<uint8_t> bytes(data, data + size);
  std::vector<const char*> table(MessageTableEntries);
  FuzzRun([&] {
    ReadLanguageText(bytes.data(), int32_t(bytes.size()), table.data(), "TEXT.FUZ");
    FuzzRun([&] { CheckLanguageText(table.data()); });
    const char** saved = MessageTable;
    MessageTable = table.data();
    for (int32_t id = 0; id < TXT_COUNT; id++) {
      const char* text = GetMessageText(id);
      FormatText(text, 0, id, 0);
      FormatText(text, 200, -id, id % 4);
      TextHeight(text);
    }
    MessageTable = saved;
  });
  return 0;
}
