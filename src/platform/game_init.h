// Game initialisation, the command line and the end of the program's resources.
#pragma once
#include <cstdint>
#include <string>

struct OPPN;

// The chapter a new campaign begins with: 0 unless the command line sets it (1 .. 7).
extern int32_t StartChapter;

// The front marker of the object lists: one zero-filled OPPN in the game arena.
extern OPPN* TemplateOppn;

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
CommandLineResult ReadCommandLine(const std::string& text);

// Reads the installation and settings, gives the globals their start values,
// allocates the global buffers, starts the timer and registers the exit
// routines WriteSystemINI, FreePalettes, FreeAllResources and
// ShutdownNetwork (they run in the reverse order). Returns 1.
int32_t InitGame();
// Exit routine: gives back everything the game still holds.
void FreeAllResources();
// Exit routine: the user settings written back (never fatal).
void WriteSystemINIAtExit();
void CloseSoundSystem();

// Fills a table of SineTableSize entries (platform/sine_table.h).
void BuildSineTable(int16_t* table);
// Records in starts[0 .. sets] where each of the sets of names begins: each
// set ends with a null entry, and starts[sets] is the index just past the
// last one. Fatal when the table (count entries) holds fewer sets.
void CountNameSets(const char* const* table, int32_t count, int32_t sets, int32_t* starts);
