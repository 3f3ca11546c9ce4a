// The host in the browser: the page, told through its zgAnswers(answers).
#include <emscripten.h>

#include "app/Host.h"

namespace {

EM_JS(void, PageAnswers, (int eccentricity, int obliquity, int inside), {
  if (typeof Module.zgAnswers == "function")
    Module.zgAnswers(String.fromCharCode(eccentricity & 255, obliquity & 255, inside & 255));
});

}  // namespace

void TellHostAnswers(char eccentricity, char obliquity, char inside) {
  PageAnswers(static_cast<unsigned char>(eccentricity), static_cast<unsigned char>(obliquity),
              static_cast<unsigned char>(inside));
}
