// System services for files and the process on Windows: wide-character file names
// (UTF-8 inside the program), the executable's path, the command line.
#include "platform/files/Files.h"

#include <windows.h>
#include <shellapi.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "platform/files/win/WinText.h"
#include "platform/text/ErrorText.h"

namespace platform {

namespace {

// Closes a handle at the end of a scope.
struct HandleCloser {
  HANDLE h;
  ~HandleCloser() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// Opens fileName for reading, shared with every other user; folders open too (for the
// test what they are). A named pipe without a server fails at once rather than waits.
HANDLE OpenForReading(const std::string& fileName, DWORD access) {
  if (fileName.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(WideOfUtf8(fileName).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// errno for a Windows error, for the callers that report by errno (EIO when none is near).
void SetErrno(DWORD code) {
  const int err = ErrnoOfWindowsError(code);
  errno = err != 0 ? err : EIO;
}

bool IsFolder(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

ReadStatus ReadRegularFile(const std::string& fileName, std::uint64_t maxSize, std::vector<unsigned char>& data,
                           std::string& reason) {
  data.clear();
  HandleCloser file{OpenForReading(fileName, GENERIC_READ)};
  if (file.h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    // A folder opened for reading its contents as a file is refused with this code.
    const DWORD attributes =
        fileName.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(WideOfUtf8(fileName).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return ReadStatus::Directory;
    reason = WindowsErrorReason(err);
    SetErrno(err);
    return ReadStatus::SystemError;
  }
  if (GetFileType(file.h) != FILE_TYPE_DISK) return ReadStatus::NotRegular;
  if (IsFolder(file.h)) return ReadStatus::Directory;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.h, &size)) {
    const DWORD err = GetLastError();
    reason = WindowsErrorReason(err);
    SetErrno(err);
    return ReadStatus::SystemError;
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > maxSize) return ReadStatus::TooLarge;
  data.reserve(static_cast<std::size_t>(size.QuadPart));
  unsigned char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.h, buffer, sizeof buffer, &n, nullptr)) {
      const DWORD err = GetLastError();
      reason = WindowsErrorReason(err);
      SetErrno(err);
      data.clear();
      return ReadStatus::SystemError;
    }
    if (n == 0) break;
    if (data.size() + n > maxSize) {
      data.clear();
      return ReadStatus::TooLarge;
    }
    data.insert(data.end(), buffer, buffer + n);
  }
  return ReadStatus::Ok;
}

bool RegularFileReadable(const std::string& fileName) {
  HandleCloser file{OpenForReading(fileName, GENERIC_READ)};
  if (file.h == INVALID_HANDLE_VALUE) return false;
  return GetFileType(file.h) == FILE_TYPE_DISK && !IsFolder(file.h);
}

ReadStatus ReadStandardInput(std::uint64_t maxSize, std::vector<unsigned char>& data, std::string& reason) {
  data.clear();
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (in == nullptr || in == INVALID_HANDLE_VALUE) {
    reason = WindowsErrorReason(ERROR_INVALID_HANDLE);
    SetErrno(ERROR_INVALID_HANDLE);
    return ReadStatus::SystemError;
  }
  unsigned char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(in, buffer, sizeof buffer, &n, nullptr)) {
      const DWORD err = GetLastError();
      if (err == ERROR_BROKEN_PIPE) return ReadStatus::Ok;  // the writer has finished
      reason = WindowsErrorReason(err);
      SetErrno(err);
      data.clear();
      return ReadStatus::SystemError;
    }
    if (n == 0) return ReadStatus::Ok;
    if (data.size() + n > maxSize) {
      data.clear();
      return ReadStatus::TooLarge;
    }
    data.insert(data.end(), buffer, buffer + n);
  }
}

FileKind ResolveForWriting(const std::string& fileName, std::string& target) {
  target = fileName;
  if (fileName.empty()) return FileKind::Missing;
  const std::wstring wide = WideOfUtf8(fileName);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  HandleCloser file{OpenForReading(fileName, 0)};
  if (file.h == INVALID_HANDLE_VALUE) {
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return FileKind::Directory;
    return FileKind::Missing;
  }
  if (GetFileType(file.h) != FILE_TYPE_DISK) return FileKind::Other;
  if (IsFolder(file.h)) return FileKind::Directory;
  // A link (reparse point) is followed, so that the link stays a link.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD n =
          GetFinalPathNameByHandleW(file.h, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
      if (n == 0) break;
      if (n < path.size()) {
        path.resize(n);
        target = Utf8OfWide(path);
        break;
      }
      path.resize(n + 1);
    }
  }
  return FileKind::Regular;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // A program built for the window subsystem has no standard streams of its own: when
  // it was started from a console, its messages go there.
  if (GetStdHandle(STD_ERROR_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
  std::vector<std::string> args;
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) {
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return args;
  }
  for (int i = 0; i < n; ++i) args.push_back(Utf8OfWide(wide[i]));
  LocalFree(wide);
  return args;
}

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    if (n < path.size()) {
      path.resize(n);
      return Utf8OfWide(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace platform
