#pragma once
// Text between the game (UTF-8) and Java (UTF-16). Java's "modified UTF-8"
// (NewStringUTF, GetStringUTFChars) differs from UTF-8 for NUL and for
// characters outside the BMP, and the VM may abort on bytes it does not
// expect, so texts cross as UTF-16. Bytes that are not UTF-8 and unpaired
// surrogates become U+FFFD; nothing is dropped silently or read past its end.
#include <cstddef>
#include <string>

namespace host {

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const char16_t* text, size_t length);
inline std::string Utf16ToUtf8(const std::u16string& text) { return Utf16ToUtf8(text.data(), text.size()); }

}  // namespace host
