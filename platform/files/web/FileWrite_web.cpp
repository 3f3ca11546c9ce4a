// The one writer for every file in the browser and under node: the contents go into a
// temporary file beside the target, which takes the target's name only when complete,
// so a failed write leaves no half-written file; a target that is no regular file (a
// device, a pipe) is written to as a stream. The program's file system in the page
// is its own, read by nobody else; a complete file is handed to the page, which offers
// it as a download and removed (under node there is no page, and the file stays where
// it is).
#include "platform/files/FileWrite.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/text/ErrorText.h"

namespace {

// Hands the file to the page's zgSaveFile(name, bytes) when the page has one, and removes
// it from the program's file system then: the download holds it, and a hundred pictures
// would otherwise stay in the page's memory.
EM_JS(void, HandToPage, (const char* path), {
  if (typeof Module.zgSaveFile != "function") return;
  var name = UTF8ToString(path);
  Module.zgSaveFile(name.substring(name.lastIndexOf("/") + 1), FS.readFile(name));
  FS.unlink(name);
});

[[noreturn]] void Fail(const std::string& fileName, int err) {
  throw platform::CannotWriteError(fileName, platform::ErrorReason(err));
}

// Writes the contents to the open descriptor fd and closes it; throws for fileName.
void WriteAndClose(int fd, const std::string& fileName, const platform::ContentSource& contents) {
  try {
    contents([&](const void* data, std::size_t size) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0) {
          if (errno == EINTR) continue;
          Fail(fileName, errno);
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
      }
    });
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0) Fail(fileName, errno);
}

}  // namespace

namespace platform {

void WriteFileReplacing(const std::string& fileName, const void* data, std::size_t size) {
  WriteFileReplacing(fileName, [&](const ContentSink& put) { put(data, size); });
}

void WriteFileReplacing(const std::string& fileName, const ContentSource& contents) {
  if (fileName.empty()) Fail(fileName, ENOENT);
  // What is there and not a regular file (a device such as /dev/null, a pipe; also
  // behind a link) is written to as a stream, never replaced: under node the program's
  // files are the machine's, and a renamed file would take the device's place.
  struct stat st {};
  if (stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) Fail(fileName, EISDIR);
    const int fd = open(fileName.c_str(), O_WRONLY);
    if (fd < 0) Fail(fileName, errno);
    WriteAndClose(fd, fileName, contents);
    return;
  }
  const std::string temporary = fileName + ".zg-tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail(fileName, errno);
  try {
    WriteAndClose(fd, fileName, contents);
  } catch (...) {
    unlink(temporary.c_str());
    throw;
  }
  if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
    const int err = errno;
    unlink(temporary.c_str());
    Fail(fileName, err);
  }
  HandToPage(fileName.c_str());
}

int WriteFileUnderFreeName(const std::function<std::string(int)>& nameOf, int first,
                           const ContentSource& contents) {
  for (int n = first; n < std::numeric_limits<int>::max(); ++n) {
    const std::string name = nameOf(n);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      Fail(nameOf(first), errno);
    }
    try {
      WriteAndClose(fd, name, contents);
    } catch (...) {
      unlink(name.c_str());
      throw;
    }
    HandToPage(name.c_str());
    return n;
  }
  Fail(nameOf(first), EEXIST);
}

void WriteStandardOutput(const void* data, std::size_t size) {
  if (size > 0 && std::fwrite(data, 1, size, stdout) != size) Fail("-", errno);
  if (std::fflush(stdout) != 0) Fail("-", errno);
}

}  // namespace platform
