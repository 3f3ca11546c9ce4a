// The one writer for every file the program makes (pictures, tables).
//
// A regular target is replaced atomically: the contents go into an unnamed (or
// short-named) temporary file in the target's folder, which is flushed to the disk and
// then takes the target's name, with the target's permission bits. A target that is not
// a regular file (a pipe, a terminal, a character device, or a link leading to one) is
// written to directly as a stream and never replaced. A link in a world-writable sticky
// folder (like /tmp) is followed only when its owner is the user or the folder's owner,
// and a pipe there is written into only by the same rule; a file without write
// permission is refused. A name of a descriptor folder of /proc, however it is reached
// (/dev/fd/1, fd/1 from /proc/self, 1 from /proc/self/fd, a link into one), is written
// through that descriptor. A name that ends in "/" names a folder. A killed program
// leaves no temporary file.
//
// Every failure throws CannotWriteError, "Die Datei NAME kann nicht geschrieben werden:
// reason", with NAME as the caller gave it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/text/PlatformError.h"

namespace platform {

// Hands the next piece of a file's contents to the writer.
using ContentSink = std::function<void(const void* data, std::size_t size)>;
// Produces a file's contents piece by piece through the sink it is given.
using ContentSource = std::function<void(const ContentSink& put)>;

// Writes size bytes to fileName by the rules above.
void WriteFileReplacing(const std::string& fileName, const void* data, std::size_t size);

// The same with contents produced piece by piece, so that no copy of the whole file
// needs to be held in memory.
void WriteFileReplacing(const std::string& fileName, const ContentSource& contents);

// Writes the contents under the first name nameOf(n), n = first, first + 1, ..., under
// which nothing exists yet, and returns that n. The name is taken atomically: the file
// appears complete under it, and two programs writing at the same time never take the
// same name; nothing existing is ever replaced. Every nameOf(n) must lie in the same
// folder. A failure names nameOf(first).
int WriteFileUnderFreeName(const std::function<std::string(int)>& nameOf, int first,
                           const ContentSource& contents);

// Whether the last part of a file name is one of Windows's device names (CON, PRN, AUX,
// NUL, COM0 ... COM9, LPT0 ... LPT9, CONIN$, CONOUT$, in any case) with an extension,
// such as "nul.csv" or "COM1.xlsx": Windows opens the device instead of a file of that
// name, so the Windows writer refuses it. (The bare device name, "NUL" or "CON", is the
// device itself and written as a stream.)
inline bool IsWindowsDeviceNameWithExtension(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\:");
  const std::string last = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = last.find('.');
  if (dot == std::string::npos) return false;
  std::string stem = last.substr(0, dot);
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$")
    return true;
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         stem[3] >= '0' && stem[3] <= '9';
}

// Writes size bytes to the standard output as a stream.
void WriteStandardOutput(const void* data, std::size_t size);

}  // namespace platform
