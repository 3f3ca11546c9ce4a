// Title page files that are missing, no files at all, empty, garbage, one huge line or
// not Windows-1252: the program starts, draws what it can and asks its questions.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/reliability/fault_fixture.h"
#include "tests/support/pixel_index.h"

namespace {

namespace fs = std::filesystem;

// What the screen shows under the first question.
enum class Ink {
  None,        // a white screen
  Top,         // something in the title's rows
  EdgeToEdge,  // a line cut at both edges of the window
};

struct TitleFile {
  const char* name;
  std::function<void(FaultRun&, const std::string&)> make;
  bool readable;
  Ink ink;
  const char* report = nullptr;  // what the one report says, when the file cannot be read as a page
};

std::string Garbage(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

const TitleFile kTitleFiles[] = {
    {"Missing", [](FaultRun&, const std::string&) {}, false, Ink::None},
    {"Folder", [](FaultRun&, const std::string& n) { fs::create_directory(n); }, false, Ink::None},
    {"NamedPipe", [](FaultRun&, const std::string& n) { ASSERT_EQ(mkfifo(n.c_str(), 0644), 0); }, false,
     Ink::None},
    {"EndlessDevice", [](FaultRun&, const std::string& n) { fs::create_symlink("/dev/zero", n); }, false,
     Ink::None},
    {"Empty", [](FaultRun& r, const std::string& n) { r.WriteFile(n, ""); }, true, Ink::None},
    {"BinaryGarbage", [](FaultRun& r, const std::string& n) { r.WriteFile(n, Garbage(64 * 1024)); }, true,
     Ink::Top},
    {"TenMegabyteLine", [](FaultRun& r, const std::string& n) { r.WriteFile(n, std::string(10u << 20, 'W')); },
     true, Ink::None, "kann nicht gelesen werden: Datei zu gro\xDF (eine Textseite hat h\xF6\x63hstens 1 MB)"},
    {"FortyGigabytesOfHoles",
     [](FaultRun&, const std::string& n) {
       std::ofstream(n, std::ios::binary).put('T');
       fs::resize_file(n, std::uintmax_t{40} << 30);
     },
     true, Ink::None, "kann nicht gelesen werden: Datei zu gro\xDF"},
    {"EndlessProcFile", [](FaultRun&, const std::string& n) { fs::create_symlink("/proc/self/pagemap", n); }, true,
     Ink::None, "kann nicht gelesen werden: Datei zu gro\xDF"},
    {"UnreadableProcFile", [](FaultRun&, const std::string& n) { fs::create_symlink("/proc/self/mem", n); }, true,
     Ink::None, "kann nicht gelesen werden: Ein-/Ausgabefehler"},
    {"JustBelowTheCap",
     [](FaultRun& r, const std::string& n) {
       r.WriteFile(n, "Titel\r\nUntertitel\r\n" + std::string(1000000, 'x'));
     },
     true, Ink::EdgeToEdge},
    {"LongBodyLineWithoutEnd",
     [](FaultRun& r, const std::string& n) {
       r.WriteFile(n, "Titel\r\nUntertitel\r\n" + std::string(100000, 'x'));
     },
     true, Ink::EdgeToEdge},
    {"NotWindows1252",
     [](FaultRun& r, const std::string& n) {
       // Bytes that Windows-1252 leaves undefined, UTF-8, control characters and NUL.
       static const char bytes[] = "\x81\x8D\x8F\x90\x9D Zeit\r\n\xC3\xA4\xC3\xB6 UTF-8\r\n\x00\x01\x1B\x7F\r\n";
       r.WriteFile(n, std::string(bytes, sizeof bytes - 1));
     },
     true, Ink::Top},
    {"MixedLineEndsNoFinalEnd",
     [](FaultRun& r, const std::string& n) { r.WriteFile(n, "Titel\rUntertitel\n\r\nText\n\n\rLetzte"); }, true,
     Ink::Top},
};

void PrintTo(const TitleFile& c, std::ostream* os) { *os << c.name; }

class TitlePageFile : public FaultRun, public ::testing::WithParamInterface<TitleFile> {};

bool InkIn(const std::vector<platform::ColorRef>& screen, int w, int x0, int x1, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (screen[testsupport::PixelIndex(x, y, w)] != platform::MakeColor(255, 255, 255)) return true;
  return false;
}

TEST_P(TitlePageFile, ProgramStartsDrawsWhatItCanAndAsks) {
  const TitleFile& c = GetParam();
  constexpr int W = 1024, H = 768;
  InitHeadless(W, H, "");  // ProgramName, and with it the title file's name
  const std::string title = ProgramName + ".txt";
  c.make(*this, title);
  // Checked before the run: a device read as a text file would never end.
  ASSERT_EQ(FileReadable(title), c.readable);

  ::testing::internal::CaptureStderr();
  // The first question opens in the first tick; two more ticks pass while it is open.
  // A file that cannot be read as a page is reported in a box first, closed with Return.
  const std::string dismiss = c.report ? "key Return\nticks 2\n" : "";
  StartObserved("ticks 3\n" + dismiss + Answers("n", "j", "n") + "ticks 1\n", W, H);
  std::string err = ::testing::internal::GetCapturedStderr();

  const std::vector<std::string> reports = Reports(err);
  if (c.report) {
    ASSERT_EQ(reports.size(), 1u) << err;
    EXPECT_NE(reports[0].find("Die Datei " + title + " kann"), std::string::npos) << err;
    EXPECT_NE(reports[0].find(c.report), std::string::npos) << err;
    ASSERT_EQ(Ticks().boxes.size(), 1u);
    EXPECT_EQ(Ticks().boxes[0], reports[0]);
  } else {
    EXPECT_TRUE(reports.empty()) << err;
    EXPECT_TRUE(Ticks().boxes.empty());
  }
  EXPECT_FALSE(platform::ExitRequested());
  ASSERT_TRUE(Ticks().questionSeen) << "the questions came";
  ASSERT_TRUE(StartDone) << "and were answered";
  EXPECT_FALSE(EccentricityOn);
  EXPECT_TRUE(ObliquityOn);
  EXPECT_FALSE(InsideView);

  const std::vector<platform::ColorRef>& screen = Ticks().underQuestion;
  ASSERT_EQ(screen.size(), static_cast<std::size_t>(W) * H);
  switch (c.ink) {
    case Ink::None: EXPECT_FALSE(InkIn(screen, W, 0, W, 0, H)) << "the screen stays white"; break;
    case Ink::Top: EXPECT_TRUE(InkIn(screen, W, 0, W, 0, 100)) << "the title's rows hold ink"; break;
    case Ink::EdgeToEdge:
      EXPECT_TRUE(InkIn(screen, W, 0, 8, 0, 200)) << "ink at the left edge";
      EXPECT_TRUE(InkIn(screen, W, W - 8, W, 0, 200)) << "ink at the right edge";
      break;
  }

  // A new round of questions (Esc) shows the page again, or goes on without it: the
  // same file is not reported twice.
  err = PlayCapturingErrors("key Escape\nticks 3\n" + Answers("j", "n", "n") + "ticks 1\n");
  EXPECT_TRUE(Reports(err).empty()) << err;
  EXPECT_EQ(Ticks().boxes.size(), c.report ? 1u : 0u);
  EXPECT_TRUE(EccentricityOn) << "the second round's answers were taken";
  EXPECT_FALSE(ObliquityOn);
}

INSTANTIATE_TEST_SUITE_P(Files, TitlePageFile, ::testing::ValuesIn(kTitleFiles),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
