// Windows-1252, the program's text encoding: its code points and its conversions to and
// from UTF-8, the encoding of the system's file names, messages and terminals.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode code point of a Windows-1252 byte (0 for the five unassigned bytes).
std::uint32_t Cp1252ToUnicode(unsigned char c);

// Converts UTF-8 text to Windows-1252. Characters that Windows-1252 cannot hold, and
// malformed sequences, are left out; returns false when anything was left out.
bool Utf8ToWindows1252(const std::string& utf8, std::string& out);

// Whether text is valid UTF-8 (no overlong forms, no surrogates, nothing beyond
// U+10FFFF); plain ASCII is.
bool IsValidUtf8(const std::string& text);

// Converts valid UTF-8 text to Windows-1252; a character that Windows-1252 lacks
// becomes "?", and a byte order mark (U+FEFF) is left out.
std::string Utf8ToWindows1252Replacing(const std::string& utf8);

// Converts Windows-1252 text to UTF-8 (the five unassigned bytes become U+FFFD).
std::string Windows1252ToUtf8(const std::string& text);

// The character, or the text, with the ASCII capitals A ... Z made small and every other
// byte kept (the letters of Windows-1252 and UTF-8 beyond ASCII too), whatever the C
// library's locale: options, extensions, keys and keywords in any case.
char AsciiLower(char c);
std::string AsciiLower(std::string text);

}  // namespace platform
