// Tests of the title page drawn from a text file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagram/TitlePage.h"
#include "drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace drawingtest {
namespace {

const std::string kVersion = "3. Februar 2015";
const std::string kVersionLine = "(Version: 3. Februar 2015)";

// The height of "T" in a font, measured on a canvas of its own.
int HeightOf(const std::string& name, int size, bool bold) {
  platform::Canvas c(4, 4);
  c.SetFontName(name);
  c.SetFontSize(size);
  c.SetFontBold(bold);
  return c.TextHeight("T");
}

class TitlePageTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    dir_ = MakeTempDir("zg-titlepage-");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    DrawingTest::TearDown();
  }

  // Writes the lines with CRLF line ends and returns the file's path.
  std::string WriteLines(const std::vector<std::string>& lines) {
    const std::filesystem::path p = dir_ / "titel.txt";
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    return p.string();
  }

  // The box of a text of height h drawn at (x, y) with the bottom edge at y, centred or left.
  Rect BoxOf(const std::string& text, int x, int y, bool centred) {
    const int w = C().TextWidth(text);
    const int h = C().TextHeight(text);
    const int left = centred ? x - w / 2 : x;
    return Rect{left, y - h, left + w, y};
  }

  std::filesystem::path dir_;
};

TEST_F(TitlePageTest, UnreadableFileDrawsNothingAndChangesNothing) {
  SetTextAlign(2, 1);
  SetTextPos(77, 99);
  const int charHeight = CharHeight;
  const std::string names[] = {"", (dir_ / "fehlt.txt").string(), dir_.string()};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ShowTitlePage(name, "Courier", kVersion, Black);
    EXPECT_EQ(InkIn(Whole()), 0);
    EXPECT_EQ(C().FontSize(), 10);
    EXPECT_FALSE(C().FontBold());
    EXPECT_EQ(CharHeight, charHeight);
    EXPECT_EQ(TextAlignH, 2);
    EXPECT_EQ(TextAlignV, 1);
    EXPECT_EQ(TextCursorX, 77);
    EXPECT_EQ(TextCursorY, 99);
  }
}

TEST_F(TitlePageTest, LinesTakeTheirRolesByPosition) {
  const std::string longLine(400, 'x');
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"empty file", {}},
      {"one line", {"Die Zeitgleichung"}},
      {"two lines", {"Die Zeitgleichung", "Ein Lehrprogramm"}},
      {"several lines",
       {"Die Zeitgleichung", "Ein Lehrprogramm", "Wahre Sonnenzeit \xE4\xF6\xFC\xDF\xC4\xB0", "", longLine,
        "Letzte Zeile"}},
  };
  const int h10 = HeightOf("Courier", 10, false);
  const int h12 = HeightOf("Courier", 12, false);
  const int h16 = HeightOf("Courier", 16, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Attach(1024, 768);
    SetTextAlign(2, 1);
    SetTextPos(77, 99);
    ASSERT_EQ(CharHeight, h10);
    const std::string file = WriteLines(c.lines);
    ShowTitlePage(file, "Courier", kVersion, Blue);
    const int n = static_cast<int>(c.lines.size());
    const int centre = ScreenMaxX() / 2;

    // What is left behind for the caller.
    if (n == 0) {
      EXPECT_EQ(C().FontSize(), 10);
      EXPECT_FALSE(C().FontBold());
      EXPECT_EQ(TextAlignH, 2);
      EXPECT_EQ(TextAlignV, 1);
    } else if (n == 1) {
      EXPECT_EQ(C().FontSize(), 16);
      EXPECT_TRUE(C().FontBold());
      EXPECT_EQ(CharHeight, h16);
      EXPECT_EQ(TextAlignH, 1);
      EXPECT_EQ(TextAlignV, 0);
    } else {
      EXPECT_EQ(C().FontSize(), 12);
      EXPECT_FALSE(C().FontBold());
      EXPECT_EQ(CharHeight, h12);
      EXPECT_EQ(TextAlignH, 0);
      EXPECT_EQ(TextAlignV, 0);
    }
    EXPECT_EQ(C().FontName(), "Courier");
    EXPECT_EQ(TextCursorX, 0);
    const int y3 = 3 * h16 + h12;
    EXPECT_EQ(TextCursorY, n < 2 ? 2 * h10 : y3 + (n - 1) * h12);

    // Each text at its place, and no ink anywhere else.
    int inkExpected = 0;
    if (n >= 1) {
      SetFont("Courier", 16, 1);
      EXPECT_TRUE(TextStandsThere(centre, 2 * h16, c.lines[0], Blue, 1, 0)) << "heading";
      inkExpected += InkIn(BoxOf(c.lines[0], centre, 2 * h16, true));
    }
    if (n >= 2) {
      EXPECT_TRUE(TextStandsThere(centre, 3 * h16, c.lines[1], Blue, 1, 0)) << "subheading";
      inkExpected += InkIn(BoxOf(c.lines[1], centre, 3 * h16, true));
      SetFont("Courier", 12, 0);
      EXPECT_TRUE(TextStandsThere(centre, y3, kVersionLine, Blue, 1, 0)) << "version line";
      inkExpected += InkIn(BoxOf(kVersionLine, centre, y3, true));
    }
    for (int k = 3; k <= n; ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      const int y = y3 + (k - 2) * h12;
      const std::string& line = c.lines[static_cast<std::size_t>(k - 1)];
      EXPECT_TRUE(TextStandsThere(0, y, line, Blue, 0, 0));
      inkExpected += InkIn(BoxOf(line, 0, y, false));
    }
    EXPECT_EQ(InkIn(Whole()), inkExpected);
    if (n >= 1) {
      EXPECT_GT(inkExpected, 0);
      EXPECT_GT(CountIn(Whole(), Color(Blue)), 0) << "drawn in the given colour";
    }
  }
}

TEST_F(TitlePageTest, SecondCallRereadsTheFileAndDrawsTheSamePage) {
  const std::string file = WriteLines({"Kopf", "Unterkopf", "Text"});
  ShowTitlePage(file, "Courier", kVersion, Black);
  const auto once = Snapshot();
  const int cursorY = TextCursorY;
  ShowTitlePage(file, "Courier", kVersion, Black);
  EXPECT_EQ(Snapshot(), once);
  EXPECT_EQ(TextCursorY, cursorY);

  // Changing the file changes the page without anything else.
  WriteLines({"Kopf", "Unterkopf", "Anderer Text"});
  Attach(1024, 768);
  ShowTitlePage(file, "Courier", kVersion, Black);
  EXPECT_NE(Snapshot(), once);
}

// The same title saved as Windows-1252 and as UTF-8 (with or without a byte order
// mark, CRLF or LF) gives the same pixels; a UTF-8 character that Windows-1252 lacks
// becomes "?"; a Windows-1252 file whose bytes are no valid UTF-8 stays as it is, and
// so does an ASCII file.
TEST_F(TitlePageTest, Utf8AndWindows1252FilesGiveTheSamePage) {
  const std::vector<std::string> cp1252 = {"Die Zeitgleichung", "gleichm\xE4\xDFig \374ber das Jahr",
                                           "Stra\337e, \xB0, \x80 und \xC4\xD6\xDC"};
  const std::vector<std::string> utf8 = {"Die Zeitgleichung", "gleichm\xC3\xA4\xC3\x9Fig \xC3\274ber das Jahr",
                                         "Stra\xC3\237e, \xC2\xB0, \xE2\x82\xAC und \xC3\x84\xC3\x96\xC3\x9C"};
  const auto page = [&](const std::string& file) {
    Attach(1024, 768);
    ShowTitlePage(file, "Courier", kVersion, Black);
    return Snapshot();
  };
  const auto expected = page(WriteLines(cp1252));
  EXPECT_GT(InkIn(Whole()), 0);
  EXPECT_EQ(page(WriteLines(utf8)), expected) << "UTF-8";

  std::vector<std::string> withMark = utf8;
  withMark[0] = "\xEF\xBB\xBF" + withMark[0];
  EXPECT_EQ(page(WriteLines(withMark)), expected) << "UTF-8 with a byte order mark";

  {
    const std::filesystem::path p = dir_ / "lf.txt";
    std::ofstream out(p, std::ios::binary);
    for (const std::string& line : utf8) out << line << "\n";
    out.close();
    EXPECT_EQ(page(p.string()), expected) << "UTF-8 with LF line ends";
  }

  // A Greek Omega has no place in Windows-1252: "?" instead.
  const auto omega = page(WriteLines({"Die Zeitgleichung", "Winkel \xCE\xA9"}));
  const auto question = page(WriteLines({"Die Zeitgleichung", "Winkel ?"}));
  EXPECT_EQ(omega, question);

  // Windows-1252 bytes that happen to be no UTF-8 are drawn as they are: "\xC4" alone is
  // no UTF-8 sequence, and the page differs from the one with "?".
  const auto single = page(WriteLines({"Die Zeitgleichung", "Winkel \xC4"}));
  EXPECT_NE(single, question);
  Attach(1024, 768);
  ShowTitlePage(WriteLines({"Die Zeitgleichung", "Winkel \xC4"}), "Courier", kVersion, Black);
  SetFont("Courier", 16, 1);
  EXPECT_TRUE(TextStandsThere(ScreenMaxX() / 2, 3 * CharHeight, "Winkel \xC4", Black, 1, 0));
}

}  // namespace
}  // namespace drawingtest
