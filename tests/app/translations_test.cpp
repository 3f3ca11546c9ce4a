// The translations on the screen: every English text fits the room the layout gives it,
// and the language is chosen by gettext's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/DayValues.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/raster/Canvas.h"
#include "platform/text/Translate.h"
#include "tests/app/screen_fixture.h"

namespace {

// A text of the screen, the font it is drawn in, and the room beside its German width
// where the layout has more (0: the German width is the room).
struct ScreenText {
  const char* msgid;
  const char* font;
  int size;
  int style;
  int room;
};

// The rooms on the smallest screen the layout takes, 1024x768: the title line across the
// screen, the minute axis's label left of the diagram (x = 10 ... 250), the help line
// across the bottom. The sphere's captions have no more than their German width: centred
// over the sphere, the first line ends just before the minute axis's label -5. The
// dialog grows with its question, so a question may be as wide as the widest German one.
constexpr int TitleRoom = 1004;
constexpr int QuestionRoom = -1;
const ScreenText Texts[] = {
    {"Zeitgleichung mit Exzentrizit\xE4t und mit Achsneigung", "Courier", 16, 1, TitleRoom},
    {"Zeitgleichung mit Exzentrizit\xE4t und ohne Achsneigung", "Courier", 16, 1, TitleRoom},
    {"Zeitgleichung ohne Exzentrizit\xE4t und mit Achsneigung", "Courier", 16, 1, TitleRoom},
    {"Zeitgleichung ohne Exzentrizit\xE4t und ohne Achsneigung", "Courier", 16, 1, TitleRoom},
    {"Tage     ", "Courier", 10, 0, 0},
    {"Zeitgleichung in min", "Courier", 10, 0, 240},
    {"(Tagesl\xE4nge-24h) in s", "Courier", 10, 0, 0},
    {" \"e\": Einzelschritt an/aus, \"s\": Bild speichern, \"Esc\": neue Eingabe, \"Strg-C\": Abbruch des Programms",
     "Courier", 10, 0, 1014},
    {"   Datum = ", "Courier", 10, 0, 0},
    {"Himmelskugel von innen", "Courier", 10, 0, 0},
    {"(Mittagsblick nach Sueden)", "Courier", 10, 0, 0},
    {"Himmelskugel von au\337en", "Courier", 10, 0, 0},
    {"(Mittagsblick von Sueden)", "Courier", 10, 0, 0},
    {"Exzentrizit\xE4t<>0 (j/n)?", "MS Sans Serif", 11, 1, QuestionRoom},
    {"Ekliptikschiefe<>0 (j/n)?", "MS Sans Serif", 11, 1, QuestionRoom},
    {"Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?", "MS Sans Serif", 11, 1, QuestionRoom},
    {"Abbruch", "MS Sans Serif", 8, 1, 0},
};

int WidthIn(const ScreenText& t, const std::string& text) {
  SetFont(t.font, t.size, t.style);
  return GraphCanvas->TextWidth(text);
}

class Translations : public AppScreen {
 protected:
  void SetUp() override { Begin(true, true, false); }
  void TearDown() override { platform::StartTranslations(ZG_LOCALE_BUILD_DIR, ""); }
};

TEST_F(Translations, EveryScreenTextFitsItsRoomInEveryLanguage) {
  int widestQuestion = 0;
  for (const ScreenText& t : Texts)
    if (t.room == QuestionRoom) widestQuestion = std::max(widestQuestion, WidthIn(t, t.msgid));
  const ScreenText date{"", "Courier", 10, 0, 0};
  int germanDate = 0;
  for (int month = 1; month <= 12; ++month)
    germanDate = std::max(germanDate, WidthIn(date, DateText({30, month, 2002})));
  for (const std::string& language : platform::AvailableLanguages()) {
    if (language == "de") continue;
    SCOPED_TRACE(language);
    platform::StartTranslations(ZG_LOCALE_BUILD_DIR, language);
    ASSERT_STRNE(platform::Tr("Abbruch"), "Abbruch") << "no catalogue in " << ZG_LOCALE_BUILD_DIR;
    for (const ScreenText& t : Texts) {
      const std::string translated = platform::Tr(t.msgid);
      EXPECT_NE(translated, t.msgid) << "not translated";
      const int room = std::max(WidthIn(t, t.msgid), t.room == QuestionRoom ? widestQuestion : t.room);
      EXPECT_LE(WidthIn(t, translated), room) << '"' << translated << "\" in place of \"" << t.msgid << '"';
    }
    // The panel's date in every month, at its widest day: no wider than the German one.
    for (int month = 1; month <= 12; ++month) {
      const std::string translated = DateText({30, month, 2002});
      EXPECT_LE(WidthIn(date, translated), germanDate) << translated;
    }
  }
  platform::StartTranslations(ZG_LOCALE_BUILD_DIR, "en");
  EXPECT_EQ(DateText({9, 4, 2002}), "Apr  9");
}

TEST_F(Translations, GermanIsTheProgramsOwnTextsAndTheCLocaleToo) {
  platform::StartTranslations(ZG_LOCALE_BUILD_DIR, "de");
  EXPECT_STREQ(platform::Tr("Exzentrizit\xE4t<>0 (j/n)?"), "Exzentrizit\xE4t<>0 (j/n)?");
  EXPECT_EQ(DateText({9, 4, 2002}), " 9. 4.");
  EXPECT_STREQ(platform::Tr("usage: "), "Aufruf: ");
  platform::StartTranslations(ZG_LOCALE_BUILD_DIR, "");
  EXPECT_STREQ(platform::Tr("usage: "), "usage: ");
  EXPECT_EQ(DateText({9, 4, 2002}), " 9. 4.");
}

// A language without a catalogue is "xx", which no language's code is (ISO 639 leaves it
// unassigned), so that adding a language to po/LINGUAS never changes these cases.
struct EnvironmentCase {
  const char *language, *lcAll, *lcMessages, *lang, *systemDefault, *chosen;
};

TEST(LanguageFromEnvironment, FollowsGettextsRules) {
  const EnvironmentCase cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "", ""},               // nothing set: C
      {nullptr, nullptr, nullptr, "C", "", ""},                   // the C locale
      {"en", nullptr, nullptr, "C", "", ""},                      // C ignores LANGUAGE
      {"en", nullptr, nullptr, "POSIX", "", ""},                  // so does POSIX
      {nullptr, nullptr, nullptr, "C.UTF-8", "", ""},             // C.UTF-8 has no language
      {"en", "C.UTF-8", nullptr, nullptr, "", "en"},              // but does not ignore LANGUAGE
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "", "de"},       // the locale's language
      {nullptr, nullptr, nullptr, "en_GB.UTF-8@euro", "", "en"},  // ll_CC falls back to ll
      {nullptr, "en_US.UTF-8", "de_DE", "de_AT", "", "en"},       // LC_ALL first
      {nullptr, nullptr, "en_US", "de_DE", "", "en"},             // then LC_MESSAGES
      {"xx:en:de", nullptr, nullptr, "de_DE.UTF-8", "", "en"},    // LANGUAGE's first available
      {"xx", nullptr, nullptr, "de_DE.UTF-8", "", "de"},          // none of it: the locale
      {nullptr, nullptr, nullptr, "xx_XX.UTF-8", "", ""},         // no catalogue
      {nullptr, nullptr, nullptr, nullptr, "en_US", "en"},        // Windows's display language
      {nullptr, nullptr, nullptr, "de_DE.UTF-8", "en_US", "de"},  // below the variables
      {"en", nullptr, nullptr, nullptr, "de_DE", "en"},           // and below LANGUAGE
      {nullptr, nullptr, nullptr, "en-US", "", "en"},             // a browser's tag
  };
  for (const EnvironmentCase& c : cases) {
    EXPECT_EQ(platform::LanguageFromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang, c.systemDefault),
              c.chosen)
        << (c.language ? c.language : "-") << ' ' << (c.lcAll ? c.lcAll : "-") << ' '
        << (c.lcMessages ? c.lcMessages : "-") << ' ' << (c.lang ? c.lang : "-") << ' ' << c.systemDefault;
  }
}

// A language is a code of letters with '_' and '@': what looks like a path (or carries
// anything else) is none, even where its first letters name an available one.
TEST(LanguageFromEnvironment, ALanguageIsLettersUnderscoreAndAt) {
  const std::pair<const char*, bool> cases[] = {
      {"en", true},    {"de", true},  {"en_GB", true},     {"en_US@euro", true},   {"en_US/../../x", false},
      {"en/x", false}, {"en_", true}, {"en.UTF-8", false}, {"en x", false},        {"en\n", false},
      {"", false},     {"xx", false}, {"../en", false},    {"en_\xC3\xA4", false},
  };
  for (const auto& [code, available] : cases) EXPECT_EQ(platform::IsAvailableLanguage(code), available) << code;
}

}  // namespace
