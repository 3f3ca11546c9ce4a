// Fuzz target: the title page and the text page draw any file (any bytes, any line
// lengths, CR/LF mixtures, no final line end) without a fault, and the line reader
// keeps every byte that is not part of a line end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "diagram/TitlePage.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/files/TextFile.h"
#include "platform/raster/Canvas.h"
#include "tests/support/temp_dir.h"

namespace {

std::string FuzzFileName() {
  static const TempFolder folder("zg-fuzz-text-");
  static const std::string name = folder.Name("seite.txt");
  return name;
}

platform::Canvas& Screen() {
  // Small, so that clearing it does not dominate each run; lines still cross its edges.
  static platform::Canvas canvas(128, 96);
  return canvas;
}

// The lines must hold every byte but the line ends, and there is one line per line end
// plus one for text after the last line end.
void CheckLines(const std::uint8_t* data, std::size_t size, const std::vector<std::string>& lines) {
  std::size_t endBytes = 0, ends = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      ++endBytes;
      ++ends;
    } else if (data[i] == '\r') {
      ++endBytes;
      if (i + 1 >= size || data[i + 1] != '\n') ++ends;
    }
  }
  const bool tail = size > 0 && data[size - 1] != '\n' && data[size - 1] != '\r';
  if (lines.size() != ends + (tail ? 1 : 0)) __builtin_trap();
  std::string joined;
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    joined += line;
  }
  if (joined.size() != size - endBytes) __builtin_trap();
  std::size_t k = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] != '\r' && data[i] != '\n' && static_cast<unsigned char>(joined[k++]) != data[i]) __builtin_trap();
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
  std::vector<std::string> lines;
  if (!platform::ReadTextLines(name, lines)) __builtin_trap();
  CheckLines(data, size, lines);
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
