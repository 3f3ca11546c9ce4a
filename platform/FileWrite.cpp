// Whole-file writes through a temporary file beside the target.
#include "platform/FileWrite.h"

#include "platform/ErrorText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

void WriteFileReplacing(const std::string& fileName, const void* data, std::size_t size) {
  const auto fail = [&fileName](int err) {
    throw PlatformError("Die Datei " + fileName + " kann nicht geschrieben werden: " + ErrorReason(err));
  };
  std::string temp = fileName + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) fail(errno);
  // mkstemp creates the file for its owner only; give it the permissions a new file gets.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  int err = 0;
  while (done < size) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // On the disk before it gets its name: a file reported as written is complete.
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), fileName.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    fail(err);
  }
}

}  // namespace platform
