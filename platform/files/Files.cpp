// System services for files and the process on POSIX systems.
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/text/ErrorText.h"

namespace platform {

namespace {

// Opens fileName read-only without blocking (a named pipe without a writer must not
// stop the program); -1 with errno set when that fails.
int OpenNonBlocking(const std::string& fileName) {
  if (fileName.empty()) {
    errno = ENOENT;
    return -1;
  }
  // O_NONBLOCK lets the open of a pipe without a writer return at once, and O_CLOEXEC keeps the
  // descriptor out of programs started by exec.
  return open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

}  // namespace

// The file is opened first and then examined through its descriptor, so kind and size belong to
// the very file that is read, even if the name is given to another one meanwhile.
ReadStatus ReadRegularFile(const std::string& fileName, std::uint64_t maxSize, std::vector<unsigned char>& data,
                           std::string& reason) {
  data.clear();
  const int fd = OpenNonBlocking(fileName);
  if (fd < 0) {
    // errno is kept aside because the calls that follow may change it, and put back last for
    // callers that report by errno.
    const int err = errno;
    reason = ErrorReason(err);
    errno = err;
    return ReadStatus::SystemError;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    reason = ErrorReason(err);
    close(fd);
    errno = err;
    return ReadStatus::SystemError;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return S_ISDIR(st.st_mode) ? ReadStatus::Directory : ReadStatus::NotRegular;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
    close(fd);
    return ReadStatus::TooLarge;
  }
  // The flag was needed only for opening; the reads below are ordinary blocking ones.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The file's own size, so that reading allocates no more than it holds.
  data.reserve(static_cast<std::size_t>(st.st_size));
  unsigned char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      reason = ErrorReason(err);
      close(fd);
      data.clear();
      errno = err;
      return ReadStatus::SystemError;
    }
    if (n == 0) break;
    // The limit is tested again because a file can grow after fstat or report size 0, as many in
    // /proc do. With maxSize 100000, a first piece of 65536 is kept and a second of 40000 would
    // make 105536: TooLarge. Exactly maxSize bytes are accepted.
    if (data.size() + static_cast<std::size_t>(n) > maxSize) {
      close(fd);
      data.clear();
      return ReadStatus::TooLarge;
    }
    data.insert(data.end(), buffer, buffer + n);
  }
  close(fd);
  return ReadStatus::Ok;
}

bool RegularFileReadable(const std::string& fileName) {
  const int fd = OpenNonBlocking(fileName);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

// No size is known beforehand, so only the running total guards the limit; empty input gives Ok
// with empty data.
ReadStatus ReadStandardInput(std::uint64_t maxSize, std::vector<unsigned char>& data, std::string& reason) {
  data.clear();
  unsigned char buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) return ReadStatus::Ok;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      reason = ErrorReason(err);
      data.clear();
      errno = err;
      return ReadStatus::SystemError;
    }
    if (data.size() + static_cast<std::size_t>(n) > maxSize) {
      data.clear();
      return ReadStatus::TooLarge;
    }
    data.insert(data.end(), buffer, buffer + n);
  }
}

// lstat looks at the link itself, where stat would already follow it. Every lstat failure counts
// as Missing, not only a name that does not exist.
FileKind ResolveForWriting(const std::string& fileName, std::string& target) {
  target = fileName;
  struct stat st {};
  if (lstat(fileName.c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISLNK(st.st_mode)) {
    // Given nullptr, realpath allocates the result with malloc, hence the free after copying.
    char* resolved = realpath(fileName.c_str(), nullptr);
    // A dangling link: the file is written in place of the link.
    if (!resolved) return FileKind::Missing;
    target = resolved;
    std::free(resolved);
    // Until here st describes the link; the tests below need the kind of the file it leads to.
    if (stat(target.c_str(), &st) != 0) return FileKind::Missing;
  }
  if (S_ISDIR(st.st_mode)) return FileKind::Directory;
  if (!S_ISREG(st.st_mode)) return FileKind::Other;
  return FileKind::Regular;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::string> args;
  // A null entry becomes an empty string, since a std::string must not be built from null, and
  // later arguments keep their positions.
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return args;
}

}  // namespace platform
