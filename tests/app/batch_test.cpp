// The batch mode as the built program runs it: scripts that begin with their answers,
// a script that ends during a question, PNG pictures and the batch mode's messages.
// The program is run through a POSIX shell, so these tests are for the Linux build; the
// Windows build's batch mode is run by tests/windows/run_windows_tests.sh.
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pictures/Bmp.h"
#include "platform/pictures/Png.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadWholeFile;

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// A year of the case with both switches, continuous stepping, then one picture.
const std::string kAnswersAndYear =
    "type j\nkey Return\ntype j\nkey Return\ntype n\nkey Return\ntype e\nticks 367\ntype s\nticks 1\n";

class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("zg-batch-");
    WriteFile(dir_ / "zeitgleichung.txt", ReadWholeFile(fs::path(ZG_SOURCE_DIR) / "share" / "zeitgleichung.txt"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program in the folder with the script and the extra arguments; returns the
  // exit status and sets err to its stderr.
  int Run(const std::string& script, const std::string& extra, std::string& err) {
    WriteFile(dir_ / "skript.txt", script);
    const std::string command = "cd " + dir_.string() + " && env -u DISPLAY " + ZG_PROGRAM +
                                " --headless --size 1024x768 --script skript.txt " + extra + " 2>stderr.txt";
    const int status = std::system(command.c_str());
    err = ReadWholeFile(dir_ / "stderr.txt");
    fs::remove(dir_ / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<unsigned char> Bytes(const std::string& name) const {
    const std::string s = ReadWholeFile(dir_ / name);
    return std::vector<unsigned char>(s.begin(), s.end());
  }

  fs::path dir_;
};

bool SamePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// In a window the first tick opens the title page and the first question before anyone
// can type; a script that begins with its answers gets the same run.
TEST_F(BatchRun, AScriptWithoutALeadingTickGivesThePictureOfOneWithIt) {
  std::string err;
  ASSERT_EQ(Run("ticks 1\n" + kAnswersAndYear, "", err), 0) << err;
  EXPECT_EQ(err, "");
  ASSERT_TRUE(fs::exists(dir_ / "zeitgleichung01.bmp"));
  const platform::Bitmap withTick = platform::DecodeBmp(Bytes("zeitgleichung01.bmp"));
  fs::remove(dir_ / "zeitgleichung01.bmp");

  for (const std::string& start : {std::string(), std::string("# Kommentar\nticks 0\n")}) {
    SCOPED_TRACE(start);
    ASSERT_EQ(Run(start + kAnswersAndYear, "", err), 0) << err;
    EXPECT_EQ(err, "");
    ASSERT_TRUE(fs::exists(dir_ / "zeitgleichung01.bmp"));
    EXPECT_TRUE(SamePixels(platform::DecodeBmp(Bytes("zeitgleichung01.bmp")), withTick));
    fs::remove(dir_ / "zeitgleichung01.bmp");
  }
}

// --format png writes zeitgleichungNN.png, the BMP's pixels; --format bmp is the default.
TEST_F(BatchRun, FormatPngWritesThePicturesAsPng) {
  std::string err;
  ASSERT_EQ(Run(kAnswersAndYear + "type s\nticks 1\n", "--format bmp", err), 0) << err;
  const platform::Bitmap bmp = platform::DecodeBmp(Bytes("zeitgleichung02.bmp"));
  ASSERT_EQ(Run(kAnswersAndYear + "type s\nticks 1\n", "--format png", err), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_FALSE(fs::exists(dir_ / "zeitgleichung03.bmp"));
  ASSERT_TRUE(fs::exists(dir_ / "zeitgleichung01.png"));
  ASSERT_TRUE(fs::exists(dir_ / "zeitgleichung02.png"));
  const platform::Bitmap png = platform::DecodePng(Bytes("zeitgleichung02.png"));
  EXPECT_EQ(png.Width(), 1024);
  EXPECT_EQ(png.Height(), 768);
  EXPECT_TRUE(SamePixels(png, bmp));
  // A screen of flat colours packs well.
  EXPECT_LT(fs::file_size(dir_ / "zeitgleichung02.png") * 10, fs::file_size(dir_ / "zeitgleichung02.bmp"));

  for (const char* bad : {"--format gif", "--format", "--format png --format bmp"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run(kAnswersAndYear, bad, err), 2) << "a wrong command line";
    EXPECT_NE(err.find("--format"), std::string::npos) << err;
  }
}

// A script that runs out while a question waits for its answer says which question, and
// the run fails: the script is incomplete.
TEST_F(BatchRun, AScriptThatEndsDuringAQuestionSaysSo) {
  struct Case {
    const char* script;
    const char* question;  // UTF-8, as the terminal shows it
  };
  const Case cases[] = {
      {"", "Exzentrizit\xC3\xA4t<>0 (j/n)?"},
      {"type j\nkey Return\n", "Ekliptikschiefe<>0 (j/n)?"},
      {"type j\nkey Return\ntype n\nkey Return\ntype j\n",
       "Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?"},
  };
  std::string err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // An empty script plays no action: a tick first, so that the first question opens.
    EXPECT_EQ(Run(std::string("ticks 1\n") + c.script, "", err), 1);
    EXPECT_NE(err.find(std::string("the question \"") + c.question + "\" was open"), std::string::npos) << err;
  }
  // After the answers, a script may end wherever it likes.
  EXPECT_EQ(Run(kAnswersAndYear, "", err), 0);
  EXPECT_EQ(err, "");
}

// A script that cannot be read gives the reason in German, in UTF-8 for the terminal.
TEST_F(BatchRun, AnUnreadableScriptGivesTheReasonInGerman) {
  const std::string command = std::string("env -u DISPLAY ") + ZG_PROGRAM + " --headless --script " +
                              (dir_ / "fehlt.txt").string() + " 2>" + (dir_ / "err.txt").string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(ReadWholeFile(dir_ / "err.txt")
                .find("fehlt.txt: das Skript kann nicht gelesen werden: Datei oder Ordner nicht gefunden"),
            std::string::npos)
      << ReadWholeFile(dir_ / "err.txt");
}

// A copy of the program renamed with non-ASCII letters names its pictures and finds its
// title page under its own name as the file system spells it, and says that name in
// its messages as the terminal spells it (UTF-8), not letter by letter as Windows-1252.
TEST_F(BatchRun, ARenamedProgramKeepsItsNameInFilesAndMessages) {
  const std::string name = "zeitgleichung-\xC3\xA4";  // UTF-8 a umlaut
  fs::copy_file(ZG_PROGRAM, dir_ / name);
  fs::rename(dir_ / "zeitgleichung.txt", dir_ / (name + ".txt"));
  // Picture 01 meets a folder in its way (the numbers from 01, --replace); picture 02 is
  // written.
  fs::create_directory(dir_ / (name + "01.bmp"));
  WriteFile(dir_ / "skript.txt",
            "type j\nkey Return\ntype j\nkey Return\ntype n\nkey Return\ntype s\nticks 1\ntype s\nticks 1\n");
  const std::string command = "cd " + dir_.string() + " && env -u DISPLAY './" + name +
                              "' --headless --replace --script skript.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  const std::string err = ReadWholeFile(dir_ / "stderr.txt");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << err;  // the failed save
  EXPECT_TRUE(fs::is_regular_file(dir_ / (name + "02.bmp"))) << err;
  EXPECT_EQ(err.rfind(name + ": Die Datei " + name + "01.bmp", 0), 0u) << err;
  EXPECT_EQ(err.find("\xC3\x83"), std::string::npos) << "a UTF-8 byte read as Windows-1252: " << err;
}

}  // namespace

#endif  // _WIN32
