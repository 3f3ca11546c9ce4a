// Text files read as lines, and whether a file can be opened for reading.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The longest text file that is read as a page: a title page is a few KB.
inline constexpr std::size_t MaxTextFileBytes = std::size_t{1} << 20;

// Reads a text file of at most MaxTextFileBytes into lines without their line ends
// (CRLF, LF or a lone CR); a last line without a line end counts. Returns false when the
// file cannot be read, with errno telling why (0 for a file that is no regular file,
// such as a pipe; EFBIG for a longer file, or one that never ends, such as some files of
// /proc).
bool ReadTextLines(const std::string& fileName, std::vector<std::string>& lines);

// Whether the file can be opened for reading.
bool CanOpenForReading(const std::string& fileName);

}  // namespace platform
