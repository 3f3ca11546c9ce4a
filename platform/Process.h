// The process around the program: its standard descriptors and the signals that end it.
#pragma once

namespace platform {

// Opens the null device onto each of the standard descriptors 0, 1 and 2 that is
// closed, so that no file or display connection opened later takes its number (a
// message to stderr would otherwise go into it).
void OpenClosedStandardDescriptors();

// SIGINT, SIGTERM and SIGHUP end the program as a closed window does: the first of them
// makes the backends report Quit at their next wait (TerminationRequested). Should the
// program still run a second later (a display that does not answer, a blocking call),
// it ends there with status 0; a file being written is finished first. A signal that is
// ignored at start (nohup) stays ignored. Installing again is harmless.
void WatchTerminationSignals();

// Whether one of the termination signals arrived.
bool TerminationRequested();

// While on, a termination signal ends the program at once with status 0 (for waits
// that no event loop watches, such as reading a script from the standard input).
void EndAtOnceOnTermination(bool on);

// While an object of this class lives, a file is being written: the second's grace
// after a termination signal waits for it to be finished.
class FileBeingWritten {
 public:
  FileBeingWritten();
  ~FileBeingWritten();
  FileBeingWritten(const FileBeingWritten&) = delete;
  FileBeingWritten& operator=(const FileBeingWritten&) = delete;
};

}  // namespace platform
