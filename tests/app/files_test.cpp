// Data files found wherever the program starts, the pictures folder of a start from the
// menu, and the command line as the built program answers it.
// The program is run through a POSIX shell, so these tests are for the Linux build; the
// Windows build's program is run by tests/windows/run_windows_tests.sh.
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

#include "app/Files.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadWholeFile;

void WriteAll(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("zg-files-");
    home_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

  // Runs the built program in folder with the environment settings before it; gives its
  // exit status and fills out and err.
  int Program(const std::string& env, const std::string& args, const fs::path& folder, std::string& out,
              std::string& err) {
    const fs::path o = dir_ / "stdout.txt", e = dir_ / "stderr.txt";
    const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " +
                                ZG_PROGRAM + " " + args + " >'" + o.string() + "' 2>'" + e.string() + "'";
    const int status = std::system(command.c_str());
    out = ReadWholeFile(o);
    err = ReadWholeFile(e);
    fs::remove(o);
    fs::remove(e);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_, home_;
};

TEST(InstalledData, FolderBesideTheProgramsFolder) {
  EXPECT_EQ(InstalledDataFolder("/usr/bin/zeitgleichung"), "/usr/share/zeitgleichung");
  EXPECT_EQ(InstalledDataFolder("/opt/zg/bin/zeitgleichung"), "/opt/zg/share/zeitgleichung");
  EXPECT_EQ(InstalledDataFolder("/home/lehrer/zg/bin/zeitgleichung"), "/home/lehrer/zg/share/zeitgleichung");
  EXPECT_EQ(InstalledDataFolder(""), "");
}

// The current folder comes first, then the data folder of the tree the program lies in,
// wherever that tree was moved; without either the name stays as it is.
TEST_F(FilesTest, TitlePageFromTheCurrentFolderThenFromTheInstalledTree) {
  const std::string name = "zeitgleichung.txt";
  const fs::path tree = dir_ / "baum", moved = dir_ / "verschoben";
  WriteAll(tree / "share/zeitgleichung" / name, "installiert\r\n");
  WriteAll(moved / "share/zeitgleichung" / name, "verschoben\r\n");
  fs::create_directories(dir_ / "leer");
  WriteAll(dir_ / "eigen" / name, "eigen\r\n");
  struct Case {
    fs::path folder;    // the current folder
    fs::path program;   // where the program lies
    std::string found;  // the file read, or the name unchanged
  };
  const Case cases[] = {
      {dir_ / "eigen", tree / "bin/zeitgleichung", name},
      {dir_ / "leer", tree / "bin/zeitgleichung", (tree / "share/zeitgleichung" / name).string()},
      {dir_ / "leer", moved / "bin/zeitgleichung", (moved / "share/zeitgleichung" / name).string()},
      {dir_ / "leer", dir_ / "leer/bin/zeitgleichung", name},
      {dir_ / "leer", "", name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string() + " " + c.program.string());
    fs::current_path(c.folder);
    EXPECT_EQ(FindDataFile(name, c.program.string()), c.found);
  }
}

TEST_F(FilesTest, HelpAndVersionOnStandardOutputAWrongCommandLineOnStandardError) {
  std::string out, err;
  EXPECT_EQ(Program("", "--help", dir_, out, err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out.rfind("usage: ", 0), 0u) << out;
  for (const char* option : {"--from-menu", "--headless", "--size WxH", "--script FILE", "--format png|bmp",
                             "--table FILE", "--answers XYZ|all", "--reference", "--help", "--version"})
    EXPECT_NE(out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  // The files part names the title page this start would show and where pictures go.
  const std::size_t files = out.find("\nfiles:\n  title page: ");
  ASSERT_NE(files, std::string::npos) << out;
  EXPECT_NE(out.find("\n  pictures: ", files), std::string::npos) << out;
  const std::string usage = out.substr(0, files + 1);

  EXPECT_EQ(Program("", "--version", dir_, out, err), 0);
  EXPECT_EQ(out, std::string("zeitgleichung ") + ZG_VERSION + "\n");
  EXPECT_EQ(err, "");

  for (const char* args : {"--bogus", "--help --version", "--version x", "--from-menu --help",
                           "--from-menu --from-menu", "--headless", "--headless --size 0x1 --script s.txt",
                           "--table t.csv", "--table t.csv --answers jj", "--reference --table t.csv"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Program("", args, dir_, out, err), 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find(usage), std::string::npos) << err;
  }
  // A failure, not a wrong command line: a script that cannot be read.
  EXPECT_EQ(Program("", "--headless --script fehlt.txt", dir_, out, err), 1);
  EXPECT_EQ(err.find("usage:"), std::string::npos) << err;
}

// A picture saved after a start from the menu lands in the user's pictures folder (from
// the user-dirs settings, else the home folder), in its folder Zeitgleichung, created on
// the way; a start from a terminal saves it in the current folder.
TEST_F(FilesTest, PicturesOfAStartFromTheMenuGoToThePicturesFolder) {
  const fs::path home = dir_ / "home", work = dir_ / "arbeit";
  fs::create_directories(work);
  WriteAll(dir_ / "skript.txt",
           "ticks 1\ntype j\nkey Return\ntype n\nkey Return\ntype n\nkey Return\ntype s\nticks 1\n");
  const std::string settings = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  struct Case {
    bool userDirs;       // a user-dirs.dirs names the pictures folder
    bool tool;           // xdg-user-dir can be found (else the program reads the settings itself)
    const char* option;  // how the program starts
    fs::path picture;    // where the picture is
  };
  const Case cases[] = {
      {true, true, "--from-menu", home / "Bilder/Zeitgleichung/zeitgleichung01.bmp"},
      {true, false, "--from-menu", home / "Bilder/Zeitgleichung/zeitgleichung01.bmp"},
      {false, true, "--from-menu", home / "Zeitgleichung/zeitgleichung01.bmp"},
      {false, false, "--from-menu", home / "Zeitgleichung/zeitgleichung01.bmp"},
      {true, true, "", work / "zeitgleichung01.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + (c.userDirs ? " with user-dirs.dirs" : "") +
                 (c.tool ? "" : " without xdg-user-dir"));
    fs::remove_all(home);
    fs::create_directories(home);
    fs::remove_all(work);
    fs::create_directories(work);
    if (c.userDirs) WriteAll(home / ".config/user-dirs.dirs", settings);
    std::string out, err;
    std::string env = "HOME='" + home.string() + "' XDG_CONFIG_HOME='" + (home / ".config").string() + "'";
    if (!c.tool) env += " PATH=/nonexistent";
    ASSERT_EQ(
        Program(env,
                std::string(c.option) + " --headless --size 320x240 --script " + (dir_ / "skript.txt").string(),
                work, out, err),
        0)
        << err;
    EXPECT_TRUE(fs::is_regular_file(c.picture));
    EXPECT_EQ(ReadWholeFile(c.picture).substr(0, 2), "BM");
    std::vector<fs::path> pictures;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      if (e.path().extension() == ".bmp") pictures.push_back(e.path());
    EXPECT_EQ(pictures, std::vector<fs::path>{c.picture});
  }
}

}  // namespace

#endif  // _WIN32
