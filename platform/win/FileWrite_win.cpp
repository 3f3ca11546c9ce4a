// Whole-file writes on Windows: a temporary file beside the target, flushed to the disk
// and moved over the target only when complete.
#include "platform/FileWrite.h"

#include <windows.h>

#include <atomic>

#include "platform/win/WinText.h"

namespace platform {

namespace {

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

// A name for the temporary file beside fileName that no other file has: the process
// id and a counter.
std::wstring TemporaryName(const std::wstring& fileName, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  return fileName + L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(counter.fetch_add(1) + attempt) + L".tmp";
}

}  // namespace

void WriteFileReplacing(const std::string& fileName, const void* data, std::size_t size) {
  const auto fail = [&fileName](DWORD err) {
    throw PlatformError("Die Datei " + fileName + " kann nicht geschrieben werden: " + WindowsErrorReason(err));
  };
  if (fileName.empty()) fail(ERROR_INVALID_NAME);
  const std::wstring target = WideOfUtf8(fileName);
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A device (NUL, CON, a pipe) is written to as a stream: it has no place beside it.
  HANDLE existing = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    const DWORD type = GetFileType(existing);
    CloseHandle(existing);
    if (type != FILE_TYPE_DISK) {
      HANDLE stream = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
      if (stream == INVALID_HANDLE_VALUE) fail(GetLastError());
      const bool ok = WriteAll(stream, bytes, size);
      const DWORD err = GetLastError();
      CloseHandle(stream);
      if (!ok) fail(err);
      return;
    }
  }
  // A read-only file is not replaced: Windows refuses the move over it, Wine would not.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) fail(ERROR_ACCESS_DENIED);
  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = TemporaryName(target, attempt);
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE) fail(GetLastError());
  DWORD err = 0;
  if (!WriteAll(h, bytes, size)) err = GetLastError();
  // On the disk before it gets its name: a file reported as written is complete.
  if (err == 0 && !FlushFileBuffers(h)) err = GetLastError();
  if (!CloseHandle(h) && err == 0) err = GetLastError();
  if (err == 0 && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    err = GetLastError();
  if (err != 0) {
    DeleteFileW(temp.c_str());
    fail(err);
  }
}

}  // namespace platform
