// libintl.h first: on Windows it names printf and its kin as its own, which <cstdio>
// takes back (the program's formats have no numbered arguments).
#include <libintl.h>

#include "platform/text/Translate.h"

#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/text/Cp1252.h"

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef ZG_LINGUAS
#define ZG_LINGUAS ""
#endif

namespace platform {

namespace {

std::string language;

// The variable's value, or "" when it is not set.
std::string Value(const char* text) { return text ? text : ""; }

// ll_CC (or ll) when it has a catalogue, else ll when that has one, else "".
std::string Available(const std::string& code) {
  if (code.empty()) return "";
  if (IsAvailableLanguage(code)) {
    for (const std::string& l : AvailableLanguages())
      if (l == code) return l;
    return code.substr(0, code.find('_'));
  }
  return "";
}

#ifdef _WIN32
// The user's Windows display language as a locale name ("de_DE").
std::string WindowsDisplayLanguage() {
  const LANGID id = GetUserDefaultUILanguage();
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(id, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return "";
  std::string out;
  for (const wchar_t* p = name; *p; ++p) out += *p == L'-' ? '_' : static_cast<char>(*p);
  return out;
}
#endif

}  // namespace

const std::vector<std::string>& AvailableLanguages() {
  static const std::vector<std::string> languages = [] {
    std::vector<std::string> out;
    std::string list = ZG_LINGUAS;
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t end = list.find(' ', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) out.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }();
  return languages;
}

std::string LocaleLanguage(const std::string& locale) {
  std::string code = locale.substr(0, locale.find_first_of(".@"));
  if (code == "C" || code == "POSIX") return "";
  // A browser's tag ("en-US") in a locale's form.
  for (char& c : code)
    if (c == '-') c = '_';
  return code;
}

bool IsAvailableLanguage(const std::string& code) {
  // A language is letters, '_' and '@' ("en", "en_GB", "sr@latin"), nothing of a path.
  if (code.empty() ||
      code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_@") != std::string::npos)
    return false;
  const std::string base = code.substr(0, code.find('_'));
  for (const std::string& l : AvailableLanguages())
    if (l == code || l == base) return true;
  return false;
}

std::string LanguageFromEnvironment(const char* languageList, const char* lcAll, const char* lcMessages,
                                    const char* lang, const std::string& systemDefault) {
  std::string locale = Value(lcAll);
  if (locale.empty()) locale = Value(lcMessages);
  if (locale.empty()) locale = Value(lang);
  if (locale.empty()) locale = systemDefault.empty() ? "C" : systemDefault;
  // The C locale shows the program's own texts, whatever LANGUAGE says (as gettext does).
  if (locale == "C" || locale == "POSIX") return "";
  const std::string list = Value(languageList);
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string chosen = Available(LocaleLanguage(list.substr(start, end - start)));
    if (!chosen.empty()) return chosen;
    start = end + 1;
  }
  return Available(LocaleLanguage(locale));
}

std::string EnvironmentLanguage() {
  std::string systemDefault;
#ifdef _WIN32
  // Where no locale variable is set, the user's display language.
  systemDefault = WindowsDisplayLanguage();
#endif
  return LanguageFromEnvironment(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                 std::getenv("LANG"), systemDefault);
}

namespace {

// A 32-bit number of a catalogue at offset, in the catalogue's byte order.
std::uint32_t Word(const std::string& bytes, std::uint64_t offset, bool swapped) {
  std::uint32_t w = 0;
  for (int i = 0; i < 4; ++i)
    w |= static_cast<std::uint32_t>(
             static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset + static_cast<std::uint64_t>(i))]))
         << (swapped ? 8 * (3 - i) : 8 * i);
  return w;
}

// The conversions of a printf format, one letter each for the kind of argument (and *
// for a width or precision taken from the arguments); false for one the program's
// formats never have (%n, numbered arguments, unknown letters).
bool Conversions(const char* format, std::string& out) {
  out.clear();
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0'", *p)) ++p;
    if (*p == '*') {
      out += '*';
      ++p;
    }
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '$') return false;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        out += '*';
        ++p;
      }
      while (*p >= '0' && *p <= '9') ++p;
    }
    std::string length;
    while (*p && std::strchr("hlLqjzt", *p)) length += *p++;
    if (!*p) return false;
    char kind = 0;
    if (std::strchr("di", *p))
      kind = 'd';
    else if (std::strchr("ouxX", *p))
      kind = 'u';
    else if (std::strchr("eEfFgGaA", *p))
      kind = 'f';
    else if (std::strchr("csp", *p))
      kind = *p;
    else
      return false;
    out += length + kind + ' ';
  }
  return true;
}

// Tr of a text used as a printf format: the translation only when it takes the same
// arguments as the message id.
const char* TrFormatText(const char* msgid) {
  const char* translated = Tr(msgid);
  return translated == msgid || SameConversions(msgid, translated) ? translated : msgid;
}

}  // namespace

std::string CatalogueProblem(const std::string& bytes) {
  const std::uint64_t size = bytes.size();
  if (size < 28) return "shorter than its header";
  const bool swapped = Word(bytes, 0, false) != 0x950412DEu;
  if (swapped && Word(bytes, 0, true) != 0x950412DEu) return "not a catalogue (wrong magic number)";
  if (Word(bytes, 4, swapped) != 0) return "an unknown revision";
  const std::uint64_t count = Word(bytes, 8, swapped), originals = Word(bytes, 12, swapped),
                      translations = Word(bytes, 16, swapped), hashSize = Word(bytes, 20, swapped),
                      hashes = Word(bytes, 24, swapped);
  if (originals + 8 * count > size || translations + 8 * count > size) return "its tables lie beyond its end";
  for (const std::uint64_t table : {originals, translations})
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t length = Word(bytes, table + 8 * i, swapped),
                          at = Word(bytes, table + 8 * i + 4, swapped);
      if (at + length >= size || bytes[static_cast<std::size_t>(at + length)] != '\0')
        return "a text lies beyond its end";
    }
  if (hashSize > 2) {
    if (hashes + 4 * hashSize > size) return "its hash table lies beyond its end";
    for (std::uint64_t i = 0; i < hashSize; ++i)
      if (Word(bytes, hashes + 4 * i, swapped) > count) return "its hash table names texts it does not have";
  }
  return "";
}

bool SameConversions(const char* msgid, const char* translated) {
  std::string want, got;
  return Conversions(msgid, want) && Conversions(translated, got) && want == got;
}

void StartTranslations(const std::string& localeFolder, const std::string& chosen) {
  language = chosen;
  if (language.empty()) return;
  if (localeFolder.empty()) {
    language.clear();
    return;
  }
#if !defined(__EMSCRIPTEN__)
  {
    // gettext maps the catalogue and trusts its numbers: a damaged one is never handed to it.
    const std::string path = localeFolder + "/" + language + "/LC_MESSAGES/" + TextDomain + ".mo";
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string bytes;
      char buffer[65536];
      while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > (std::size_t{64} << 20)) break;
      }
      std::string problem = in.bad() ? "it cannot be read" : CatalogueProblem(bytes);
      if (bytes.size() > (std::size_t{64} << 20)) problem = "longer than 64 MB";
      if (!problem.empty()) {
        std::fprintf(stderr,
                     "%s: the catalogue %s is damaged (%s); the texts stay in the program's own language\n",
                     TextDomain, path.c_str(), problem.c_str());
        language.clear();
        return;
      }
    }
  }
#endif
  // gettext reads the language from LANGUAGE unless the messages' locale is C; a locale
  // of that language need not be installed, so the catalogue is asked for by name.
#if defined(__EMSCRIPTEN__)
  std::setlocale(LC_MESSAGES, language.c_str());
#elif defined(_WIN32)
  // libintl reads the locale from LC_ALL (else the user's regional format) and, unless
  // that is C, the language from LANGUAGE.
  _putenv_s("LC_ALL", language.c_str());
  _putenv_s("LANGUAGE", language.c_str());
#else
  setenv("LANGUAGE", language.c_str(), 1);
  if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) std::setlocale(LC_MESSAGES, "");
#endif
  // After the language: textdomain also makes gettext forget what it found before.
  bindtextdomain(TextDomain, localeFolder.c_str());
  bind_textdomain_codeset(TextDomain, "CP1252");
  textdomain(TextDomain);
}

const std::string& CurrentLanguage() { return language; }

const char* Tr(const char* msgid) {
  if (language.empty() || !msgid || !*msgid) return msgid;
  return dgettext(TextDomain, msgid);
}

const char* TrContext(const char* context, const char* msgid) {
  if (language.empty() || !msgid || !*msgid) return msgid;
  // gettext keeps a context and its msgid as one key, split by EOT.
  static std::mutex lock;
  static std::map<std::string, std::string> keys;
  const std::lock_guard<std::mutex> guard(lock);
  const std::string key = std::string(context) + '\004' + msgid;
  auto [it, added] = keys.try_emplace(key, key);
  const char* found = dgettext(TextDomain, it->second.c_str());
  return found == it->second.c_str() ? msgid : found;
}

namespace {

std::string VFormatted(const char* format, std::va_list args) {
  std::va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

}  // namespace

std::string TrFormat(const char* msgid, ...) {
  std::va_list args;
  va_start(args, msgid);
  std::string out = VFormatted(TrFormatText(msgid), args);
  va_end(args);
  return out;
}

std::string Formatted(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string out = VFormatted(format, args);
  va_end(args);
  return out;
}

const char* TrTerminal(const char* msgid) {
  static std::mutex lock;
  static std::map<std::string, std::string> converted;
  const std::lock_guard<std::mutex> guard(lock);
  // Kept per language: a test may start another one.
  auto [it, added] = converted.try_emplace(language + '\0' + msgid);
  if (added) it->second = Windows1252ToUtf8(TrFormatText(msgid));
  return it->second.c_str();
}

}  // namespace platform
