#pragma once
// The placeholder art's shared drawing vocabulary (palette, text, boards,
// buttons, coins, symbols, cards, light) and its registry of painters.
//
// A painter draws the pictures whose names match one of its patterns. The
// families of painters, one file each, are tried in the order Art.cpp lists
// them (reels, cards, buttons, icons, panels, screens, awards), and within a
// family in the order they are listed; the first painter with a matching
// pattern draws the picture. A new screen's pictures get painters in the family
// they belong to, or in a new family file added to that list. Frame counts come
// from the resource catalogue (lastFrame), so an animation follows its entry.
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen::art {

constexpr float kPi = 3.14159265f;

// Palette.
inline const Col kGold = rgb(255, 206, 64), kGoldLight = rgb(255, 244, 170), kGoldDark = rgb(176, 106, 18);
inline const Col kRed = rgb(196, 22, 40), kRedDark = rgb(92, 6, 24), kWine = rgb(60, 4, 30);
inline const Col kPurple = rgb(96, 24, 140), kPurpleDark = rgb(34, 6, 60), kMagenta = rgb(214, 40, 160);
inline const Col kGreen = rgb(40, 190, 60), kGreenDark = rgb(10, 90, 30), kBlue = rgb(30, 120, 230);
inline const Col kWhite = rgb(255, 255, 255), kBlack = rgb(0, 0, 0), kOutline = rgb(110, 0, 19);

inline float fw(const Canvas& c) { return (float)c.width(); }
inline float fh(const Canvas& c) { return (float)c.height(); }

// --- the registry ---------------------------------------------------------------

// What a painter is given: the picture's name and the numbers its pattern
// took, in order.
struct Match {
  const std::string& name;
  int a = 0, b = 0;
};

struct Painter {
  // Each a file name ("Coin.png"), a name with one or two %d
  // ("Gems_Animation_%d.png"), or a prefix ending in '*' ("Play_Auto_Round*").
  std::vector<const char*> patterns;
  void (*paint)(const Match&, Canvas&);
};

// Whether `name` matches `pattern` (as above); the numbers go to a and b.
bool matches(const char* pattern, const std::string& name, int& a, int& b);

// The families, in the files of the same name.
std::vector<Painter> reelPainters();
std::vector<Painter> cardPainters();
std::vector<Painter> buttonPainters();
std::vector<Painter> iconPainters();
std::vector<Painter> panelPainters();
std::vector<Painter> screenPainters();
std::vector<Painter> awardPainters();

// The last frame number of the animation whose frames `pattern` names (one %d),
// from the resource catalogue.
int lastFrame(const std::string& pattern);

// --- drawing ----------------------------------------------------------------------

Paint goldPaint(float y0, float y1);
Paint titleFill();
// Gold-outlined title text with a dark red rim.
void titleText(Canvas& c, const std::string& s, float cx, float cy, float maxW, float maxH);
void whiteText(Canvas& c, const std::string& s, float cx, float cy, float maxW, float maxH,
               Col outline = kOutline);
void board(Canvas& c, float x0, float y0, float x1, float y1, float r, Col top, Col bottom, float rim = 6);
void popupBoard(Canvas& c);
void pill(Canvas& c, float x0, float y0, float x1, float y1, Col base, const std::string& label, float textH = 0);
void roundButton(Canvas& c, float cx, float cy, float r, Col base, const std::string& label,
                 float textScale = 0.5f);
void coin(Canvas& c, float cx, float cy, float r, float squash = 1.f);
void gem(Canvas& c, float cx, float cy, float r, Col base);
void star(Canvas& c, float cx, float cy, float r, const Paint& p, float rot = 0, float inner = 0.45f);
void sparkle(Canvas& c, float cx, float cy, float r, Col col);
// Shine band sweeping across the opaque parts; t in [0, 1].
void shine(Canvas& c, float t, float strength = 0.65f);
// Fills `out` with frame `i` of `n` derived from `base`: pulse plus shine.
void pulseShine(Canvas& out, const Canvas& base, int i, int n, float pulse = 0.05f, float shineStrength = 0.6f);
// Per-thread cache of base pictures that several frames derive from.
const Canvas& cached(const std::string& key, int w, int h, const std::function<void(Canvas&)>& draw);

bool match1(const std::string& name, const char* pattern, int& a);
bool match2(const std::string& name, const char* pattern, int& a, int& b);
bool ends(const std::string& s, const char* suffix);
bool starts(const std::string& s, const char* prefix);

// Reel symbol `id` (1 to 12) at 150 x 142, with its caption unless `label` is false.
void drawSymbol(int id, Canvas& c, bool label = true);

// Suits: 1 spades, 2 clubs (black); 3 hearts, 4 diamonds (red).
void suitShape(Canvas& c, int suit, float cx, float cy, float s, const Paint& p);
Paint suitPaint(int suit, float y0, float y1);
void cardBack(Canvas& c, float x0, float y0, float x1, float y1);
void cardFace(Canvas& c, float x0, float y0, float x1, float y1, int kind);

// Marquee bulbs along a rounded frame inset by 13 px, chasing with t.
void marquee(Canvas& c, float t);
// A board with a pulsing outer glow and chasing bulbs.
void glowingFrameBoard(Canvas& c, float t, Col top, Col bottom);

void lightRays(Canvas& c, int count, Col col, float rot = 0);
void starField(Canvas& c, int count, unsigned seed);

}  // namespace assetgen::art
