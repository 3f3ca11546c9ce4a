// Standard descriptors and termination signals on POSIX systems.
#include "platform/os/Process.h"

#include <fcntl.h>
#include <pthread.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

volatile std::sig_atomic_t terminationRequested = 0;
volatile std::sig_atomic_t endAtOnce = 0;
volatile std::sig_atomic_t filesBeingWritten = 0;
volatile std::sig_atomic_t graceEnded = 0;
volatile std::sig_atomic_t rechecks = 0;
volatile std::sig_atomic_t runFailed = 0;
bool closedAtStart[3] = {false, false, false};

// The unfinished file that the hard end removes; set and cleared with the signals that
// end the program blocked, so that the handler never sees half a name.
volatile std::sig_atomic_t unfinishedSet = 0;
int unfinishedFolder = -1;
char unfinishedName[256];
volatile std::sig_atomic_t unfinishedFolderSet = 0;
char unfinishedFolderPath[4096];

// The grace after the first termination signal, the pause between looks while a file
// is being written, and how many looks there are before the hard end.
constexpr long GraceMicros = 900000;
constexpr long RecheckMicros = 50000;
constexpr long HardEndRechecks = (HardEndSeconds * 1000000L - GraceMicros) / RecheckMicros;

void ArmAlarm(long micros) {
  itimerval t{};
  t.it_value.tv_sec = micros / 1000000;
  t.it_value.tv_usec = micros % 1000000;
  setitimer(ITIMER_REAL, &t, nullptr);
}

// The write did not finish in time: what it left is removed, and the run failed.
// Removes the files of the folder and the folder, with async-signal-safe calls only.
void RemoveFolderNow(const char* path) {
#if defined(__linux__) && defined(SYS_getdents64)
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buffer[4096];
    for (;;) {
      const long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      bool removed = false;
      for (long at = 0; at < n;) {
        struct Entry {
          unsigned long long ino;
          long long off;
          unsigned short reclen;
          unsigned char type;
          char name[1];
        };
        const auto* e = reinterpret_cast<const Entry*>(buffer + at);
        at += e->reclen;
        if (e->name[0] == '.' && (e->name[1] == '\0' || (e->name[1] == '.' && e->name[2] == '\0'))) continue;
        removed = unlinkat(fd, e->name, 0) == 0 || removed;
      }
      // Removing entries moves the others: the listing starts again.
      if (removed) lseek(fd, 0, SEEK_SET);
    }
    close(fd);
  }
#endif
  rmdir(path);
}

char hardEndMessage[512];
volatile std::sig_atomic_t hardEndMessageLength = 0;

[[noreturn]] void HardEnd() {
  if (unfinishedSet) unlinkat(unfinishedFolder, unfinishedName, 0);
  if (unfinishedFolderSet) RemoveFolderNow(unfinishedFolderPath);
  if (hardEndMessageLength > 0 &&
      write(STDERR_FILENO, hardEndMessage, static_cast<std::size_t>(hardEndMessageLength)) < 0) {
    // Nowhere to say it.
  }
  _exit(1);
}

void OnGraceEnd(int) {
  graceEnded = 1;
  if (filesBeingWritten > 0) {
    if (rechecks >= HardEndRechecks) HardEnd();
    rechecks = rechecks + 1;
    ArmAlarm(RecheckMicros);
    return;
  }
  _exit(runFailed ? 1 : 0);
}

void OnTermination(int) {
  if (endAtOnce) _exit(runFailed ? 1 : 0);
  if (!terminationRequested) {
    terminationRequested = 1;
    ArmAlarm(GraceMicros);
    return;
  }
  // A second signal: nobody waits for a stalled write any longer.
  if (filesBeingWritten > 0) HardEnd();
}

// Blocks the termination signals and the alarm while it lives.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGALRM}) sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closedAtStart[fd] = true;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open takes the lowest free number, which is fd; anything else is moved there.
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

bool StandardDescriptorWasClosed(int fd) { return fd >= 0 && fd <= 2 && closedAtStart[fd]; }

void WatchTerminationSignals() {
  struct sigaction alarm {};
  alarm.sa_handler = OnGraceEnd;
  sigemptyset(&alarm.sa_mask);
  sigaction(SIGALRM, &alarm, nullptr);
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = OnTermination;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
  }
}

bool TerminationRequested() { return terminationRequested != 0; }

void EndAtOnceOnTermination(bool on) {
  endAtOnce = on ? 1 : 0;
  if (on && terminationRequested) _exit(RunStatus());
}

void MarkRunFailed() { runFailed = 1; }

void ResetRunFailed() { runFailed = 0; }

int RunStatus() { return runFailed ? 1 : 0; }

void SetUnfinishedFile(int folderFd, const char* name) {
  const SignalsBlocked blocked;
  unfinishedSet = 0;
  if (!name || std::strlen(name) >= sizeof unfinishedName) return;
  std::strcpy(unfinishedName, name);
  unfinishedFolder = folderFd;
  unfinishedSet = 1;
}

bool MakeUnfinishedFolder(char* pattern) {
  const SignalsBlocked blocked;
  unfinishedFolderSet = 0;
  if (std::strlen(pattern) >= sizeof unfinishedFolderPath) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (!mkdtemp(pattern)) return false;
  std::strcpy(unfinishedFolderPath, pattern);
  unfinishedFolderSet = 1;
  return true;
}

void ForgetUnfinishedFolder() {
  const SignalsBlocked blocked;
  unfinishedFolderSet = 0;
}

void SetHardEndMessage(const char* text) {
  const SignalsBlocked blocked;
  hardEndMessageLength = 0;
  if (!text) return;
  const std::size_t length = std::min(std::strlen(text), sizeof hardEndMessage);
  std::memcpy(hardEndMessage, text, length);
  hardEndMessageLength = static_cast<std::sig_atomic_t>(length);
}

void IgnoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

FileBeingWritten::FileBeingWritten() { filesBeingWritten = filesBeingWritten + 1; }

FileBeingWritten::~FileBeingWritten() {
  filesBeingWritten = filesBeingWritten - 1;
  if (filesBeingWritten == 0 && graceEnded) _exit(RunStatus());
}

}  // namespace platform
