// Texts crossing to Java and back: UTF-8 and UTF-16 as a table, bad input
// included.
#include <gtest/gtest.h>

#include "host/jni/Utf16.h"

namespace {

TEST(Utf16, RoundTripsEveryPlaneAndReplacesWhatIsNotText) {
  const struct {
    std::string utf8;
    std::u16string utf16;
    std::string back;  // what the UTF-16 gives again
  } cases[] = {
      {"", u"", ""},
      {"Marigold", u"Marigold", "Marigold"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},  // NUL is kept
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
      {"\xE2\x82\xAC", u"\u20AC", "\xE2\x82\xAC"},
      {"\xF0\x9F\x8E\xB0", u"\U0001F3B0", "\xF0\x9F\x8E\xB0"},  // past the BMP: a surrogate pair
      {"\xFF" "a", u"\uFFFD" "a", "\xEF\xBF\xBD" "a"},            // not UTF-8
      {"\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"ab\xE2\x82", u"ab\uFFFD\uFFFD", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short at the end
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.utf8));
    EXPECT_EQ(host::Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(host::Utf16ToUtf8(c.utf16), c.back);
  }
  // Unpaired surrogates from Java.
  EXPECT_EQ(host::Utf16ToUtf8(std::u16string(u"x") + char16_t(0xD83C)), "x\xEF\xBF\xBD");
  EXPECT_EQ(host::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)) + u"y"), "\xEF\xBF\xBDy");
}

}  // namespace
