// The title page drawn from the program's title file.
#include "diagram/TitlePage.h"

#include <cerrno>
#include <cstddef>
#include <vector>

#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/files/TextFile.h"
#include "platform/pictures/Bmp.h"
#include "platform/text/Cp1252.h"
#include "platform/text/ErrorText.h"
#include "platform/text/Translate.h"

namespace {

// A title file that is valid UTF-8 and holds characters beyond ASCII was saved as
// UTF-8 (as editors on Linux do): its lines become Windows-1252, "?" for a character it
// lacks. Any other file is Windows-1252 already. The line ends are ASCII, so the lines
// together are valid exactly when the file is.
void ConvertUtf8Lines(std::vector<std::string>& lines) {
  bool beyondAscii = false;
  for (const std::string& line : lines) {
    if (!platform::IsValidUtf8(line)) return;
    for (char c : line) beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
  }
  if (!beyondAscii) return;
  for (std::string& line : lines) line = platform::Utf8ToWindows1252Replacing(line);
}

}  // namespace

void ShowTitlePage(const std::string& fileName, const std::string& fontName, const std::string& version,
                   int color) {
  if (!FileReadable(fileName)) return;
  SetTextPos(0, 2 * CharHeight);
  std::vector<std::string> lines;
  // A file that cannot be read as a page is reported once; the questions follow as
  // without a title page.
  if (!ReadPageLines(fileName, lines)) return;
  ConvertUtf8Lines(lines);
  const int centre = ScreenMaxX() / 2;
  int y = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t i = k + 1;
    if (i == 1) {
      SetFont(fontName, 16, 1);
      SetTextAlign(1, 0);
      y = CharHeight + CharHeight;
      DrawText(centre, y, lines[k], color);
    } else if (i == 2) {
      y += CharHeight;
      DrawText(centre, y, lines[k], color);
      SetFont(fontName, 12, 0);
      y += CharHeight;
      DrawText(centre, y, platform::TrFormat("(Version: %s)", version.c_str()), color);
      SetTextPos(0, y + CharHeight);
      SetTextAlign(0, 0);
    } else {
      y += CharHeight;
      DrawText(0, y, lines[k], color);
      SetTextPos(0, y + CharHeight);
    }
  }
}
