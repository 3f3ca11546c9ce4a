// Standard descriptors and termination signals on POSIX systems.
#include "platform/Process.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace platform {

namespace {

volatile std::sig_atomic_t terminationRequested = 0;
volatile std::sig_atomic_t endAtOnce = 0;
volatile std::sig_atomic_t filesBeingWritten = 0;
volatile std::sig_atomic_t graceEnded = 0;

// The grace after the first termination signal, and the pause between looks while a
// file is being written.
constexpr long GraceMicros = 900000;
constexpr long RecheckMicros = 50000;

void ArmAlarm(long micros) {
  itimerval t{};
  t.it_value.tv_sec = micros / 1000000;
  t.it_value.tv_usec = micros % 1000000;
  setitimer(ITIMER_REAL, &t, nullptr);
}

void OnGraceEnd(int) {
  graceEnded = 1;
  if (filesBeingWritten > 0) {
    ArmAlarm(RecheckMicros);
    return;
  }
  _exit(0);
}

void OnTermination(int) {
  if (endAtOnce) _exit(0);
  if (!terminationRequested) {
    terminationRequested = 1;
    ArmAlarm(GraceMicros);
  }
}

}  // namespace

void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open takes the lowest free number, which is fd; anything else is moved there.
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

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
  if (on && terminationRequested) _exit(0);
}

FileBeingWritten::FileBeingWritten() { filesBeingWritten = filesBeingWritten + 1; }

FileBeingWritten::~FileBeingWritten() {
  filesBeingWritten = filesBeingWritten - 1;
  if (filesBeingWritten == 0 && graceEnded) _exit(0);
}

}  // namespace platform
