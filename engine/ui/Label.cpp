/*
 * Turns text into a bitmap with SDL_ttf and draws it as one textured rectangle. A setter compares
 * first, stores the new value and calls render(), which takes fonts from the shared FontCache,
 * breaks and measures the lines, sets the node's size and blends outline and fill into a pixel
 * buffer for the texture. draw() only reads the result. The font cache and the buffer are shared
 * by all labels without a lock, so labels must be created and changed on one thread.
 */
#include "engine/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

bool fileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opened fonts per (path, pixel size, outline, bold) and resolved font names.
class FontCache {
 public:
  static FontCache& get() {
    static FontCache cache;
    return cache;
  }
  ~FontCache() { purge(); }

  // Starts SDL_ttf on first need. When something else had started it, ownsInit_ stays false and
  // purge() leaves it running.
  bool init() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
      logOnce("label:ttf-init", "label: text rendering unavailable: %s", TTF_GetError());
      return false;
    }
    ownsInit_ = true;
    return true;
  }

  // The font file for a name the game gives: the file itself when found,
  // otherwise the first fallback that exists ("" when none does).
  const std::string& resolve(const std::string& name) {
    // The answer is kept even when it is empty, so the search and its log line happen once per
    // name until purge().
    auto it = resolved_.find(name);
    if (it != resolved_.end()) return it->second;
    std::string path;
    FileUtils& fu = FileUtils::getInstance();
    if (!name.empty() && fu.isFileExist(name)) path = fu.fullPathForFilename(name);
    // A file that is there but is no font counts as missing.
    if (!path.empty() && fileExists(path) && !font(path, 12, 0, false)) path.clear();
    if (path.empty() || !fileExists(path)) {
      path.clear();
      for (const std::string& f : fallbacks_) {
        if (fileExists(f)) {
          path = f;
          break;
        }
      }
      if (path.empty())
        logOnce("label:nofont:" + name, "label: font %s not found and no fallback font installed; "
                "text is not drawn", name.c_str());
      else
        logOnce("label:fallback:" + name, "label: font %s not found; using %s", name.c_str(),
                path.c_str());
    }
    return resolved_.emplace(name, path).first->second;
  }

  TTF_Font* font(const std::string& path, int px, int outline, bool bold) {
    if (path.empty() || !init()) return nullptr;
    // Style and outline are set on the TTF_Font itself, so each combination needs its own handle;
    // sharing one would change how other labels measure and draw.
    auto key = std::make_tuple(path, px, outline, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) {
      logOnce("label:open:" + path, "label: cannot open font %s: %s", path.c_str(), TTF_GetError());
    } else {
      if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null, so the file is not opened again for this key before
    // purge().
    fonts_.emplace(key, f);
    return f;
  }

  // Fonts must be closed before TTF_Quit. Pointers handed out by font() dangle after this;
  // render() asks for them afresh each time, and the next font() call starts SDL_ttf again.
  void purge() {
    for (auto& kv : fonts_)
      if (kv.second) TTF_CloseFont(kv.second);
    fonts_.clear();
    resolved_.clear();
    if (ownsInit_) {
      TTF_Quit();
      ownsInit_ = false;
    }
  }

  std::vector<std::string> fallbacks_ = Label::defaultFallbackFonts();

 private:
  std::map<std::tuple<std::string, int, int, bool>, TTF_Font*> fonts_;
  std::map<std::string, std::string> resolved_;
  bool ownsInit_ = false;
};

// Byte length of the UTF-8 sequence starting with `c` (1 for stray bytes).
size_t utf8Len(unsigned char c) {
  // The first byte tells the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. Continuation bytes
  // and 0xF8 upward count as 1, so loops over broken text still advance.
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

size_t codepoints(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += utf8Len(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// Measures text: with a font through SDL_ttf, without one by an estimate.
struct Measure {
  TTF_Font* font = nullptr;
  float estimateSize = 12;
  int width(const std::string& s) const {
    if (s.empty()) return 0;
    if (font) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0) return w;
      return 0;
    }
    // About 0.55 of the size per code point: 3 characters at size 12 give 19.8, rounded up to 20.
    return static_cast<int>(std::ceil(codepoints(s) * estimateSize * 0.55f));
  }
};

// Cuts a word into chunks that fit maxW, one whole UTF-8 sequence at a time. Full chunks go to
// `out`; the last goes to `rest`, so the words after it can continue on the same line.
void splitWord(const std::string& word, int maxW, const Measure& m, std::vector<std::string>& out,
               std::string& rest) {
  std::string chunk;
  for (size_t i = 0; i < word.size();) {
    size_t n = std::min(utf8Len(static_cast<unsigned char>(word[i])), word.size() - i);
    std::string next = chunk + word.substr(i, n);
    // A chunk takes its first character whatever its width, so a line narrower than one glyph
    // still makes progress.
    if (!chunk.empty() && m.width(next) > maxW) {
      out.push_back(chunk);
      chunk = word.substr(i, n);
    } else {
      chunk = next;
    }
    i += n;
  }
  rest = chunk;
}

// Greedy line breaking, paragraph by paragraph; wrapW <= 0 breaks at newlines only. Text with n
// newlines gives at least n + 1 lines.
std::vector<std::string> layoutLines(const std::string& text, int wrapW, const Measure& m) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (wrapW <= 0) {
      lines.push_back(para);
    } else {
      std::string cur;
      size_t p = 0;
      bool any = false;
      while (p <= para.size()) {
        size_t sp = para.find(' ', p);
        std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
        std::string cand = cur.empty() ? word : cur + " " + word;
        if (m.width(cand) <= wrapW) {
          cur = cand;
        } else {
          if (!cur.empty()) {
            lines.push_back(cur);
            any = true;
          }
          // An overlong word starts on a new line and its tail becomes the current line. With room
          // for 4 equally wide characters, "ab cdefg k" gives "ab", "cdef", "g k".
          if (m.width(word) > wrapW) {
            std::vector<std::string> pieces;
            splitWord(word, wrapW, m, pieces, cur);
            lines.insert(lines.end(), pieces.begin(), pieces.end());
            any = any || !pieces.empty();
          } else {
            cur = word;
          }
        }
        if (sp == std::string::npos) break;
        p = sp + 1;
      }
      // An empty paragraph still yields a line, so blank lines keep their height. After a pushed
      // line, an empty rest (a trailing space that did not fit) adds none.
      if (!cur.empty() || !any) lines.push_back(cur);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// `src` (32-bit ARGB, as SDL_ttf renders) over `dst` (RGBA8, w x h) at (x, y),
// alpha scaled by `alpha`.
void blendOver(std::vector<uint8_t>& dst, int w, int h, SDL_Surface* src, int x, int y, uint8_t alpha) {
  if (!src) return;
  // Clips the source to the target, so text larger than its box is cut and not written outside
  // `dst`: with x = -3 the copy starts at source column 3.
  const int sx0 = std::max(0, -x), sx1 = std::min(src->w, w - x);
  const int sy0 = std::max(0, -y), sy1 = std::min(src->h, h - y);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  SDL_LockSurface(src);
  const uint8_t* sp = static_cast<const uint8_t*>(src->pixels);
  for (int sy = sy0; sy < sy1; ++sy) {
    const uint8_t* row = sp + size_t(sy) * size_t(src->pitch);
    uint8_t* d = &dst[(size_t(y + sy) * size_t(w) + size_t(x + sx0)) * 4];
    for (int sx = sx0; sx < sx1; ++sx, d += 4) {
      uint32_t px;
      std::memcpy(&px, row + size_t(sx) * 4, 4);
      const unsigned a8 = px >> 24;
      const unsigned sa = alpha == 255 ? a8 : a8 * alpha / 255;
      // Skipping zero alpha also keeps the divisor outA below from being zero.
      if (sa == 0) continue;
      const unsigned sr = (px >> 16) & 255u, sg = (px >> 8) & 255u, sb = px & 255u;
      const unsigned da = d[3];
      // Either nothing shows through or nothing lies underneath, so the source pixel is stored as
      // it is.
      if (sa == 255 || da == 0) {
        d[0] = uint8_t(sr); d[1] = uint8_t(sg); d[2] = uint8_t(sb); d[3] = uint8_t(sa);
        continue;
      }
      // Source-over for colours not multiplied by alpha. Source 200 at alpha 128 over 100 at alpha
      // 255: keep is 127, outA 255, result (25600 + 12700) / 255 = 150.
      const unsigned keep = da * (255 - sa) / 255;
      const unsigned outA = sa + keep;
      d[0] = uint8_t((sr * sa + d[0] * keep) / outA);
      d[1] = uint8_t((sg * sa + d[1] * keep) / outA);
      d[2] = uint8_t((sb * sa + d[2] * keep) / outA);
      d[3] = uint8_t(outA);
    }
  }
  SDL_UnlockSurface(src);
}

// The caller frees the surface. Null comes back for an empty line or a failure, and blendOver
// ignores it. The colour is rendered opaque because blendOver applies its alpha.
SDL_Surface* renderLine(TTF_Font* f, const std::string& s, const Color4B& c) {
  if (!f || s.empty()) return nullptr;
  SDL_Surface* raw = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
  if (!raw || raw->format->format == SDL_PIXELFORMAT_ARGB8888) return raw;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return conv;
}

}  // namespace

std::vector<std::string> Label::defaultFallbackFonts() {
  // First a casual, hand-lettered face (Debian's fonts-comic-neue) so text
  // reads like a game's; then the plain sans faces of the usual distributions.
  return {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
          "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
          "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
          "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};
}

// The purge also forgets resolved names, so the new list applies to the next lookup. Labels
// already rendered keep their texture until they render again.
void Label::setFallbackFonts(const std::vector<std::string>& paths) {
  FontCache::get().purge();
  FontCache::get().fallbacks_ = paths;
}

void Label::purgeFontCache() { FontCache::get().purge(); }

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                   float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                   TextVAlignment vAlign) {
  return RefPtr<Label>(new Label(text, fontFile, fontSize, dimensions, hAlign, vAlign));
}

Label::Label(const std::string& text, const std::string& fontFile, float fontSize,
             const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign)
    : text_(text), fontFile_(fontFile), fontSize_(fontSize), dimensions_(dimensions),
      hAlign_(hAlign), vAlign_(vAlign) {
  setAnchorPoint({0.5f, 0.5f});
  render();
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  render();
}

void Label::setDimensions(float width, float height) {
  // Negative sides become 0 (unbounded) before the comparison, so repeating a negative width does
  // not render again.
  Size d(std::max(0.0f, width), std::max(0.0f, height));
  if (d == dimensions_) return;
  dimensions_ = d;
  render();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
  if (a == hAlign_) return;
  hAlign_ = a;
  render();
}

void Label::setVerticalAlignment(TextVAlignment a) {
  if (a == vAlign_) return;
  vAlign_ = a;
  render();
}

// Stores both before rendering, so changing both costs one render instead of two.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == hAlign_ && v == vAlign_) return;
  hAlign_ = h;
  vAlign_ = v;
  render();
}

void Label::setTextColor(const Color4B& c) {
  if (c == textColor_) return;
  textColor_ = c;
  render();
}

void Label::enableOutline(const Color4B& color, int width) {
  width = std::max(0, std::min(width, 64));
  if (color == outlineColor_ && width == outlineWidth_) return;
  outlineColor_ = color;
  outlineWidth_ = width;
  render();
}

void Label::enableBold(bool on) {
  if (on == bold_) return;
  bold_ = on;
  render();
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
  if (fontFile == fontFile_ && fontSize == fontSize_) return;
  fontFile_ = fontFile;
  fontSize_ = fontSize;
  render();
}

void Label::render() {
  ++renders_;
  FontCache& cache = FontCache::get();
  resolvedFont_ = cache.resolve(fontFile_);
  // Fonts are opened at whole sizes: 37.5 becomes 38. Sizes are held to 1..1000, and NaN or
  // infinity becomes 12.
  const float size = std::isfinite(fontSize_) ? std::min(std::max(fontSize_, 1.0f), 1000.0f) : 12.0f;
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  const int o = outlineWidth_;
  TTF_Font* fill = cache.font(resolvedFont_, px, 0, bold_);
  TTF_Font* stroke = o > 0 ? cache.font(resolvedFont_, px, o, bold_) : nullptr;

  Measure m{fill, size};
  const int boxW = static_cast<int>(std::ceil(std::min(dimensions_.width, 1e5f)));
  const int boxH = static_cast<int>(std::ceil(std::min(dimensions_.height, 1e5f)));
  std::vector<std::string> lines;
  // The outline takes o pixels on both sides, so a box of 200 with outline 2 wraps at 196. The
  // floor of 1 matters because 0 would turn wrapping off.
  if (!text_.empty()) lines = layoutLines(text_, boxW > 0 ? std::max(1, boxW - 2 * o) : 0, m);
  lineCount_ = lines.size();

  const int fontH = fill ? TTF_FontHeight(fill) : static_cast<int>(std::ceil(size * 1.2f));
  const int skip = fill ? TTF_FontLineSkip(fill) : fontH;
  std::vector<int> widths;
  int maxW = 0;
  for (const std::string& l : lines) {
    widths.push_back(m.width(l));
    maxW = std::max(maxW, widths.back());
  }
  const int textW = lines.empty() ? 0 : maxW + 2 * o;
  // Lines advance by `skip` and the last needs its full height: 3 lines, skip 30, height 28,
  // outline 2 give 60 + 28 + 4 = 92.
  const int textH = lines.empty() ? 0 : int(lines.size() - 1) * skip + fontH + 2 * o;
  constexpr int kMaxSide = 8192;
  int w = boxW > 0 ? boxW : textW;
  int h = boxH > 0 ? boxH : textH;
  if (w > kMaxSide || h > kMaxSide) {
    logOnce("label:huge", "label: text bitmap %dx%d cut to at most %d pixels a side", w, h, kMaxSide);
    w = std::min(w, kMaxSide);
    h = std::min(h, kMaxSide);
  }
  // Set before the early return, so a label without a font still has its estimated size.
  Node::setContentSize(Size(float(w), float(h)));

  // Cleared first, so that the return below does not leave the old text on screen.
  texture_ = nullptr;
  if (!fill || lines.empty() || w <= 0 || h <= 0) return;
  // One scratch bitmap reused by every label (labels render on the main thread).
  static std::vector<uint8_t> pixels;
  pixels.assign(size_t(w) * size_t(h) * 4, 0);
  int top = 0;
  // Goes negative when the text is taller than the box: h 50 and textH 92 give -21, and blendOver
  // cuts both ends.
  if (vAlign_ == TextVAlignment::Center) top = (h - textH) / 2;
  if (vAlign_ == TextVAlignment::Bottom) top = h - textH;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int lineW = widths[i] + 2 * o;
    int x = 0;
    if (hAlign_ == TextHAlignment::Center) x = (w - lineW) / 2;
    if (hAlign_ == TextHAlignment::Right) x = w - lineW;
    const int y = top + int(i) * skip;
    if (stroke) {
      SDL_Surface* s = renderLine(stroke, lines[i], outlineColor_);
      blendOver(pixels, w, h, s, x, y, outlineColor_.a);
      if (s) SDL_FreeSurface(s);
    }
    SDL_Surface* s = renderLine(fill, lines[i], textColor_);
    // The outlined surface is o pixels larger on each side, so the fill is shifted by o to sit
    // inside it.
    blendOver(pixels, w, h, s, x + o, y + o, textColor_.a);
    if (s) SDL_FreeSurface(s);
  }
  texture_ = Texture::createFromRGBA(pixels.data(), w, h, "label:" + text_.substr(0, 32));
  // Above 4 MiB the memory is given back; clear() would keep the capacity.
  if (pixels.capacity() > (size_t(4) << 20)) std::vector<uint8_t>().swap(pixels);
}

void Label::describe(std::vector<std::pair<std::string, std::string>>& out) const {
  out.emplace_back("text", text_);
  out.emplace_back("font", fontFile_);
}

void Label::draw(RenderContext& ctx, const Affine& world) {
  if (!texture_) return;
  const Size& cs = getContentSize();
  const Color3B& c = getColor();
  // Texture coordinates 0 to 1 cover the whole bitmap, which render() made the size it gave the
  // node.
  ctx.drawTexture(world, Rect(0, 0, cs.width, cs.height), texture_.get(), Rect(0, 0, 1, 1),
                  Color4B(c.r, c.g, c.b, getVisitOpacity()));
}

}  // namespace engine
