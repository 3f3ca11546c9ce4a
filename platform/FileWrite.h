// Writing a whole file so that it is either complete or not there.
#pragma once

#include <cstddef>
#include <string>

#include "platform/PlatformError.h"

namespace platform {

// Writes size bytes to fileName: into a new file beside it first, which is flushed to
// the disk and then renamed over the target, so a failed write leaves the old file (or
// none) and no half-written one. Throws PlatformError "Die Datei ... kann nicht
// geschrieben werden: reason" on failure.
void WriteFileReplacing(const std::string& fileName, const void* data, std::size_t size);

}  // namespace platform
