// Windows-1252, the program's text encoding, and its conversions to and from UTF-8.
#include "platform/text/Cp1252.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80 ... 0x9F; 0 marks the unassigned ones.
constexpr std::array<std::uint32_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of a code point; false when there is none.
bool Windows1252Of(char32_t cp, char& out) {
  // These ranges have the same number in both encodings. Code points 0x80 ... 0x9F are controls
  // that no byte of the table stands for, so they go through the search below and end as false.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out = static_cast<char>(cp);
    return true;
  }
  for (int b = 0x80; b < 0xA0; ++b) {
    const std::uint32_t assigned = Cp1252ToUnicode(static_cast<unsigned char>(b));
    if (assigned != 0 && assigned == cp) {
      out = static_cast<char>(b);
      return true;
    }
  }
  return false;
}

// Decodes the UTF-8 sequence at text[i]: its code point and length; false for a
// malformed sequence (length then covers the bytes to skip).
bool DecodeUtf8At(const std::string& text, std::size_t i, char32_t& cp, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  // At least one byte is always consumed, so the callers' loops, which advance by length, come to
  // an end.
  length = 1;
  if (b0 < 0x80) {
    cp = b0;
    return true;
  }
  std::size_t need = 0;
  // C0 and C1 could only begin overlong forms, F5 and above only code points beyond U+10FFFF; a
  // stray continuation byte also ends in the last branch.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    cp = b0 & 0x07;
  } else {
    return false;
  }
  for (std::size_t k = 1; k < need; ++k) {
    if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
      // The byte that broke the sequence is not skipped: E2 82 41 gives length 2, and the 41 is
      // then decoded as "A".
      length = k;
      return false;
    }
    // Six bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  length = need;
  // Two-byte forms need no check for overlong ones, as leads from C2 give at least 0x80. A
  // sequence refused here is skipped whole.
  return !((need == 3 && cp < 0x800) || (need == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
           (cp >= 0xD800 && cp <= 0xDFFF));
}

}  // namespace

std::uint32_t Cp1252ToUnicode(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return Cp1252High[c - 0x80];
  return c;
}

bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    std::size_t length = 0;
    if (!DecodeUtf8At(text, i, cp, length)) return false;
    i += length;
  }
  return true;
}

std::string Utf8ToWindows1252Replacing(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    std::size_t length = 0;
    const bool valid = DecodeUtf8At(utf8, i, cp, length);
    i += length;
    // Dropped wherever it stands, not only at the start.
    if (valid && cp == 0xFEFF) continue;
    char c = '?';
    if (valid && !Windows1252Of(cp, c)) c = '?';
    out.push_back(c);
  }
  return out;
}

bool Utf8ToWindows1252(const std::string& utf8, std::string& out) {
  // Emptied before utf8 is read, so the two must not be the same string.
  out.clear();
  bool complete = true;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    std::size_t length = 0;
    const bool valid = DecodeUtf8At(utf8, i, cp, length);
    i += length;
    char c = 0;
    if (valid && Windows1252Of(cp, c))
      out.push_back(c);
    else
      complete = false;
  }
  return complete;
}

std::string Windows1252ToUtf8(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    char32_t cp = Cp1252ToUnicode(b);
    // Byte 0 truly maps to 0; for any other byte 0 means unassigned.
    if (cp == 0 && b != 0) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // 0xFC becomes C3 BC.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      // Three bytes are enough, since neither the table nor U+FFFD goes beyond 0xFFFF.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Bytes from 0x80 fall outside the range whether char is signed (negative) or unsigned (above
// "Z").
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

}  // namespace platform
