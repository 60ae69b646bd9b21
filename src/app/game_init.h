// Game initialisation, the command line and the end of the program's resources.
#pragma once
#include <cstdint>
#include <string>

// Reads the options of the command line (argv[1..] joined with blanks and
// cut into words again). "-J<n>" or "/j<n>" sets StartChapter; any other
// option prints "Unrecognised option '...'." on standard output and ends the
// process with 1; a word that is not an option ends it with 1 silently.
void ParseCommandLine(int argc, char** argv);

// The result of reading one command line: the exit code (-1 to go on),
// the text for standard output and the chapter chosen.
struct CommandLineResult {
  int32_t exitCode;
  std::string output;
  int32_t chapter;
};
// The options, one a line, as --help prints them.
extern const char CommandLineUsage[];
// What the command line asks for: exitCode -1 to start (with the chapter, 0
// for none); 0 after --help; 2 for a word or option it does not take, with
// the reason and the usage in output.
CommandLineResult ReadCommandLine(const std::string& text);

// Reads the installation and settings, gives the globals their start values,
// allocates the global buffers, starts the timer and registers the exit
// routines WriteSystemINI, FreeAllResources, FreePalettes and
// ShutdownNetwork (they run in the reverse order), each before what it gives
// back is made. Returns 1.
int32_t InitGame();
// Exit routine: gives back everything the game still holds.
void FreeAllResources();
// Exit routine: the user settings written back (never fatal).
void WriteSystemINIAtExit();
