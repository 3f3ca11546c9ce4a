// A preloaded library that plays a hostile or unusual system for the program:
//   ZG_SHIM_NO_TMPFILE=1   open and openat refuse O_TMPFILE (EOPNOTSUPP), as on NFS or SMB
//   ZG_SHIM_PAUSE_MS=N     a folder zg-xlsx-* is left alone for N ms once it is made, so
//                          that another user's watcher has all the time it wants
//   ZG_SHIM_SIGNAL=S       signal S (a number) is sent to the program ...
//   ZG_SHIM_SIGNAL_AT=W    ... when W happens: "mkdir" (a zg-xlsx-* folder has been made)
//                          or "fsync" (a file is about to be flushed to the disk)
//   ZG_SHIM_SIGNALS=K      ... K times in a row (default 1)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool NoTmpfile(int flags) {
  const char* v = std::getenv("ZG_SHIM_NO_TMPFILE");
  return v && *v == '1' && (flags & O_TMPFILE) == O_TMPFILE;
}

void SignalAt(const char* what) {
  const char* at = std::getenv("ZG_SHIM_SIGNAL_AT");
  const char* sig = std::getenv("ZG_SHIM_SIGNAL");
  if (!at || !sig || std::strcmp(at, what) != 0) return;
  const char* count = std::getenv("ZG_SHIM_SIGNALS");
  const int times = count ? std::atoi(count) : 1;
  for (int i = 0; i < times; ++i) kill(getpid(), std::atoi(sig));
}

void AfterFolder(const char* path) {
  if (!path || !std::strstr(path, "zg-xlsx-")) return;
  if (const char* ms = std::getenv("ZG_SHIM_PAUSE_MS")) {
    const long n = std::atol(ms);
    timespec t{n / 1000, (n % 1000) * 1000000L};
    nanosleep(&t, nullptr);
  }
  SignalAt("mkdir");
}

mode_t ModeArg(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// The open call named name with the leading arguments given, unless it asks for
// O_TMPFILE while the shim refuses that.
template <typename F, typename... Leading>
int OpenUnlessRefused(const char* name, int flags, mode_t mode, Leading... leading) {
  if (NoTmpfile(flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return Next<F>(name)(leading..., flags, mode);
}

}  // namespace

extern "C" {

// The mode argument is there only with O_CREAT or O_TMPFILE; each entry reads it itself.
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArg(flags, args);
  va_end(args);
  return OpenUnlessRefused<int (*)(const char*, int, ...)>("open", flags, mode, path);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArg(flags, args);
  va_end(args);
  return OpenUnlessRefused<int (*)(const char*, int, ...)>("open64", flags, mode, path);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArg(flags, args);
  va_end(args);
  return OpenUnlessRefused<int (*)(int, const char*, int, ...)>("openat", flags, mode, dir, path);
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArg(flags, args);
  va_end(args);
  return OpenUnlessRefused<int (*)(int, const char*, int, ...)>("openat64", flags, mode, dir, path);
}

int mkdir(const char* path, mode_t mode) {
  const int result = Next<int (*)(const char*, mode_t)>("mkdir")(path, mode);
  if (result == 0) AfterFolder(path);
  return result;
}

char* mkdtemp(char* pattern) {
  char* result = Next<char* (*)(char*)>("mkdtemp")(pattern);
  if (result) AfterFolder(result);
  return result;
}

int fsync(int fd) {
  SignalAt("fsync");
  return Next<int (*)(int)>("fsync")(fd);
}

}  // extern "C"
