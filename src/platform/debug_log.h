// The debug logger for progress lines; it writes nothing.
#pragma once

void ErrLog(const char* file, const char* text);
