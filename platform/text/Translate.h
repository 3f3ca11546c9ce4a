// The program's texts in the user's language, through GNU gettext. The catalogue's
// message ids are the program's own texts: the screen's German ones (Windows-1252, as
// the screen draws them) and the terminal's English ones; with no translation, or in a
// language without a catalogue, every text stays as written. Translations come in
// Windows-1252 too: the catalogues are converted when they are built, so a language
// whose texts Windows-1252 cannot hold is never offered.
#pragma once

// The compiler checks a format against its arguments as the C library reads it: GNU's
// printf (on Windows the MinGW printf that __USE_MINGW_ANSI_STDIO selects, which knows
// %Lf, not Microsoft's).
#if defined(__MINGW32__)
#define ZG_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#elif defined(__GNUC__)
#define ZG_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define ZG_PRINTF_FORMAT(f, a)
#endif

#include <string>
#include <vector>

// Marks a text for the catalogue where it is kept in a table and translated where it
// is used, with Tr.
#define TrNoop(text) text

// The same for a text of the terminal (translated with TrTerminal where it is used).
#define TrTerminalNoop(text) text

namespace platform {

// The catalogues' text domain: share/locale/LANG/LC_MESSAGES/zeitgleichung.mo.
inline constexpr const char* TextDomain = "zeitgleichung";

// The languages with a catalogue, in the order of the build's LINGUAS ("de", "en").
const std::vector<std::string>& AvailableLanguages();

// The language of a locale name or of a LANGUAGE entry ("en_GB.UTF-8" -> "en_GB"):
// without its code set and modifier; "" for the C and POSIX locales.
std::string LocaleLanguage(const std::string& locale);

// The language that gettext's rules choose among the available ones: the locale is the
// first of LC_ALL, LC_MESSAGES and LANG that is set, else systemDefault ("de_DE", the
// Windows display language), else C. In the C (or POSIX) locale: none. Otherwise the
// first entry of LANGUAGE (a colon-separated list), then the locale, whose language
// ("en_GB") or, failing that, its first part ("en") has a catalogue. "" when none has
// one: the program's own texts.
std::string LanguageFromEnvironment(const char* language, const char* lcAll, const char* lcMessages,
                                    const char* lang, const std::string& systemDefault);

// The same with this process's environment (on Windows with the user's display language).
std::string EnvironmentLanguage();

// Whether code names an available language ("de", "en"; "en_GB" when "en" is one): it
// is letters, '_' and '@' only.
bool IsAvailableLanguage(const std::string& code);

// Starts the translations: the catalogues lie in localeFolder/LANG/LC_MESSAGES; language
// is one of AvailableLanguages() or "" for none. Call once, before the first Tr. The
// catalogue is checked before gettext reads it (its header, its tables and every string
// within the file, the hash table's entries): a damaged one is not read, the texts stay
// the program's own, and one line on stderr says so. No localeFolder: no translations.
void StartTranslations(const std::string& localeFolder, const std::string& language);

// Why the bytes of a catalogue (a GNU .mo file) cannot be read safely, or "" when they can.
std::string CatalogueProblem(const std::string& bytes);

// Whether a translated printf format takes the same arguments as its message id: the
// same conversions in the same order (the flags and widths may differ), no %n, no
// numbered arguments. A translation that does not is not used.
bool SameConversions(const char* msgid, const char* translated);

// The language StartTranslations started ("" for none).
const std::string& CurrentLanguage();

// The translation of msgid (Windows-1252), or msgid itself.
const char* Tr(const char* msgid)
#if defined(__GNUC__)
    __attribute__((format_arg(1)))
#endif
    ;

// The translation of msgid in a context (gettext's msgctxt), for a msgid that means
// different things in two places.
const char* TrContext(const char* context, const char* msgid);

// Tr of a printf format, filled in (a translation whose conversions differ from the
// message id's is not used).
std::string TrFormat(const char* msgid, ...) ZG_PRINTF_FORMAT(1, 2);

// printf into a string, with no translation (for a format TrTerminal has translated).
std::string Formatted(const char* format, ...) ZG_PRINTF_FORMAT(1, 2);

// Tr for the terminal: the translation as UTF-8 (kept for the rest of the run), for
// printf formats whose arguments (names from the command line) are UTF-8 already (a
// translation whose conversions differ from the message id's is not used).
const char* TrTerminal(const char* msgid)
#if defined(__GNUC__)
    __attribute__((format_arg(1)))
#endif
    ;

}  // namespace platform
