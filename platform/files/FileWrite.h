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

// Writes size bytes to the standard output as a stream.
void WriteStandardOutput(const void* data, std::size_t size);

}  // namespace platform
