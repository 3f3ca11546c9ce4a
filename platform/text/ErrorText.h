// German reasons for the system's error codes, as the program's messages give them.
#pragma once

#include <string>

namespace platform {

// The reason for the error code err (an errno value) in German, Windows-1252, e.g.
// "Zugriff verweigert" for EACCES. A code without a German text gives "Systemfehler N".
std::string ErrorReason(int err);

// A file name as text for a message: the name is kept as the file system spells it
// (UTF-8), the messages are Windows-1252; a name that is valid UTF-8 is converted (a
// letter Windows-1252 lacks becomes "?"), any other name stays as it is.
std::string FileNameText(const std::string& fileName);

// The message for a file that cannot be read: "Die Datei NAME kann nicht gelesen
// werden: " and the reason for err, or "keine gew\xF6hnliche Datei" when err is 0.
std::string CannotReadMessage(const std::string& fileName, int err);

}  // namespace platform
