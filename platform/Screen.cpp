// Keyboard helpers shared by the screen backends, and the registry of the window backend.
#include "platform/Screen.h"

#include <cstdint>
#include <cstdlib>

#include "platform/Font.h"

namespace platform {

namespace {

// Turns key presses into control characters, converts text between UTF-8 and Windows-1252, and
// parses decimal and zoom numbers. Both UTF-8 to Windows-1252 converters look up their bytes
// through Windows1252Of, while DecodeUtf8At serves validation and the replacing converter; the
// strict converter decodes in its own loop. The only state kept here is this factory pointer,
// which is null until RegisterWindowScreen is called, and a later call replaces it.
ScreenFactory windowScreenFactory = nullptr;

// The Windows-1252 byte of a code point; false when there is none.
bool Windows1252Of(char32_t cp, char& out) {
  // These code points equal their byte. U+0080 to U+009F are left out because Windows-1252 puts
  // other characters on most of those bytes.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out = static_cast<char>(cp);
    return true;
  }
  // A reverse search through the table: U+20AC is found at byte 0x80. An unassigned byte yields 0
  // and must not match.
  for (int b = 0x80; b < 0xA0; ++b) {
    const std::uint32_t assigned = Cp1252ToUnicode(static_cast<unsigned char>(b));
    if (assigned != 0 && assigned == cp) {
      out = static_cast<char>(b);
      return true;
    }
  }
  return false;
}

}  // namespace

Key KeyOfChar(char c) {
  // Letters fold to upper case, so 'a' and 'A' both give the key with value 65.
  if (c >= 'a' && c <= 'z') return static_cast<Key>(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<Key>(c);
  if (c == '@' || c == '[' || c == '\\' || c == ']') return static_cast<Key>(c);
  return Key::None;
}

// Returns false, leaving ch as it was, when the key makes no control character.
bool ControlCharOfKey(Key key, ShiftState shift, char& ch) {
  if (shift & AltKey) return false;
  const bool ctrl = (shift & CtrlKey) != 0;
  switch (key) {
    case Key::Return:
      ch = ctrl ? 10 : 13;
      return true;
    case Key::Escape:
      ch = 27;
      return true;
    case Key::BackSpace:
      ch = ctrl ? 127 : 8;
      return true;
    case Key::Tab:
      if (ctrl) return false;
      ch = 9;
      return true;
    case Key::At:
    case Key::LeftBracket:
    case Key::BackSlash:
    case Key::RightBracket:
      if (!ctrl) return false;
      ch = static_cast<char>(static_cast<int>(key) - '@');  // 0, 27, 28, 29
      return true;
    default:
      break;
  }
  // Ctrl+Shift+2 gives NUL, like Ctrl+@; it has to be tested apart because the key is a digit.
  if (ctrl && (shift & ShiftKey) && key == KeyOfChar('2')) {
    ch = 0;
    return true;
  }
  const int k = static_cast<int>(key);
  if (ctrl && k >= 'A' && k <= 'Z') {
    // Ctrl+C gives 67 - 65 + 1 = 3.
    ch = static_cast<char>(k - 'A' + 1);
    return true;
  }
  return false;
}

namespace {

// Decodes the UTF-8 sequence at text[i]: its code point and length; false for a
// malformed sequence (length then covers the bytes to skip).
bool DecodeUtf8At(const std::string& text, std::size_t i, char32_t& cp, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  // At least 1 even on failure, so a caller that adds length always moves on.
  length = 1;
  if (b0 < 0x80) {
    cp = b0;
    return true;
  }
  std::size_t need = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, so two-byte sequences need no range check
  // below.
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
      // Only the bytes before the offending one are skipped: in E2 82 41 length becomes 2 and the
      // 41 is decoded next.
      length = k;
      return false;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  // An overlong form or surrogate is skipped whole: ED A0 80 decodes to 0xD800 and fails with
  // length 3.
  length = need;
  return !((need == 3 && cp < 0x800) || (need == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
           (cp >= 0xD800 && cp <= 0xDFFF));
}

}  // namespace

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
    // A byte order mark is dropped wherever it stands, not just at the start.
    if (valid && cp == 0xFEFF) continue;
    char c = '?';
    if (valid && !Windows1252Of(cp, c)) c = '?';
    out.push_back(c);
  }
  return out;
}

// Characters without a Windows-1252 byte and malformed sequences are left out, not replaced, and
// make the result false; out still holds the rest. Since out is cleared first, it must be a
// different string from utf8.
bool Utf8ToWindows1252(const std::string& utf8, std::string& out) {
  out.clear();
  bool complete = true;
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    int length = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      length = 1;
      cp = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
    } else {
      complete = false;  // a continuation byte without a lead, or an invalid lead
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      if (i + k >= n || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
        valid = false;
        length = k;  // resume at the byte that broke the sequence
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not characters.
    if (valid && ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                  (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      complete = false;
      i += length;
      continue;
    }
    char c = 0;
    if (Windows1252Of(cp, c))
      out.push_back(c);
    else
      complete = false;
    i += length;
  }
  return complete;
}

std::string Windows1252ToUtf8(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    char32_t cp = Cp1252ToUnicode(b);
    // An unassigned byte becomes the replacement character; the test of b keeps a real NUL byte as
    // NUL.
    if (cp == 0 && b != 0) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      // Three bytes are enough, as no Windows-1252 character lies above U+FFFF: 0x80 becomes
      // U+20AC, written E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Accepts digits with at most one point that has digits on both sides: "1.5" passes, while ".5",
// "5.", "-1" and "1e3" fail. The value is set only on success.
bool ParseDecimal(const std::string& text, double& value) {
  if (text.empty() || text.size() > 12) return false;
  bool point = false, digitBefore = false, digitAfter = false;
  for (char c : text) {
    if (c == '.') {
      if (point || !digitBefore) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      (point ? digitAfter : digitBefore) = true;
    } else {
      return false;
    }
  }
  // Checking the form beforehand keeps out what strtod alone would take, such as leading blanks,
  // "inf" or hexadecimal.
  if (!digitBefore || (point && !digitAfter)) return false;
  value = std::strtod(text.c_str(), nullptr);  // the nearest double; the C locale's point
  return true;
}

bool ParseZoom(const std::string& text, double& factor) {
  double v = 0;
  // Both limits are themselves allowed; factor keeps its old value on failure.
  if (!ParseDecimal(text, v) || v < MinZoom || v > MaxZoom) return false;
  factor = v;
  return true;
}

void RegisterWindowScreen(ScreenFactory factory) { windowScreenFactory = factory; }

ScreenFactory WindowScreenFactory() { return windowScreenFactory; }

}  // namespace platform
