#pragma once
// Every resource file the game loads by name: the sprite sheets of the splash
// screen with the frames each one holds, the single image files, the sounds,
// the particle descriptions and the font. The placeholder pack generator draws
// exactly what is listed here, at the listed sizes; a studio replaces files one
// by one under the same names. Plain C++ with no engine include, so the
// generator can compile it directly.
#include <string>
#include <vector>

namespace resources {

// An image by name with the size the placeholder pack draws it at (pixels =
// design units at full size).
struct ImageSpec {
  std::string name;
  int width = 0;
  int height = 0;
};

// A sprite sheet: the plist loaded into the sprite-frame cache, its texture
// file and the frames it defines.
struct SheetEntry {
  std::string name;     // "PlayBoxImages1.plist"
  std::string texture;  // "PlayBoxImages1.png"
  std::vector<ImageSpec> frames;
};

// A particle description plist and the texture it names.
struct ParticleEntry {
  std::string name;  // "SN_win1.plist"
  ImageSpec texture;
};

struct SoundEntry {
  std::string name;
  bool music = false;  // the looping background track
};

// The sheets in the order the splash screen loads them (batch 1 first).
const std::vector<SheetEntry>& spriteSheets();
// The sheet names of one splash loading batch, 1 to 9; empty for any other number.
const std::vector<std::string>& sheetBatch(int batch);
// Images loaded from their own files (sprites created from a file).
const std::vector<ImageSpec>& imageFiles();
const std::vector<SoundEntry>& sounds();
const std::vector<ParticleEntry>& particles();

// The studio's label font; not part of the generated pack (labels fall back to
// a system font when it is absent).
const char* labelFontFile();
// The looping background music.
const char* backgroundMusicFile();

// Look-ups; nullptr when the name is not in the catalogue.
const SheetEntry* findSheet(const std::string& plistName);
const ImageSpec* findImageFile(const std::string& name);
// The sheet that defines a frame, or nullptr.
const SheetEntry* sheetOfFrame(const std::string& frameName);

// The last frame number of the animation whose frames `pattern` names (one
// %d, e.g. "GreenButtonAnimation_%d.png"): the largest n from 0 to 999 whose
// name is a sheet frame or an image file; 0 when there is none.
int lastFrameNumber(const std::string& pattern);

// Frame counts of the reel symbols 1 to 12 (the last animation frame number;
// frame count + 1 is the lit frame, frame 0 the blurred one). 0 outside 1..12.
int symbolFrameCount(int symbolId);

struct Rgb {
  unsigned char r, g, b;
};
// The colour a payline's white picture is tinted with: paylines 1 to 9 have
// one each; any other line is left untinted (white).
Rgb lineColour(int line);

// Every file name of the pack: sheet plists and textures, image files, sounds,
// particle plists and textures (not the font).
std::vector<std::string> allFileNames();

}  // namespace resources
