// Turns FatalError into an exception for the length of a scope.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/errors.h"

struct FatalThrown : std::runtime_error {
  uint32_t code;
  FatalThrown(const char* text, uint32_t c) : std::runtime_error(text), code(c) {}
};

class CatchFatal {
 public:
  CatchFatal() : old_(SetFatalHandler(&Throw)) {}
  ~CatchFatal() { SetFatalHandler(old_); }
  CatchFatal(const CatchFatal&) = delete;
  CatchFatal& operator=(const CatchFatal&) = delete;

 private:
  static void Throw(const char* text, uint32_t code) { throw FatalThrown(text, code); }
  FatalHandler old_;
};

// The fatal text of running f, or "" when it did not end in FatalError.
template <class F>
std::string FatalTextOf(F&& f) {
  CatchFatal guard;
  try {
    f();
  } catch (const FatalThrown& e) {
    return e.what();
  }
  return "";
}
