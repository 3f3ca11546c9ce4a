// The program's path in the browser and under node: the name the runtime gives the
// program (its thisProgram: the page sets it to the program's folder in its own file
// system; node gives the path of the program's script), so that the title page and the
// fonts are found beside it and the pictures take its name.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/files/Files.h"

namespace {

// The runtime's name of the program, in memory that the caller frees.
EM_JS(char*, ProgramPathText, (), {
  var size = lengthBytesUTF8(thisProgram) + 1;
  var text = _malloc(size);
  if (text) stringToUTF8(thisProgram, text, size);
  return text;
});

}  // namespace

namespace platform {

std::string ExecutablePath() {
  char* text = ProgramPathText();
  std::string path = text ? text : "";
  std::free(text);
  return path;
}

}  // namespace platform
