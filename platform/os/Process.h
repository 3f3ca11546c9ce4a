// The process around the program: its standard descriptors and the signals that end it.
#pragma once

namespace platform {

// Opens the null device onto each of the standard descriptors 0, 1 and 2 that is
// closed, so that no file or display connection opened later takes its number (a
// message to stderr would otherwise go into it).
void OpenClosedStandardDescriptors();

// Whether the standard descriptor fd (0, 1 or 2) was closed when the program started,
// so that OpenClosedStandardDescriptors put the null device there: output meant for it
// has nowhere to go.
bool StandardDescriptorWasClosed(int fd);

// SIGINT, SIGTERM and SIGHUP end the program as a closed window does: the first of them
// makes the backends report Quit at their next wait (TerminationRequested). Should the
// program still run a second later (a display that does not answer, a blocking call),
// it ends there with RunStatus(); a file being written (or encoded) is finished first,
// but for no longer than HardEndSeconds after the signal, and a second signal ends the
// wait at once: that hard end removes the unfinished file and ends with status 1. A
// signal that is ignored at start (nohup) stays ignored. Installing again is harmless.
void WatchTerminationSignals();

// The line the hard end writes to stderr before it ends the program (copied; in the
// user's language, made before any signal can come).
void SetHardEndMessage(const char* text);

// How long after a termination signal a file being written may take to be finished.
inline constexpr int HardEndSeconds = 10;

// Marks the run as failed (a picture that could not be saved, a script that ended with
// a question open): whatever ends it from then on ends it with status 1.
void MarkRunFailed();

// Forgets an earlier failure (a new screen starts a new run).
void ResetRunFailed();

// The status a run ends with: 1 once it failed, else 0.
int RunStatus();

// Whether one of the termination signals arrived.
bool TerminationRequested();

// While on, a termination signal ends the program at once with status 0 (for waits
// that no event loop watches, such as reading a script from the standard input).
void EndAtOnceOnTermination(bool on);

// The file of a name of its own that is being written but not finished (a temporary
// file with a short name): name in the folder of the descriptor folderFd, which the hard
// end after a termination signal removes. At most one at a time; name is copied, and
// nullptr forgets it.
void SetUnfinishedFile(int folderFd, const char* name);

// Makes a private folder (mkdtemp: pattern ends in XXXXXX, mode 0700) for the files of
// a file being made, such as the workbook's temporary files: the hard end removes it
// with the files in it. It is registered with the signals that end the program blocked,
// so that no moment exists in which it is there but unknown to the hard end. Returns
// false (errno set) when it cannot be made. At most one at a time.
bool MakeUnfinishedFolder(char* pattern);

// Forgets the folder of MakeUnfinishedFolder (once it is removed).
void ForgetUnfinishedFolder();

// SIGPIPE and SIGXFSZ are ignored from here on, so that a write into a pipe whose
// reader has gone, or beyond the file-size limit (ulimit -f), fails with its error
// (EPIPE, EFBIG) and is reported as every other write error, instead of killing the
// program without a word.
void IgnoreWriteSignals();

// While an object of this class lives, a file is being written: the grace after a
// termination signal waits for it to be finished (up to the hard end).
class FileBeingWritten {
 public:
  FileBeingWritten();
  ~FileBeingWritten();
  FileBeingWritten(const FileBeingWritten&) = delete;
  FileBeingWritten& operator=(const FileBeingWritten&) = delete;
};

}  // namespace platform
