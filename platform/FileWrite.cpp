// The file writer on POSIX systems: unnamed temporary files (O_TMPFILE) that get their
// name by linkat, and the link rule of shared sticky folders.
#include "platform/FileWrite.h"

#include "platform/ErrorText.h"
#include "platform/Process.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace platform {

namespace {

// At most this many links are followed from one name, as the kernel does.
constexpr int MaxLinks = 40;

// Why a write failed, before the file's name is put in front.
struct WriteFailure {
  std::string reason;
};

[[noreturn]] void Fail(int err, const std::string& detail = {}) { throw WriteFailure{ErrorReason(err) + detail}; }

[[noreturn]] void Throw(const std::string& fileName, const WriteFailure& f) {
  throw CannotWriteError(fileName, f.reason);
}

// A descriptor that is closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now; returns the error of close, or 0.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd >= 0 && close(fd) != 0 ? errno : 0;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Runs the contents into fd; a lack of memory while producing them is a write error.
void Produce(int fd, const ContentSource& contents) {
  try {
    contents([fd](const void* data, std::size_t size) { WriteAll(fd, data, size); });
  } catch (const std::bad_alloc&) {
    Fail(ENOMEM);
  }
}

// A temporary file in a folder: unnamed where the file system allows it, else a short
// name, so that any name that can be created can also be written.
class TempFile {
 public:
  explicit TempFile(const std::string& folder, mode_t mode) {
    fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail(errno);
      name_ = (folder == "/" ? std::string() : folder) + "/.zgXXXXXX";
      fd_ = mkostemp(name_.data(), O_CLOEXEC);
      if (fd_ < 0) {
        name_.clear();
        Fail(errno);
      }
    }
    if (fchmod(fd_, mode) != 0) Fail(errno);
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!name_.empty()) unlink(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int Fd() const { return fd_; }

  // On the disk before it gets a name: a file reported as written is complete.
  void Flush() {
    if (fsync(fd_) != 0) Fail(errno);
  }

  // Gives the file the name target, which must not exist; returns 0 or the errno
  // (EEXIST when the name is taken). Never replaces anything.
  int LinkAs(const std::string& target) {
    if (name_.empty()) {
      char self[64];
      std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
      if (linkat(AT_FDCWD, self, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
      const int err = errno;
      if (err != ENOENT || access("/proc/self/fd", X_OK) == 0) return err;
      return linkat(fd_, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
    }
    if (link(name_.c_str(), target.c_str()) == 0) return 0;
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    // A file system without hard links: the short name moves, but never over a file.
    if (renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) return errno;
    name_.clear();
    return 0;
  }

  // Gives the file the name target, replacing what is there.
  void ReplaceAs(const std::string& target) {
    if (name_.empty()) {
      // An unnamed file cannot be renamed: it gets a short name first, for the moment
      // of the rename only.
      const std::string folder = FolderOf(target);
      for (int attempt = 0;; ++attempt) {
        std::string shortName = (folder == "/" ? std::string() : folder) + "/.zgXXXXXX";
        Descriptor probe(mkostemp(shortName.data(), O_CLOEXEC));
        if (probe.Get() < 0) Fail(errno);
        unlink(shortName.c_str());
        const int err = LinkAs(shortName);
        if (err == EEXIST && attempt < 100) continue;
        if (err != 0) Fail(err);
        name_ = shortName;
        break;
      }
    }
    if (std::rename(name_.c_str(), target.c_str()) != 0) Fail(errno);
    name_.clear();
  }

  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) != 0 ? errno : 0;
  }

 private:
  int fd_ = -1;
  std::string name_;  // empty for an unnamed file (or one that has its final name)
};

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The kernel's rule for shared folders (protected_symlinks): a link in a world-writable
// sticky folder is followed only when it belongs to the user or to the folder's owner.
void CheckMayFollow(const std::string& link, const struct stat& linkStat) {
  struct stat folder {};
  if (stat(FolderOf(link).c_str(), &folder) != 0) Fail(errno);
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  if (!shared || linkStat.st_uid == geteuid() || linkStat.st_uid == folder.st_uid) return;
  Fail(EACCES, " (eine Verkn\xFCpfung eines anderen Benutzers in einem gemeinsamen Ordner)");
}

enum class TargetKind { NewFile, Regular, Stream };

struct Target {
  TargetKind kind = TargetKind::NewFile;
  std::string path;  // the file to create or replace, or the name to open as a stream
  struct stat st {};
};

// Follows every link on the way to fileName as the kernel would, folders included, and
// applies the rule of shared folders to each; returns the path with its links resolved
// (its last part need not exist). reached is false when the walk ends at a link that
// only the kernel can follow (/proc/self/fd/N of a pipe reads "pipe:[...]"); the path is
// then fileName itself.
std::string FollowLinks(const std::string& fileName, bool& reached) {
  std::vector<std::string> todo;  // the parts still to go, the next one last
  const auto push = [&todo](const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      parts.push_back(path.substr(start, slash - start));
      start = slash + 1;
    }
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
  };
  const bool absolute = !fileName.empty() && fileName[0] == '/';
  std::string done = absolute ? "" : ".";  // the resolved part, without links
  push(fileName);
  reached = true;
  int links = 0;
  while (!todo.empty()) {
    const std::string part = std::move(todo.back());
    todo.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // The resolved part holds no links, so ".." takes its last folder away.
      const std::size_t slash = done.rfind('/');
      if (done == "." || (done.size() >= 2 && done.compare(done.size() - 2, 2, "..") == 0) ||
          slash == std::string::npos)
        done += "/..";
      else
        done.erase(slash);
      continue;
    }
    const std::string candidate = done + "/" + part;
    struct stat ls {};
    if (lstat(candidate.c_str(), &ls) != 0) {
      if (errno != ENOENT) Fail(errno);
      if (todo.empty()) return candidate;  // a new file, or what a link leads to
      reached = false;                     // a part only the kernel can resolve
      return fileName;
    }
    if (!S_ISLNK(ls.st_mode)) {
      done = candidate;
      continue;
    }
    if (++links > MaxLinks) Fail(ELOOP);
    CheckMayFollow(candidate, ls);
    std::string to(static_cast<std::size_t>(ls.st_size > 0 ? ls.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(candidate.c_str(), to.data(), to.size());
    if (n < 0) Fail(errno);
    to.resize(static_cast<std::size_t>(n));
    if (to.empty()) Fail(ENOENT);
    if (to[0] == '/') done = "";
    push(to);
  }
  return done.empty() ? "/" : done;
}

// Where fileName's contents go: its links are followed (by the rule of shared folders)
// to the file that is replaced, the place of a new file, or a stream.
Target Resolve(const std::string& fileName) {
  Target t;
  bool walked = false;  // the links were followed to the end
  const std::string path = FollowLinks(fileName, walked);
  struct stat st {};
  if (stat(fileName.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail(errno);
    // No file yet, or a link to none: the new file goes where the links lead, so a link
    // stays a link.
    t.kind = TargetKind::NewFile;
    t.path = path;
    return t;
  }
  t.st = st;
  if (S_ISDIR(st.st_mode)) Fail(EISDIR);
  if (S_ISBLK(st.st_mode)) throw WriteFailure{"keine gew\xF6hnliche Datei (ein Blockger\xE4t)"};
  if (S_ISREG(st.st_mode) && walked) {
    t.kind = TargetKind::Regular;
    t.path = path;
    return t;
  }
  // A pipe, a terminal, a device, or a file reached through a link that only the kernel
  // can follow: written as a stream.
  t.kind = TargetKind::Stream;
  t.path = fileName;
  return t;
}

void WriteStream(const std::string& name, const ContentSource& contents) {
  // Without a reader a pipe refuses at once instead of blocking the program.
  Descriptor fd(open(name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) Fail(errno, errno == ENXIO ? " (niemand liest aus der Pipe)" : "");
  const int flags = fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(errno);
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0) Fail(errno);
  if (S_ISREG(st.st_mode) && ftruncate(fd.Get(), 0) != 0) Fail(errno);
  Produce(fd.Get(), contents);
  if (const int err = fd.Close()) Fail(err);
}

void Replace(const std::string& fileName, const ContentSource& contents) {
  if (fileName.empty()) Fail(ENOENT);
  const Target t = Resolve(fileName);
  if (t.kind == TargetKind::Stream) {
    WriteStream(t.path, contents);
    return;
  }
  mode_t mode = NewFileMode();
  if (t.kind == TargetKind::Regular) {
    // A file that nobody may write, or that the user may not write, stays as it is.
    if (faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);
    if ((t.st.st_mode & 0222) == 0) Fail(EACCES, " (die Datei ist schreibgesch\xFCtzt)");
    mode = t.st.st_mode & 0777;
  }
  TempFile temp(FolderOf(t.path), mode);
  if (t.kind == TargetKind::Regular && (t.st.st_uid != geteuid() || t.st.st_gid != getegid())) {
    // The owner and group stay as far as the user may give the file to them (root may,
    // others only to a group of their own); otherwise the new file is the user's.
    if (fchown(temp.Fd(), t.st.st_uid, t.st.st_gid) != 0 &&
        fchown(temp.Fd(), static_cast<uid_t>(-1), t.st.st_gid) != 0) {
      // The new file stays the user's.
    }
    if (fchmod(temp.Fd(), mode) != 0) Fail(errno);
  }
  Produce(temp.Fd(), contents);
  temp.Flush();
  temp.ReplaceAs(t.path);
  if (const int err = temp.Close()) Fail(err);
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, const ContentSource& contents) {
  const FileBeingWritten writing;
  try {
    Replace(fileName, contents);
  } catch (const WriteFailure& f) {
    Throw(fileName, f);
  }
}

void WriteFileReplacing(const std::string& fileName, const void* data, std::size_t size) {
  WriteFileReplacing(fileName, [data, size](const ContentSink& put) { put(data, size); });
}

int WriteFileUnderFreeName(const std::function<std::string(int)>& nameOf, int first,
                           const ContentSource& contents) {
  const std::string firstName = nameOf(first);
  const FileBeingWritten writing;
  try {
    if (firstName.empty()) Fail(ENOENT);
    TempFile temp(FolderOf(firstName), NewFileMode());
    Produce(temp.Fd(), contents);
    temp.Flush();
    for (int n = first;; ++n) {
      const std::string name = n == first ? firstName : nameOf(n);
      const int err = temp.LinkAs(name);
      if (err == EEXIST && n < 0x7fffffff) continue;
      if (err != 0) Fail(err);
      if (const int closeErr = temp.Close()) Fail(closeErr);
      return n;
    }
  } catch (const WriteFailure& f) {
    Throw(firstName, f);
  }
}

void WriteStandardOutput(const void* data, std::size_t size) {
  try {
    WriteAll(STDOUT_FILENO, data, size);
  } catch (const WriteFailure& f) {
    Throw("-", f);
  }
}

}  // namespace platform
