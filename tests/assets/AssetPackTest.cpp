// Loads the whole generated art and sound pack from the build's resource folder
// and checks it against the resource catalogue: every sheet plist parses and
// names its frames inside its texture, every picture decodes at its size,
// every sound is WAVE data, every particle description has its keys.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "app/resources/ResourceCatalog.h"
#include "engine/platform/Plist.h"

namespace {

// Ends with a slash because file names are appended directly.
const std::string kDir = std::string(MG_BINARY_DIR) + "/resources/";

// Real art the studio ships under resources/ replaces the generated file and
// may have any size; the sizes below are those of the generated pack.
bool studioFile(const std::string& name) {
  // Looks in the source tree, not in the build folder the tests load from. Being able to open the
  // file for reading is the whole check.
  FILE* f = std::fopen((std::string(MG_SOURCE_DIR) + "/resources/" + name).c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

struct Rect {
  // A value of -1 marks a number that was not read.
  int x = -1, y = -1, w = -1, h = -1;
};

bool parseRect(const std::string& s, Rect& r) {
  // All four numbers must be read: "{{2,3},{40,50}}" gives x 2, y 3, w 40 and h 50, while a text
  // that stops early returns a smaller count and is refused.
  return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

struct Size {
  int w = -1, h = -1;
};

bool decodedSize(const std::string& file, Size& out) {
  // Decodes the whole picture, so damaged image data can fail here too. On failure the output is
  // left unchanged and the caller can report IMG_GetError().
  SDL_Surface* s = IMG_Load((kDir + file).c_str());
  if (!s) return false;
  out = {s->w, s->h};
  SDL_FreeSurface(s);
  return true;
}

TEST(ResourceCatalog, NamesAreUniqueAndBatchesCoverEverySheetOnce) {
  std::set<std::string> files;
  // insert() reports false in its second member when the name is already in the set, which is how
  // duplicates are found here and below.
  for (const std::string& n : resources::allFileNames()) EXPECT_TRUE(files.insert(n).second) << "listed twice: " << n;

  std::set<std::string> batched;
  for (int b = 1; b <= 9; ++b)
    for (const std::string& s : resources::sheetBatch(b)) {
      EXPECT_NE(resources::findSheet(s), nullptr) << s << " of batch " << b;
      EXPECT_TRUE(batched.insert(s).second) << s << " in two batches";
    }
  EXPECT_TRUE(resources::sheetBatch(0).empty());
  EXPECT_TRUE(resources::sheetBatch(10).empty());
  // The loop has shown that each batched name is in the catalogue and none occurs twice, so equal
  // counts mean no sheet was left out of the batches.
  EXPECT_EQ(batched.size(), resources::spriteSheets().size());

  // Frames are looked up by name without naming a sheet, as sheetOfFrame() does, so a name shared
  // by two sheets would be ambiguous.
  std::set<std::string> frames;
  for (const auto& s : resources::spriteSheets())
    for (const auto& f : s.frames) EXPECT_TRUE(frames.insert(f.name).second) << "frame in two sheets: " << f.name;
}

TEST(ResourceCatalog, SymbolSheetsHoldBlurredAnimationAndLitFrames) {
  // Indexed by symbol id, so entry 0 is only a filler.
  const int counts[13] = {0, 23, 23, 19, 22, 20, 21, 21, 16, 29, 26, 27, 28};
  for (int id = 1; id <= 12; ++id) {
    ASSERT_EQ(resources::symbolFrameCount(id), counts[id]);
    std::string plist = "PlayBoxImages" + std::to_string(id) + ".plist";
    // A sheet holds two frames more than its count: id 1 has count 23 and frames 0 to 24. The
    // check after the loop makes sure that frame 25 belongs to no sheet.
    for (int j = 0; j <= counts[id] + 1; ++j) {
      // The frame names are spelled differently from the plist names. Both are lookup keys and
      // have to match the catalogue letter for letter.
      std::string frame = "PlayBoxImgaes_" + std::to_string(id) + "_" + std::to_string(j) + ".png";
      const resources::SheetEntry* sheet = resources::sheetOfFrame(frame);
      ASSERT_NE(sheet, nullptr) << frame;
      EXPECT_EQ(sheet->name, plist);
    }
    EXPECT_EQ(resources::sheetOfFrame("PlayBoxImgaes_" + std::to_string(id) + "_" + std::to_string(counts[id] + 2) + ".png"),
              nullptr);
  }
  // Ids on either side of 1 to 12 give 0 frames.
  EXPECT_EQ(resources::symbolFrameCount(0), 0);
  EXPECT_EQ(resources::symbolFrameCount(13), 0);
}

// Presentation facts the play screen and the generator share.
TEST(ResourceCatalog, AnimationLengthsAndLineColours) {
  EXPECT_EQ(resources::lastFrameNumber("GreenButtonAnimation_%d.png"), 22);
  EXPECT_EQ(resources::lastFrameNumber("BigSpinTitleAnimation_%d.png"), 22);  // frames 0 to 22
  EXPECT_EQ(resources::lastFrameNumber("HelpScreenAnimation_3_%d.png"), 1);
  // An unknown pattern gives 0, so the result alone does not tell it from an animation whose last
  // frame is number 0.
  EXPECT_EQ(resources::lastFrameNumber("NoSuchAnimation_%d.png"), 0);
  const struct {
    int line;
    resources::Rgb colour;
  } cases[] = {{1, {6, 254, 0}}, {5, {254, 245, 0}}, {9, {165, 92, 255}}, {0, {255, 255, 255}}, {10, {255, 255, 255}}};
  for (const auto& c : cases) {
    const resources::Rgb got = resources::lineColour(c.line);
    EXPECT_EQ(got.r, c.colour.r) << c.line;
    EXPECT_EQ(got.g, c.colour.g) << c.line;
    EXPECT_EQ(got.b, c.colour.b) << c.line;
  }
}

TEST(AssetPack, EverySheetParsesAndNamesItsFramesInsideItsTexture) {
  for (const auto& sheet : resources::spriteSheets()) {
    SCOPED_TRACE(sheet.name);
    engine::ValueMap plist = engine::readPlistFile(kDir + sheet.name);
    // A fatal assertion ends the whole test, so sheets after an unreadable one are not looked at.
    // The EXPECT checks let the loop go on.
    ASSERT_FALSE(plist.empty()) << "missing or unreadable";
    const engine::Value& meta = plist["metadata"];
    EXPECT_EQ(meta["format"].asInt(), 2);
    EXPECT_EQ(meta["textureFileName"].asString(), sheet.texture);
    Size tex;
    // The size comes from the decoded picture, so the bounds check further down does not rely on
    // what the plist claims.
    ASSERT_TRUE(decodedSize(sheet.texture, tex)) << sheet.texture << ": " << IMG_GetError();
    int mw = 0, mh = 0;
    ASSERT_EQ(std::sscanf(meta["size"].asString().c_str(), "{%d,%d}", &mw, &mh), 2);
    EXPECT_EQ(mw, tex.w);
    EXPECT_EQ(mh, tex.h);

    const engine::ValueMap& frames = plist["frames"].asMap();
    // One studio file of the pair is enough to drop the generated-pack checks, since the plist and
    // the texture describe one layout.
    const bool generated = !studioFile(sheet.name) && !studioFile(sheet.texture);
    if (generated) {
      // With every catalogued name also found below, equal counts mean the plist has no extra
      // frames.
      EXPECT_EQ(frames.size(), sheet.frames.size());
    }
    for (const auto& f : sheet.frames) {
      SCOPED_TRACE(f.name);
      auto it = frames.find(f.name);
      ASSERT_NE(it, frames.end()) << "frame not in the plist";
      Rect r;
      ASSERT_TRUE(parseRect(it->second["frame"].asString(), r));
      // The far edges may touch the border: in a texture 100 wide, x 60 with w 40 passes and w 41
      // fails.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= tex.w && r.y + r.h <= tex.h) << "outside the texture";
      // A studio sheet only has to name every catalogued frame inside its texture. Its trimming
      // and logical sizes are its own.
      if (!generated) continue;
      // Trimmed: the kept part lies inside the logical size, which the sheet keeps.
      EXPECT_FALSE(it->second["rotated"].asBool(true));
      char expect[64];
      std::snprintf(expect, sizeof expect, "{%d,%d}", f.width, f.height);
      EXPECT_EQ(it->second["sourceSize"].asString(), expect);
      Rect kept;
      ASSERT_TRUE(parseRect(it->second["sourceColorRect"].asString(), kept));
      // The packed part and the kept part must be equally large, so trimming neither scales nor
      // turns the picture.
      EXPECT_EQ(kept.w, r.w);
      EXPECT_EQ(kept.h, r.h);
      EXPECT_TRUE(kept.x >= 0 && kept.y >= 0 && kept.x + kept.w <= f.width && kept.y + kept.h <= f.height);
      // The offset places the kept part there: its centre from the logical centre, y up.
      double ox = 0, oy = 0;
      // Example: a 100 x 80 frame keeps a 60 x 40 part at x 10, y 5. Its centre is 40 from the
      // left and 25 from the top, so the offset is 40 - 50 = -10 across and 40 - 25 = 15 up. Odd
      // sizes give halves, so the values are read as doubles.
      ASSERT_EQ(std::sscanf(it->second["offset"].asString().c_str(), "{%lf,%lf}", &ox, &oy), 2);
      EXPECT_DOUBLE_EQ(ox, kept.x + kept.w / 2.0 - f.width / 2.0);
      EXPECT_DOUBLE_EQ(oy, f.height / 2.0 - (kept.y + kept.h / 2.0));
    }
  }
}

TEST(AssetPack, EveryImageFileDecodesAtItsSize) {
  for (const auto& img : resources::imageFiles()) {
    Size s;
    ASSERT_TRUE(decodedSize(img.name, s)) << img.name << ": " << IMG_GetError();
    // The skip comes after decoding: a studio picture may have any size but must still be
    // readable.
    if (studioFile(img.name)) continue;
    EXPECT_EQ(s.w, img.width) << img.name;
    EXPECT_EQ(s.h, img.height) << img.name;
  }
}

TEST(AssetPack, EverySoundIsShortMonoWaveAndTheMusicLoops) {
  for (const auto& snd : resources::sounds()) {
    SCOPED_TRACE(snd.name);
    // The skip has to come before loading, because SDL_LoadWAV reads nothing but WAVE data.
    if (studioFile(snd.name)) continue;  // real recordings may be any format the mixer reads
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV((kDir + snd.name).c_str(), &wav, &buf, &len), nullptr) << SDL_GetError();
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.freq, 22050);
    // The length is in bytes, at two bytes per sample on one channel. At 22050 Hz, 441000 bytes
    // make 10 s, the shortest music accepted.
    double seconds = double(len) / 2.0 / wav.freq;
    if (snd.music) {
      EXPECT_GE(seconds, 10.0);
      EXPECT_LE(seconds, 20.0);
    } else {
      EXPECT_GT(seconds, 0.02);
      EXPECT_LT(seconds, 6.0);
    }
    // SDL_LoadWAV allocated the buffer, so it is released once per sound.
    SDL_FreeWAV(buf);
  }
  EXPECT_STREQ(resources::backgroundMusicFile(), "bg_music.mp3");
}

// WAVE bytes under the ".mp3" names play when loaded by content: effects with
// Mix_LoadWAV, the music with Mix_LoadMUS_RW (Mix_LoadMUS by path picks the
// MP3 decoder from the extension and refuses them).
TEST(AssetPack, TheMixerLoadsEveryEffectAndTheMusic) {
  // The mixer is opened only if the audio subsystem started. A machine without a sound device
  // skips the test instead of failing it.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    GTEST_SKIP() << "no audio device: " << SDL_GetError();
  }
  for (const auto& snd : resources::sounds()) {
    SCOPED_TRACE(snd.name);
    if (snd.music) {
      // The final 1 hands the file stream to the mixer, which closes it, so the test frees only
      // the music.
      Mix_Music* m = Mix_LoadMUS_RW(SDL_RWFromFile((kDir + snd.name).c_str(), "rb"), 1);
      EXPECT_NE(m, nullptr) << Mix_GetError();
      if (m) Mix_FreeMusic(m);
    } else {
      Mix_Chunk* c = Mix_LoadWAV((kDir + snd.name).c_str());
      EXPECT_NE(c, nullptr) << Mix_GetError();
      if (c) Mix_FreeChunk(c);
    }
  }
  // Effects and music are freed inside the loop, before the mixer closes, and the mixer closes
  // before the subsystem that owns its device.
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(AssetPack, ParticleDescriptionsHaveTheirKeysAndTexture) {
  const char* keys[] = {"duration", "maxParticles", "particleLifespan", "particleLifespanVariance", "angle",
                        "angleVariance", "speed", "speedVariance", "gravityx", "gravityy", "startColorRed",
                        "startColorGreen", "startColorBlue", "startColorAlpha", "finishColorRed",
                        "finishColorGreen", "finishColorBlue", "finishColorAlpha", "startParticleSize",
                        "startParticleSizeVariance", "finishParticleSize", "sourcePositionVariancex",
                        "sourcePositionVariancey", "emitterType", "blendFuncSource", "blendFuncDestination"};
  for (const auto& p : resources::particles()) {
    SCOPED_TRACE(p.name);
    engine::ValueMap m = engine::readPlistFile(kDir + p.name);
    ASSERT_FALSE(m.empty());
    // Uses find() because operator[] on a map would add the missing key and hide the gap.
    for (const char* k : keys) EXPECT_NE(m.find(k), m.end()) << k;
    // The fallback of -1 keeps a value that cannot be read from passing as the expected 0.
    EXPECT_EQ(m["emitterType"].asInt(-1), 0);
    EXPECT_GT(m["maxParticles"].asInt(), 0);
    EXPECT_EQ(m["textureFileName"].asString(), p.texture.name);
    Size s;
    ASSERT_TRUE(decodedSize(p.texture.name, s)) << IMG_GetError();
    EXPECT_EQ(s.w, p.texture.width);
  }
}

TEST(AssetPack, StudioFontIsNotGenerated) {
  EXPECT_STREQ(resources::labelFontFile(), "Gloria.ttf");
  // The catalogue names the font for labels but must not list it among the pack's files, as the
  // generator does not make it.
  for (const std::string& n : resources::allFileNames()) EXPECT_NE(n, "Gloria.ttf");
}

}  // namespace
