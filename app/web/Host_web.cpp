// The host in the browser: the page, told through its zgAnswers(answers) and
// zgRunState(question, singleStep, paused).
#include <emscripten.h>

#include "app/Host.h"

namespace {

// Packs the three codes into one three-character string; a page that has not defined the handler
// is passed over silently.
EM_JS(void, PageAnswers, (int eccentricity, int obliquity, int inside), {
  if (typeof Module.zgAnswers == "function")
    Module.zgAnswers(String.fromCharCode(eccentricity & 255, obliquity & 255, inside & 255));
});

EM_JS(void, PageRunState, (int question, int singleStep, int paused), {
  if (typeof Module.zgRunState == "function") Module.zgRunState(question != 0, singleStep != 0, paused != 0);
});

}  // namespace

void TellHostAnswers(char eccentricity, char obliquity, char inside) {
  PageAnswers(static_cast<unsigned char>(eccentricity), static_cast<unsigned char>(obliquity),
              static_cast<unsigned char>(inside));
}

void TellHostRunState(bool question, bool singleStep, bool paused) {
  // No packed state is negative, so the first call always gets through, even with all three flags
  // false.
  static int told = -1;
  // One bit per flag makes a single comparison enough: question and paused without singleStep give
  // 1 | 4 = 5.
  const int state = (question ? 1 : 0) | (singleStep ? 2 : 0) | (paused ? 4 : 0);
  if (state == told) return;
  told = state;
  PageRunState(question, singleStep, paused);
}
