// One writer per kind of output; each writes below the installation root.
#pragma once
#include <filesystem>

void WritePalettes(const std::filesystem::path& root);
void WriteHouseSprites(const std::filesystem::path& root);   // DATA/HOUSES*.SPR, .SHD
void WritePeopleSprites(const std::filesystem::path& root);  // DATA/MEN.SPR, MEN2.SPR, MENSHAD.*
void WriteObjectSprites(const std::filesystem::path& root);  // DATA/OBJECTS.*, OBJ02..14, OBJ01x/OBJ03x
void WritePanelSprites(const std::filesystem::path& root);   // DATA/MISC, STATUS, STATUS2, BUTTONS, BUTT2, MICE
void WriteFontSprites(const std::filesystem::path& root);    // DATA/FONTS.SPR
void WritePanelAnimations(const std::filesystem::path& root);  // FLICS/STATUS.FLC, GFX/ANIMWIND.FLC
