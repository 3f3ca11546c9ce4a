// Reasons for errno values, in German or translated.
#include "platform/text/ErrorText.h"

#include <cerrno>

#include "platform/text/Cp1252.h"
#include "platform/text/Translate.h"

namespace platform {

// Turns errno values and file names into Windows-1252 text for messages. CannotReadMessage joins
// the two, taking the reason from ErrorReason and the name from FileNameText. The fixed texts go
// through Tr or TrFormat on each call, so they follow the language in force at that moment. The
// error code is passed in rather than read from errno, so a caller has to save it before other
// calls change it.
std::string ErrorReason(int err) {
  switch (err) {
    case EACCES: return Tr("Zugriff verweigert");
    case EPERM: return Tr("Vorgang nicht erlaubt");
    case ENOENT: return Tr("Datei oder Ordner nicht gefunden");
    case ENOTDIR: return Tr("ein Teil des Pfades ist kein Ordner");
    case EISDIR: return Tr("ist ein Ordner");
    case EEXIST: return Tr("Datei existiert bereits");
    case ENOSPC: return Tr("kein Speicherplatz mehr auf dem Datentr\xE4ger");
#ifdef EDQUOT
    // The octal escape ends after three digits; a hex escape would also take the following "b" as
    // a digit.
    case EDQUOT: return Tr("Speicherkontingent \374berschritten");
#endif
    case EROFS: return Tr("Dateisystem ist schreibgesch\xFCtzt");
    case EFBIG: return Tr("Datei zu gro\xDF");
    case ENAMETOOLONG: return Tr("Dateiname zu lang");
    case ELOOP: return Tr("zu viele symbolische Verkn\xFCpfungen");
    // EMFILE is the limit of the process and ENFILE that of the whole system; both give the same
    // text.
    case EMFILE:
    case ENFILE: return Tr("zu viele offene Dateien");
    case ENOMEM: return Tr("nicht gen\xFCgend Speicher");
    case EIO: return Tr("Ein-/Ausgabefehler");
    case EBUSY: return Tr("Ger\xE4t oder Datei belegt");
    case ETXTBSY: return Tr("Datei wird gerade ausgef\xFChrt");
    case EXDEV: return Tr("Umbenennen \374ber Dateisystemgrenzen nicht m\xF6glich");
    case EINVAL: return Tr("ung\xFCltiges Argument");
    case EBADF: return Tr("ung\xFCltiger Dateideskriptor");
    case EPIPE: return Tr("Empf\xE4nger hat die Verbindung geschlossen");
    case EAGAIN: return Tr("Ressource vor\374bergehend nicht verf\374gbar");
    case EINTR: return Tr("unterbrochen");
    case ENXIO: return Tr("Ger\xE4t oder Adresse nicht vorhanden");
    case ENODEV: return Tr("kein passendes Ger\xE4t");
    case EOPNOTSUPP: return Tr("Vorgang nicht unterst\xFCtzt");
#ifdef ESTALE
    case ESTALE: return Tr("veraltete Dateizugriffsnummer");
#endif
    default: return TrFormat("Systemfehler %d", err);
  }
}

std::string FileNameText(const std::string& fileName) {
  return IsValidUtf8(fileName) ? Utf8ToWindows1252Replacing(fileName) : fileName;
}

std::string CannotReadMessage(const std::string& fileName, int err) {
  // The strings behind the c_str() pointers are temporaries that live until this full expression
  // ends, long enough for TrFormat to copy their text.
  return TrFormat("Die Datei %s kann nicht gelesen werden: %s", FileNameText(fileName).c_str(),
                  err == 0 ? Tr("keine gew\xF6hnliche Datei") : ErrorReason(err).c_str());
}

}  // namespace platform
