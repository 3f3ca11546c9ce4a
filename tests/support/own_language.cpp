// Every test program runs in the program's own language, whatever the desktop's: the
// language variables are cleared before main, so that the programs and scripts the tests
// start inherit none. The tests that ask for a language set it themselves.
#include <cstdlib>
#include <initializer_list>

namespace {

struct OwnLanguage {
  OwnLanguage() {
#ifdef _WIN32
    // On Windows a variable is cleared by setting it empty; the display language then
    // counts, which the Windows tests fix with their own LANGUAGE.
    for (const char* name : {"LC_ALL=", "LC_MESSAGES=", "LANG="}) _putenv(name);
#else
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
#endif
  }
} ownLanguage;

}  // namespace
