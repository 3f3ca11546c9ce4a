// The process on Windows: the console's Ctrl+C, Ctrl+Break and close events end the
// program as SIGINT and SIGTERM do on Linux.
#include "platform/os/Process.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

namespace platform {

namespace {

std::atomic<bool> terminationRequested{false};
std::atomic<bool> endAtOnce{false};
std::atomic<int> filesBeingWritten{0};
std::atomic<bool> runFailed{false};

// Runs on a thread of its own that the system starts. The first event makes the
// backends report Quit; should the program still run a second later it ends there with
// the run's status, once no file is being written, and with status 1 when the writing
// has not finished HardEndSeconds after the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT: break;
    default: return FALSE;
  }
  if (endAtOnce) std::_Exit(RunStatus());
  if (terminationRequested.exchange(true)) return TRUE;
  Sleep(900);
  for (int waited = 900; filesBeingWritten > 0; waited += 50) {
    if (waited >= HardEndSeconds * 1000) std::_Exit(1);
    Sleep(50);
  }
  std::_Exit(RunStatus());
}

}  // namespace

// A program for the window subsystem has no standard streams to fill in; the C runtime
// gives the missing ones no number that a file could take.
void OpenClosedStandardDescriptors() {}

bool StandardDescriptorWasClosed(int) { return false; }

void WatchTerminationSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool TerminationRequested() { return terminationRequested; }

void EndAtOnceOnTermination(bool on) { endAtOnce = on; }

void MarkRunFailed() { runFailed = true; }

void ResetRunFailed() { runFailed = false; }

int RunStatus() { return runFailed ? 1 : 0; }

void SetUnfinishedFile(int, const char*) {}

bool MakeUnfinishedFolder(char*) { return false; }

void ForgetUnfinishedFolder() {}

void SetHardEndMessage(const char*) {}

void IgnoreWriteSignals() {}

FileBeingWritten::FileBeingWritten() { ++filesBeingWritten; }

FileBeingWritten::~FileBeingWritten() { --filesBeingWritten; }

}  // namespace platform
