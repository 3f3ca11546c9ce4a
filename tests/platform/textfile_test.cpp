// Text files read line by line, testing files for reading, the executable's path.
#include "platform/files/TextFile.h"
#include "platform/files/Files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Gives each test a temporary folder of its own and removes it afterwards, so the tests can reuse
// file names without meeting each other's files.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("zg-text-"); }
  void TearDown() override {
    std::error_code ec;
    // Undoes the chmod of the test that locks this file. In the other tests the file does not
    // exist; the error_code overloads keep that from throwing.
    fs::permissions(dir_ / "gesperrt.txt", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& contents) {
    const fs::path p = dir_ / name;
    // Binary mode stores CR, LF and NUL unchanged. The temporary stream is closed at the end of
    // this statement, so the file is complete when its path is returned.
    std::ofstream(p, std::ios::binary) << contents;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(TextFileTest, LinesEndAtCrLfLfOrALoneCr) {
  struct Case {
    std::string contents;
    Lines lines;
  };
  // A line end closes a line and does not open another, so "eins\r\n" is one line and "\r\n" is
  // one empty line. Only CR directly followed by LF is a pair: "a\r\r\nb" splits as CR, CR LF, and
  // "a\n\rb" as LF, CR, each with an empty line in the middle. The row with the NUL passes its 14
  // bytes explicitly.
  const Case cases[] = {
      {"", {}},
      {"eins", {"eins"}},
      {"eins\r\nzwei\r\n", {"eins", "zwei"}},
      {"eins\r\nzwei", {"eins", "zwei"}},
      {"eins\nzwei\n", {"eins", "zwei"}},
      {"eins\rzwei\r", {"eins", "zwei"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\n\nb\r", {"a", "", "b"}},
      {"  Leerzeichen  \r\n\tTab\r\n", {"  Leerzeichen  ", "\tTab"}},
      // Windows-1252 bytes and even NUL bytes are kept as they are.
      {std::string("Gr\xFC\337e \xB0\r\n\x80\x00x\r\n", 14), {"Gr\xFC\337e \xB0", std::string("\x80\x00x", 3)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::PrintToString(k.contents));
    const std::string path = Write("t.txt", k.contents);
    // The old entry must vanish: the function replaces the contents and does not append.
    Lines lines = {"stale"};
    ASSERT_TRUE(ReadTextLines(path, lines));
    EXPECT_EQ(lines, k.lines);
  }
}

TEST_F(TextFileTest, LongFileIsReadWhole) {
  std::string contents;
  Lines expected;
  for (int i = 0; i < 20000; ++i) {
    // The padding of 0 to 16 characters varies the line lengths, so line ends fall at changing
    // offsets throughout some 400 KB.
    expected.push_back("Zeile " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 17), 'x'));
    contents += expected.back() + "\r\n";
  }
  Lines lines;
  ASSERT_TRUE(ReadTextLines(Write("lang.txt", contents), lines));
  EXPECT_EQ(lines, expected);
}

TEST_F(TextFileTest, UnreadableFilesGiveFalse) {
  Lines lines = {"stale"};
  EXPECT_FALSE(ReadTextLines((dir_ / "fehlt.txt").string(), lines));
  // A failed read also empties the list.
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(ReadTextLines(dir_.string(), lines));
  EXPECT_FALSE(ReadTextLines("", lines));
}

TEST_F(TextFileTest, CanOpenForReading) {
  const std::string file = Write("da.txt", "x");
  const std::string empty = Write("leer.txt", "");
  const std::string locked = Write("gesperrt.txt", "x");
#ifndef _WIN32
  chmod(locked.c_str(), 0);
#endif
  struct Case {
    std::string name;
    bool readable;
  };
  // An empty file is readable, but a folder is not, nor is a path that leads through a regular
  // file.
  const Case cases[] = {
      {file, true},
      {empty, true},
      {"", false},
      {(dir_ / "fehlt.txt").string(), false},
      {dir_.string(), false},
      {(dir_ / "da.txt" / "x").string(), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(CanOpenForReading(k.name), k.readable);
  }
#ifndef _WIN32
  // Root reads every file; the permission test means something only for other users.
  if (geteuid() != 0) {
    EXPECT_FALSE(CanOpenForReading(locked));
  }
#endif
}

TEST(ExecutablePathTest, IsTheRunningTestProgram) {
  const std::string path = ExecutablePath();
  // Must stop the test here, since front() on an empty string is undefined.
  ASSERT_FALSE(path.empty());
#ifdef _WIN32
  // A drive letter and backslashes, C:\...\test_platform.exe.
  ASSERT_GT(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\");
  EXPECT_EQ(path.substr(path.rfind('\\') + 1), "test_platform.exe");
#else
  EXPECT_EQ(path.front(), '/');
  // Ties the test to the name of its executable; renaming the build target means changing it here
  // too.
  EXPECT_EQ(fs::path(path).filename(), "test_platform");
#endif
  EXPECT_TRUE(fs::is_regular_file(PathOfUtf8(path))) << path;
}

}  // namespace
}  // namespace platform
