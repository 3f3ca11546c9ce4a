// Fuzz target: the title page and the text page draw any file (any bytes, any line
// lengths, CR/LF mixtures, no final line end) without a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "diagram/TitlePage.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/Canvas.h"

namespace {

std::string FuzzFileName() {
  static const std::string name = "/tmp/zg-fuzz-text-" + std::to_string(getpid()) + ".txt";
  return name;
}

platform::Canvas& Screen() {
  static platform::Canvas canvas(320, 240);
  return canvas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = FuzzFileName();
  if (FILE* f = std::fopen(name.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  GraphCanvas = &Screen();
  ScreenWidth = Screen().Width();
  ScreenHeight = Screen().Height();
  ResetDrawingState();
  InitPalette();
  SetFont("Courier", 10, 0);
  SetTextPos(CharWidth, CharHeight);
  ShowTitlePage(name, "Courier", "3. Februar 2015", Black);
  ShowTextFile(name, 10);
  std::remove(name.c_str());
  return 0;
}
