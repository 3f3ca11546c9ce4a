// The file writer on POSIX systems. A name is walked part by part through descriptors
// (each part opened without following it), so that what is checked is what is written:
// a link is followed by the rule of shared sticky folders, a descriptor link of /proc
// (/dev/stdout, /dev/fd/N: a folder known as a descriptor folder by what it is) is
// written through the descriptor, and the last part is opened once. Regular files are replaced by unnamed temporary files (O_TMPFILE) that
// get their name by linkat.
#include "platform/files/FileWrite.h"

#include "platform/os/Process.h"
#include "platform/text/ErrorText.h"
#include "platform/text/Translate.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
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
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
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

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes everything; a descriptor in non-blocking mode (a pipe the caller made so) is
// waited for instead of failing when it is full.
void WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, -1) < 0 && errno != EINTR) Fail(errno);
        continue;
      }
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

// A short name for a temporary file in a folder, different at every call.
std::string ShortName() {
  static std::mt19937_64 random(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<std::uint64_t>(getpid()) << 32);
  static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = ".zg";
  std::uint64_t r = random();
  for (int i = 0; i < 8; ++i, r /= 62) name += digits[r % 62];
  return name;
}

// The reason for a file that cannot be made in a folder, with the folder where the user
// may not write there.
[[noreturn]] void FailInFolder(int err, const std::string& folder) {
  if (err == EACCES || err == EPERM || err == EROFS)
    Fail(err, TrFormat(" (im Ordner %s darf keine Datei angelegt werden)", FileNameText(folder).c_str()));
  Fail(err);
}

// A temporary file in a folder: unnamed where the file system allows it, else a short
// name, so that any name that can be created can also be written.
class TempFile {
 public:
  TempFile(int folder, const std::string& folderName, mode_t mode) : folder_(folder) {
    fd_ = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) FailInFolder(errno, folderName);
      for (int attempt = 0; fd_ < 0; ++attempt) {
        name_ = ShortName();
        fd_ = openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0 && (errno != EEXIST || attempt >= 100)) {
          name_.clear();
          FailInFolder(errno, folderName);
        }
      }
      SetUnfinishedFile(folder_, name_.c_str());
    }
    if (fchmod(fd_, mode) != 0) Fail(errno);
  }
  ~TempFile() {
    if (fd_ >= 0) close(fd_);
    if (!name_.empty()) {
      unlinkat(folder_, name_.c_str(), 0);
      SetUnfinishedFile(-1, nullptr);
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int Fd() const { return fd_; }

  // On the disk before it gets a name: a file reported as written is complete.
  void Flush() {
    if (fsync(fd_) != 0) Fail(errno);
  }

  // Gives the file the name target in the folder, which must not exist; returns 0 or
  // the errno (EEXIST when the name is taken). Never replaces anything.
  int LinkAs(const std::string& target) {
    if (name_.empty()) {
      char self[64];
      std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
      if (linkat(AT_FDCWD, self, folder_, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
      const int err = errno;
      if (err != ENOENT || access("/proc/self/fd", X_OK) == 0) return err;
      return linkat(fd_, "", folder_, target.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
    }
    if (linkat(folder_, name_.c_str(), folder_, target.c_str(), 0) == 0) return 0;
    if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    // A file system without hard links: the short name moves, but never over a file.
    if (renameat2(folder_, name_.c_str(), folder_, target.c_str(), RENAME_NOREPLACE) != 0) return errno;
    Forget();
    return 0;
  }

  // Gives the file the name target in the folder, replacing what is there.
  void ReplaceAs(const std::string& target) {
    if (name_.empty()) {
      // The name may be free: then the file takes it at once.
      const int err = LinkAs(target);
      if (err == 0) return;
      if (err != EEXIST) Fail(err);
      // An unnamed file cannot be renamed: it gets a short name of its own first (one
      // that nothing has, tried by linking it, so that no empty file is ever made), for
      // the moment of the rename only.
      for (int attempt = 0;; ++attempt) {
        const std::string shortName = ShortName();
        const int linkErr = LinkAs(shortName);
        if (linkErr == EEXIST && attempt < 100) continue;
        if (linkErr != 0) Fail(linkErr);
        name_ = shortName;
        SetUnfinishedFile(folder_, name_.c_str());
        break;
      }
    }
    if (renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) Fail(errno);
    Forget();
  }

  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) != 0 ? errno : 0;
  }

 private:
  void Forget() {
    name_.clear();
    SetUnfinishedFile(-1, nullptr);
  }

  int folder_;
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
void CheckMayFollow(int folder, const struct stat& linkStat) {
  struct stat st {};
  if (fstat(folder, &st) != 0) Fail(errno);
  const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
  if (!shared || linkStat.st_uid == geteuid() || linkStat.st_uid == st.st_uid) return;
  Fail(EACCES, Tr(" (eine Verkn\xFCpfung eines anderen Benutzers in einem gemeinsamen Ordner)"));
}

// The same rule for a pipe (the kernel's protected_fifos guards only a name that is
// created, and the writer never creates a pipe): another user's pipe in a shared folder
// is not written into, as it could hand the table to that user or stop the writer.
void CheckMayWriteFifo(int folder, const struct stat& fifoStat) {
  struct stat st {};
  if (fstat(folder, &st) != 0) Fail(errno);
  const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
  if (!shared || fifoStat.st_uid == geteuid() || fifoStat.st_uid == st.st_uid) return;
  Fail(EACCES, Tr(" (eine Pipe eines anderen Benutzers in einem gemeinsamen Ordner)"));
}

bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() <= 9 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The parts of a path between its slashes (empty ones included: "/a" is "", "a").
std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The inode of a proc file system's root.
constexpr ino_t ProcRootInode = 1;

// A folder the walk reached that is the descriptor folder of a process.
struct DescriptorFolder {
  bool found = false;
  bool own = false;    // this program's own descriptors
  Descriptor process;  // the process's folder (or its thread's), which holds fdinfo
};

// Whether folder is the descriptor folder of a process (PID/fd or PID/task/TID/fd of a
// proc file system), decided by what it is, not by how the walk spelled it ("/dev/fd",
// ".", "fd", a link into it): it lies in a proc file system, it is the "fd" of its parent,
// and that parent lies right below the file system's root, or is a thread's folder in the
// "task" folder of one that does. It is this program's own when that process's folder is
// the one the root's "self" leads to.
DescriptorFolder DescriptorFolderOf(int folder) {
  DescriptorFolder d;
  struct statfs fs {};
  if (fstatfs(folder, &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC) return d;
  struct stat here {
  }, named{};
  if (fstat(folder, &here) != 0) return d;
  const auto up = [](int fd) { return Descriptor(openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC)); };
  Descriptor parent = up(folder);
  if (parent.Get() < 0 || fstatat(parent.Get(), "fd", &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, here))
    return d;
  struct stat parentStat {
  }, aboveStat{}, rootStat{};
  Descriptor above = up(parent.Get());
  if (fstat(parent.Get(), &parentStat) != 0 || above.Get() < 0 || fstat(above.Get(), &aboveStat) != 0 ||
      aboveStat.st_dev != here.st_dev)
    return d;
  Descriptor root;
  struct stat processStat = parentStat;
  if (aboveStat.st_ino == ProcRootInode) {
    root = std::move(above);
    rootStat = aboveStat;
  } else {
    // A thread's folder: above is the "task" folder of the process's.
    Descriptor processFolder = up(above.Get());
    if (processFolder.Get() < 0 || fstatat(processFolder.Get(), "task", &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(named, aboveStat) || fstat(processFolder.Get(), &processStat) != 0)
      return d;
    root = up(processFolder.Get());
    if (root.Get() < 0 || fstat(root.Get(), &rootStat) != 0) return d;
  }
  if (rootStat.st_dev != here.st_dev || rootStat.st_ino != ProcRootInode) return d;
  struct stat self {};
  d.found = true;
  d.own = fstatat(root.Get(), "self", &self, 0) == 0 && SameFile(self, processStat);
  d.process = std::move(parent);
  return d;
}

// Where a name's contents go.
struct Target {
  enum class Kind { NewFile, Regular, Stream } kind = Kind::NewFile;
  Descriptor folder;  // NewFile, Regular: the folder of the last part
  std::string folderName;
  std::string name;       // NewFile, Regular: the last part
  struct stat st {};      // Regular: the file replaced
  Descriptor stream;      // Stream: open for writing
  bool truncate = false;  // Stream: a regular file opened anew, written from its start
};

// Whether another process's descriptor (its fdinfo in the process's folder) appends.
bool DescriptorAppends(int processFolder, const std::string& number) {
  Descriptor info(openat(processFolder, ("fdinfo/" + number).c_str(), O_RDONLY | O_CLOEXEC));
  if (info.Get() < 0) return false;
  char text[512];
  const ssize_t n = read(info.Get(), text, sizeof text - 1);
  if (n <= 0) return false;
  text[n] = '\0';
  const char* flags = std::strstr(text, "flags:");
  return flags && (std::strtol(flags + 6, nullptr, 8) & O_APPEND) != 0;
}

// The descriptor of a /proc descriptor link: this program's own descriptor is written
// through a copy of it (at its offset, appending where it appends); another program's is
// opened anew, appending where it appends, as a shell's redirection would.
Target DescriptorTarget(const DescriptorFolder& d, int folder, const std::string& part) {
  Target t;
  t.kind = Target::Kind::Stream;
  if (!AllDigits(part)) Fail(ENOENT);
  const int number = std::atoi(part.c_str());
  if (d.own) {
    if (number <= 2 && StandardDescriptorWasClosed(number))
      Fail(EBADF, Tr(" (der Datenstrom war beim Start des Programms geschlossen)"));
    const int flags = fcntl(number, F_GETFL);
    // A descriptor of the walk itself is none that the user gave the program.
    if (flags < 0 || (flags & O_PATH) != 0) Fail(EBADF);
    if ((flags & O_ACCMODE) == O_RDONLY) Fail(EBADF, Tr(" (der Datenstrom ist nur zum Lesen ge\xF6\x66\x66net)"));
    t.stream = Descriptor(fcntl(number, F_DUPFD_CLOEXEC, 3));
    if (t.stream.Get() < 0) Fail(errno);
    return t;
  }
  int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  if (DescriptorAppends(d.process.Get(), part)) flags |= O_APPEND;
  t.stream = Descriptor(openat(folder, part.c_str(), flags));
  if (t.stream.Get() < 0) Fail(errno);
  struct stat st {};
  if (fstat(t.stream.Get(), &st) != 0) Fail(errno);
  t.truncate = S_ISREG(st.st_mode) && (flags & O_APPEND) == 0;
  return t;
}

// Opens an existing file that is no regular file for writing as a stream: the very
// file that was looked at (through its O_PATH descriptor), without blocking on a pipe
// that nobody reads.
Descriptor OpenSpecial(int folder, const std::string& part, int pathFd, const struct stat& st) {
  if (S_ISBLK(st.st_mode)) throw WriteFailure{Tr("keine gew\xF6hnliche Datei (ein Blockger\xE4t)")};
  const int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", pathFd);
  Descriptor fd(open(self, flags));
  if (fd.Get() < 0 && errno == ENOENT && access("/proc/self/fd", X_OK) != 0) {
    // No /proc: the name is opened once more, without following a link, and must still
    // be the file looked at.
    fd = Descriptor(openat(folder, part.c_str(), flags | O_NOFOLLOW));
    struct stat now {};
    if (fd.Get() >= 0 && (fstat(fd.Get(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino))
      throw WriteFailure{Tr("die Datei wurde w\xE4hrend des \xD6\x66\x66nens ausgetauscht")};
  }
  if (fd.Get() < 0) {
    const int err = errno;
    if (err == ENXIO && S_ISFIFO(st.st_mode)) Fail(err, Tr(" (niemand liest aus der Pipe)"));
    if (err == ENXIO && S_ISCHR(st.st_mode) && major(st.st_rdev) == 5 && minor(st.st_rdev) == 0)
      Fail(err, Tr(" (das Programm hat kein Terminal)"));
    Fail(err);
  }
  // Written with blocking writes from here on: the descriptor is this program's own.
  const int fl = fcntl(fd.Get(), F_GETFL);
  if (fl < 0 || fcntl(fd.Get(), F_SETFL, fl & ~O_NONBLOCK) != 0) Fail(errno);
  return fd;
}

// Puts a path's parts onto todo, the first part last.
void PushParts(std::vector<std::string>& todo, const std::string& path) {
  const std::vector<std::string> parts = PartsOf(path);
  todo.insert(todo.end(), parts.rbegin(), parts.rend());
}

Descriptor OpenFolder(const char* path) {
  Descriptor fd(open(path, O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) Fail(errno);
  return fd;
}

// Walks fileName part by part, each opened without following it; links are followed as
// the kernel would, by the rule of shared folders. With wantFolder the name must lead
// to a folder, which becomes the target's folder.
Target Resolve(const std::string& fileName, bool wantFolder = false) {
  if (fileName.empty()) Fail(ENOENT);
  const bool absolute = fileName[0] == '/';
  Descriptor folder = OpenFolder(absolute ? "/" : ".");
  std::string done = absolute ? "" : ".";  // the walked path as text, without links
  std::vector<std::string> todo;
  PushParts(todo, fileName);
  int links = 0;
  while (!todo.empty()) {
    const std::string part = std::move(todo.back());
    todo.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      folder = Descriptor(openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (folder.Get() < 0) Fail(errno);
      const std::size_t slash = done.rfind('/');
      if (done == "." || (done.size() >= 2 && done.compare(done.size() - 2, 2, "..") == 0) ||
          slash == std::string::npos)
        done += "/..";
      else
        done.erase(slash);
      continue;
    }
    const bool last =
        std::all_of(todo.begin(), todo.end(), [](const std::string& p) { return p.empty() || p == "."; });
    // A name that ends in "/" (or "/.") names a folder, whatever its last part is.
    const bool folderOnly = wantFolder || !todo.empty();
    Descriptor fd(openat(folder.Get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) {
      if (errno == ENOENT && last && !folderOnly) {
        Target t;
        t.kind = Target::Kind::NewFile;
        t.folder = std::move(folder);
        t.folderName = done.empty() ? "/" : done;
        t.name = part;
        return t;
      }
      Fail(errno);
    }
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) Fail(errno);
    if (S_ISLNK(st.st_mode)) {
      const DescriptorFolder descriptors = DescriptorFolderOf(folder.Get());
      if (descriptors.found) {
        if (!last || folderOnly) Fail(ENOTDIR);
        return DescriptorTarget(descriptors, folder.Get(), part);
      }
      if (++links > MaxLinks) Fail(ELOOP);
      CheckMayFollow(folder.Get(), st);
      std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
      const ssize_t n = readlinkat(fd.Get(), "", to.data(), to.size());
      if (n < 0) Fail(errno);
      to.resize(static_cast<std::size_t>(n));
      if (to.empty()) Fail(ENOENT);
      if (to[0] == '/') {
        folder = OpenFolder("/");
        done = "";
      }
      PushParts(todo, to);
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      folder = std::move(fd);
      done += "/" + part;
      continue;
    }
    if (!last || folderOnly) Fail(ENOTDIR);
    Target t;
    t.folderName = done.empty() ? "/" : done;
    if (S_ISREG(st.st_mode)) {
      t.kind = Target::Kind::Regular;
      t.folder = std::move(folder);
      t.name = part;
      t.st = st;
      return t;
    }
    if (S_ISFIFO(st.st_mode)) CheckMayWriteFifo(folder.Get(), st);
    t.kind = Target::Kind::Stream;
    t.stream = OpenSpecial(folder.Get(), part, fd.Get(), st);
    return t;
  }
  // The name ends in a folder.
  if (!wantFolder) Fail(EISDIR);
  Target t;
  t.kind = Target::Kind::NewFile;
  t.folder = std::move(folder);
  t.folderName = done.empty() ? "/" : done;
  return t;
}

void WriteStream(Target& t, const ContentSource& contents) {
  if (t.truncate && ftruncate(t.stream.Get(), 0) != 0) Fail(errno);
  Produce(t.stream.Get(), contents);
  if (const int err = t.stream.Close()) Fail(err);
}

void Replace(const std::string& fileName, const ContentSource& contents) {
  Target t = Resolve(fileName);
  if (t.kind == Target::Kind::Stream) {
    WriteStream(t, contents);
    return;
  }
  mode_t mode = NewFileMode();
  if (t.kind == Target::Kind::Regular) {
    // A file that nobody may write, or that the user may not write, stays as it is.
    if (faccessat(t.folder.Get(), t.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) Fail(errno);
    if ((t.st.st_mode & 0222) == 0) Fail(EACCES, Tr(" (die Datei ist schreibgesch\xFCtzt)"));
    // In a shared folder only the file's owner (and the folder's) may replace it.
    struct stat folderStat {};
    if (fstat(t.folder.Get(), &folderStat) == 0 && (folderStat.st_mode & S_ISVTX) != 0 && geteuid() != 0 &&
        t.st.st_uid != geteuid() && folderStat.st_uid != geteuid())
      Fail(EPERM, Tr(" (die Datei eines anderen Benutzers in einem Ordner mit Sticky-Bit)"));
    mode = t.st.st_mode & 0777;
  }
  TempFile temp(t.folder.Get(), t.folderName, mode);
  if (t.kind == Target::Kind::Regular && (t.st.st_uid != geteuid() || t.st.st_gid != getegid())) {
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
  temp.ReplaceAs(t.name);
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
    if (firstName.empty() || BaseOf(firstName).empty()) Fail(ENOENT);
    const Target place = Resolve(FolderOf(firstName), true);
    TempFile temp(place.folder.Get(), place.folderName, NewFileMode());
    Produce(temp.Fd(), contents);
    temp.Flush();
    for (int n = first;; ++n) {
      const std::string name = BaseOf(n == first ? firstName : nameOf(n));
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
  const FileBeingWritten writing;
  try {
    if (StandardDescriptorWasClosed(STDOUT_FILENO))
      Fail(EBADF, Tr(" (die Standardausgabe war beim Start des Programms geschlossen)"));
    WriteAll(STDOUT_FILENO, data, size);
  } catch (const WriteFailure& f) {
    Throw("-", f);
  }
}

}  // namespace platform
