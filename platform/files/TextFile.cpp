// System services: reading text files and testing files for reading.
#include "platform/files/TextFile.h"

#include <cerrno>

#include "platform/files/Files.h"

namespace platform {

bool ReadTextLines(const std::string& fileName, std::vector<std::string>& lines) {
  lines.clear();
  // A folder, a named pipe or a device is no text file: a device such as /dev/zero
  // could be read for ever.
  std::vector<unsigned char> data;
  std::string reason;
  switch (ReadRegularFile(fileName, MaxTextFileBytes, data, reason)) {
    case ReadStatus::Ok: break;
    case ReadStatus::SystemError: return false;  // errno tells why
    case ReadStatus::Directory: errno = EISDIR; return false;
    case ReadStatus::NotRegular: errno = 0; return false;
    case ReadStatus::TooLarge: errno = EFBIG; return false;
  }
  const std::string text(data.begin(), data.end());
  // A line ends at CR LF, LF or a lone CR; text after the last line end is a line too.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text, start, i - start);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text, start, text.size() - start);
  return true;
}

bool CanOpenForReading(const std::string& fileName) { return RegularFileReadable(fileName); }

}  // namespace platform
