// The page's own texts in the program's catalogue: their msgids here, as index.html
// writes them, and their translations for the page's script.
#include "platform/screens/browser/PageTexts.h"

#include <emscripten.h>

#include <string>

#include "platform/text/Cp1252.h"
#include "platform/text/Translate.h"

namespace {

// Every text of index.html that is translated, and those that its script writes itself,
// for the catalogue. The yes button's letter is the program's own yes letter, the msgid
// "j".
[[maybe_unused]] constexpr const char* Texts[] = {
    TrNoop("Ja"),
    TrNoop("Nein"),
    TrNoop("Antwort ja"),
    TrNoop("Antwort nein"),
    TrNoop("N\xE4"
           "chster Tag"),
    TrNoop("Einen Tag weiter (Leertaste)"),
    TrNoop("Einzelschritt an/aus"),
    TrNoop("Taste e"),
    TrNoop("Pause"),
    TrNoop("Weiter"),
    TrNoop("Taste p"),
    TrNoop("Bild speichern"),
    TrNoop("Taste s"),
    TrNoop("Neue Eingabe"),
    TrNoop("Taste Esc"),
    TrNoop("Vollbild (F11)"),
    TrNoop("Vollbild"),
    TrNoop("Die Werte des Jahres f\xFCr die letzten Antworten"),
    TrNoop("Tabelle (jahr.csv)"),
    TrNoop("Die Werte und Kurven des Jahres als Arbeitsmappe"),
    TrNoop("Arbeitsmappe (jahr.xlsx)"),
    TrNoop("Ort"),
    TrNoop("Breite,L\xE4nge in Grad, Nord und Ost positiv (etwa 49.01,8.40): die Tabelle rechnet dann f\xFCr "
           "diesen Ort in der Zeitzone des Browsers"),
    TrNoop("Mein Standort"),
    TrNoop("Den Ort des Ger\xE4ts eintragen (der Browser fragt)"),
    TrNoop("Der Browser gibt den Standort nicht heraus."),
    TrNoop("Beenden"),
    TrNoop("Das Programm beenden (Strg+C)"),
    TrNoop("Wirklich beenden?"),
    TrNoop("Gespeichert als %s"),
    TrNoop("Quer gehalten zeigt das Ger\xE4t das Bild gr\xF6\xDF"
           "er."),
    TrNoop("Schlie\xDF"
           "en"),
    TrNoop("Die Gr\xF6\xDF"
           "e ?size=%s passt nicht: Breite x H\xF6he, jede von 1 bis 16384, ohne f\xFChrende Nullen "
           "(etwa ?size=1280x800)."),
    TrNoop("F\xFCr einen Bildschirm von %s Pixeln reicht der Speicher der Seite nicht."),
    TrNoop("Eine neue Fassung ist geladen; sie gilt nach dem n\xE4"
           "chsten Neuladen."),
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
