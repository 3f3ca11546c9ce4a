// Pictures and text pages: the start screen, BMP pictures of the window, text files as pages.
#include <cerrno>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "graphwin/Graph.h"
#include "platform/files/FileWrite.h"
#include "platform/files/TextFile.h"
#include "platform/os/Process.h"
#include "platform/pictures/Bmp.h"
#include "platform/pictures/Png.h"
#include "platform/text/Cp1252.h"
#include "platform/text/ErrorText.h"
#include "platform/text/Translate.h"
#include "platform/ui/EventLoop.h"

namespace {

bool IsPngName(const std::string& fileName) {
  if (fileName.size() < 4) return false;
  return platform::AsciiLower(fileName.substr(fileName.size() - 4)) == ".png";
}

}  // namespace

void OpenGraphics(bool showText, bool showPicture, const std::string& fontName, int fontSize, int bold) {
  SetFont(fontName, fontSize, bold);
  ClearScreen();
  if (showText) ShowTextFile(TextFileName, 10);
  if (showPicture) ShowPicture(PictureFileName, 0, 0);
}

void SavePicture(const std::string& fileName, int x1, int y1, int x2, int y2) {
  // Encoding the picture is part of writing it: a termination signal waits for both.
  const platform::FileBeingWritten writing;
  // A one-bit picture keeps white as white and turns every other colour black.
  const platform::Rect r{x1, y1, x2 + 1, y2 + 1};
  if (IsPngName(fileName)) {
    platform::SaveCanvasPng(fileName, *GraphCanvas, r, ColorMode == 0);
  } else {
    platform::SaveCanvasBmp(fileName, *GraphCanvas, r, ColorMode == 0);
  }
}

int SaveNewPicture(const std::function<std::string(int)>& nameOf, int first, int x1, int y1, int x2, int y2) {
  const platform::FileBeingWritten writing;
  const platform::Rect r{x1, y1, x2 + 1, y2 + 1};
  if (IsPngName(nameOf(first)))
    return platform::SaveCanvasPngUnderFreeName(nameOf, first, *GraphCanvas, r, ColorMode == 0);
  return platform::SaveCanvasBmpUnderFreeName(nameOf, first, *GraphCanvas, r, ColorMode == 0);
}

void ShowPicture(const std::string& fileName, int x, int y) {
  if (!FileReadable(fileName)) return;
  const platform::Bitmap bmp = platform::LoadBmp(fileName);
  if (fileName == PictureFileName) {
    x = (ScreenMaxX() - bmp.Width()) / 2;
    y = (ScreenMaxY() - bmp.Height()) / 2;
  }
  GraphCanvas->DrawBitmap(x, y, bmp);
}

namespace {

// The page files reported so far in this run: a page shown again (a new round of
// questions) does not report the same file again.
std::set<std::string> reportedPages;

}  // namespace

void ForgetReportedPages() { reportedPages.clear(); }

bool ReadPageLines(const std::string& fileName, std::vector<std::string>& lines) {
  if (platform::ReadTextLines(fileName, lines)) return true;
  const int err = errno;
  lines.clear();
  if (!reportedPages.insert(fileName).second) return false;
  std::string message = platform::CannotReadMessage(fileName, err);
  if (err == EFBIG)
    message += platform::TrFormat(" (eine Textseite hat h\xF6\x63hstens %d MB)",
                                  static_cast<int>(platform::MaxTextFileBytes >> 20));
  platform::ReportError(message);
  return false;
}

void ShowTextFile(const std::string& fileName, int fontSize) {
  if (!FileReadable(fileName)) return;
  const int oldSize = GraphCanvas->FontSize();
  std::vector<std::string> lines;
  if (!ReadPageLines(fileName, lines)) return;
  SetFill(255, White, White);
  FillBar(0, 0, ScreenMaxX(), ScreenMaxY());
  const std::string oldName = GraphCanvas->FontName();
  GraphCanvas->SetFontName("Courier");
  SetTextAlign(0, 0);
  SetFontSize(fontSize);
  WriteTextLine("");
  for (const std::string& line : lines) WriteTextLine(line);
  // The surface gets its font back; CharWidth and CharHeight stay those of the page font.
  GraphCanvas->SetFontName(oldName);
  GraphCanvas->SetFontSize(oldSize);
  PageShown = true;
}

bool FileReadable(const std::string& fileName) {
  return !fileName.empty() && platform::CanOpenForReading(fileName);
}
