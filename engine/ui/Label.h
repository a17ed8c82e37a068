#pragma once
// Text drawn with a TrueType font.
//
//   auto l = Label::createWithTTF("0", "Gloria.ttf", 38);
//   l->setTextColor({255, 234, 74, 255});
//   l->enableOutline({110, 0, 19, 255}, 2);
//
// The text is rendered with SDL_ttf into a texture when it or its style
// changes (never per frame); setting the same text again costs nothing. The
// content size is the rendered bitmap's size — or the dimensions when both are
// given, or the wrap width by the text height when only a width is given — in
// every mode, headless included, so layout and hit tests see real sizes.
//
// Lines break at '\n'; with a wrap width they also break between words (a
// word wider than the line breaks between characters). An outline of width w
// grows the bitmap by 2*w in both directions; the fill is drawn over it.
//
// Fonts are looked up through FileUtils. A missing (or unreadable) font file falls back to a
// system font (Comic Neue Bold, then DejaVu Sans and a few other common paths), logged once per
// missing name. With no font at all the label still has an estimated size and
// draws nothing (logged once). Loaded fonts are shared per (file, size,
// outline, bold).
//
// The node colour (setColor, tint actions) multiplies the rendered text, the
// text colour is baked into the bitmap. The anchor defaults to the centre.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
 public:
  static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                     float fontSize, const Size& dimensions = Size(0, 0),
                                     TextHAlignment hAlign = TextHAlignment::Left,
                                     TextVAlignment vAlign = TextVAlignment::Top);
  // A named font of the system: resolved like a font file (falls back the same way).
  static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& font,
                                            float fontSize, const Size& dimensions = Size(0, 0),
                                            TextHAlignment hAlign = TextHAlignment::Left,
                                            TextVAlignment vAlign = TextVAlignment::Top) {
    return createWithTTF(text, font, fontSize, dimensions, hAlign, vAlign);
  }
  Label(const std::string& text, const std::string& fontFile, float fontSize,
        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);
  ~Label() override;

  const char* getTypeName() const override { return "Label"; }
  // Dumps: {"text", …}, {"font", …}.
  void describe(std::vector<std::pair<std::string, std::string>>& out) const override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }

  // Wrap width and box height (0: unbounded).
  void setDimensions(float width, float height);
  void setWidth(float width) { setDimensions(width, dimensions_.height); }
  const Size& getDimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextHAlignment a);
  void setVerticalAlignment(TextVAlignment a);
  void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
  void setAlignment(TextHAlignment h, TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  TextVAlignment getVerticalAlignment() const { return vAlign_; }

  void setTextColor(const Color4B& c);
  const Color4B& getTextColor() const { return textColor_; }
  // Outline of `width` pixels (design units) around every glyph; width <= 0
  // removes it.
  void enableOutline(const Color4B& color, int width = 1);
  void disableOutline() { enableOutline(outlineColor_, 0); }
  int getOutlineWidth() const { return outlineWidth_; }
  const Color4B& getOutlineColor() const { return outlineColor_; }
  void enableBold(bool on = true);
  bool isBold() const { return bold_; }

  void setTTFFont(const std::string& fontFile, float fontSize);
  const std::string& getFontFile() const { return fontFile_; }
  float getFontSize() const { return fontSize_; }
  // The font file actually used ("" when none could be loaded).
  const std::string& getResolvedFontPath() const { return resolvedFont_; }

  // The rendered text (null for empty text or without a font).
  Texture* getTexture() const { return texture_.get(); }
  // Number of renders so far (tests and benchmarks).
  unsigned getRenderCount() const { return renders_; }
  // Number of laid-out lines.
  size_t getLineCount() const { return lineCount_; }

  void draw(RenderContext& ctx, const Affine& world) override;

  // --- process-wide font settings ---
  // Fallback font files tried in order when a named font is missing; the
  // default list covers the usual Debian/Fedora/Arch locations.
  static void setFallbackFonts(const std::vector<std::string>& paths);
  static std::vector<std::string> defaultFallbackFonts();
  // Closes every cached font (tests; labels reopen what they need).
  static void purgeFontCache();

 private:
  void render();

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 12;
  Size dimensions_;
  TextHAlignment hAlign_ = TextHAlignment::Left;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  Color4B textColor_{255, 255, 255, 255};
  Color4B outlineColor_{0, 0, 0, 255};
  int outlineWidth_ = 0;
  bool bold_ = false;
  std::string resolvedFont_;
  RefPtr<Texture> texture_;
  unsigned renders_ = 0;
  size_t lineCount_ = 0;
};

}  // namespace engine
