// Text conversions and error texts for the Windows system functions.
#include "platform/files/win/WinText.h"

#include <cerrno>

#include "platform/text/ErrorText.h"

namespace platform {

// Calls the system function twice, first to measure and then to fill. The explicit byte count
// keeps embedded NULs and leaves no terminator in the result.
std::wstring WideOfUtf8(const std::string& utf8) {
  // A length of 0 makes the system function fail, so empty text never reaches it.
  if (utf8.empty()) return std::wstring();
  // With no output buffer the call returns the UTF-16 units needed: the two bytes C3 A4 give n =
  // 1.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// Measures and fills like WideOfUtf8; here n counts bytes, so the single unit 00E4 gives 2.
std::string Utf8OfWide(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  // For CP_UTF8 the last two arguments, default character and its flag, must be null or the call
  // fails.
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

int ErrnoOfWindowsError(DWORD code) {
  int err = 0;
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: err = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: err = EACCES; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY: err = EBUSY; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: err = ENOSPC; break;
    case ERROR_WRITE_PROTECT: err = EROFS; break;
    case ERROR_FILENAME_EXCED_RANGE:
    // Despite its name, ERROR_BUFFER_OVERFLOW is the system's code for a file name that is too
    // long.
    case ERROR_BUFFER_OVERFLOW: err = ENAMETOOLONG; break;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER: err = EINVAL; break;
    case ERROR_NOT_SAME_DEVICE: err = EXDEV; break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: err = EEXIST; break;
    case ERROR_DIRECTORY: err = ENOTDIR; break;
    case ERROR_TOO_MANY_OPEN_FILES: err = EMFILE; break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: err = ENOMEM; break;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: err = EIO; break;
    case ERROR_BROKEN_PIPE:
    // ERROR_NO_DATA reports a pipe that is being closed, hence EPIPE.
    case ERROR_NO_DATA: err = EPIPE; break;
    case ERROR_NOT_SUPPORTED: err = EOPNOTSUPP; break;
    case ERROR_INVALID_HANDLE: err = EBADF; break;
    // Leaves err at 0, which WindowsErrorReason takes as no match.
    default: break;
  }
  return err;
}

std::string WindowsErrorReason(DWORD code) {
  const int err = ErrnoOfWindowsError(code);
  // Code 5 (access denied) becomes EACCES and gets its text from ErrorReason; code 1 is not listed
  // and gives "Windows-Fehler 1".
  return err != 0 ? ErrorReason(err) : "Windows-Fehler " + std::to_string(code);
}

}  // namespace platform
