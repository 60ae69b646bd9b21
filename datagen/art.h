// Pictures and sounds from the free isometric art set (Debian's lincity-ng-data,
// GPL-2+): PNG renders decoded into colour pictures, scaled onto our cells and
// quantised into a file's palette; WAV effects resampled to our rate. When a
// file is missing the callers fall back to our own drawings and tones.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "palettes.h"
#include "sprite_file.h"
#include "synth.h"

// The art set's pictures folder: $BF_ART_DIR, else the installed package's.
std::filesystem::path ArtFolder();
// The art set's sounds folder: $BF_ART_SOUND_DIR, else the installed package's.
std::filesystem::path ArtSoundFolder();

// A decoded render: w x h pixels of R, G, B, A.
struct Rgba {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  const uint8_t* At(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

// The render of the pictures folder by its stem ("reshihi"); false, and noted
// as missing, when it is absent or cannot be decoded.
bool LoadArt(const std::string& stem, Rgba& out);
// The sound of the sounds folder by its stem ("Build1") as mono samples at
// synth::Rate; false, and noted as missing, when absent or not 8/16-bit PCM.
bool LoadArtSound(const std::string& stem, synth::Wave& out);
// Prints what was missing, once, and which of our own stand-ins were used.
void ReportMissingArt();

// A true-colour picture with its hot spot (as Picture): RGBA pixels, and per
// pixel an optional fixed palette index (team ramp entries), -1 for none.
struct ColourPicture {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<uint8_t> px;    // RGBA
  std::vector<int16_t> fixed; // -1: quantise the colour

  ColourPicture() = default;
  ColourPicture(int width, int height, int xo, int yo)
      : w(width), h(height), xoff(xo), yoff(yo), px(size_t(width) * height * 4), fixed(size_t(width) * height, -1) {}
  // A copy of an 8-bit picture in a palette; entries from fixedFirst up keep their index.
  static ColourPicture From(const Picture& p, const Palette& pal, int fixedFirst);
  bool Opaque(int x, int y) const;  // hot-spot coordinates
  // Blends a colour over the pixel (alpha 0..255); outside the picture nothing.
  void Blend(int x, int y, int r, int g, int b, int a);
  // Draws an 8-bit picture over this one (its colours from the palette).
  void Over(const Picture& p, const Palette& pal, int fixedFirst);
};

// Draws the render scaled so its ground diamond (srcCells cells wide at 128
// pixels a cell) becomes dstCells of our 32-pixel cells, its bottom corner at
// (bx, by) of the picture's hot-spot coordinates.
void StampRender(ColourPicture& dst, const Rgba& src, int srcCells, int dstCells, int bx, int by);
// The render's footprint in cells, from its width.
int RenderCells(const Rgba& src);
// Team colours on a building's roof (the top of each column of the building's
// own pixels, drawn alone in `building`) and on a flag above its highest point.
void TeamRoof(ColourPicture& p, const ColourPicture& building);

// An optimised palette for the pictures: entry 0 black, entries 1..first-1
// chosen by median cut over the opaque pixels, entries from first up taken
// from base (the team ramp).
Palette OptimisedPalette(const std::vector<const ColourPicture*>& pictures, int first, const Palette& base);
// The picture in the palette's colours (entries 1..first-1; fixed indexes
// kept); pixels under half opacity become transparent.
Picture Quantise(const ColourPicture& p, const Palette& pal, int first);

// A cache of converted art in the build folder: blobs by name, valid while
// the generator binary and the art folders are unchanged.
class ArtCache {
 public:
  // The cache folder: $BF_ART_CACHE, else "artcache" beside the generator
  // binary (the build folder); output is the folder written.
  explicit ArtCache(const std::filesystem::path& output);
  bool Get(const std::string& name, std::string& bytes) const;
  void Put(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path dir_;
  std::string stamp_;
};
