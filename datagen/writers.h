// The writers of the data-set generator: one per kind of output, each
// called once from main with the root of the installation tree.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// ---- shared helpers (output.cpp, packed.cpp) ----

// Writes the bytes to root/relative, creating the folders on the way.
void WriteOut(const fs::path& root, const std::string& relative, const std::string& bytes);
// Settings-file text: the lines joined with CR LF, the last one ended too.
std::string CrLfText(const std::vector<std::string>& lines);

struct PackedMember {
  std::string name;  // 8.3, at most 12 characters
  std::string bytes;
};
// A "DATA.FIL" image: scrambled count and sorted directory, then the members.
std::string PackedFileImage(std::vector<PackedMember> members);

// The music's WAV files: loops cut from the renderings NAME.wav in
// renderDir, or our own synthesised tones where there are none.
std::vector<PackedMember> MusicFiles(const fs::path& renderDir);

// ---- the writers ----

// SETTINGS/INSTALL.DAT for the language (0 .. 6) and the empty folders.
void WriteInstallFile(const fs::path& root, int language);
void WriteSystemIni(const fs::path& root);     // SETTINGS/SYSTEM.INI
void WriteGameConstants(const fs::path& root); // DATA/KV.INI
// SFX/DATA.FIL and SFX/ENG/DATA.FIL, the music from the renderings in musicDir.
void WriteSoundFiles(const fs::path& root, const fs::path& musicDir);
void WritePalettes(const fs::path& root);        // PALETTES/*.COL
void WriteHouseSprites(const fs::path& root);     // DATA/HOUSES*.SPR, .SHD
// The headquarters house file's palette (its team ramp grey), for HQ_*.COL.
struct Palette HeadquartersPalette(const fs::path& root);
void WritePeopleSprites(const fs::path& root);    // DATA/MEN.SPR, MEN2.SPR, MENSHAD.*
// A character type's map picture in MEN.SPR's colours, feet at the hot spot:
// the frame (wrapping) of one animation action, from the front or the back.
struct Picture CharacterPicture(int type, int action, int frame, bool back = false);
void WriteObjectSprites(const fs::path& root);    // DATA/OBJECTS.*, OBJ02..14, OBJ01x/OBJ03x
void WritePanelSprites(const fs::path& root);     // DATA/MISC, STATUS, STATUS2, BUTTONS, BUTT2, MICE
void WriteFontSprites(const fs::path& root);      // DATA/FONTS.SPR
void WritePanelAnimations(const fs::path& root);  // every FLIC picture, animation and AVI film
// The front end's pictures, the chapter animations and the films, composed from the art set.
void WriteFrontEndScenes(const fs::path& root);
void WriteMaps(const fs::path& root);            // DATA/LEV01.DAT .. LEV07.DAT
void WriteTextFile(const fs::path& root);         // DATA/TEXT.ENG and the translated text files
// Each other language's copy of the pictures whose words differ, in GFX/CODE/, FLICS/CODE/, DATA/CODE/.
void WriteLanguagePictures(const fs::path& root);
