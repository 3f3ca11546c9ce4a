// System services: text files, the executable's path, process exit.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Reads a text file into lines without their line ends (CRLF, LF or a lone CR);
// a last line without a line end counts. Returns false when the file cannot be read,
// with errno telling why (0 for a file that is no regular file, such as a pipe).
bool ReadTextLines(const std::string& fileName, std::vector<std::string>& lines);

// Whether the file can be opened for reading.
bool CanOpenForReading(const std::string& fileName);

// The full path of the running executable.
std::string ExecutablePath();

}  // namespace platform
