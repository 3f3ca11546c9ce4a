// The error type of the platform layer.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/text/ErrorText.h"
#include "platform/text/Translate.h"

namespace platform {

// A platform failure: a file that cannot be read or written, a broken picture.
class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& what) : std::runtime_error(what) {}
};

// A file that cannot be written: the message "Die Datei NAME kann nicht geschrieben
// werden: REASON" (Windows-1252 texts, translated), with the name and the reason also
// kept apart, so that a caller can put the message together in another encoding without
// taking it apart again.
class CannotWriteError : public PlatformError {
 public:
  static constexpr const char* Format = TrNoop("Die Datei %s kann nicht geschrieben werden: %s");

  CannotWriteError(const std::string& fileName, const std::string& reason)
      : PlatformError(TrFormat(Format, FileNameText(fileName).c_str(), reason.c_str())),
        fileName_(fileName),
        reason_(reason) {}

  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string fileName_;
  std::string reason_;
};

}  // namespace platform
