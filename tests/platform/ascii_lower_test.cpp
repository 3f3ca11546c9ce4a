// Tests of AsciiLower: only A ... Z change, each to its small letter.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Cp1252.h"

namespace platform {
namespace {

// The table covers whole strings, and the loop covers the single-character overload. Bytes from
// 0x80 up must pass unchanged: lowering Windows-1252 letters would also damage UTF-8 text, whose
// multi-byte sequences use the same byte values.
TEST(AsciiLower, LowersOnlyTheAsciiCapitals) {
  struct Case {
    const char* name;
    std::string text, lowered;
  };
  const Case cases[] = {
      {"an extension", "BILD.PNG", "bild.png"},
      {"the first and last capital", "AZ", "az"},
      {"the bytes beside them stay", "@[`{", "@[`{"},
      {"mixed case and digits", "Strg+F12", "strg+f12"},
      {"Windows-1252 capitals stay", "\xC4\xD6\xDC\xC0", "\xC4\xD6\xDC\xC0"},
      {"UTF-8 capitals stay", "\xC3\x84X", "\xC3\x84x"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AsciiLower(c.text), c.lowered);
  }
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const char want = b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : c;
    EXPECT_EQ(AsciiLower(c), want) << "byte " << b;
  }
}

}  // namespace
}  // namespace platform
