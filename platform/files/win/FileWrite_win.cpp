// The one writer for every file on Windows: a temporary file beside the target, flushed
// to the disk and moved over the target only when complete (MoveFileExW); devices are
// written to as streams; wide-character names throughout.
#include "platform/files/FileWrite.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/files/win/WinText.h"
#include "platform/text/Translate.h"

namespace platform {

namespace {

[[noreturn]] void Fail(const std::string& fileName, DWORD err) {
  throw CannotWriteError(fileName, WindowsErrorReason(err));
}

// Writes all of size bytes to h; false with GetLastError set when that fails.
bool WriteAll(HANDLE h, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD n = 0;
    if (!WriteFile(h, bytes, chunk, &n, nullptr)) return false;
    bytes += n;
    size -= n;
  }
  return true;
}

// Hands the contents to h; on a failed write throws for fileName. The handle is the
// caller's to close and clean up after.
void WriteContents(HANDLE h, const std::string& fileName, const ContentSource& contents) {
  contents([&](const void* data, std::size_t size) {
    if (!WriteAll(h, static_cast<const unsigned char*>(data), size)) Fail(fileName, GetLastError());
  });
}

// A name for the temporary file beside fileName that no other file has: the process id
// and a counter.
std::wstring TemporaryName(const std::wstring& fileName) {
  static std::atomic<unsigned> counter{0};
  return fileName + L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter.fetch_add(1)) +
         L".tmp";
}

// Writes the contents into a new temporary file beside target, flushed to the disk;
// returns its name. Nothing is left behind on a failure.
std::wstring WriteTemporary(const std::wstring& target, const std::string& fileName,
                            const ContentSource& contents) {
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = TemporaryName(target);
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) Fail(fileName, GetLastError());
  try {
    WriteContents(h, fileName, contents);
  } catch (...) {
    CloseHandle(h);
    DeleteFileW(temp.c_str());
    throw;
  }
  DWORD err = 0;
  // On the disk before it gets its name: a file reported as written is complete.
  if (!FlushFileBuffers(h)) err = GetLastError();
  if (!CloseHandle(h) && err == 0) err = GetLastError();
  if (err != 0) {
    DeleteFileW(temp.c_str());
    Fail(fileName, err);
  }
  return temp;
}

// Whether target names an existing device (NUL, CON, a pipe): no regular file.
bool IsDevice(const std::wstring& target) {
  HANDLE existing = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(existing);
  CloseHandle(existing);
  return type != FILE_TYPE_DISK;
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, const void* data, std::size_t size) {
  WriteFileReplacing(fileName, [data, size](const ContentSink& put) { put(data, size); });
}

namespace {

// A device's name with an extension names no file Windows can make.
void CheckNoDeviceName(const std::string& fileName) {
  if (IsWindowsDeviceNameWithExtension(fileName))
    throw CannotWriteError(fileName, Tr("ein Ger\xE4tename von Windows (wie NUL, CON, AUX, COM1) ist auch mit "
                                        "einer Endung kein Dateiname"));
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, const ContentSource& contents) {
  if (fileName.empty()) Fail(fileName, ERROR_FILE_NOT_FOUND);
  CheckNoDeviceName(fileName);
  const std::wstring target = WideOfUtf8(fileName);
  // A device is written to as a stream: it has no place beside it.
  if (IsDevice(target)) {
    HANDLE stream = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (stream == INVALID_HANDLE_VALUE) Fail(fileName, GetLastError());
    try {
      WriteContents(stream, fileName, contents);
    } catch (...) {
      CloseHandle(stream);
      throw;
    }
    CloseHandle(stream);
    return;
  }
  // A read-only file is not replaced: Windows refuses the move over it, Wine would not.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    Fail(fileName, ERROR_ACCESS_DENIED);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    Fail(fileName, ERROR_ACCESS_DENIED);
  const std::wstring temp = WriteTemporary(target, fileName, contents);
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD err = GetLastError();
    DeleteFileW(temp.c_str());
    Fail(fileName, err);
  }
}

int WriteFileUnderFreeName(const std::function<std::string(int)>& nameOf, int first,
                           const ContentSource& contents) {
  const std::string firstName = nameOf(first);
  if (firstName.empty()) Fail(firstName, ERROR_FILE_NOT_FOUND);
  CheckNoDeviceName(firstName);
  const std::wstring temp = WriteTemporary(WideOfUtf8(firstName), firstName, contents);
  // MoveFileExW without replacing fails when the name exists: the name is taken
  // atomically, and nothing existing is replaced.
  for (int n = first;; ++n) {
    if (MoveFileExW(temp.c_str(), WideOfUtf8(nameOf(n)).c_str(), MOVEFILE_WRITE_THROUGH)) return n;
    const DWORD err = GetLastError();
    // A folder in the way is refused as access denied: it only takes its number.
    const bool taken = err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS ||
                       (err == ERROR_ACCESS_DENIED &&
                        GetFileAttributesW(WideOfUtf8(nameOf(n)).c_str()) != INVALID_FILE_ATTRIBUTES);
    if (!taken) {
      DeleteFileW(temp.c_str());
      Fail(firstName, err);
    }
    if (n == 0x7FFFFFFF) {
      DeleteFileW(temp.c_str());
      Fail(firstName, err);
    }
  }
}

void WriteStandardOutput(const void* data, std::size_t size) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  std::fflush(stdout);
  if (out == nullptr || out == INVALID_HANDLE_VALUE ||
      !WriteAll(out, static_cast<const unsigned char*>(data), size))
    Fail("-", out == nullptr || out == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : GetLastError());
}

}  // namespace platform
