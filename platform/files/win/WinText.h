// Text conversions and error texts for the Windows system functions.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

// UTF-8 to UTF-16 for the wide-character system functions (malformed bytes become U+FFFD).
std::wstring WideOfUtf8(const std::string& utf8);

// UTF-16 from the system to UTF-8.
std::string Utf8OfWide(const std::wstring& wide);

// The errno value nearest to a Windows error code (GetLastError); 0 when none is near.
int ErrnoOfWindowsError(DWORD code);

// The German reason for a Windows error code (GetLastError), as ErrorReason gives it
// for the matching errno value; "Windows-Fehler N" for a code without a German text.
std::string WindowsErrorReason(DWORD code);

}  // namespace platform
