// The page's own texts in the program's catalogue: their msgids here, as index.html
// writes them, and their translations for the page's script.
#include "platform/screens/web/PageTexts.h"

#include <emscripten.h>

#include <string>

#include "platform/text/Cp1252.h"
#include "platform/text/Translate.h"

namespace {

// Every text of index.html that is translated, for the catalogue. The yes button's letter
// is the program's own yes letter, the msgid "j".
[[maybe_unused]] constexpr const char* Texts[] = {
    TrNoop("Antwort ja"),
    TrNoop("Antwort nein"),
    TrNoop("Einzelschritt an/aus"),
    TrNoop("Pause"),
    TrNoop("Bild speichern"),
    TrNoop("Neue Eingabe"),
    TrNoop("Vollbild (F11)"),
    TrNoop("Vollbild"),
    TrNoop("Die Werte des Jahres f\xFCr die letzten Antworten"),
    TrNoop("Tabelle (jahr.csv)"),
    TrNoop("Die Werte und Kurven des Jahres als Arbeitsmappe"),
    TrNoop("Arbeitsmappe (jahr.xlsx)"),
    TrNoop("Das Programm ist beendet."),
    TrNoop("Zum Neustart die Seite neu laden."),
    TrNoop("Neu starten"),
};

// The page's side (page/zeitgleichung-page.js).
EM_JS(void, PageShowTexts, (), { Module.zg.showTexts(); });

}  // namespace

extern "C" {

// The translation of a text of the page (UTF-8, as the page writes it) as UTF-8, valid
// until the next call; the text itself when it has none. The page asks from its
// showTexts, while the program runs: asked while the program sleeps, ccall would give a
// promise instead of the text.
EMSCRIPTEN_KEEPALIVE const char* zg_page_text(const char* text) {
  static std::string translated;
  std::string msgid;
  if (text && platform::Utf8ToWindows1252(text, msgid))
    translated = platform::Windows1252ToUtf8(platform::Tr(msgid.c_str()));
  else
    translated = text ? text : "";
  return translated.c_str();
}

}  // extern "C"

namespace platform {

void ShowPageTexts() { PageShowTexts(); }

}  // namespace platform
