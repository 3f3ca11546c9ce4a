// German reasons for errno values.
#include "platform/text/ErrorText.h"

#include <cerrno>

#include "platform/text/Cp1252.h"

namespace platform {

std::string ErrorReason(int err) {
  switch (err) {
    case EACCES: return "Zugriff verweigert";
    case EPERM: return "Vorgang nicht erlaubt";
    case ENOENT: return "Datei oder Ordner nicht gefunden";
    case ENOTDIR: return "ein Teil des Pfades ist kein Ordner";
    case EISDIR: return "ist ein Ordner";
    case EEXIST: return "Datei existiert bereits";
    case ENOSPC: return "kein Speicherplatz mehr auf dem Datentr\xE4ger";
#ifdef EDQUOT
    case EDQUOT: return "Speicherkontingent \374berschritten";
#endif
    case EROFS: return "Dateisystem ist schreibgesch\xFCtzt";
    case EFBIG: return "Datei zu gro\xDF";
    case ENAMETOOLONG: return "Dateiname zu lang";
    case ELOOP: return "zu viele symbolische Verkn\xFCpfungen";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENOMEM: return "nicht gen\xFCgend Speicher";
    case EIO: return "Ein-/Ausgabefehler";
    case EBUSY: return "Ger\xE4t oder Datei belegt";
    case ETXTBSY: return "Datei wird gerade ausgef\xFChrt";
    case EXDEV: return "Umbenennen \374ber Dateisystemgrenzen nicht m\xF6glich";
    case EINVAL: return "ung\xFCltiges Argument";
    case EBADF: return "ung\xFCltiger Dateideskriptor";
    case EPIPE: return "Empf\xE4nger hat die Verbindung geschlossen";
    case EAGAIN: return "Ressource vor\374bergehend nicht verf\374gbar";
    case EINTR: return "unterbrochen";
    case ENXIO: return "Ger\xE4t oder Adresse nicht vorhanden";
    case ENODEV: return "kein passendes Ger\xE4t";
    case EOPNOTSUPP: return "Vorgang nicht unterst\xFCtzt";
#ifdef ESTALE
    case ESTALE: return "veraltete Dateizugriffsnummer";
#endif
    default: return "Systemfehler " + std::to_string(err);
  }
}

std::string FileNameText(const std::string& fileName) {
  return IsValidUtf8(fileName) ? Utf8ToWindows1252Replacing(fileName) : fileName;
}

std::string CannotReadMessage(const std::string& fileName, int err) {
  return "Die Datei " + FileNameText(fileName) + " kann nicht gelesen werden: " +
         (err == 0 ? std::string("keine gew\xF6hnliche Datei") : ErrorReason(err));
}

}  // namespace platform
