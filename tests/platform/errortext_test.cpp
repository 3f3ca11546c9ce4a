// German reasons for system error codes.
#include "platform/text/ErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// Each reason is compared whole, so rewording one in the library means changing its row here too.
TEST(ErrorReasonTest, GivesTheGermanReasonOfTheCommonFileErrors) {
  const struct {
    int err;
    // Umlauts are single Windows-1252 bytes. A hex escape takes in every hex digit after it: \xE4
    // ends only because g is none.
    const char* reason;
  } cases[] = {
      {EACCES, "Zugriff verweigert"},
      {ENOSPC, "kein Speicherplatz mehr auf dem Datentr\xE4ger"},
      {EROFS, "Dateisystem ist schreibgesch\xFCtzt"},
      {EISDIR, "ist ein Ordner"},
      {ENOENT, "Datei oder Ordner nicht gefunden"},
      {EFBIG, "Datei zu gro\xDF"},
      {ENAMETOOLONG, "Dateiname zu lang"},
  };
  for (const auto& c : cases) {
    // All rows share one assertion; the trace tells which code failed.
    SCOPED_TRACE(c.err);
    EXPECT_EQ(platform::ErrorReason(c.err), c.reason);
  }
}

// The fallback keeps the number in decimal, so an unlisted code can still be looked up.
TEST(ErrorReasonTest, NamesTheNumberOfAnUnknownCode) {
  EXPECT_EQ(platform::ErrorReason(99999), "Systemfehler 99999");
}

}  // namespace
